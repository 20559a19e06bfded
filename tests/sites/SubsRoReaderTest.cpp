// The SubsRo reader over small HTML answers; pictures come from the site simulator.
#include <gtest/gtest.h>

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

// The data cell as the reader finds it; the tests expect kDataText from it, with tags dropped
// without a separator, the entity turned into a plain "a" and a newline added.
const std::string kData = "<b>Data :</b> 12.03.2005 <b>Gen:</b>Drama&#259;";
// The comment cell, expected as kCommentText: tags removed, &quot; turned into a double quote, and
// one space added at each end.
const std::string kComment = "<b>Comentariu :</b> &quot;Sync&quot; by <i>ion</i>";

// The parts of one block that a test may vary; the defaults give a spacer block with the usual
// cells, and first switches to the double-quoted "suburi" table that opens the results.
struct BlockParts {
  int n = 1;
  bool first = false;
  std::string data = kData;
  std::string comment = kComment;
};

// One result block as the site writes it: picture, download link, data, info and comment.
std::string Block(const BlockParts& b) {
  // The id runs through the picture path, the download id, the title and the film link, so n = 7
  // yields "7.jpg", "id=7" and "Title 7" in the same block.
  const std::string id = std::to_string(b.n);
  return std::string(b.first ? "<table class=\"suburi\" width=\"100%\">"
                             : "<table class='spacer' width=\"100%\">") +
         "\n<tr><td rowspan=3><img src='../imagini/postere/" + id +
         ".jpg' width='90'></td>\n"
         "<td><a href='download.php?id=" +
         id + "'><b>Title " + id +
         "</b></a> (2004)</td></tr>\n"
         "<tr><td>" +
         b.data +
         "</td></tr>\n"
         "<tr><td>Info Film: <a href='film.php?id=" +
         id +
         "'>IMDB</a></td></tr>\n"
         "<tr><td>" +
         b.comment +
         "</td><td>Traducator: X</td></tr>\n"
         "</table>\n";
}

std::string Page(const std::string& blocks) {
  return "<html><body><h2>Rezultate</h2>\n" + blocks + "</body></html>\n";
}

std::string Answer(int count) {
  std::string blocks;
  // Only block 1 carries the opening marker, and every later block is a spacer.
  for (int n = 1; n <= count; ++n) blocks += Block({.n = n, .first = n == 1});
  return Page(blocks);
}

const std::string kDataText = "Data : 12.03.2005 Gen:Dramaa\n";
const std::string kCommentText = " Comentariu : \"Sync\" by ion ";

class SubsRoReaderTest : public ::testing::Test {
 protected:
  // A limit of 80 movies is what EveryBlockUpToTheLimitBecomesARecord checks with 100 blocks.
  void SetUp() override { server.maxMovies = 80; }

  // Serves the poster of block n at the absolute path the reader derives from the block's relative
  // "../imagini/postere/" source; status lets a test answer with an error page.
  void AddPicture(int n, const std::string& body, int status = 200) {
    Route route;
    route.host = SubsRoHost();
    route.path = "/imagini/postere/" + std::to_string(n) + ".jpg";
    route.status = status;
    route.body = body;
    proxy.sim.AddRoute(route);
  }

  // proxy lets the simulator answer poster requests, target records log lines, progress and window
  // messages, and server is filled by the reader and reports to target.
  test::SimProxy proxy;
  test::RecordingTarget target;
  SubsServer server{&target};
};

TEST_F(SubsRoReaderTest, ABlockBecomesAMovieWithOneSubtitle) {
  AddPicture(12345, test::MakeJpeg(30, 44));
  // The relative picture source becomes an absolute posterUrl on SubsRoHost, and the download.php
  // id becomes both the subtitle name and a /subtitrari/download-<id>.html address.
  ASSERT_TRUE(ReadSubsRoAnswer(server, Page(Block({.n = 12345, .first = true}))));
  // Pump hands the queued messages to target before the counts are read.
  target.Pump();
  ASSERT_EQ(server.movieCount, 1);
  const MOVIE_INFO& movie = *server.GetMovie(0);
  EXPECT_EQ(movie.title, "Title 12345");
  EXPECT_EQ(movie.posterUrl, "http://" + SubsRoHost() + "/imagini/postere/12345.jpg");
  ASSERT_NE(movie.poster, nullptr);
  EXPECT_EQ(movie.poster->Height(), 44);
  EXPECT_EQ(movie.details, kDataText);
  EXPECT_EQ(movie.site, SubsRoHost());
  EXPECT_EQ(movie.pageUrl, "");
  EXPECT_EQ(movie.imdbId, "");
  ASSERT_EQ(movie.subtitleCount, 1);
  ASSERT_EQ(movie.subtitles.size(), 1u);
  const SUBTITLE_INFO& sub = movie.subtitles[0];
  EXPECT_EQ(sub.name, "12345");
  EXPECT_EQ(sub.downloadUrl, "http://" + SubsRoHost() + "/subtitrari/download-12345.html");
  EXPECT_FALSE(sub.usePost);
  EXPECT_EQ(sub.postData, "");
  EXPECT_EQ(sub.downloads, 0);
  EXPECT_EQ(sub.details, kCommentText);
  EXPECT_TRUE(target.HasLine("Movie found: Title 12345"));
  EXPECT_EQ(target.moviesAdded, std::vector<int>{0});
  EXPECT_EQ(server.status.subtitlesFound, 1);
}

