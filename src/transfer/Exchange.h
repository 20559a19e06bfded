// One HTTP exchange as values: what to ask, and what the answer taught.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvane {

// Bounds on one answer. None yet: pages, archives and posters will each get their own sizes
// and times here, chosen by whoever builds the request.
struct ExchangeLimits {};

struct ExchangeRequest {
  std::string method = "GET";
  std::string url;
  std::string referer;
  std::string body;          // sent up to its first zero byte
  bool sendCookies = true;   // a Cookie line with the stored cookies of the request's address
  bool storeCookies = true;  // read back the address's cookies once the answer is in
  ExchangeLimits limits;
};

struct ExchangeAnswer {
  bool failed = false;
  std::string response;  // answer text, or the error message when failed
  std::string body;      // raw answer bytes
  bool gzipped = false;  // the answer said Content-Encoding gzip; body is still compressed
  std::string fileName;  // from Content-Disposition, else "noname.zip" or "< unknown >"
  // The cookie text of the request's address after the answer (storeCookies only).
  std::optional<std::string> cookies;
  int status = 0;  // the final answer's status; 0 when no answer head arrived
};

// Receives the worker's progress in percent of the expected length (may pass 100), from the
// worker's thread.
using ProgressSink = std::function<void(int32_t percent)>;

}  // namespace orvane
