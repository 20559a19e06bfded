// One search across the sites, against the simulator: what each site is asked, in which
// order, and how failures, aborts and gzip answers end the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "search/SearchSubtitles.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"
#include "transfer/SendToServerThread.h"

namespace orvane {
namespace {

using test::RecordingTarget;
using test::SimProxy;
using Lines = std::vector<std::pair<std::string, int>>;

// SP's page when a search finds nothing; ReportsEachSiteAndEndsWithDone expects it to be reported
// as "nothing found." at 100 percent.
const char* const kSpNothing = "<html><body><p>Nu am gasit nici un film.</p></body></html>";
// SubsRo's page when a search finds nothing; it is reported in the same way as SP's.
const char* const kSubsRoNothing = "<html><body><td>Nici un rezultat</td></body></html>";
// A Podnapisi answer holding one subtitle of one movie. The tests expect it to add one movie,
// report "Movie found: The Matrix (1999)" and be left in server.lastResponse.
const char* const kPodnapisiAnswer = R"(<?xml version="1.0" encoding="UTF-8"?>
<results>
<subtitle>
<id>12345</id>
<movieId>77</movieId>
<title>The Matrix</title>
<year>1999</year>
<release>The.Matrix.1999.720p.BluRay</release>
<time>946684800</time>
<tvSeason>0</tvSeason>
<tvEpisode>0</tvEpisode>
<cds>1</cds>
<uploaderName>neo</uploaderName>
<format>SubRip</format>
<fps>23.976</fps>
</subtitle>
</results>
)";

// The header block in the order the program builds it. libcurl puts the Host line first on the
// wire (and adds Proxy-Connection), so Host is checked on its own.
const std::vector<std::string> kGetHeaders = {"Connection", "Accept-Encoding", "Accept", "Referer",
                                              "User-Agent"};
// The same five headers as a GET, in the same order, followed by the two headers that describe a
// POST body.
const std::vector<std::string> kPostHeaders = {"Connection",    "Accept-Encoding", "Accept",
                                               "Referer",       "User-Agent",      "Content-Type",
                                               "Content-Length"};

// The three sites that RouteNothing gives a route, so every request a full search makes has an
// answer.
constexpr uint8_t kAllSites = SITE_SP | SITE_SUBSRO | SITE_PODNAPISI;

// Expected targets and referers are full URLs, so each path is joined to this prefix.
std::string Http(const std::string& host) { return "http://" + host; }

// Runs SearchSubtitles against the simulator behind SimProxy, with a RecordingTarget standing in
// for the window, and keeps each status line together with its percentage.
class SearchSubtitlesTest : public ::testing::Test {
 protected:
  // target is declared before server, so it already exists when its address is handed over here.
  SearchSubtitlesTest() : server(&target) {
    // Every message the target handles goes through Record, including the messages sent while a
    // search is running.
    target.onMessage = [this](const Message& m) { Record(m); };
  }

  // Each site answers "nothing found" unless a test routes it otherwise first.
  void RouteNothing() {
    Route(SpHost(), "/subtitleSearch/", kSpNothing);
    Route(SubsRoHost(), "/subtitrari/search.php", kSubsRoNothing);
    // Podnapisi's default answer is not empty, so any search that reaches it finds The Matrix.
    Route(PodnapisiHost(), "/ppodnapisi/search", kPodnapisiAnswer);
  }
  // The route only reaches the simulator when Search runs, so the reference returned here lets a
  // test set status, gzip or headers first. The reference lives in a vector, so it must be used
  // before the next Route call.
  sitesim::Route& Route(const std::string& host, const std::string& path, const std::string& body) {
    sitesim::Route route;
    route.host = host;
    route.path = path;
    route.body = body;
    pending.push_back(route);
    return pending.back();
  }
  // Hands the queued routes over and clears the queue so a later Search does not add them twice.
  // It returns what SearchSubtitles returns; these tests expect true when at least one movie ends
  // up in the table.
  bool Search(const std::string& title, uint8_t mask, const std::string& language = "English") {
    for (auto& route : pending) proxy.sim.AddRoute(route);
    pending.clear();
    return SearchSubtitles(server, title, 80, mask, language);
  }