TEST_F(SubsRoReaderTest, APictureThatIsNotAJpegLeavesNoPoster) {
  // A 404 page and a 200 HTML answer both leave no poster, though posterUrl is still set from the
  // block.
  AddPicture(1, "<html>Not found</html>", 404);
  AddPicture(2, "<html>an ad</html>");
  ASSERT_TRUE(ReadSubsRoAnswer(server, Answer(2)));
  ASSERT_EQ(server.movieCount, 2);
  EXPECT_EQ(server.GetMovie(0)->poster, nullptr);
  EXPECT_EQ(server.GetMovie(1)->poster, nullptr);
  EXPECT_EQ(server.GetMovie(1)->posterUrl, "http://" + SubsRoHost() + "/imagini/postere/2.jpg");
}

TEST_F(SubsRoReaderTest, NothingFoundWithoutTheFirstBlockMarker) {
  // An empty answer, a page with no table, spacer tables only, and a single-quoted suburi table
  // each return false, log exactly one "nothing found." line and report progress 100, with no
  // movies.
  const std::string answers[] = {
      "",
      "<html><body>Nu am gasit nimic</body></html>",
      Page(Block({.n = 1, .first = false}) + Block({.n = 2, .first = false})),  // spacers only
      Page("<table class='suburi'>"),
  };
  for (const std::string& answer : answers) {
    // Lines and progress are cleared so that each case is judged by itself.
    target.lines.clear();
    target.progress.clear();
    EXPECT_FALSE(ReadSubsRoAnswer(server, answer));
    EXPECT_EQ(target.lines, std::vector<std::string>{SubsRoHost() + ": nothing found."});
    EXPECT_EQ(target.progress, std::vector<int>{100});
    EXPECT_EQ(server.movieCount, 0);
  }
}

TEST_F(SubsRoReaderTest, EveryBlockUpToTheLimitBecomesARecord) {
  // Blocks on the page and records expected: 100 blocks stop at the limit of 80 set in SetUp, and
  // exactly 80 blocks all fit.
  const std::pair<int, int> cases[] = {{10, 10}, {100, 80}, {80, 80}};
  for (const auto& [blocks, records] : cases) {
    server.ClearResults();
    target.moviesAdded.clear();
    ASSERT_TRUE(ReadSubsRoAnswer(server, Answer(blocks)));
    target.Pump();
    ASSERT_EQ(server.movieCount, records) << blocks;
    for (int i = 0; i < records; ++i) {
      ASSERT_EQ(server.GetMovie(i)->subtitleCount, 1);
      // Names follow page order, so movie i holds block i + 1.
      ASSERT_EQ(server.GetMovie(i)->subtitles[0].name, std::to_string(i + 1));
    }
    ASSERT_EQ(static_cast<int>(target.moviesAdded.size()), records);
    // The last announced index is records - 1, which is 79 for the 100-block page.
    EXPECT_EQ(target.moviesAdded.back(), records - 1);
    EXPECT_EQ(server.status.subtitlesFound, records);
  }
}

TEST_F(SubsRoReaderTest, DataAndCommentAreCleanedOfMarkup) {
  struct Case {
    std::string data, comment;
    std::string details, subtitleDetails;
  };
  // Each case varies one cell: entities match in any case, tags vanish without a space
  // ("<b>Drama</b>Comedie" gives "DramaComedie"), the data gains a trailing newline and the
  // comment one space at each end.
  const Case cases[] = {
      {"Data : Rom&#259;n&#259;", kComment, "Data : Romana\n", kCommentText},
      {"Data : <b>Drama</b>Comedie", kComment, "Data : DramaComedie\n", kCommentText},
      {"Data :&nbsp;2004&NBSP;x", kComment, "Data : 2004 x\n", kCommentText},
      {"Data : &QUOT;Q&quot;", kComment, "Data : \"Q\"\n", kCommentText},
      {kData, "Comentariu : &quot;ok&quot;", kDataText, " Comentariu : \"ok\" "},
      {kData, "Comentariu :<b>a</b>b&nbsp;c", kDataText, " Comentariu :ab c "},
  };
  for (const auto& c : cases) {
    server.ClearResults();
    ASSERT_TRUE(ReadSubsRoAnswer(
        server, Page(Block({.n = 1, .first = true, .data = c.data, .comment = c.comment}))));
    EXPECT_EQ(server.GetMovie(0)->details, c.details) << c.data;
    EXPECT_EQ(server.GetMovie(0)->subtitles[0].details, c.subtitleDetails) << c.comment;
  }
}

