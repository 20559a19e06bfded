// The Podnapisi reader over small XML answers; posters come from the site simulator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "session/SubsServer.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"
#include "sites/TextScan.h"

namespace orvane {
namespace {

using sitesim::Route;

// Field values of one subtitle element. The defaults describe one subtitle of movie 77, so a test
// can change just the one or two fields it checks.
struct Sub {
  std::string movieId = "77";
  std::string title = "Heat";
  std::string year = "1995";
  std::string release = "Heat.1995.DVDRip";
  std::string id = "1001";
  std::string time = "0";
  std::string season = "0";
  std::string episode = "0";
  std::string cds = "1";
};

// One <subtitle> element as the site writes it, children in the site's order.
std::string SubtitleXml(const Sub& s) {
  // The uploader, format and fps are fixed here. Every expected details text therefore ends with
  // "Uploader: mira Format: SubRip FPS: 23.976".
  return "  <subtitle>\n    <pid>x" + s.id + "</pid>\n    <title>" + s.title +
         "</title>\n    <year>" + s.year + "</year>\n    <movieId>" + s.movieId +
         "</movieId>\n    <id>" + s.id + "</id>\n    <release>" + s.release +
         "</release>\n    <time>" + s.time + "</time>\n    <tvSeason>" + s.season +
         "</tvSeason>\n    <tvEpisode>" + s.episode + "</tvEpisode>\n    <cds>" + s.cds +
         "</cds>\n    <uploaderName>mira</uploaderName>\n    <format>SubRip</format>\n    "
         "<fps>23.976</fps>\n"
         "  </subtitle>\n";
}

// Wraps the elements in a results document whose pagination block gives the number of subs. An
// empty vector gives a document with the pagination block only.
std::string Answer(const std::vector<Sub>& subs) {
  std::string xml = R"(<?xml version="1.0" encoding="utf-8"?>
<results>
  <pagination><current>1</current><count>1</count><results>)" +
                    std::to_string(subs.size()) + "</results></pagination>\n";
  for (const Sub& s : subs) xml += SubtitleXml(s);
  return xml + "</results>\n";
}

// Makes a subtitle of movie movieId with subtitle id id. Expected movie titles then read "Movie
// <movieId> (2000)" and subtitle names read "Release.<id>".
Sub Of(const std::string& movieId, const std::string& id) {
  Sub s;
  s.movieId = movieId;
  s.title = "Movie " + movieId;
  s.year = "2000";
  s.id = id;
  s.release = "Release." + id;
  return s;
}

class PodnapisiReaderTest : public ::testing::Test {
 protected:
  // The limit of 80 is the one the StopsRightAfter test runs into with 82 movies.
  void SetUp() override { server.maxMovies = 80; }

  // Serves a poster at the podnapisi poster host under /posters/active/<movieId>.jpg, which is the
  // posterUrl the reader builds for that movie.
  void AddPoster(const std::string& movieId, const std::string& body, int status = 200) {
    Route route;
    route.host = PosterHostOf(SiteByKey("podnapisi"));
    route.path = "/posters/active/" + movieId + ".jpg";
    route.status = status;
    route.body = body;
    proxy.sim.AddRoute(route);
  }

  // Lists subtitleCount for each committed movie, in index order.
  std::vector<int> SubtitleCounts() {
    std::vector<int> counts;
    for (int i = 0; i < server.movieCount; ++i) counts.push_back(server.GetMovie(i)->subtitleCount);
    return counts;
  }

