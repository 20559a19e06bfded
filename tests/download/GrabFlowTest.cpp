// The grab flow against the site simulator: the names an archive is saved under, what saving
// (write and unpacker) comes to, the texts each step reports and where, and the batch with its
// write failures and abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Records.h"
#include "TempFolder.h"
#include "TestSupport.h"
#include "download/GrabFlow.h"
#include "session/SubsServer.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using sitesim::Route;
using test::ReadWhole;
using test::TempFolder;

// The explicit length of 15 keeps the embedded zero bytes, so a saved file must match the answer
// byte for byte.
const std::string kArchive("PK\x03\x04\0\0archive\xff", 15);
const std::string kHost = "dl.test";

// Same route as test::Answer, but with a chosen status so that failing answers can be built.
Route Answer(const std::string& host, const std::string& path,
             std::vector<std::pair<std::string, std::string>> headers, int status = 200) {
  Route route = test::Answer(host, path, kArchive, std::move(headers));
  route.status = status;
  return route;
}

// Pairs the subtitle's row name with a download address on the simulated host.
SUBTITLE_INFO Subtitle(const std::string& name, const std::string& host, const std::string& path) {
  return test::Subtitle(name, "http://" + host + path);
}

// Keeps what a grab says in the order it says it: "bar: " for the status bar, "log: " for
// the status log.
class RecordingReporter : public GrabReporter {
 public:
  // Status-log lines arrive as messages on the target, so the hook installed here records them.
  // Status-bar text comes through the StatusBar override. Both feed one list, which keeps their
  // relative order. A later assignment to target.onMessage replaces this hook.
  explicit RecordingReporter(test::RecordingTarget& target) : GrabReporter(target) {
    target.onMessage = [this](const Message& message) {
      // Messages for which StatusLineOf gives no line are skipped.
      if (const auto line = StatusLineOf(message)) said.push_back("log: " + *line);
    };
  }
  void StatusBar(const std::string& text) override { said.push_back("bar: " + text); }
  std::vector<std::string> said;
};

// Members are built in declaration order, so window exists before server and reporter, which are
// both handed window.
class GrabFlowTest : public testing::Test {
 protected:
  test::SimProxy proxy;
  test::RecordingTarget window;
  SubsServer server{&window};
  RecordingReporter reporter{window};
  TempFolder folder;
};

struct NameCase {
  std::string host;
  std::vector<std::pair<std::string, std::string>> headers;
  int status;
  std::optional<std::string> saved;  // the archive's name, or none
};

class FetchArchiveTest : public GrabFlowTest, public testing::WithParamInterface<NameCase> {};

// Whether an archive comes back must match whether a name is expected; on success the bytes must
// be the whole answer body.
TEST_P(FetchArchiveTest, SettlesTheNameOrFails) {
  proxy.sim.AddRoute(Answer(GetParam().host, "/sub", GetParam().headers, GetParam().status));
  const std::optional<SubtitleArchive> archive =
      FetchArchive(server, Subtitle("Row name", GetParam().host, "/sub"), "Row caption");
  ASSERT_EQ(archive.has_value(), GetParam().saved.has_value());
  if (!archive) return;
  EXPECT_EQ(archive->name, *GetParam().saved);
  EXPECT_EQ(archive->bytes, kArchive);
}

// The row name is never used, only the caption. noname.zip is swapped for the caption plus .zip,
// but NoName.zip is kept, so that check is case-sensitive. An empty name, a bare .. or a 404 give
// no archive.
INSTANTIATE_TEST_SUITE_P(
    Answers, FetchArchiveTest,
    testing::Values(NameCase{kHost, {test::Named("a b.zip")}, 200, "a b.zip"},
                    NameCase{"www.podnapisi.net",
                             {{"Content-Type", "application/zip"}},
                             200,
                             "Row caption.zip"},
                    NameCase{kHost, {{"Content-Type", "application/zip"}}, 200, "Row caption"},
                    NameCase{kHost, {test::Named("noname.zip")}, 200, "Row caption.zip"},
                    NameCase{kHost, {test::Named("NoName.zip")}, 200, "NoName.zip"},
                    // Only the last component of a name with a folder part is kept.
                    NameCase{kHost, {test::Named("../../evil.zip")}, 200, "evil.zip"},
                    NameCase{kHost, {test::Named("")}, 200, std::nullopt},
                    NameCase{kHost, {test::Named("..")}, 200, std::nullopt},
                    NameCase{kHost, {test::Named("gone.zip")}, 404, std::nullopt}));