TEST_F(SubsRoReaderTest, TheTranslatorCellIsNeverTakenAsTheTitle) {
  // Both links have empty text, so the next cell is the translator cell; the upper-case variant
  // checks that it is passed over whatever its case and that "Real Title" is taken.
  const char* const links[] = {
      "<a href='download.php?id=7'></a></td><td>Traducator: Ion</td><td>Real Title</td>",
      "<a href='download.php?id=7'></a></TD><TD>TRADUCATOR: Ion</td><td>Real Title</td>",
  };
  for (const char* link : links) {
    server.ClearResults();
    const std::string page =
        Page("<table class=\"suburi\"><tr><td><img src='../p/7.jpg'></td><td>" + std::string(link) +
             "</tr><tr><td>Data : 2004</td></tr><tr><td>Info Film</td></tr>"
             "<tr><td>Comentariu : bun</td></tr></table>");
    ASSERT_TRUE(ReadSubsRoAnswer(server, page));
    EXPECT_EQ(server.GetMovie(0)->title, "Real Title") << link;
    // The subtitle name comes from the download.php id, not from the picture path.
    EXPECT_EQ(server.GetMovie(0)->subtitles[0].name, "7");
  }
}

TEST_F(SubsRoReaderTest, AnIncompleteBlockEndsTheReadingUncounted) {
  // Each cut renames one marker of block 2 to "<span>"; the reader still returns true but stops
  // there, so only block 1 counts in movies and in subtitlesFound.
  const std::pair<const char*, const char*> cuts[] = {
      {"picture", "<img src='"},
      {"download link", "<a href='download.php?id="},
      {"data", "Data :"},
  };
  for (const auto& [name, marker] : cuts) {
    server.ClearResults();
    const std::string second = ReplaceAll(Block({.n = 2}), marker, "<span>");
    ASSERT_TRUE(ReadSubsRoAnswer(server, Page(Block({.n = 1, .first = true}) + second)));
    EXPECT_EQ(server.movieCount, 1) << name;
    EXPECT_EQ(server.status.subtitlesFound, 1) << name;
  }
}

TEST_F(SubsRoReaderTest, MissingInfoFilmKeepsTheDataToTheEndOfTheBlock) {
  // The middle block has no "Info Film", and neither has any block after it.
  const std::string page =
      Page(Block({.n = 1, .first = true}) + ReplaceAll(Block({.n = 2}), "Info Film", "Despre") +
           ReplaceAll(Block({.n = 3}), "Info Film", "Despre"));
  ASSERT_TRUE(ReadSubsRoAnswer(server, page));
  ASSERT_EQ(server.movieCount, 3);
  // Without "Info Film", the data of block 2 runs to the end of its block: it starts like
  // kDataText and reaches the "Despre: IMDB" row, but stops before block 3's "Title 3".
  const std::string details = server.GetMovie(1)->details;
  EXPECT_EQ(details.rfind(kDataText.substr(0, kDataText.size() - 1), 0), 0u) << details;
  EXPECT_NE(details.find("Despre: IMDB"), std::string::npos) << details;
  EXPECT_EQ(details.find("Title 3"), std::string::npos) << details;
  EXPECT_EQ(server.GetMovie(1)->subtitles[0].details, kCommentText);
  // Block 3, which also lacks the marker, is still read.
  EXPECT_EQ(server.GetMovie(2)->title, "Title 3");
}

TEST_F(SubsRoReaderTest, MissingCommentGivesAnEmptyCommentAndTheNextBlockIsRead) {
  std::string blocks = Block({.n = 1, .first = true});
  // "fara comentariu" carries no comment marker, so these blocks have no comment to extract.
  for (int n = 2; n <= 3; ++n) blocks += Block({.n = n, .comment = "fara comentariu"});
  ASSERT_TRUE(ReadSubsRoAnswer(server, Page(blocks)));
  ASSERT_EQ(server.movieCount, 3);
  EXPECT_EQ(server.GetMovie(0)->subtitles[0].details, kCommentText);
  // An absent comment yields a single space, unlike the padded kCommentText, and block 3 is still
  // read with its data intact.
  EXPECT_EQ(server.GetMovie(1)->subtitles[0].details, " ");
  EXPECT_EQ(server.GetMovie(2)->subtitles[0].details, " ");
  EXPECT_EQ(server.GetMovie(2)->details, kDataText);
}

