// The session's result table, its status reports and the status log rule.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "session/SubsServer.h"

namespace orvane {
namespace {

// True only when every field is at its default and there is no poster, which is how the spare
// record must look after a commit or a clear.
bool IsEmptyRecord(const MOVIE_INFO& movie) {
  return movie.title.empty() && movie.pageUrl.empty() && movie.subtitleCount == 0 &&
         movie.subtitles.empty() && movie.details.empty() && movie.posterUrl.empty() &&
         !movie.poster && movie.imdbId.empty() && movie.site.empty();
}

// movies holds one record more than GetMovieCount, the spare one that readers fill before
// committing. A new session also starts with GET, with cookies both sent and stored, no IMDb
// posters and no abort.
TEST(SessionTest, NewSessionHasOneEmptySpareRecord) {
  SubsServer server(nullptr);
  EXPECT_EQ(server.GetMovieCount(), 0);
  ASSERT_EQ(server.movies.size(), 1u);
  EXPECT_TRUE(IsEmptyRecord(server.movies[0]));
  EXPECT_EQ(server.method, "GET");
  EXPECT_TRUE(server.sendCookies);
  EXPECT_TRUE(server.storeCookies);
  EXPECT_FALSE(server.imdbPosters);
  EXPECT_FALSE(server.aborted);
}

// CommitSpare keeps the filled record and adds a new empty spare. ClearSpare empties a half-filled
// spare without touching committed records. ClearResults drops every record except one empty spare
// and also resets the status text and both counts.
TEST(SessionTest, CommitLeavesAnEmptySpareAndClearResultsEmptiesEverything) {
  SubsServer server(nullptr);
  MOVIE_INFO& first = server.Spare();
  first.title = "Movie";
  first.poster = std::make_unique<JpegPicture>();
  first.AppendSubtitle().name = "sub";
  first.subtitleCount = 1;
  server.CommitSpare();
  server.Spare().details = "half-filled";  // a reader that gave up midway
  server.ClearSpare();
  EXPECT_EQ(server.GetMovieCount(), 1);
  EXPECT_EQ(server.GetMovie(0)->title, "Movie");
  EXPECT_TRUE(IsEmptyRecord(*server.GetMovie(1)));

  server.status = {"line", 3, 4};
  server.ClearResults();
  EXPECT_EQ(server.GetMovieCount(), 0);
  ASSERT_EQ(server.movies.size(), 1u);
  EXPECT_TRUE(IsEmptyRecord(server.movies[0]));
  EXPECT_EQ(server.status.text, "");
  EXPECT_EQ(server.status.moviesFound, 0);
  EXPECT_EQ(server.status.subtitlesFound, 0);
}

// ListedSubtitles limits subtitleCount to the records present: a count past the end gives all
// three, and a negative count gives none.
TEST(SessionTest, ListedSubtitlesAreTheCommittedOnes) {
  MOVIE_INFO movie;
  for (const char* name : {"a", "b", "spare"}) movie.AppendSubtitle().name = name;
  const auto names = [&movie] {
    std::vector<std::string> listed;
    for (const SUBTITLE_INFO& subtitle : std::as_const(movie).ListedSubtitles())
      listed.push_back(subtitle.name);
    return listed;
  };
  movie.subtitleCount = 2;
  EXPECT_EQ(names(), (std::vector<std::string>{"a", "b"}));
  // The same storage is returned, not a copy, because the data pointers match.
  EXPECT_EQ(movie.ListedSubtitles().data(), movie.subtitles.data());
  movie.subtitleCount = 5;  // never past the records there are
  EXPECT_EQ(names().size(), 3u);
  movie.subtitleCount = -1;
  EXPECT_TRUE(names().empty());
}

// A pointer taken from GetMovie(0) stays valid while 200 commits grow the table, so readers may
// hold record pointers during a search.
TEST(SessionTest, RecordsStayPutWhileTheTableGrows) {
  SubsServer server(nullptr);
  MOVIE_INFO* first = server.GetMovie(0);
  for (int i = 0; i < 200; ++i) server.CommitSpare();
  EXPECT_EQ(first, server.GetMovie(0));
}

// The percent is in the low word, so 100 gives 0x0064 and -1 gives 0xFFFF. CountLParam puts its
// first value's low 16 bits in the high word, so 0x12345 keeps only 0x2345, and its second value
// in the low word.
TEST(MessagesTest, ProgressReportsEncodeThePercentInTheLowWord) {
  EXPECT_EQ(ProgressWParam(100), 0x00650064u);
  EXPECT_EQ(ProgressWParam(5), 0x00650005u);
  EXPECT_EQ(ProgressWParam(-1), 0x0065FFFFu);
  EXPECT_EQ(ProgressWParam(6), 0x00650006u);
  EXPECT_EQ(CountLParam(0x12345, 7), static_cast<intptr_t>(0x23450007));
  EXPECT_EQ(WM_SUBS_STATUS, 1124u);
  EXPECT_EQ(WM_MOVIE_ADDED, 0x8065u);
  EXPECT_EQ(WM_SUBS_COUNT, 0x8066u);
}

// A status message carries a pointer to server.status, not a copy of the text. A message posted
// earlier but handled later therefore shows the newest text, so both pumped messages read
// "second".
TEST(MessagesTest, ReportStatusPointsAtTheRecordSoTheNewestTextShows) {
  MessageQueue queue;
  SubsServer server(&queue);
  std::vector<Message> seen;
  std::vector<std::string> texts;
  // Hold the first report back: both are pumped together by the second report.
  queue.SetHandler([&](const Message& message) {
    seen.push_back(message);
    texts.push_back(*StatusLineOf(message));
  });
  server.window = nullptr;
  // With a null window ReportStatus only stores the text; no message is posted.
  ReportStatus(server, "first", 5);  // no window: the text is stored only
  EXPECT_EQ(server.status.text, "first");
  server.window = &queue;
  queue.Post(WM_SUBS_STATUS, ProgressWParam(5), reinterpret_cast<intptr_t>(&server.status));
  ReportStatus(server, "second", 100);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].wParam, 0x00650064u);
  EXPECT_EQ(seen[1].lParam, reinterpret_cast<intptr_t>(&server.status));
  EXPECT_EQ(texts, (std::vector<std::string>{"second", "second"}));