  // The requests to the subtitle sites themselves, leaving out poster pictures.
  std::vector<sitesim::LoggedRequest> SiteRequests() const {
    std::vector<sitesim::LoggedRequest> found;
    for (const auto& request : proxy.sim.Requests()) {
      const auto sites = Sites();
      if (std::any_of(sites.begin(), sites.end(),
                      [&request](const Site& site) { return HostOf(site) == request.host; })) {
        found.push_back(request);
      }
    }
    return found;
  }
  // Keeps repeats, so a site that is asked twice (a search page and then a movie page) appears
  // twice.
  std::vector<std::string> HostsAsked() const {
    std::vector<std::string> hosts;
    for (const auto& request : SiteRequests()) hosts.push_back(request.host);
    return hosts;
  }

  // The hook runs before the line is stored, which lets a test react to a line, for example by
  // aborting, while the search is still inside that step. Messages with no status line are not
  // recorded.
  void Record(const Message& m) {
    if (onLine) onLine(m);
    if (auto line = StatusLineOf(m)) reported.emplace_back(*line, ProgressPercent(m.wParam));
  }

  SimProxy proxy;
  RecordingTarget target;
  SubsServer server;
  std::vector<sitesim::Route> pending;
  Lines reported;  // every status line with its percentage, as the window handled it
  // Empty unless a test sets it; Record checks it before calling.
  std::function<void(const Message&)> onLine;
};

// Each site must get its own method, target, body, referer and header order. The order of the
// expected list also fixes the order in which the sites are asked: SP, then SubsRo, then
// Podnapisi.
TEST_F(SearchSubtitlesTest, AsksEachSiteWithItsOwnRequest) {
  RouteNothing();
  Search("The Matrix", kAllSites);

  struct Expected {
    std::string host, method, target, body, referer;
    const std::vector<std::string>& headers;
  };
  const std::vector<Expected> expected = {
      {SpHost(), "POST", Http(SpHost()) + "/subtitleSearch/", "src=The+Matrix",
       Http(SpHost()) + "/subtitleSearch/", kPostHeaders},
      {SubsRoHost(), "POST", Http(SubsRoHost()) + "/subtitrari/search.php",
       "keyword=The+Matrix&submitcautafirma=GO+", Http(SubsRoHost()) + "/subtitrari/index.html",
       kPostHeaders},
      // the GET after a POST carries no body of its own
      {PodnapisiHost(), "GET",
       Http(PodnapisiHost()) +
           "/ppodnapisi/search?tbsl=1&asdp=0&sK=The+Matrix&sJ=2&sY=&sAKA=1&sXML=1",
       "", Http(PodnapisiHost()), kGetHeaders},
  };
  const auto requests = SiteRequests();
  // ASSERT rather than EXPECT, so the indexed loop below never reads past the logged requests.
  ASSERT_EQ(requests.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].host);
    EXPECT_EQ(requests[i].host, expected[i].host);
    EXPECT_EQ(requests[i].method, expected[i].method);
    EXPECT_EQ(requests[i].target, expected[i].target);
    EXPECT_EQ(requests[i].body, expected[i].body);
    EXPECT_EQ(requests[i].Header("Referer"), expected[i].referer);
    // Proxy-Connection, Cookie and Host are left out of the name list, so the comparison covers
    // only the order the program itself gives the headers.
    EXPECT_EQ(requests[i].HeaderNames({"Proxy-Connection", "Cookie", "Host"}), expected[i].headers);
    EXPECT_EQ(requests[i].Header("Host"), expected[i].host);
    EXPECT_EQ(requests[i].Header("Accept-Encoding"), "gzip, deflate");
  }
  // Podnapisi is asked last, so its body is the one that remains as the last response.
  EXPECT_EQ(server.lastResponse, kPodnapisiAnswer);
}