TEST_F(GrabFlowTest, AnAbortAfterTheAnswerDiscardsTheArchive) {
  proxy.sim.AddRoute(Answer(kHost, "/sub", {test::Named("a.zip")}));
  // aborted is set before the call, and FetchArchive must give no archive even though the route
  // answers normally.
  server.aborted = true;
  EXPECT_FALSE(FetchArchive(server, Subtitle("x", kHost, "/sub"), "x"));
}

// unpack, unpackerStatus and unpacked are the expected outcome fields; archiveStays says whether
// the archive file survives; said lists the reporter lines expected.
struct SaveCase {
  std::string unpackerBody;  // empty: no unpacker; "missing": a path where nothing is
  bool keep;
  SaveOutcome::Unpack unpack;
  int unpackerStatus;
  bool unpacked;
  bool archiveStays;
  std::vector<std::string> said;  // PROGRAM stands for the unpacker's path
};

class SaveArchiveTest : public GrabFlowTest, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveArchiveTest, WritesThenUnpacksAndSaysWhatWentWrong) {
  const SaveCase& c = GetParam();
  std::optional<UnpackerSettings> unpacker;
  std::string program;
  if (c.unpackerBody == "missing") {
    program = (folder.path() / "no unpacker").string();
  } else if (!c.unpackerBody.empty()) {
    program = folder.Program("unpack.sh", c.unpackerBody).string();
  }
  // The unpacker receives the template x $file; keep decides whether the archive is left behind
  // after a successful unpack.
  if (!program.empty()) unpacker = UnpackerSettings{program, "x $file", c.keep};
  const fs::path path = folder.path() / "a.zip";

  // The archive's own name plays no part; the file is written to path as given.
  const SaveOutcome outcome = SaveArchive(reporter, {"ignored.zip", kArchive}, path, unpacker);

  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.path, path);
  EXPECT_EQ(outcome.bytes, kArchive.size());
  EXPECT_EQ(outcome.unpack, c.unpack);
  EXPECT_EQ(outcome.unpackerStatus, c.unpackerStatus);
  EXPECT_EQ(outcome.Unpacked(), c.unpacked);
  EXPECT_EQ(fs::exists(path), c.archiveStays);
  EXPECT_EQ(ReadWhole(path), c.archiveStays ? kArchive : "");
  // Each PROGRAM in the expected lines is replaced with the unpacker's real path; 7 is the length
  // of PROGRAM.
  std::vector<std::string> said = c.said;
  for (std::string& line : said) {
    if (const size_t at = line.find("PROGRAM"); at != std::string::npos) {
      line.replace(at, 7, program);
    }
  }
  EXPECT_EQ(reporter.said, said);
}

// The archive is removed only when the unpacker exits 0 with keep false. A non-zero exit keeps the
// archive and logs the status. An unpacker that cannot start also keeps it and logs the program's
// path.
INSTANTIATE_TEST_SUITE_P(
    Unpackers, SaveArchiveTest,
    testing::Values(SaveCase{"", false, SaveOutcome::Unpack::kNotAsked, 0, false, true, {}},
                    SaveCase{"exit 0", false, SaveOutcome::Unpack::kExited, 0, true, false, {}},
                    SaveCase{"exit 0", true, SaveOutcome::Unpack::kExited, 0, true, true, {}},
                    SaveCase{"exit 3",
                             true,
                             SaveOutcome::Unpack::kExited,
                             3,
                             false,
                             true,
                             {"log: The unpacker ended with exit status 3."}},
                    SaveCase{"missing",
                             false,
                             SaveOutcome::Unpack::kNotStarted,
                             0,
                             false,
                             true,
                             {"log: The unpacker could not be started: PROGRAM"}}));