  test::SimProxy proxy;
  test::RecordingTarget target;
  SubsServer server{&target};
};

// A subtitle joins only the movie record just before it: A,B,A gives three records, not two. Movie
// ids are compared exactly, so "A" and "a" differ. Each round clears results and moviesAdded, then
// pumps, so the WM_MOVIE_ADDED indexes must come out as 0 to n-1.
TEST_F(PodnapisiReaderTest, ConsecutiveSubtitlesOfOneMovieShareARecord) {
  struct Case {
    std::vector<std::string> movieIds;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {{"A", "A", "B"}, {2, 1}},
      {{"A", "B", "A"}, {1, 1, 1}},
      {{"A", "A", "A"}, {3}},
      {{"A", "a"}, {1, 1}},  // identities compare exactly
  };
  for (const auto& c : cases) {
    server.ClearResults();
    target.moviesAdded.clear();
    std::vector<Sub> subs;
    for (size_t i = 0; i < c.movieIds.size(); ++i)
      subs.push_back(Of(c.movieIds[i], std::to_string(500 + i)));
    EXPECT_TRUE(ReadPodnapisiAnswer(server, Answer(subs)));
    target.Pump();
    EXPECT_EQ(SubtitleCounts(), c.counts);
    std::vector<int> indexes(c.counts.size());
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = static_cast<int>(i);
    EXPECT_EQ(target.moviesAdded, indexes);
    EXPECT_EQ(server.GetMovie(0)->subtitles[0].name, "Release.500");
  }
}

// The movie title is "<title> (<year>)", the details are the bare title, and pageUrl and imdbId
// stay empty. The download address is built from the id. The upload time 1234567890 is shown as
// 2009-02-13 23:31:30. The subtitle details begin with a space and come in the order Discs, Date,
// Uploader, Format, FPS.
TEST_F(PodnapisiReaderTest, FillsTheMovieAndSubtitleRecords) {
  AddPoster("77", test::MakeJpeg(20, 30));
  Sub s;
  s.time = "1234567890";
  ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer({s})));
  ASSERT_EQ(server.movieCount, 1);
  const MOVIE_INFO& movie = *server.GetMovie(0);
  EXPECT_EQ(movie.title, "Heat (1995)");
  EXPECT_EQ(movie.details, "Heat");
  EXPECT_EQ(movie.site, PodnapisiHost());
  EXPECT_EQ(movie.posterUrl, std::string("http://") + PosterHostOf(SiteByKey("podnapisi")) +
                                 "/posters/active/77.jpg");
  ASSERT_NE(movie.poster, nullptr);
  EXPECT_EQ(movie.poster->Width(), 20);
  EXPECT_EQ(movie.pageUrl, "");
  EXPECT_EQ(movie.imdbId, "");
  ASSERT_EQ(movie.subtitleCount, 1);
  const SUBTITLE_INFO& sub = movie.subtitles[0];
  EXPECT_EQ(sub.name, "Heat.1995.DVDRip");
  EXPECT_EQ(sub.downloadUrl, "http://" + PodnapisiHost() + "/ppodnapisi/download/i/1001");
  EXPECT_FALSE(sub.usePost);
  EXPECT_EQ(sub.downloads, 0);
  EXPECT_EQ(sub.postData, "");
  EXPECT_EQ(sub.details, " Discs 1 Date " + FormatDateTime(DateTime{2009, 2, 13, 23, 31, 30, 0}) +
                             " Uploader: mira Format: SubRip FPS: 23.976");
  EXPECT_TRUE(target.HasLine("Movie found: Heat (1995)"));
  EXPECT_EQ(server.status.subtitlesFound, 1);
}

// A 404 answer and an HTML page served with 200 both leave the poster null. In both cases the
// movie is still added with its subtitle.
TEST_F(PodnapisiReaderTest, AMovieWithoutAPictureIsStillAdded) {
  const std::pair<const char*, int> answers[] = {{"<html>Not found</html>", 404},
                                                 {"<html>moved</html>", 200}};
  for (const auto& [body, status] : answers) {
    server.ClearResults();
    proxy.sim.ClearRoutes();
    AddPoster("77", body, status);
    ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer({Sub{}})));
    EXPECT_EQ(server.GetMovie(0)->poster, nullptr) << body;
    EXPECT_EQ(server.GetMovie(0)->subtitleCount, 1) << body;
  }
}