TEST_F(SubsRoReaderTest, ACommentWithoutItsCellEndRunsToTheNextBlock) {
  // The site's upper-case cell ends are not the reader's marker.
  const std::string open = Block({.n = 1, .first = true});
  // upper turns each cell end of a block into "</TD>" and merges the translator cell into the
  // comment, so the comment has no lower-case end before its block ends.
  auto upper = [](std::string block) {
    block = ReplaceAll(block, "</td><td>Traducator: X", " Traducator X");
    return ReplaceAll(block, "</td>", "</TD>");
  };
  ASSERT_TRUE(
      ReadSubsRoAnswer(server, Page(open + upper(Block({.n = 2})) + upper(Block({.n = 3})))));
  ASSERT_EQ(server.movieCount, 3);
  const std::string comment = server.GetMovie(1)->subtitles[0].details;
  // The comment runs past "by ion" into the merged translator text but stops within its own block,
  // since "Title 3" is absent and block 3 still gives subtitle "3".
  EXPECT_EQ(comment.rfind(" Comentariu : \"Sync\" by ion Traducator X", 0), 0u) << comment;
  EXPECT_EQ(comment.find("Title 3"), std::string::npos) << comment;
  EXPECT_EQ(server.GetMovie(2)->subtitles[0].name, "3");
}

TEST_F(SubsRoReaderTest, AnnouncedMoviesAreCommittedAndFilledWhenTheWindowHandlesThem) {
  std::vector<std::string> seen;
  // The check runs when target handles WM_MOVIE_ADDED: wParam must already be below movieCount,
  // and the movie must already hold its site, details and comment, in page order.
  target.onMessage = [&](const Message& message) {
    if (message.msg != WM_MOVIE_ADDED) return;
    const auto index = static_cast<int32_t>(message.wParam);
    ASSERT_LT(index, server.movieCount);
    const MOVIE_INFO& movie = *server.GetMovie(index);
    EXPECT_EQ(movie.site, SubsRoHost());
    EXPECT_EQ(movie.details, kDataText);
    ASSERT_EQ(movie.subtitleCount, 1);
    EXPECT_EQ(movie.subtitles[0].details, kCommentText);
    seen.push_back(movie.title);
  };
  ASSERT_TRUE(ReadSubsRoAnswer(server, Answer(3)));
  target.Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"Title 1", "Title 2", "Title 3"}));
}

TEST_F(SubsRoReaderTest, CountsEveryBlockToTheWindow) {
  // moviesFound is set before reading, and the count messages are checked against it.
  server.status.moviesFound = 2;
  ASSERT_TRUE(ReadSubsRoAnswer(server, Answer(2)));
  target.Pump();
  std::vector<intptr_t> counts;
  for (const Message& m : target.messages) {
    if (m.msg == WM_SUBS_COUNT) counts.push_back(m.lParam);
  }
  // One WM_SUBS_COUNT per block: the first argument of CountLParam counts blocks 1 and 2, and the
  // second stays at 2.
  EXPECT_EQ(counts, (std::vector<intptr_t>{CountLParam(1, 2), CountLParam(2, 2)}));
}

TEST_F(SubsRoReaderTest, AbortEndsTheReadingAfterTheCurrentBlock) {
  // No Pump comes before the check, so the handler runs while the reader works; setting aborted at
  // the first count lets block 1 finish and stops before block 2 of 5.
  target.onMessage = [&](const Message& message) {
    if (message.msg == WM_SUBS_COUNT) server.aborted = true;
  };
  ASSERT_TRUE(ReadSubsRoAnswer(server, Answer(5)));
  EXPECT_EQ(server.movieCount, 1);
}

TEST_F(SubsRoReaderTest, EveryCutOfAnAnswerReadsSafely) {
  const std::string full = Answer(2);
  // Each prefix, from empty to the full answer, is read; the return value is ignored for cuts, but
  // no cut may give more than 2 movies or a movie without exactly one subtitle.
  for (size_t cut = 0; cut <= full.size(); ++cut) {
    server.ClearResults();
    ReadSubsRoAnswer(server, full.substr(0, cut));
    ASSERT_LE(server.movieCount, 2) << cut;
    for (int i = 0; i < server.movieCount; ++i)
      ASSERT_EQ(server.GetMovie(i)->subtitles.size(), 1u) << cut;
  }
  server.ClearResults();
  // After all the cuts have used the same server, the uncut answer still gives both movies.
  EXPECT_TRUE(ReadSubsRoAnswer(server, full));
  EXPECT_EQ(server.movieCount, 2);
}

}  // namespace
}  // namespace orvane
