// Every fault a subtitle site can show, on each searched site in turn, while the other two
// sites answer well: the search always returns with "Done...", reports the fault the way the
// status log promises, and keeps the movies of the sites that answered.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "search/SearchSubtitles.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"
#include "sites/TextScan.h"
#include "transfer/SendToServerThread.h"

namespace orvane {
namespace {

using sitesim::Route;
using Line = std::pair<std::string, int>;

constexpr uint8_t kAllSites = SITE_SP | SITE_SUBSRO | SITE_PODNAPISI;
const char* const kTimedOut = "The server timed out waiting for the request...";
// Small enough that a byte every 100 ms takes a few seconds.
const char* const kSmallAnswer = "<html><body>Nimic</body></html>";

// A movie as the result table holds it.
struct MovieSeen {
  std::string site;
  std::string title;
  int subtitles = 0;
  bool poster = false;
  bool operator==(const MovieSeen&) const = default;
};

void PrintTo(const MovieSeen& movie, std::ostream* out) {
  *out << movie.site << " | " << movie.title << " | " << movie.subtitles << " subtitles"
       << (movie.poster ? " | poster" : " | no poster");
}

// One site's good answer: the search answer, what its reader fetches next, and the movies.
struct SiteAnswer {
  int row = 0;
  Route search;
  std::vector<Route> pages;  // SP movie pages
  std::vector<Route> posters;
  size_t secondEntry = 0;  // where the second movie begins in the search answer
  std::vector<MovieSeen> movies;
};

Route MakeRoute(const std::string& host, const std::string& path, const std::string& body) {
  Route route;
  route.host = host;
  route.path = path;
  route.body = body;
  return route;
}

Route Poster(const std::string& host, const std::string& path) {
  return MakeRoute(host, path, test::MakeJpeg(16, 24));
}

// Every search answer takes a moment, as a real site's does, so that an abort pressed before
// the exchange starts always finds the worker still running.
Route SearchRoute(const std::string& host, const std::string& path, const std::string& body) {
  Route route = MakeRoute(host, path, body);
  route.delayMs = 30;
  return route;
}

std::string SpMoviePage(const std::string& id, int subtitles) {
  std::string page =
      "<html><body><table><tr><td><img src=\"http://" + SpHost() + "/files/pics/" + id +
      ".jpg\"></td>\n<td valign=\"middle\" class=\"celltext\"><b>An:</b> 1999<br></td>"
      "<td width=\"8\"></td></tr></table>\n";
  for (int k = 1; k <= subtitles; ++k) {
    const std::string name = id + "-" + std::to_string(k);
    page +=
        "<div><a href=\"#\">Subtitrare " + name +
        "</a><table><tr><td><b>Format:</b> SubRip</td></tr>"
        "<tr><td>descarcata de <b>12</b> ori</td></tr><tr><td><input onclick=\"document.location="
        "'/subtitrari/descarca/" +
        name + ".zip'\"></td></tr></table></div>\n";
  }
  return page + "</body></html>\n";
}

SiteAnswer SpAnswer() {
  SiteAnswer answer;
  answer.row = SiteRow("sp");
  std::string text = "<html><body><table>\n";
  for (int n = 1; n <= 2; ++n) {
    const std::string id = std::to_string(n);
    const std::string title = "SP Movie " + id;
    if (n == 2) answer.secondEntry = text.size();
    text += "<tr><td class=\"celltext_title\"><a href=\"http://" + SpHost() + "/film/" + id +
            ".html\">" + title + "</a></td></tr>\n";
    answer.pages.push_back(MakeRoute(SpHost(), "/film/" + id + ".html", SpMoviePage(id, n + 1)));
    answer.posters.push_back(Poster(SpHost(), "/files/pics/" + id + ".jpg"));
    answer.movies.push_back({SpHost(), title, n + 1, true});
  }
  answer.search = SearchRoute(SpHost(), "/subtitleSearch/", text + "</table></body></html>\n");
  return answer;
}

std::string SubsRoBlock(const std::string& id, const std::string& title, bool first) {
  return std::string(first ? "<table class=\"suburi\">" : "<table class='spacer'>") +
         "\n<tr><td><img src='../imagini/postere/" + id +
         ".jpg'></td>\n<td><a href='download.php?id=" + id + "'><b>" + title +
         "</b></a></td></tr>\n<tr><td><b>Data :</b> 2005</td></tr>\n<tr><td>Info Film</td></tr>\n"
         "<tr><td><b>Comentariu :</b> sync " +
         id + "</td></tr>\n</table>\n";
}

SiteAnswer SubsRoAnswer() {
  SiteAnswer answer;
  answer.row = SiteRow("subsro");
  std::string text = "<html><body>\n";
  for (int n = 1; n <= 2; ++n) {
    const std::string id = std::to_string(700 + n);
    const std::string title = "SubsRo Movie " + std::to_string(n);
    if (n == 2) answer.secondEntry = text.size();
    text += SubsRoBlock(id, title, n == 1);
    answer.posters.push_back(Poster(SubsRoHost(), "/imagini/postere/" + id + ".jpg"));
    answer.movies.push_back({SubsRoHost(), title, 1, true});
  }
  answer.search = SearchRoute(SubsRoHost(), "/subtitrari/search.php", text + "</body></html>\n");
  return answer;
}

std::string PodnapisiSubtitle(const std::string& movieId, int id, const std::string& title) {
  return "<subtitle>\n<id>" + std::to_string(id) + "</id>\n<movieId>" + movieId +
         "</movieId>\n<title>" + title + "</title>\n<year>2001</year>\n<release>Release." +
         std::to_string(id) + "</release>\n<time>946684800</time>\n<cds>1</cds>\n</subtitle>\n";
}

SiteAnswer PodnapisiAnswer() {
  SiteAnswer answer;
  answer.row = SiteRow("podnapisi");
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n";
  for (int n = 1; n <= 2; ++n) {
    const std::string movieId = std::to_string(500 + n);
    const std::string title = "Pod Movie " + std::to_string(n);
    const int subtitles = 3 - n;
    if (n == 2) answer.secondEntry = text.size();
    for (int k = 0; k < subtitles; ++k) text += PodnapisiSubtitle(movieId, n * 100 + k, title);
    answer.posters.push_back(
        Poster(PosterHostOf(SiteByKey("podnapisi")), "/posters/active/" + movieId + ".jpg"));
    answer.movies.push_back({PodnapisiHost(), title + " (2001)", subtitles, true});
  }
  answer.search = SearchRoute(PodnapisiHost(), "/ppodnapisi/search", text + "</results>\n");
  return answer;
}

std::string Filler(size_t bytes) {
  const std::string line = "filler text that no reader looks for\n";
  std::string text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes) text += line;
  return text;
}

// The answer compressed, with the stored checksum no longer matching the text.
std::string DamagedGzip(const std::string& text) {
  std::string compressed = sitesim::GzipCompress(text);
  compressed[compressed.size() - 8] ^= 0x01;
  return compressed;
}

enum class AbortOn { Never, Connecting, FirstBytes };

struct Fault {
  const char* name;
  std::function<void(SiteAnswer&)> apply;
  AbortOn abort = AbortOn::Never;
  // The message after the host and ":", at 75 percent; {host} stands for the site's host.
  std::optional<std::string> error = std::nullopt;
  size_t moviesKept = 0;  // the site's first movies that still show
  bool postersKept = true;
  bool endsSearch = false;  // the answer raises, which ends the search at this site
  bool timedOut = false;
  bool nothingFound = false;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {.name = "Refused",
       .apply = [](SiteAnswer& a) { a.search.closeWithoutAnswer = true; },
       .error = "Can't connect to server {host}"},
      {.name = "ResetMidBody",
       .apply = [](SiteAnswer& a) { a.search.cutAfterBytes = static_cast<long>(a.secondEntry); },
       .moviesKept = 1},
      {.name = "HangBeforeHeadersAborted",
       .apply = [](SiteAnswer& a) { a.search.hangBeforeHeaders = true; },
       .abort = AbortOn::Connecting,
       .timedOut = true},
      {.name = "HangMidBodyAborted",
       .apply = [](SiteAnswer& a) { a.search.hangAfterBytes = static_cast<long>(a.secondEntry); },
       .abort = AbortOn::FirstBytes},
      {.name = "Drip",
       .apply =
           [](SiteAnswer& a) {
             a.search.body = kSmallAnswer;
             a.search.dripMs = 100;
           },
       .nothingFound = true},
      {.name = "HugeBody",
       .apply =
           [](SiteAnswer& a) {
             a.search.body = Filler(10 << 20) + a.search.body + Filler(10 << 20);
           },
       .moviesKept = 2},
      {.name = "DamagedGzip",
       .apply =
           [](SiteAnswer& a) {
             a.search.body = DamagedGzip(a.search.body);
             a.search.headers.push_back({"Content-Encoding", "gzip"});
           },
       .endsSearch = true},
      {.name = "Empty200", .apply = [](SiteAnswer& a) { a.search.body.clear(); }, .error = ""},
      {.name = "Status500",
       .apply = [](SiteAnswer& a) { a.search.status = 500; },
       .error = HttpStatusMessage(500)},
      {.name = "Status503",
       .apply = [](SiteAnswer& a) { a.search.status = 503; },
       .error = HttpStatusMessage(503)},
      {.name = "PosterNotJpeg",
       .apply =
           [](SiteAnswer& a) {
             for (Route& poster : a.posters)
               poster.body = "<html><body>no picture here</body></html>";
           },
       .moviesKept = 2,
       .postersKept = false},
      {.name = "LongHeader",
       .apply =
           [](SiteAnswer& a) {
             a.search.headers.push_back(
                 {"Content-Type", "text/html; charset=" + std::string(1100, 'x')});
           },
       .moviesKept = 2},
  };
  return faults;
}

