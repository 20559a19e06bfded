// Shared test helpers: a message target that records what the window would receive, and the
// site simulator installed as the process's HTTP proxy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScopedEnv.h"
#include "SiteSim.h"
#include "session/MessageQueue.h"

namespace orvane::test {

// Records every message handled by a pump, the status log (a line is never repeated directly
// after itself) and the movie indexes announced; onMessage runs for each message after it is
// recorded, e.g. to press Abort when a certain line appears.
class RecordingTarget : public MessageQueue {
 public:
  RecordingTarget();
  std::vector<Message> messages;
  std::vector<std::string> lines;
  std::vector<int> moviesAdded;
  std::vector<int> progress;  // every percentage reported, in order
  std::function<void(const Message&)> onMessage;
  // True when some logged line equals text.
  bool HasLine(const std::string& text) const;
  // Index of the first logged line equal to text, or -1.
  int LineIndex(const std::string& text) const;

 private:
  void Handle(const Message& message);
};

// Starts the simulator on a free port and points http_proxy at it for the test's lifetime;
// no_proxy is cleared meanwhile.
class SimProxy {
 public:
  SimProxy();
  ~SimProxy();
  SimProxy(const SimProxy&) = delete;
  SimProxy& operator=(const SimProxy&) = delete;
  sitesim::SiteSim sim;

 private:
  std::optional<ScopedEnv> proxy_;
  std::optional<ScopedEnv> noProxy_;
  std::optional<ScopedEnv> noProxyUpper_;
};

// A simulator route answering GET or POST of host and path with the body and these headers.
sitesim::Route Answer(const std::string& host, const std::string& path, std::string body,
                      std::vector<std::pair<std::string, std::string>> headers = {});

// The header that names the file an answer carries.
inline std::pair<std::string, std::string> Named(const std::string& fileName) {
  return {"Content-Disposition", "attachment; filename=\"" + fileName + "\""};
}

// Reads a file of the source tree (path relative to the repository root).
std::string ReadSourceFile(const std::string& relativePath);

// A small valid JPEG image of the given size.
std::string MakeJpeg(int width, int height);

}  // namespace orvane::test
