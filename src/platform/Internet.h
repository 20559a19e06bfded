// The internet layer: one HTTP exchange over libcurl with the exact header block the caller
// builds, redirects followed by hand, the system proxy from the environment and the
// process-wide cookie store. Bodies arrive as received: nothing is decoded here.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

// Stands for an exchange's Internet handle. Close() from any thread abandons the exchange:
// the transfer loop wakes, sees the flag and stops.
class InternetHandle {
 public:
  void Close();
  bool IsClosed() const { return closed_.load(std::memory_order_acquire); }
  // Wakes a running transfer so that it re-checks its stop conditions.
  void Wake();
  // Used by the transfer loop while it runs.
  void Attach(void* multi);
  void Detach();

 private:
  std::atomic<bool> closed_{false};
  std::mutex mutex_;
  void* multi_ = nullptr;
};

// The parts of a URL, split without decoding escapes.
struct UrlParts {
  std::string scheme;
  std::string host;
  int port = 0;
  std::string path;   // "/" when the URL has none
  std::string extra;  // the query with its "?", or empty
};
std::optional<UrlParts> CrackUrl(const std::string& url);

struct HttpHeader {
  std::string name;
  std::string value;
};

// Status and headers of an answer, in the order received.
struct HttpAnswerHead {
  int status = 0;
  std::vector<HttpHeader> headers;
  std::string url;  // the address that gave this answer (after redirects)
  // First header of that name (case-insensitive), or nullopt.
  std::optional<std::string> Find(const std::string& name) const;
};

// One request on the way to the answer: the first one, or one that follows a redirect.
struct HttpHop {
  std::string url;
  UrlParts parts;
  std::string method;
  std::string body;  // sent when not empty
};

struct HttpRequest {
  std::string method;
  std::string url;
  std::string body;  // sent when not empty
  // Builds the header block of each hop: the lines are sent exactly so, in this order.
  std::function<std::vector<std::string>(const HttpHop& hop)> headerBlock;
};

enum class HttpOutcome {
  Completed,   // an answer head arrived; the body was read as far as the sinks wanted
  BadUrl,      // not an http or https address
  SendFailed,  // connecting or sending failed, or no answer head arrived
  Cancelled,   // the handle was closed
};

struct HttpSinks {
  // Called once with the final answer's head; return false to skip its body.
  std::function<bool(const HttpAnswerHead&)> onHead;
  // Called per received chunk; return false to stop reading.
  std::function<bool(const char* data, size_t size)> onBody;
  // Polled while the body is read (also when the transfer wakes); true stops reading.
  std::function<bool()> stopBody;
};

constexpr int kMaxRedirects = 10;

// Runs the exchange on the calling thread. Redirects (301, 302, 303, 307, 308 with a
// Location to an http or https address) are followed up to kMaxRedirects hops; one that
// cannot be followed hands its own answer to onHead.
HttpOutcome PerformHttp(const HttpRequest& request, InternetHandle& handle, const HttpSinks& sinks);

// Removes CR and LF so outside text can never start a new header line.
std::string StripLineBreaks(std::string text);

}  // namespace orvane