// An "&amp;" in any letter case becomes a space, and an empty release falls back to the id, which
// is decoded the same way. "&amp" without its semicolon is kept as it stands.
TEST_F(PodnapisiReaderTest, SubtitleNames) {
  struct Case {
    const char* release;
    const char* id;
    const char* name;
  };
  const Case cases[] = {
      {"Heat&amp;Dust", "1", "Heat Dust"},
      {"Heat&AMP;Dust&Amp;More", "1", "Heat Dust More"},
      {"", "12345", "12345"},
      {"", "a&amp;b", "a b"},
      {"Plain &amp", "1", "Plain &amp"},
  };
  for (const auto& c : cases) {
    server.ClearResults();
    Sub s;
    s.release = c.release;
    s.id = c.id;
    ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer({s})));
    const SUBTITLE_INFO& sub = server.GetMovie(0)->subtitles[0];
    EXPECT_EQ(sub.name, c.name) << c.release;
    // The download address uses the id as written, so "a&amp;b" stays encoded there even though
    // the name decodes it.
    EXPECT_EQ(sub.downloadUrl, "http://" + PodnapisiHost() + "/ppodnapisi/download/i/" + c.id)
        << c.release;
  }
}

// Season, episode and discs appear only when they count one or more, and then as written: "05" and
// "01" keep their zeros, and "3a" is shown. The values "0", "-1", "x" and empty are dropped, and
// with all three dropped only the tail remains. The date comes from an upload time of 0.
TEST_F(PodnapisiReaderTest, DetailsShowCountsOfOneOrMoreAsWritten) {
  const std::string date = FormatDateTime(DateTime{});
  const std::string tail = " Date " + date + " Uploader: mira Format: SubRip FPS: 23.976";
  struct Case {
    const char* season;
    const char* episode;
    const char* cds;
    std::string details;
  };
  const Case cases[] = {
      {"0", "0", "1", " Discs 1" + tail},
      {"2", "05", "0", " Season 2 Episode 05" + tail},
      {"01", "", "x", " Season 01" + tail},
      {"-1", "3a", "2", " Episode 3a Discs 2" + tail},
      {"", "", "", tail},
  };
  for (const auto& c : cases) {
    server.ClearResults();
    Sub s;
    s.season = c.season;
    s.episode = c.episode;
    s.cds = c.cds;
    ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer({s})));
    EXPECT_EQ(server.GetMovie(0)->subtitles[0].details, c.details)
        << c.season << "/" << c.episode << "/" << c.cds;
  }
}

// The upload time is read as seconds since 1970 in UTC, and a missing element counts as 0. A value
// of -1 wraps to the largest 32-bit unsigned count, which lands in 2106. The bare element has no
// uploader, format or fps, so their labels are followed by nothing.
TEST_F(PodnapisiReaderTest, UploadTimeIsAUtcCalendarDate) {
  const std::string epoch = FormatDateTime(DateTime{1970, 1, 1, 0, 0, 0, 0});
  const std::pair<std::string, std::string> cases[] = {
      {"<time>0</time>", epoch},
      {"", epoch},  // no time element at all
      {"<time>86400</time>", FormatDateTime(DateTime{1970, 1, 2, 0, 0, 0, 0})},
      {"<time>59</time>", FormatDateTime(DateTime{1970, 1, 1, 0, 0, 59, 0})},
      {"<time>-1</time>", FormatDateTime(DateTime{2106, 2, 7, 6, 28, 15, 0})},  // read as unsigned
  };
  for (const auto& [element, date] : cases) {
    server.ClearResults();
    const std::string xml =
        "<results><subtitle><movieId>9</movieId><id>3</id>" + element + "</subtitle></results>";
    ASSERT_TRUE(ReadPodnapisiAnswer(server, xml));
    const std::string details = server.GetMovie(0)->subtitles[0].details;
    EXPECT_EQ(details, " Date " + date + " Uploader:  Format:  FPS: ") << element;
  }
  // Midnight has no time part: the epoch's text is the date alone.
  EXPECT_EQ(epoch.find(':'), std::string::npos);
}