TEST_F(GrabFlowTest, AFileThatCannotBeWrittenIsNotUnpackedNorLogged) {
  const fs::path path = folder.path() / "taken";
  // A folder already stands at the target path, so the write must fail with is_a_directory.
  fs::create_directory(path);
  // If it ran, the script would leave a .ran file beside itself; its absence shows that the
  // unpacker is skipped after a failed write.
  const fs::path unpacker = folder.Program("unpack.sh", "touch \"$0.ran\"");

  const SaveOutcome outcome = SaveArchive(reporter, {"taken", kArchive}, path,
                                          UnpackerSettings{unpacker.string(), "", false});

  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.writeError, std::errc::is_a_directory);
  // The reason reads "Cannot write <path>: <system message>". SaveArchive reports nothing itself;
  // the text is only carried in the outcome.
  EXPECT_EQ(outcome.errorText, "Cannot write " + path.string() + ": Is a directory");
  EXPECT_EQ(outcome.unpack, SaveOutcome::Unpack::kNotAsked);
  EXPECT_FALSE(fs::exists(unpacker.string() + ".ran"));
  EXPECT_TRUE(reporter.said.empty());
}

TEST_F(GrabFlowTest, OneSubtitleSavedWhereTheUserSays) {
  proxy.sim.AddRoute(Answer(kHost, "/sub", {test::Named("server name.zip")}));
  const fs::path path = folder.path() / "chosen.zip";

  // BeginGrab, FetchForSave and FinishGrab run in that order for one subtitle. BeginGrab's log
  // line names the site, while its bar line names the caption.
  BeginGrab(reporter, "Caption", "site.test");
  const std::optional<SubtitleArchive> archive =
      FetchForSave(server, reporter, Subtitle("Caption", kHost, "/sub"), "Caption");
  ASSERT_TRUE(archive);
  // The file goes to the path the user chose, but the Saving lines still show the server's name.
  // Both the Saving and Done lines go to the bar and the log.
  const SaveOutcome outcome = FinishGrab(reporter, *archive, path, std::nullopt, "Caption");

  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(ReadWhole(path), kArchive);
  EXPECT_EQ(reporter.said, (std::vector<std::string>{
                               "bar: Grabbing Caption...",
                               "log: Grabbing subtitle from site.test...",
                               "bar: Saving server name.zip...",
                               "log: Saving server name.zip...",
                               "bar: Done. Caption grabbed. Enjoy it! ;-)",
                               "log: Done. Caption grabbed. Enjoy it! ;-)",
                           }));
}

TEST_F(GrabFlowTest, OneSubtitleEndsWithTheReasonItWasNotSavedOrWithTheCancel) {
  // The folder named missing does not exist, so the write fails.
  const fs::path path = folder.path() / "missing" / "a.zip";
  const SaveOutcome outcome =
      FinishGrab(reporter, {"a.zip", kArchive}, path, std::nullopt, "Caption");
  // FinishGrab puts the failure reason on both the bar and the log. CancelGrab then resets the bar
  // to Ready and logs Aborted.
  CancelGrab(reporter);
  const std::string reason = "Cannot write " + path.string() + ": No such file or directory";
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(reporter.said, (std::vector<std::string>{"bar: " + reason, "log: " + reason,
                                                     "bar: Ready.", "log: Aborted..."}));
}

TEST_F(GrabFlowTest, AFailedDownloadGivesNoSaveLine) {
  BeginGrab(reporter, "Caption", "site.test");
  // No route exists for /none, so the fetch fails. FetchForSave must add no line of its own after
  // BeginGrab's two.
  EXPECT_FALSE(FetchForSave(server, reporter, Subtitle("Caption", kHost, "/none"), "Caption"));
  EXPECT_EQ(reporter.said, (std::vector<std::string>{"bar: Grabbing Caption...",
                                                     "log: Grabbing subtitle from site.test..."}));
}