bool IsAbort(const Fault& fault) { return fault.abort != AbortOn::Never; }

// Whether a site after the faulty one is still asked: an abort while SP is asked and an
// answer that raises end the search; after an abort elsewhere the next site is still asked.
bool LaterSiteAsked(int faultRow, const Fault& fault) {
  if (fault.endsSearch) return false;
  return !IsAbort(fault) || faultRow != SiteRow("sp");
}

// Movies of a later site show only when nothing stopped the search.
bool LaterSiteKept(const Fault& fault) { return !fault.endsSearch && !IsAbort(fault); }

std::vector<MovieSeen> ExpectedMovies(const std::vector<SiteAnswer>& sites, int faultRow,
                                      const Fault& fault) {
  std::vector<MovieSeen> expected;
  for (const SiteAnswer& site : sites) {
    if (site.row == faultRow) {
      for (size_t i = 0; i < fault.moviesKept && i < site.movies.size(); ++i) {
        expected.push_back(site.movies[i]);
        expected.back().poster = fault.postersKept;
      }
    } else if (site.row < faultRow || LaterSiteKept(fault)) {
      expected.insert(expected.end(), site.movies.begin(), site.movies.end());
    }
  }
  return expected;
}

class FaultMatrixTest : public ::testing::TestWithParam<std::tuple<int, Fault>> {
 protected:
  FaultMatrixTest() : server(&target) {
    server.abortLimit = std::chrono::milliseconds(300);
    target.onMessage = [this](const Message& m) { Handle(m); };
  }