// The committed spare record stands for a movie of another site. A subtitle without a movieId must
// open a new record rather than join that one. The next subtitle without a movieId then joins the
// new record, and only index 1 is announced.
TEST_F(PodnapisiReaderTest, AFirstSubtitleWithoutMovieIdNeverJoinsAnotherSitesMovie) {
  server.Spare().title = "From another site";
  server.CommitSpare();
  const std::string xml =
      "<results><subtitle><id>5</id><title>T</title></subtitle>"
      "<subtitle><id>6</id><title>T</title></subtitle></results>";
  ASSERT_TRUE(ReadPodnapisiAnswer(server, xml));
  target.Pump();
  ASSERT_EQ(server.movieCount, 2);
  EXPECT_EQ(server.GetMovie(0)->subtitleCount, 0);
  EXPECT_EQ(server.GetMovie(1)->subtitleCount, 2);  // the second one also has no movieId
  EXPECT_EQ(target.moviesAdded, std::vector<int>{1});
}

// None of these answers holds a subtitle element, since "<SUBTITLE>" does not match the lower-case
// name. Each gives false, exactly one "<host>: nothing found." line, a progress of 100 and no
// movie.
TEST_F(PodnapisiReaderTest, NothingFoundIsReportedWithTheHostName) {
  const char* const answers[] = {"", "<results></results>",
                                 "<?xml version=\"1.0\"?><results><pagination/></results>",
                                 "<SUBTITLE><id>1</id></SUBTITLE>"};
  for (const char* answer : answers) {
    target.lines.clear();
    target.progress.clear();
    EXPECT_FALSE(ReadPodnapisiAnswer(server, answer)) << answer;
    EXPECT_EQ(target.lines, std::vector<std::string>{PodnapisiHost() + ": nothing found."})
        << answer;
    EXPECT_EQ(target.progress, std::vector<int>{100}) << answer;
    EXPECT_EQ(server.movieCount, 0);
  }
}

// The result is true because the server already holds a movie, even though this answer adds none.
TEST_F(PodnapisiReaderTest, TheResultCountsMoviesOfEarlierSites) {
  server.CommitSpare();
  EXPECT_TRUE(ReadPodnapisiAnswer(server, "<results></results>"));
}

// There are 82 movies with two subtitles each, against a limit of 80. Reading stops right after
// the subtitle that opens movie 80. Movies 1 to 79 keep two subtitles and movie 80 keeps one, for
// a total of 79*2+1 = 159. Movie 81 is never announced.
TEST_F(PodnapisiReaderTest, StopsRightAfterTheSubtitleThatOpensTheLastAllowedMovie) {
  std::vector<Sub> subs;
  for (int m = 1; m <= 82; ++m) {
    subs.push_back(Of(std::to_string(m), std::to_string(m * 10)));
    subs.push_back(Of(std::to_string(m), std::to_string(m * 10 + 1)));
  }
  ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer(subs)));
  ASSERT_EQ(server.movieCount, 80);
  EXPECT_EQ(server.GetMovie(78)->subtitleCount, 2);
  EXPECT_EQ(server.GetMovie(79)->subtitleCount, 1);
  EXPECT_EQ(server.GetMovie(79)->title, "Movie 80 (2000)");
  EXPECT_EQ(server.status.subtitlesFound, 79 * 2 + 1);
  EXPECT_FALSE(target.HasLine("Movie found: Movie 81 (2000)"));
}

// When the window handles WM_MOVIE_ADDED, the index in wParam is already below movieCount. The
// record already has its site, at least one subtitle and a poster address, so the reader commits
// and fills a movie before announcing it. A,A,B,C gives three announcements in order.
TEST_F(PodnapisiReaderTest, AnnouncedMoviesAreCommittedAndFilledWhenTheWindowHandlesThem) {
  std::vector<std::string> seen;
  target.onMessage = [&](const Message& message) {
    if (message.msg != WM_MOVIE_ADDED) return;
    const auto index = static_cast<int32_t>(message.wParam);
    ASSERT_LT(index, server.movieCount);
    const MOVIE_INFO& movie = *server.GetMovie(index);
    EXPECT_EQ(movie.site, PodnapisiHost());
    EXPECT_GE(movie.subtitleCount, 1);
    EXPECT_FALSE(movie.posterUrl.empty());
    seen.push_back(movie.title);
  };
  ASSERT_TRUE(ReadPodnapisiAnswer(
      server, Answer({Of("A", "1"), Of("A", "2"), Of("B", "3"), Of("C", "4")})));
  target.Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"Movie A (2000)", "Movie B (2000)", "Movie C (2000)"}));
  EXPECT_EQ(target.moviesAdded, (std::vector<int>{0, 1, 2}));
}

