#include "search/SearchSubtitles.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "session/Messages.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "sites/Hosts.h"
#include "sites/Readers.h"
#include "sites/Sub_Language.h"
#include "transfer/SendToServerThread.h"
#include "transfer/UrlEncode.h"

namespace orvane {

namespace {

using Reader = bool (*)(SubsServer&, const std::string&);

struct SiteRequest {
  const char* method;
  std::string url;
  std::string body;
  std::string referer;
  Reader reader;
};

// Podnapisi takes 1 for "any language"; a language it does not know gives -1.
int32_t PodnapisiLanguageCode(const std::string& language) {
  if (language.empty()) return 1;
  return Sub_Language::GetSiteCode(SITE_PODNAPISI, language.c_str(), -1);
}

SiteRequest RequestFor(int row, const std::string& title, const std::string& language) {
  const std::string site = std::string("http://") + kSiteHosts[row];
  switch (row) {
    case kRowSP: {
      const std::string url = site + "/subtitleSearch/";
      return {"POST", url, "src=" + title, url, &ReadSpResults};
    }
    case kRowSubsRo:
      return {"POST", site + "/subtitrari/search.php", "keyword=" + title + "&submitcautafirma=GO+",
              site + "/subtitrari/index.html", &ReadSubsRoAnswer};
    default:
      return {"GET",
              site + "/ppodnapisi/search?tbsl=1&asdp=0&sK=" + title +
                  "&sJ=" + std::to_string(PodnapisiLanguageCode(language)) + "&sY=&sAKA=1&sXML=1",
              "", site, &ReadPodnapisiAnswer};
  }
}

void PrepareSession(SubsServer& server, int32_t maxMovies) {
  server.aborted = false;
  server.cookiesSize = kCookieBufferSize;
  server.cookies.clear();
  server.maxMovies = maxMovies;
}

// Asks one site and reads its answer; the worker is kept in thread for the caller.
void AskSite(SubsServer& server, int row, const SiteRequest& request,
             std::unique_ptr<SendToServerThread>& thread) {
  thread.reset();
  server.method = request.method;
  server.url = request.url;
  server.postData = request.body;
  server.referer = request.referer;
  const std::string host = kSiteHosts[row];
  ReportStatus(server, "Connecting to " + host, 5);
  thread = StartExchange(server);
  if (WaitForTransfer(server, thread.get())) {
    request.reader(server, thread->response);
  } else if (thread->failed) {
    ReportStatus(server, host + ":" + thread->response, 75);
  }
}

void AskSites(SubsServer& server, const std::string& title, uint8_t siteMask,
              const std::string& language, std::unique_ptr<SendToServerThread>& thread) {
  const std::string encoded = UrlEncode(title);
  PostProgress(server, 6);
  server.ClearResults();
  for (const int row : {kRowSP, kRowSubsRo, kRowPodnapisi}) {
    if ((siteMask & SiteBit(row)) == 0) continue;
    AskSite(server, row, RequestFor(row, encoded, language), thread);
    // Aborting while SP is read must not start the other sites.
    if (row == kRowSP && server.aborted) throw std::runtime_error("Aborted");
  }
  if (thread) {
    server.lastResponse = thread->response;
    thread.reset();
  }
}

}  // namespace

bool SearchSubtitles(SubsServer& server, const std::string& title, int32_t maxMovies,
                     uint8_t siteMask, const std::string& language) {
  PrepareSession(server, maxMovies);
  std::unique_ptr<SendToServerThread> thread;
  try {
    AskSites(server, title, siteMask, language, thread);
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
