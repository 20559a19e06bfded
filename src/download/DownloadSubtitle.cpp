#include "download/DownloadSubtitle.h"

#include <algorithm>

#include "platform/CookieStore.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "transfer/GZBuffer.h"
#include "transfer/SendToServerThread.h"

namespace orvane {

namespace {

// Loads the request block for one archive download into the session.
void PrepareRequest(SubsServer& server, const std::string& address, const std::string& postBody,
                    bool usePost) {
  server.sendCookies = true;
  server.method = usePost ? "POST" : "GET";
  server.url = address;
  // The cookie buffer has a fixed capacity; a text that does not fit leaves it empty rather
  // than cut in the middle of a cookie.
  server.cookiesSize = kCookieBufferSize;
  std::string cookies = CookieStore::Instance().Query(address);
  server.cookies = cookies.size() < server.cookiesSize ? std::move(cookies) : std::string();
  server.referer = address;
  server.postData = postBody;
}

// An archive sent gzip-encoded is saved as the archive itself, all of its bytes (the wait's
// text form stops at the first zero byte).
std::string InflateArchive(const std::string& body) {
  GZBuffer inflated;
  inflated.Inflate(body.data(), body.size());
  return std::string(inflated.data.data(), static_cast<size_t>(inflated.size));
}

}  // namespace

std::string DownloadSubtitle(SubsServer& server, const std::string& address, std::string& buffer,
                             const std::string& postBody, bool usePost) {
  PrepareRequest(server, address, postBody, usePost);
  bool succeeded = false;
  {
    const auto thread = StartExchange(server);
    succeeded = WaitForTransfer(server, thread.get());
    if (succeeded) buffer = server.gzipped ? InflateArchive(thread->body) : std::move(thread->body);
  }
  // An abort that comes after a complete answer still discards it.
  if (!succeeded || server.aborted) return {};
  return server.fileName;
}

SUBTITLE_INFO* FindSubtitleByName(SubsServer& server, const std::string& name, int32_t movieIndex) {
  if (movieIndex < 0 || movieIndex >= server.movieCount) return nullptr;
  const std::span<SUBTITLE_INFO> listed = server.GetMovie(movieIndex)->ListedSubtitles();
  const auto found =
      std::find_if(listed.begin(), listed.end(),
                   [&name](const SUBTITLE_INFO& subtitle) { return subtitle.name == name; });
  return found != listed.end() ? &*found : nullptr;
}

}  // namespace orvane
