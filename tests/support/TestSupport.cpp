/*
 * Supplies the helpers behind in-process tests. RecordingTarget installs its own Handle as the
 * queue's handler and records each message it is given. SimProxy starts the simulator and then
 * points http_proxy at it through ScopedEnv guards. The free functions build simulator routes,
 * read files from the source tree and encode small JPEGs with libjpeg-turbo.
 */
#include "TestSupport.h"

#include <turbojpeg.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvane::test {

RecordingTarget::RecordingTarget() {
  // The handler captures this, so it is only valid while the target lives.
  SetHandler([this](const Message& message) { Handle(message); });
}

void RecordingTarget::Handle(const Message& message) {
  messages.push_back(message);
  if (message.msg == WM_SUBS_STATUS && IsProgressWParam(message.wParam)) {
    progress.push_back(ProgressPercent(message.wParam));
  }
  if (auto line = StatusLineOf(message)) {
    // Only a repeat of the previous line is dropped: A, A, B, A is logged as A, B, A.
    if (lines.empty() || lines.back() != *line) lines.push_back(*line);
  }
  if (message.msg == WM_MOVIE_ADDED) moviesAdded.push_back(static_cast<int>(message.wParam));
  // Runs after recording, so the callback already sees this message in messages and lines.
  if (onMessage) onMessage(message);
}

bool RecordingTarget::HasLine(const std::string& text) const { return LineIndex(text) >= 0; }

int RecordingTarget::LineIndex(const std::string& text) const {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == text) return static_cast<int>(i);
  }
  return -1;
}

SimProxy::SimProxy() {
  sim.Start(0);
  // Set only after Start, because ProxyUrl needs the started simulator; the guards restore the
  // environment after the destructor's Stop.
  proxy_.emplace("http_proxy", sim.ProxyUrl());
  noProxy_.emplace("no_proxy", std::nullopt);
  noProxyUpper_.emplace("NO_PROXY", std::nullopt);
}

SimProxy::~SimProxy() { sim.Stop(); }

sitesim::Route Answer(const std::string& host, const std::string& path, std::string body,
                      std::vector<std::pair<std::string, std::string>> headers) {
  sitesim::Route route;
  route.host = host;
  route.path = path;
  route.body = std::move(body);
  route.headers = std::move(headers);
  return route;
}

std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  // Throws with the relative path instead of returning an empty string.
  if (!in) throw std::runtime_error("cannot read " + relativePath);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MakeJpeg(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // Byte values wrap, so neighbouring pixels differ instead of forming one flat colour.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // Pitch 0 means rows are width * 3 bytes with no padding; quality 80 with 4:2:0 chroma
  // subsampling.
  const int rc = tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
                             TJSAMP_420, 80, 0);
  // A failed compression gives an empty string.
  std::string bytes = rc == 0 ? std::string(reinterpret_cast<char*>(jpeg), size) : std::string();
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

}  // namespace orvane::test