// A site that is asked reports 5 percent when connecting. "Nothing found" reports 100. A movie
// found reports -1, which is recorded as 0xFFFF (65535) because only the low word of the parameter
// holds the percent.
TEST_F(SearchSubtitlesTest, ReportsEachSiteAndEndsWithDone) {
  RouteNothing();
  EXPECT_TRUE(Search("The Matrix", kAllSites));
  const Lines expected = {{"Connecting to " + SpHost(), 5},
                          {SpHost() + ": nothing found.", 100},
                          {"Connecting to " + SubsRoHost(), 5},
                          {SubsRoHost() + ": nothing found.", 100},
                          {"Connecting to " + PodnapisiHost(), 5},
                          {"Movie found: The Matrix (1999)", -1 & 0xFFFF},
                          {"Done...", 100}};
  EXPECT_EQ(reported, expected);
  ASSERT_FALSE(target.progress.empty());
  // Progress of 6 is posted before any site is asked.
  EXPECT_EQ(target.progress.front(), 6);
  EXPECT_EQ(server.movieCount, 1);
}

TEST_F(SearchSubtitlesTest, SitesThatAreNotAskedMakeNoRequest) {
  RouteNothing();
  // A search limited to SITE_SUBTIT makes no request here and returns false. Only "Done..." is
  // reported, while progress still goes 6, 100, 100.
  EXPECT_FALSE(Search("The Matrix", SITE_SUBTIT));
  EXPECT_TRUE(proxy.sim.Requests().empty());
  EXPECT_EQ(reported, (Lines{{"Done...", 100}}));
  EXPECT_EQ(target.progress, (std::vector<int>{6, 100, 100}));
}

TEST_F(SearchSubtitlesTest, AsksSpBeforePodnapisiAndSkipsWhatIsNotChosen) {
  RouteNothing();
  // SITE_DIVXSUBS is set in the mask, yet only SP and Podnapisi are asked, with SP first.
  Search("The Matrix", SITE_SP | SITE_PODNAPISI | SITE_DIVXSUBS);
  EXPECT_EQ(HostsAsked(), (std::vector<std::string>{SpHost(), PodnapisiHost()}));
  const int sp = target.LineIndex("Connecting to " + SpHost());
  const int podnapisi = target.LineIndex("Connecting to " + PodnapisiHost());
  ASSERT_GE(sp, 0);
  EXPECT_GT(podnapisi, sp);
  EXPECT_FALSE(target.HasLine("Connecting to " + SubsRoHost()));
}

// Leftovers from an earlier run (one committed movie, an abort flag and cookie text) must not
// affect the new search. After it the table is empty again, the abort is cleared and cookiesSize
// is back to kCookieBufferSize.
TEST_F(SearchSubtitlesTest, StartsFromAnEmptyTableAndClearsAPendingAbort) {
  RouteNothing();
  server.Spare().title = "Left over";
  server.CommitSpare();
  server.aborted = true;
  server.cookies = "old=1";
  EXPECT_FALSE(Search("The Matrix", SITE_SP));
  EXPECT_EQ(server.movieCount, 0);
  EXPECT_FALSE(server.aborted);
  EXPECT_EQ(server.cookiesSize, kCookieBufferSize);
  EXPECT_EQ(HostsAsked(), std::vector<std::string>{SpHost()});
}

// name becomes the test's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P. language is
// passed to Search, and code is the sJ value expected in the query.
struct LanguageCase {
  const char* name;
  const char* language;
  const char* code;
};

class SearchLanguageTest : public SearchSubtitlesTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SearchLanguageTest, PutsThePodnapisiLanguageCodeIntoTheQuery) {
  RouteNothing();
  Search("The Matrix", SITE_PODNAPISI, GetParam().language);
  const auto requests = SiteRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, std::string("tbsl=1&asdp=0&sK=The+Matrix&sJ=") + GetParam().code +
                                   "&sY=&sAKA=1&sXML=1");
}