  void TearDown() override {
    // A worker given up after an abort must still end once its exchange is closed.
    EXPECT_TRUE(SendToServerThread::WaitForNoWorkers(std::chrono::seconds(10)));
  }

  void AddRoutes(const SiteAnswer& site) {
    proxy.sim.AddRoute(site.search);
    for (const Route& page : site.pages) proxy.sim.AddRoute(page);
    for (const Route& poster : site.posters) proxy.sim.AddRoute(poster);
  }

  // Presses Abort as the user would: when the faulty site's exchange starts, or once its first
  // body bytes have arrived (the worker's first bare progress report after that line).
  void Handle(const Message& m) {
    const auto line = StatusLineOf(m);
    if (line) reported.emplace_back(*line, ProgressPercent(m.wParam));
    if (line && *line == "Connecting to " + faultHost) {
      if (abortOn == AbortOn::Connecting) server.aborted = true;
      waitingForBytes = abortOn == AbortOn::FirstBytes;
    } else if (waitingForBytes && m.msg == WM_SUBS_STATUS && m.lParam == 0) {
      server.aborted = true;
      waitingForBytes = false;
    }
  }

  std::vector<MovieSeen> Movies() {
    std::vector<MovieSeen> seen;
    for (int i = 0; i < server.movieCount; ++i) {
      const MOVIE_INFO& movie = *server.GetMovie(i);
      seen.push_back({movie.site, movie.title, movie.subtitleCount, movie.poster != nullptr});
    }
    return seen;
  }
  std::vector<Line> LinesAt(int percent) const {
    std::vector<Line> found;
    for (const Line& line : reported) {
      if (line.second == percent) found.push_back(line);
    }
    return found;
  }
  // The lines at 75 percent, without the one a site asked after an abort may add: its worker
  // is stopped at once, and one stopped before any byte of the answer arrived has failed with
  // an empty message.
  std::vector<Line> ErrorLines(int faultRow, const Fault& fault) const {
    std::vector<Line> found = LinesAt(75);
    if (IsAbort(fault) && LaterSiteAsked(faultRow, fault)) {
      for (int row = faultRow + 1; row < static_cast<int>(Sites().size()); ++row) {
        std::erase(found, Line(std::string(HostOf(SiteAt(row))) + ":", 75));
      }
    }
    return found;
  }
  int Count(const std::string& text) const {
    int count = 0;
    for (const Line& line : reported) count += line.first == text ? 1 : 0;
    return count;
  }