TEST_F(GrabFlowTest, BatchGoesOnPastAFileItCannotWrite) {
  proxy.sim.AddRoute(Answer(kHost, "/1", {test::Named("one.zip")}));
  proxy.sim.AddRoute(Answer(kHost, "/2", {test::Named("two.zip")}));
  proxy.sim.AddRoute(Answer(kHost, "/3", {}));  // no name: the subtitle's own
  proxy.sim.AddRoute(Answer(kHost, "/4", {}, 500));
  // A folder named two.zip blocks the second file, the third answer sends no name, and the fourth
  // fails with status 500.
  fs::create_directory(folder.path() / "two.zip");
  const std::vector<SUBTITLE_INFO> subtitles = {
      Subtitle("One", kHost, "/1"), Subtitle("Two", kHost, "/2"), Subtitle("Three", kHost, "/3"),
      Subtitle("Four", kHost, "/4")};

  const BatchOutcome batch =
      GrabIntoFolder(server, reporter, subtitles, "site.test", folder.path(), std::nullopt);
  // ReportAllGrabbed reports the count it is given, here 7, not the batch's saved count of 2.
  ReportAllGrabbed(reporter, 7);

  ASSERT_EQ(batch.saved.size(), 2u);
  EXPECT_EQ(batch.saved[0].subtitle, "One");
  EXPECT_EQ(batch.saved[0].outcome.path, folder.path() / "one.zip");
  EXPECT_EQ(batch.saved[1].subtitle, "Three");
  // No name was sent, so the file takes the subtitle's name with no extension added.
  EXPECT_EQ(ReadWhole(folder.path() / "Three"), kArchive);
  EXPECT_EQ(batch.notSaved, (std::vector<std::string>{"Two", "Four"}));
  // The batch logs only the write failure, with the bare file name instead of the full path; the
  // 500 answer adds no line.
  EXPECT_EQ(reporter.said, (std::vector<std::string>{
                               "bar: Grabbing One...",
                               "log: Grabbing One from site.test...",
                               "bar: Grabbing Two...",
                               "log: Grabbing Two from site.test...",
                               "log: Cannot write two.zip: Is a directory",
                               "bar: Grabbing Three...",
                               "log: Grabbing Three from site.test...",
                               "bar: Grabbing Four...",
                               "log: Grabbing Four from site.test...",
                               "bar: Done. 7 subtitle(s) grabbed. Enjoy! ;-)",
                               "log: Done. 7 subtitle(s) grabbed. Enjoy! ;-)",
                           }));
}

TEST_F(GrabFlowTest, BatchStopsAtAnAbortAndCountsTheRestAsNotSaved) {
  proxy.sim.AddRoute(Answer(kHost, "/1", {test::Named("one.zip")}));
  proxy.sim.AddRoute(Answer(kHost, "/2", {test::Named("two.zip")}));
  const std::vector<SUBTITLE_INFO> subtitles = {
      Subtitle("One", kHost, "/1"), Subtitle("Two", kHost, "/2"), Subtitle("Three", kHost, "/2")};
  // Abort pressed while the second subtitle is announced.
  window.onMessage = [this](const Message& message) {
    // The flag is raised while Two is announced, before its request, so Two joins Three in
    // notSaved.
    if (StatusLineOf(message) == "Grabbing Two from site.test...") server.aborted = true;
  };

  const BatchOutcome batch =
      GrabIntoFolder(server, reporter, subtitles, "site.test", folder.path(), std::nullopt);

  ASSERT_EQ(batch.saved.size(), 1u);
  EXPECT_EQ(batch.saved[0].subtitle, "One");
  EXPECT_EQ(batch.notSaved, (std::vector<std::string>{"Two", "Three"}));
  // Only one.zip exists, so nothing partial was written for Two or Three.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"one.zip"});
  EXPECT_EQ(proxy.sim.Requests().size(), 1u);
}

}  // namespace
}  // namespace orvane