// moviesFound is preset to 5. Each WM_SUBS_COUNT carries the running subtitle count, 1 then 2 then
// 3, and that unchanged movie count, packed by CountLParam.
TEST_F(PodnapisiReaderTest, CountsEverySubtitleToTheWindow) {
  server.status.moviesFound = 5;
  ASSERT_TRUE(ReadPodnapisiAnswer(server, Answer({Of("A", "1"), Of("A", "2"), Of("B", "3")})));
  target.Pump();
  std::vector<intptr_t> counts;
  for (const Message& m : target.messages) {
    if (m.msg == WM_SUBS_COUNT) counts.push_back(m.lParam);
  }
  EXPECT_EQ(counts,
            (std::vector<intptr_t>{CountLParam(1, 5), CountLParam(2, 5), CountLParam(3, 5)}));
  // "Movie found" comes once per subtitle, with the bar left alone.
  const int unmoved = ProgressPercent(ProgressWParam(-1));
  // ProgressWParam(-1) stands for a progress bar that does not move. Exactly three such reports
  // come, one for each subtitle's "Movie found" line.
  EXPECT_EQ(std::count(target.progress.begin(), target.progress.end(), unmoved), 3);
}

TEST_F(PodnapisiReaderTest, AbortEndsTheReadingAfterTheCurrentSubtitle) {
  // The high 16 bits carry the subtitle count, as the CountLParam results show. The abort is
  // raised when the second subtitle is counted. Reading ends after that subtitle, so C and D are
  // never read.
  target.onMessage = [&](const Message& message) {
    if (message.msg == WM_SUBS_COUNT && (message.lParam >> 16) == 2) server.aborted = true;
  };
  ASSERT_TRUE(ReadPodnapisiAnswer(
      server, Answer({Of("A", "1"), Of("B", "2"), Of("C", "3"), Of("D", "4")})));
  EXPECT_EQ(server.movieCount, 2);
  EXPECT_EQ(server.status.subtitlesFound, 2);
}

// An empty element, a whitespace-only element, or one left open at the end of the text ends the
// reading. The subtitle read before it is kept and the later one is never read. The result is
// still true because a movie was added.
TEST_F(PodnapisiReaderTest, AnEmptyOrUnclosedSubtitleEndsTheReading) {
  const std::string first = SubtitleXml(Of("A", "1"));
  const std::string later = SubtitleXml(Of("B", "2"));
  const std::string cases[] = {
      first + "<subtitle></subtitle>" + later,
      first + "<subtitle>   </subtitle>" + later,
      first + "<subtitle><id>9</id>",
      first + "<subtitle>",
  };
  for (const std::string& xml : cases) {
    server.ClearResults();
    EXPECT_TRUE(ReadPodnapisiAnswer(server, "<results>" + xml));
    EXPECT_EQ(server.movieCount, 1) << xml;
    EXPECT_EQ(server.status.subtitlesFound, 1) << xml;
  }
}

// Each cut, from zero bytes up to the full text, must give at most two movies. Each kept movie's
// subtitle vector must be exactly subtitleCount long, so no half-read record is left behind. The
// full answer gives counts 2 and 1.
TEST_F(PodnapisiReaderTest, EveryCutOfAnAnswerReadsSafely) {
  const std::string full = Answer({Of("A", "1"), Of("A", "2"), Of("B", "3")});
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    server.ClearResults();
    ReadPodnapisiAnswer(server, full.substr(0, cut));
    ASSERT_LE(server.movieCount, 2) << cut;
    for (int i = 0; i < server.movieCount; ++i) {
      ASSERT_EQ(server.GetMovie(i)->subtitles.size(),
                static_cast<size_t>(server.GetMovie(i)->subtitleCount));
    }
  }
  server.ClearResults();
  EXPECT_TRUE(ReadPodnapisiAnswer(server, full));
  EXPECT_EQ(SubtitleCounts(), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace orvane