// English sends 2 and an empty language sends 1. A name not in the table sends -1, which matches
// the -1 that GetSiteCode gives for unknown names.
INSTANTIATE_TEST_SUITE_P(Cases, SearchLanguageTest,
                         ::testing::Values(LanguageCase{"English", "English", "2"},
                                           LanguageCase{"NoLanguage", "", "1"},
                                           LanguageCase{"UnknownLanguage", "Klingon", "-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// An HTTP 500 from SP is reported as the host followed by HttpStatusMessage(500) at 75 percent.
// SubsRo is still asked afterwards and the search still ends with "Done...".
TEST_F(SearchSubtitlesTest, FailingSiteIsReportedAndTheNextSiteStillRuns) {
  RouteNothing();
  // RouteNothing adds SP's route first, so the front of pending is SP.
  pending.front().status = 500;
  Search("The Matrix", SITE_SP | SITE_SUBSRO);
  EXPECT_EQ(HostsAsked(), (std::vector<std::string>{SpHost(), SubsRoHost()}));
  const Lines expected = {{"Connecting to " + SpHost(), 5},
                          {SpHost() + ":" + HttpStatusMessage(500), 75},
                          {"Connecting to " + SubsRoHost(), 5},
                          {SubsRoHost() + ": nothing found.", 100},
                          {"Done...", 100}};
  EXPECT_EQ(reported, expected);
}

// The abort flag is raised while SP's connecting line is being handled. No later site is asked,
// the search returns false, and the last line is still "Done..." at 100.
TEST_F(SearchSubtitlesTest, AbortWhileSpIsAskedEndsTheSearch) {
  RouteNothing();
  onLine = [this](const Message& m) {
    if (StatusLineOf(m) == "Connecting to " + SpHost()) server.aborted = true;
  };
  EXPECT_FALSE(Search("The Matrix", kAllSites));
  // The loop also passes if the abort stops SP before it sends any request.
  for (const auto& host : HostsAsked()) EXPECT_EQ(host, SpHost());
  EXPECT_FALSE(target.HasLine("Connecting to " + SubsRoHost()));
  EXPECT_FALSE(target.HasLine("Connecting to " + PodnapisiHost()));
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), (std::pair<std::string, int>{"Done...", 100}));
}

TEST_F(SearchSubtitlesTest, ReadsAGzipEncodedAnswer) {
  // The gzip flag asks the simulator to compress the answer. The expected results are the same as
  // for the plain answer, including the decoded text in lastResponse.
  Route(PodnapisiHost(), "/ppodnapisi/search", kPodnapisiAnswer).gzip = true;
  EXPECT_TRUE(Search("The Matrix", SITE_PODNAPISI));
  ASSERT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->site, PodnapisiHost());
  EXPECT_EQ(server.GetMovie(0)->subtitleCount, 1);
  EXPECT_EQ(server.lastResponse, kPodnapisiAnswer);
}

// SP lists one movie whose page has no subtitle. SubsRo then sends text labelled as gzip that is
// not gzip. The search stops there without asking Podnapisi, keeps SP's movie and returns true
// because that movie is in the table.
TEST_F(SearchSubtitlesTest, DamagedGzipAnswerEndsTheSearchKeepingEarlierMovies) {
  const std::string moviePage = Http(SpHost()) + "/film/matrix.html";
  Route(SpHost(), "/subtitleSearch/",
        "<table><tr><td class=\"celltext_title\"><a href=\"" + moviePage +
            "\">The Matrix</a></td></tr></table>");
  Route(SpHost(), "/film/matrix.html", "<html><body>Nici o subtitrare</body></html>");
  Route(SubsRoHost(), "/subtitrari/search.php", "this is not gzip data").headers = {
      {"Content-Encoding", "gzip"}};
  Route(PodnapisiHost(), "/ppodnapisi/search", kPodnapisiAnswer);

  EXPECT_TRUE(Search("The Matrix", kAllSites));
  EXPECT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->title, "The Matrix");
  // SP appears twice: once for its search page and once for the movie page linked from it.
  EXPECT_EQ(HostsAsked(), (std::vector<std::string>{SpHost(), SpHost(), SubsRoHost()}));
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), (std::pair<std::string, int>{"Done...", 100}));
  // Nothing is reported between SubsRo's connecting line and "Done...".
  EXPECT_EQ(reported[reported.size() - 2].first, "Connecting to " + SubsRoHost());
}

}  // namespace
}  // namespace orvane