  test::RecordingTarget target;
  server.window = &target;
  target.Post(WM_SUBS_STATUS, ProgressWParam(5), reinterpret_cast<intptr_t>(&server.status));
  ReportStatus(server, "third", 100);
  // The earlier message also reads "third" when handled, and the log drops the direct repeat.
  EXPECT_EQ(target.lines, (std::vector<std::string>{"third"}));  // the log holds it once
}

// SendStatusLine delivers text without needing a session. PostProgress posts only a percentage and
// adds no status line.
TEST(MessagesTest, TextFormAndBareProgressReports) {
  test::RecordingTarget target;
  SubsServer server(&target);
  SendStatusLine(target, "Saving a.zip...");
  PostProgress(server, 6);
  target.Pump();
  EXPECT_EQ(target.lines, (std::vector<std::string>{"Saving a.zip..."}));
  EXPECT_EQ(target.progress, (std::vector<int>{6}));
}

TEST(StatusLogTest, KeepsTheLastLinesAndDropsADirectRepeat) {
  // With room for 4 lines, a b b c d e b keeps one b of the pair, giving a b c d e b, and then
  // keeps the last four: c d e b.
  StatusLog log(4);
  for (const char* line : {"a", "b", "b", "c", "d", "e", "b"}) log.Add(line);
  EXPECT_EQ(std::vector<std::string>(log.Lines().begin(), log.Lines().end()),
            (std::vector<std::string>{"c", "d", "e", "b"}));
  // Add returns false for a direct repeat. After Clear there is no previous line, so the same text
  // is accepted again.
  EXPECT_FALSE(log.Add("b"));
  log.Clear();
  EXPECT_TRUE(log.Add("b"));
}

// Pump handles only the messages pending when it starts, so a message the handler posts waits for
// the next pump. WaitForMessage returns once another thread posts, and the third message makes
// handled 3.
TEST(MessageQueueTest, PumpHandlesOnlyWhatWasPendingAndWaitWakesOnPost) {
  MessageQueue queue;
  int handled = 0;
  queue.SetHandler([&](const Message&) {
    if (++handled == 1) queue.Post(WM_SUBS_COUNT, 0, 0);  // posted by a handler: next pump
  });
  queue.Post(WM_SUBS_COUNT, 0, 0);
  queue.Pump();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(queue.Pending(), 1u);
  queue.Pump();
  EXPECT_EQ(queue.Pending(), 0u);
  std::thread poster([&] { queue.Post(WM_SUBS_COUNT, 0, 0); });
  queue.WaitForMessage(std::chrono::seconds(10));
  poster.join();
  queue.Pump();
  EXPECT_EQ(handled, 3);
}

}  // namespace
}  // namespace orvane
