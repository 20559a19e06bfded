/*
 * Runs one subtitle search. The session is reset, then each selected site that has a search
 * request is asked in table order, each through its own worker, and the site's reader parses the
 * answer into the session. Only one worker is held at a time: asking the next site drops the
 * previous one, and the last one's response is kept as lastResponse. Any exception stops the loop
 * but keeps the results found so far. The search always ends with a 100% progress report and a
 * "Done..." line.
 */
#include "search/SearchSubtitles.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "session/Messages.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "sites/SiteTable.h"
#include "transfer/SendToServerThread.h"
#include "transfer/UrlEncode.h"

namespace orvane {

namespace {

// Resets per-search state. cookiesSize is the limit LearnFromAnswer checks a received cookie text
// against.
void PrepareSession(SubsServer& server, int32_t maxMovies) {
  server.aborted = false;
  server.cookiesSize = kCookieBufferSize;
  server.cookies.clear();
  server.maxMovies = maxMovies;
}

// Asks one site and reads its answer; the worker is kept in thread for the caller.
void AskSite(SubsServer& server, const Site& site, const std::string& encodedTitle,
             const std::string& language, std::unique_ptr<SendToServerThread>& thread) {
  thread.reset();
  const std::string host = HostOf(site);
  const SiteRequest request = site.searchRequest(host, encodedTitle, language);
  server.method = request.method;
  server.url = request.url;
  server.postData = request.body;
  server.referer = request.referer;
  ReportStatus(server, "Connecting to " + host, 5);
  thread = StartExchange(server);
  // When the transfer completes, the site's reader parses the response. A failed worker's response
  // text becomes the error line. Any other ending reports nothing here.
  if (WaitForTransfer(server, thread.get())) {
    site.readAnswer(server, thread->response);
  } else if (thread->failed) {
    ReportStatus(server, host + ":" + thread->response, 75);
  }
}

void AskSites(SubsServer& server, const std::string& title, SiteMask sites,
              const std::string& language, std::unique_ptr<SendToServerThread>& thread) {
  const std::string encoded = UrlEncode(title);
  PostProgress(server, 6);
  server.ClearResults();
  for (size_t row = 0; row < Sites().size(); ++row) {
    const Site& site = Sites()[row];
    // A row is skipped when it has no search request or when the bit for its row index is not in
    // the mask.
    if (!site.searchRequest || !sites.Has(SiteBit(static_cast<int>(row)))) continue;
    AskSite(server, site, encoded, language, thread);
    if (site.abortEndsSearch && server.aborted) throw std::runtime_error("Aborted");
  }
  if (thread) {
    server.lastResponse = thread->response;
    thread.reset();
  }
}

}  // namespace

bool SearchSubtitles(SubsServer& server, const std::string& title, int32_t maxMovies,
                     SiteMask sites, const std::string& language) {
  PrepareSession(server, maxMovies);
  std::unique_ptr<SendToServerThread> thread;
  try {
    AskSites(server, title, sites, language, thread);
  } catch (...) {
    // Whatever ended the search (the abort, a damaged gzip answer, memory), what was found so
    // far stays and the search ends in order.
  }
  const bool found = server.movieCount > 0;
  thread.reset();
  PostProgress(server, 100);
  ReportStatus(server, "Done...", 100);
  return found;
}

}  // namespace orvane
