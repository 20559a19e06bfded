// The SP reader against the simulator: the search page's movie links, each movie's own page
// with its poster, details and subtitles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "search/SearchSubtitles.h"
#include "session/SubsServer.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"
#include "sites/TextScan.h"

namespace orvane {
namespace {

using test::RecordingTarget;
using test::SimProxy;

// Fixtures name the SP host as {SP}, so they follow the host table.
std::string WithHost(const std::string& text) { return ReplaceAll(text, "{SP}", SpHost()); }
// Absolute address of a path on the SP host.
std::string SpUrl(const std::string& path) { return "http://" + SpHost() + path; }

// Each link sits in a cell of class celltext_title, the marker the reader needs before an address.
// The link text "Movie <path>" becomes the movie's title.
std::string ResultPage(const std::vector<std::string>& paths) {
  std::string page = "<html><body><table class=\"rezultate\">\n";
  for (const std::string& path : paths) {
    page += "<tr><td class=\"celltext_title\"><a href=\"" + SpUrl(path) + "\">Movie " + path +
            "</a></td></tr>\n";
  }
  return page + "</table></body></html>\n";
}

// One movie page: poster, details cell, and two subtitles whose text carries the site's tabs.
const char* const kMoviePage = R"(<html><body>
<table><tr>
<td><img src="http://{SP}/files/pics/1999/matrix.jpg" width="120"></td>
<td valign="middle" class="celltext"><b>Titlu:</b> The Matrix<br><b>An:</b> 1999<br></td>
<td width="10">&nbsp;</td>
</tr></table>
<div class="sub"><a href="#">Subtitrare The Matrix 1999 DVDRip   </a>
<table><tr><td><b>Format:</b>	SubRip</td><td><b>CD-uri:</b> 1</td></tr>
<tr><td>descarcata de <b>1234</b> ori</td></tr>
<tr><td>Subtitrare The Matrix 1999 DVDRip XviD-DEViSE,
	23.976 fps</td></tr>
<tr><td><input type="button" value="Descarca" onclick="document.location='/subtitrari/descarca/1001.zip'"></td></tr>
</table></div>
<div class="sub"><a href="#">Subtitrare The Matrix 1999 720p</a>
<table><tr><td><b>Format:</b> MicroDVD</td></tr>
<tr><td>descarcata de <b>56</b> ori</td></tr>
<tr><td><input type="button" onclick="document.location='/subtitrari/descarca/1002.zip'"></td></tr>
</table></div>
</body></html>
)";

// This page has no picture, no details cell and no subtitle entry, so reading it fetches nothing
// more.
const char* const kMinimalMoviePage = "<html><body>Fara subtitrari</body></html>";

class SpReaderTest : public ::testing::Test {
 protected:
  // The first movie page request carries this search address as its referer.
  SpReaderTest() : server(&target) {
    server.maxMovies = 80;
    server.referer = SpUrl("/subtitleSearch/");
  }

  void Route(const std::string& path, const std::string& body, int status = 200) {
    sitesim::Route route;
    route.host = SpHost();
    route.path = path;
    route.body = body;
    route.status = status;
    proxy.sim.AddRoute(route);
  }
  // Site pictures are 8 pixels wide, so a poster width of 8 tells them apart from the 20-wide
  // movie database picture.
  void RoutePicture(const std::string& path) { Route(path, test::MakeJpeg(8, 12)); }

  // Filters the simulator's request log down to one host.
  std::vector<sitesim::LoggedRequest> RequestsTo(const std::string& host) const {
    std::vector<sitesim::LoggedRequest> found;
    for (auto& request : proxy.sim.Requests()) {
      if (request.host == host) found.push_back(request);
    }
    return found;
  }
  // True when any request on any host had this path.
  bool WasRequested(const std::string& path) const {
    for (auto& request : proxy.sim.Requests()) {
      if (request.path == path) return true;
    }
    return false;
  }

