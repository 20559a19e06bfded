#include "sites/Pictures.h"

#include <chrono>

#include "platform/JpegPicture.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "sites/TextScan.h"
#include "transfer/GZBuffer.h"
#include "transfer/SendToServerThread.h"
#include "transfer/UrlEncode.h"

namespace orvane {

namespace {

constexpr size_t npos = std::string::npos;

std::string MovieDatabaseUrl(const std::string& text, bool byTitleNumber) {
  const std::string path = byTitleNumber ? "/title/tt" + text : "/find?s=all&q=" + UrlEncode(text);
  return "http://" + MovieDatabaseHost() + path;
}

// The picture address of the page's poster element; the first two characters of the address
// are never taken as its end.
std::string ScrapePosterAddress(const std::string& page) {
  const size_t poster = page.find("name=\"poster\"");
  if (poster == npos) return {};
  const size_t source = page.find("src=\"", poster);
  if (source == npos) return {};
  const size_t quote = FindFrom(page, "\"", source + 7);
  if (quote == npos) return {};
  return page.substr(source + 5, quote - source - 5);
}

// Keeps the window painting while the lookup runs; the lookup cannot be aborted.
void WaitPumping(MessageTarget* window, SendToServerThread& thread) {
  while (!thread.IsDone()) {
    if (window) window->Pump();
    thread.WaitDone(std::chrono::milliseconds(20));
  }
}

}  // namespace

bool FetchPicture(SubsServer& server, const std::string& address, JpegPicture& picture) {
  server.method = "GET";
  server.postData.clear();
  server.referer = address;
  server.url = address;
  try {
    const auto thread = StartExchange(server);
    thread->Join();
    LearnFromAnswer(server, *thread);
    if (thread->body.empty()) return false;
    return picture.LoadFromBytes(thread->body);
  } catch (...) {
    return false;
  }
}

std::string FindImdbPoster(SubsServer& server, const std::string& text, bool byTitleNumber) {
  try {
    // The lookup is an exchange of its own: the session's request block stays as it is.
    ExchangeRequest lookup;
    lookup.url = MovieDatabaseUrl(text, byTitleNumber);
    lookup.referer = server.url;
    SendToServerThread thread(std::move(lookup), ProgressOf(server));
    WaitPumping(server.window, thread);
    if (thread.body.empty()) return {};
    if (thread.gzipped) {
      GZBuffer inflated;
      inflated.Inflate(thread.body.data(), thread.body.size());
      thread.response = inflated.Text();
    }
    return ScrapePosterAddress(thread.response);
  } catch (...) {
    return {};
  }
}

}  // namespace orvane