  test::SimProxy proxy;
  test::RecordingTarget target;
  SubsServer server;
  std::string faultHost;
  AbortOn abortOn = AbortOn::Never;
  bool waitingForBytes = false;
  std::vector<Line> reported;  // every status line with its percentage, as the window handled it
};

TEST_P(FaultMatrixTest, SearchEndsWithDoneAndKeepsTheOtherSites) {
  const auto& [faultRow, fault] = GetParam();
  std::vector<SiteAnswer> sites = {SpAnswer(), SubsRoAnswer(), PodnapisiAnswer()};
  for (SiteAnswer& site : sites) {
    if (site.row == faultRow) fault.apply(site);
    AddRoutes(site);
  }
  faultHost = HostOf(SiteAt(faultRow));
  abortOn = fault.abort;

  const bool found = SearchSubtitles(server, "Matrix", 80, kAllSites, "English");

  EXPECT_EQ(found, server.movieCount > 0);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), Line("Done...", 100));
  ASSERT_FALSE(target.progress.empty());
  EXPECT_EQ(target.progress.back(), 100);
  EXPECT_EQ(Movies(), ExpectedMovies(sites, faultRow, fault));

  std::vector<Line> errors;
  if (fault.error) {
    errors.emplace_back(faultHost + ":" + ReplaceAll(*fault.error, "{host}", faultHost), 75);
  }
  EXPECT_EQ(ErrorLines(faultRow, fault), errors);
  EXPECT_EQ(Count(kTimedOut), fault.timedOut ? 1 : 0);
  if (fault.nothingFound) {
    EXPECT_EQ(Count(faultHost + ": nothing found."), 1);
  }
  if (fault.endsSearch) {
    ASSERT_GE(reported.size(), 2u);
    EXPECT_EQ(reported[reported.size() - 2].first,
              "Connecting to " + faultHost);  // no line of its own
  }
  for (const SiteAnswer& site : sites) {
    const std::string host = HostOf(SiteAt(site.row));
    SCOPED_TRACE(host);
    const bool asked = site.row <= faultRow || LaterSiteAsked(faultRow, fault);
    EXPECT_EQ(Count("Connecting to " + host), asked ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllSites, FaultMatrixTest,
                         ::testing::Combine(::testing::Values(SiteRow("sp"), SiteRow("subsro"),
                                                              SiteRow("podnapisi")),
                                            ::testing::ValuesIn(Faults())),
                         [](const auto& info) {
                           return std::string(SiteAt(std::get<0>(info.param)).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace orvane