  SimProxy proxy;
  RecordingTarget target;
  SubsServer server;
};

// The poster comes from the first img. The details come from the celltext cell with its tags
// dropped and each <br> turned into CRLF. Subtitle names are trimmed, and the details join Format,
// CD-uri and the descriptive line with " | ", with the tab and the line break inside removed.
// Downloads come from the bold number and the address from document.location, made absolute. The
// record also keeps one empty spare subtitle, and lastResponse is the movie page rather than the
// picture.
TEST_F(SpReaderTest, ReadsPosterDetailsAndSubtitlesOfAMoviePage) {
  Route("/film/matrix.html", WithHost(kMoviePage));
  RoutePicture("/files/pics/1999/matrix.jpg");
  ASSERT_TRUE(ReadSpResults(server, ResultPage({"/film/matrix.html"})));

  ASSERT_EQ(server.movieCount, 1);
  const MOVIE_INFO& movie = *server.GetMovie(0);
  EXPECT_EQ(movie.title, "Movie /film/matrix.html");
  EXPECT_EQ(movie.pageUrl, SpUrl("/film/matrix.html"));
  EXPECT_EQ(movie.site, SpHost());
  EXPECT_EQ(movie.posterUrl, SpUrl("/files/pics/1999/matrix.jpg"));
  ASSERT_NE(movie.poster, nullptr);
  EXPECT_EQ(movie.poster->Width(), 8);
  EXPECT_EQ(movie.details, "Titlu: The Matrix\r\nAn: 1999\r\n");
  EXPECT_TRUE(movie.imdbId.empty());

  ASSERT_EQ(movie.subtitleCount, 2);
  ASSERT_EQ(movie.subtitles.size(), 3u);  // with the empty spare behind them
  const SUBTITLE_INFO& first = movie.subtitles[0];
  EXPECT_EQ(first.name, "Subtitrare The Matrix 1999 DVDRip");
  EXPECT_EQ(
      first.details,
      "Format:SubRip | CD-uri: 1 | Subtitrare The Matrix 1999 DVDRip XviD-DEViSE,23.976 fps\r\n");
  EXPECT_EQ(first.downloads, 1234);
  EXPECT_EQ(first.downloadUrl, SpUrl("/subtitrari/descarca/1001.zip"));
  EXPECT_FALSE(first.usePost);
  EXPECT_TRUE(first.postData.empty());
  const SUBTITLE_INFO& second = movie.subtitles[1];
  EXPECT_EQ(second.name, "Subtitrare The Matrix 1999 720p");
  EXPECT_EQ(second.details, "Format: MicroDVD | ");  // no descriptive line on the page
  EXPECT_EQ(second.downloads, 56);
  EXPECT_EQ(second.downloadUrl, SpUrl("/subtitrari/descarca/1002.zip"));
  EXPECT_TRUE(movie.subtitles[2].name.empty());

  EXPECT_EQ(server.status.moviesFound, 1);
  EXPECT_EQ(server.status.subtitlesFound, 2);
  EXPECT_EQ(target.moviesAdded, std::vector<int>{0});
  EXPECT_TRUE(target.HasLine("Movie found: Movie /film/matrix.html"));
  EXPECT_TRUE(target.HasLine("Grabbing subtitles for Movie /film/matrix.html"));
  EXPECT_EQ(server.lastResponse, WithHost(kMoviePage));
}

// No picture route is served, and the poster fetch failing does not stop the subtitles. The
// arguments to CountLParam are subtitles first, then movies.
TEST_F(SpReaderTest, CountMessagesCarryMoviesAndSubtitles) {
  Route("/film/matrix.html", WithHost(kMoviePage));
  ReadSpResults(server, ResultPage({"/film/matrix.html"}));
  std::vector<intptr_t> counts;
  for (const Message& message : target.messages) {
    if (message.msg == WM_SUBS_COUNT) counts.push_back(message.lParam);
  }
  // The movie is committed only after its page, so its subtitles still count 0 movies.
  EXPECT_EQ(counts, (std::vector<intptr_t>{CountLParam(1, 0), CountLParam(2, 0)}));
}

// The link tail is appended after the href's closing quote, and title is the movie title expected
// from it.
struct TitleCase {
  const char* linkTail;  // what follows the link address's closing quote
  const char* title;
};

class SpTitleScanTest : public SpReaderTest, public ::testing::WithParamInterface<TitleCase> {};

// The minimal page is routed so that reading the one movie page succeeds without further requests.
TEST_P(SpTitleScanTest, TakesTheLinkTitle) {
  Route("/film/1.html", kMinimalMoviePage);
  const std::string page = "<tr><td class=\"celltext_title\"><a href=\"" + SpUrl("/film/1.html") +
                           "\"" + GetParam().linkTail + "</td></tr>";
  ASSERT_TRUE(ReadSpResults(server, page));
  EXPECT_EQ(server.GetMovie(0)->title, GetParam().title);
  EXPECT_TRUE(target.HasLine(std::string("Movie found: ") + GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpTitleScanTest,
    ::testing::Values(TitleCase{">The Matrix</a>", "The Matrix"},
                      // the tag's ">" is followed by "<", so the bold text is the title
                      TitleCase{" title=\"x\"><b>Name</b></a>", "Name"},
                      // one character is never a title: two places after its ">" is a "<"
                      TitleCase{">X</a> <i>Real Title</i>", "Real Title"},
                      TitleCase{">\n<b>Name</b></a>", "Name"},
                      TitleCase{">&nbsp;<b>Name</b></a>", "Name"},
                      // a carriage return does not count as white space
                      TitleCase{">\r\nName</a>", "\r\nName"}));

// Records each status line together with its progress percent.
TEST_F(SpReaderTest, NoEntryReportsNothingFound) {
  std::vector<std::pair<std::string, int>> reported;
  target.onMessage = [&](const Message& m) {
    if (auto line = StatusLineOf(m)) reported.emplace_back(*line, ProgressPercent(m.wParam));
  };
  // An address without the entry marker before it is no movie.
  EXPECT_FALSE(ReadSpResults(server, "<a href=\"" + SpUrl("/film/1.html") + "\">The Matrix</a>"));
  EXPECT_EQ(server.movieCount, 0);
  EXPECT_EQ(reported,
            (std::vector<std::pair<std::string, int>>{{SpHost() + ": nothing found.", 100}}));
  EXPECT_TRUE(proxy.sim.Requests().empty());
}

// This picture address is kept as the posterUrl but is never fetched, so the movie has no poster.
TEST_F(SpReaderTest, BlankPictureGivesAddressButNoPoster) {
  Route("/film/1.html", WithHost(R"(<img src="http://{SP}/files/pics/4906.jpg" border="0">)"));
  RoutePicture("/files/pics/4906.jpg");
  ReadSpResults(server, ResultPage({"/film/1.html"}));
  ASSERT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->posterUrl, SpUrl("/files/pics/4906.jpg"));
  EXPECT_EQ(server.GetMovie(0)->poster, nullptr);
  EXPECT_FALSE(WasRequested("/files/pics/4906.jpg"));
}

// The picture route serves HTML, which FetchPicture refuses. The address stays and the poster
// stays null.
TEST_F(SpReaderTest, PictureThatIsNoJpegLeavesTheMovieWithoutPoster) {
  Route("/film/1.html", WithHost(R"(<img src="http://{SP}/files/pics/7.jpg">)"));
  Route("/files/pics/7.jpg", "<html>Not found</html>");
  ReadSpResults(server, ResultPage({"/film/1.html"}));
  ASSERT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->posterUrl, SpUrl("/files/pics/7.jpg"));
  EXPECT_EQ(server.GetMovie(0)->poster, nullptr);
}

// This page has a details cell but no img before it. The details stay empty, so they are read only
// after a picture is found.
TEST_F(SpReaderTest, DetailsCellWithoutPictureLeavesDetailsEmpty) {
  const std::string page =
      R"(<td valign="middle" class="celltext"><b>An:</b> 1999<br></td><td width="5">)";
  ReadSpMoviePage(server, server.Spare(), page);
  EXPECT_TRUE(server.Spare().details.empty());
  EXPECT_EQ(server.Spare().poster, nullptr);
}

// This page has a picture but no celltext cell. The poster is loaded and the details stay empty.
TEST_F(SpReaderTest, DetailsNeedTheDetailsCell) {
  RoutePicture("/files/pics/1.jpg");
  const std::string page =
      WithHost(R"(<img src="http://{SP}/files/pics/1.jpg"><b>An:</b> 1999<br><td width="5">)");
  ReadSpMoviePage(server, server.Spare(), page);
  EXPECT_TRUE(server.Spare().details.empty());
  EXPECT_NE(server.Spare().poster, nullptr);
}

// The second entry has no document.location link, which ends the page. The first subtitle is kept
// with its 3 downloads. The half-read entry's name and details are cleared in the spare slot,
// which leaves one subtitle plus an empty spare.
TEST_F(SpReaderTest, EntryWithoutDownloadLinkEndsThePageKeepingEarlierSubtitles) {
  const std::string page = R"(<a href="#">Subtitrare Unu</a> descarcata de <b>3</b>
<input onclick="document.location='/d/1.zip'">
<a href="#">Subtitrare Doi</a><td><b>Format:</b> SubRip</td> descarcata de <b>4</b> no link here)";
  MOVIE_INFO& movie = server.Spare();
  ReadSpMoviePage(server, movie, page);
  ASSERT_EQ(movie.subtitleCount, 1);
  EXPECT_EQ(movie.subtitles[0].name, "Subtitrare Unu");
  EXPECT_EQ(movie.subtitles[0].downloads, 3);
  // the half-read entry does not linger in the spare record
  ASSERT_EQ(movie.subtitles.size(), 2u);
  EXPECT_TRUE(movie.subtitles[1].name.empty());
  EXPECT_TRUE(movie.subtitles[1].details.empty());
}

// The result is false when no subtitle is read, yet the movie is still announced, as pumping shows
// index 0.
TEST_F(SpReaderTest, PageWithoutSubtitlesStillAnnouncesTheMovie) {
  MOVIE_INFO& movie = server.Spare();
  EXPECT_FALSE(ReadSpMoviePage(server, movie, kMinimalMoviePage));
  EXPECT_EQ(movie.subtitleCount, 0);
  EXPECT_EQ(movie.subtitles.size(), 1u);
  target.Pump();
  EXPECT_EQ(target.moviesAdded, std::vector<int>{0});
}

// Case label, the movie database page served, and whether the site's own picture should end up as
// the poster.
struct ImdbCase {
  const char* name;
  std::string databasePage;
  bool expectSitePicture;
};

class SpImdbPosterTest : public SpReaderTest, public ::testing::WithParamInterface<ImdbCase> {};

// With imdbPosters on, the reader makes exactly one database look-up with the record's encoded
// title. If that page gives a poster address, the 20-wide picture is used and the site picture is
// never fetched. Otherwise the 8-wide site picture is used.
TEST_P(SpImdbPosterTest, PrefersTheMovieDatabasePosterAndFallsBackToTheSitePicture) {
  sitesim::Route database;
  database.host = MovieDatabaseHost();
  database.path = "/find";
  database.body = GetParam().databasePage;
  proxy.sim.AddRoute(database);
  sitesim::Route dbPicture;
  dbPicture.host = "images.moviedb.test";
  dbPicture.path = "/posters/matrix.jpg";
  dbPicture.body = test::MakeJpeg(20, 30);
  proxy.sim.AddRoute(dbPicture);
  RoutePicture("/files/pics/1999/matrix.jpg");
  server.imdbPosters = true;

  MOVIE_INFO& movie = server.Spare();
  movie.title = "The Matrix";
  ReadSpMoviePage(server, movie, WithHost(kMoviePage));

  const auto lookups = RequestsTo(MovieDatabaseHost());
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].query, "s=all&q=The+Matrix");
  ASSERT_NE(movie.poster, nullptr);
  if (GetParam().expectSitePicture) {
    EXPECT_EQ(movie.posterUrl, SpUrl("/files/pics/1999/matrix.jpg"));
    EXPECT_EQ(movie.poster->Width(), 8);
  } else {
    EXPECT_EQ(movie.posterUrl, "http://images.moviedb.test/posters/matrix.jpg");
    EXPECT_EQ(movie.poster->Width(), 20);
    EXPECT_FALSE(WasRequested("/files/pics/1999/matrix.jpg"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpImdbPosterTest,
    ::testing::Values(
        ImdbCase{"NoPosterFound", "<html><body>No results.</body></html>", true},
        ImdbCase{"PosterFound",
                 "<div><a name=\"poster\" href=\"/title/tt0133093/\"><img "
                 "src=\"http://images.moviedb.test/posters/matrix.jpg\" height=\"140\"></a></div>",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Request 0 is the search, followed by page 1, picture 1, page 2 and picture 2. Page 2 carries
// picture 1's address as its referer because FetchPicture leaves the picture address in
// server.referer.
TEST_F(SpReaderTest, MoviePagesCarryTheSearchThenTheLastPictureAsReferer) {
  sitesim::Route search;
  search.host = SpHost();
  search.path = "/subtitleSearch/";
  search.body = ResultPage({"/film/1.html", "/film/2.html"});
  proxy.sim.AddRoute(search);
  Route("/film/1.html", WithHost(R"(<img src="http://{SP}/files/pics/1.jpg">)"));
  Route("/film/2.html", WithHost(R"(<img src="http://{SP}/files/pics/2.jpg">)"));
  RoutePicture("/files/pics/1.jpg");
  RoutePicture("/files/pics/2.jpg");

  EXPECT_TRUE(SearchSubtitles(server, "The Matrix", 80, SITE_SP, "Romanian"));

  const auto requests = proxy.sim.Requests();
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[1].path, "/film/1.html");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_TRUE(requests[1].body.empty());
  EXPECT_EQ(requests[1].Header("Referer"), SpUrl("/subtitleSearch/"));
  EXPECT_EQ(requests[2].path, "/files/pics/1.jpg");
  EXPECT_EQ(requests[3].path, "/film/2.html");
  EXPECT_EQ(requests[3].Header("Referer"), SpUrl("/files/pics/1.jpg"));
  EXPECT_EQ(server.movieCount, 2);
}

// The 500 answer on page 2 ends the reading after its "Grabbing" line. Movie 1 is kept, page 3 is
// never requested, and the result is true.
TEST_F(SpReaderTest, FailedMoviePageEndsTheReadingKeepingEarlierMovies) {
  Route("/film/1.html", kMinimalMoviePage);
  Route("/film/2.html", "<html>Eroare</html>", 500);
  Route("/film/3.html", kMinimalMoviePage);
  EXPECT_TRUE(ReadSpResults(server, ResultPage({"/film/1.html", "/film/2.html", "/film/3.html"})));
  EXPECT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->pageUrl, SpUrl("/film/1.html"));
  EXPECT_TRUE(target.HasLine("Grabbing subtitles for Movie /film/2.html"));
  EXPECT_FALSE(WasRequested("/film/3.html"));
}

// The abort is raised at the first subtitle count. That subtitle and its movie are completed and
// committed, and the second page is never fetched.
TEST_F(SpReaderTest, AbortStopsAfterTheCurrentSubtitleAndMovie) {
  Route("/film/1.html", WithHost(kMoviePage));
  Route("/film/2.html", WithHost(kMoviePage));
  target.onMessage = [this](const Message& m) {
    if (m.msg == WM_SUBS_COUNT) server.aborted = true;
  };
  ReadSpResults(server, ResultPage({"/film/1.html", "/film/2.html"}));
  ASSERT_EQ(server.movieCount, 1);
  EXPECT_EQ(server.GetMovie(0)->subtitleCount, 1);
  EXPECT_FALSE(WasRequested("/film/2.html"));
}

// The prefix route serves the minimal page for every /film/ path. With a limit of 80, only 80 of
// the 81 pages are requested, and no pictures are requested since these pages have none.
TEST_F(SpReaderTest, ReadsAtMostTheMovieLimit) {
  std::vector<std::string> paths;
  for (int i = 1; i <= 81; ++i) paths.push_back("/film/" + std::to_string(i) + ".html");
  sitesim::Route pages;
  pages.host = SpHost();
  pages.pathPrefix = "/film/";
  pages.body = kMinimalMoviePage;
  proxy.sim.AddRoute(pages);

  EXPECT_TRUE(ReadSpResults(server, ResultPage(paths)));
  EXPECT_EQ(server.movieCount, 80);
  EXPECT_EQ(server.GetMovie(79)->pageUrl, SpUrl("/film/80.html"));
  EXPECT_EQ(proxy.sim.Requests().size(), 80u);
  EXPECT_FALSE(WasRequested("/film/81.html"));
}

// Every cut of a page must be read without reading past its end or looping.
TEST_F(SpReaderTest, EveryPrefixOfAResultPageIsReadSafely) {
  // Each round clears the results and pumps the queued messages. The full page gives two movies.
  Route("/film/1.html", kMinimalMoviePage);
  Route("/film/2.html", kMinimalMoviePage);
  const std::string page = ResultPage({"/film/1.html", "/film/2.html"});
  for (size_t length = 0; length <= page.size(); ++length) {
    server.ClearResults();
    ReadSpResults(server, page.substr(0, length));
    ASSERT_LE(server.movieCount, 2) << length;
    target.Pump();
  }
  EXPECT_EQ(server.movieCount, 2);
}

// At every cut, the subtitle vector is one longer than subtitleCount because the spare slot is
// always present. The full page gives two subtitles.
TEST_F(SpReaderTest, EveryPrefixOfAMoviePageIsReadSafely) {
  RoutePicture("/files/pics/1999/matrix.jpg");
  const std::string page = WithHost(kMoviePage);
  for (size_t length = 0; length <= page.size(); ++length) {
    server.ClearResults();
    MOVIE_INFO& movie = server.Spare();
    ReadSpMoviePage(server, movie, page.substr(0, length));
    ASSERT_LE(movie.subtitleCount, 2) << length;
    ASSERT_EQ(movie.subtitles.size(), static_cast<size_t>(movie.subtitleCount) + 1) << length;
    target.Pump();
  }
  EXPECT_EQ(server.Spare().subtitleCount, 2);
}

}  // namespace
}  // namespace orvane
