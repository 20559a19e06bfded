// orvane-cli as scripts use it: the real binary against the site simulator, its exit statuses,
// its JSON documents, its status lines on stderr and the files it saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "TestSupport.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"

// The test's own environment is handed to the spawned binary, so it sees the variables the test
// process has.
extern char** environ;

namespace orvane {
namespace {

using json = nlohmann::json;
using sitesim::Route;
using test::Answer;
using test::ReadWhole;
using test::TempFolder;

// A compile-time ORVANE_CLI_BIN wins. Without it the environment variable is used, and then the
// default build folder under the source tree.
std::string CliPath() {
#ifdef ORVANE_CLI_BIN
  return ORVANE_CLI_BIN;
#else
  if (const char* path = std::getenv("ORVANE_CLI_BIN")) return path;
  return std::string(ORVANE_SOURCE_DIR) + "/build/bin/orvane-cli";
#endif
}

struct CliRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;
  // Lines of stderr without their newlines.
  std::vector<std::string> errLines;
};

// getline leaves no empty entry after a final newline, and empty text gives an empty vector.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the binary with stdout and stderr caught in files; whileRunning gets its process id.
CliRun RunCli(const std::vector<std::string>& args,
              const std::function<void(pid_t)>& whileRunning = {}) {
  // Output goes to files rather than pipes, so a child that writes a lot cannot block while the
  // test sits in waitpid.
  const TempFolder io;
  const std::string outFile = (io.path() / "out").string();
  const std::string errFile = (io.path() / "err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptors 1 and 2 are opened in the child only, truncated so each run starts from empty
  // files.
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string path = CliPath();
  // posix_spawn needs mutable char pointers. The copy gives them buffers that outlive the call
  // without touching the caller's arguments, argv[0] is the binary's path, and the list ends with
  // nullptr.
  std::vector<std::string> words = args;
  std::vector<char*> argv{path.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  CliRun run;
  // posix_spawn returns an error number, not -1, so any nonzero value means the binary did not
  // start.
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << path;
    // A run that never started keeps status -1 and empty output.
    return run;
  }
  // The callback runs before waitpid, while the child is alive, so it can signal it.
  if (whileRunning) whileRunning(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports -1, which no test expects.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadWhole(outFile);
  run.errLines = SplitLines(ReadWhole(errFile));
  return run;
}

json ParseOut(const CliRun& run) {
  // Parsing with exceptions off turns invalid output into a discarded value. The test then fails
  // with the raw output instead of throwing.
  json document = json::parse(run.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << run.out;
  return document;
}

// Every key of the object with its kind (s string, b boolean, i integer, a array, p poster), and
// no other key.
void ExpectShape(const json& object, const std::map<std::string, char>& kinds) {
  // A failed ASSERT returns only from this helper; the calling test goes on.
  ASSERT_TRUE(object.is_object());
  // The size check catches keys beyond the expected ones. A kind outside s, b, i and a is checked
  // as a poster: null or an object.
  EXPECT_EQ(object.size(), kinds.size()) << object.dump();
  for (const auto& [key, kind] : kinds) {
    ASSERT_TRUE(object.contains(key)) << key;
    const json& value = object[key];
    const bool fits = kind == 's'   ? value.is_string()
                      : kind == 'b' ? value.is_boolean()
                      : kind == 'i' ? value.is_number_integer()
                      : kind == 'a' ? value.is_array()
                                    : value.is_null() || value.is_object();
    EXPECT_TRUE(fits) << key << " = " << value.dump();
  }
}

void ExpectNoDirectRepeat(const std::vector<std::string>& lines) {
  // Only neighbouring lines are compared, so a line may come back after another one.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]) << "line " << i;
}

std::vector<std::string> StatusOf(const json& document) {
  return document.at("status").get<std::vector<std::string>>();
}

// Names a table row by its arguments in failure reports.
std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  // For example, {"search", "--json"} gives "[search --json]".
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return "[" + text + "]";
}

// Gives lines.size() when the line is absent. EXPECT_LT against the size therefore asserts
// presence, and comparing two indices asserts order.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

Route PathPrefix(const std::string& host, const std::string& prefix, std::string body) {
  // The route is built with an empty path and then matched by this prefix.
  Route route = Answer(host, "", std::move(body));
  route.pathPrefix = prefix;
  return route;
}

// The length is given explicitly because the bytes contain a NUL that would end the literal early.
const std::string kArchive("PK\x03\x04\0archive bytes\xff", 20);

// One SP result linking to the film page served by AddSp.
std::string SpResults() {
  return "<table><tr><td class=\"celltext_title\"><a href=\"http://" + SpHost() +
         "/film/matrix.html\">The Matrix</a></td></tr></table>";
}

// The film page gives the poster, the title, one subtitle and the download count of 1234 checked
// by the first test.
std::string SpMoviePage() {
  return "<table><tr><td><img src=\"http://" + SpHost() +
         "/files/pics/matrix.jpg\"></td>\n"
         "<td valign=\"middle\" class=\"celltext\"><b>Titlu:</b> The Matrix<br></td><td "
         "width=\"9\">x</td></tr>"
         "</table>\n<a href=\"#\">Subtitrare The Matrix DVDRip</a>\n<table><tr><td><b>Format:</b> "
         "SubRip</td></tr>\n"
         "<tr><td>descarcata de <b>1234</b> ori</td></tr>\n"
         "<tr><td><input "
         "onclick=\"document.location='/subtitrari/descarca/1001.zip'\"></td></tr></table>";
}

// The picture path is relative and has no route, so the SubsRo movie has a null poster.
const char* const kSubsRoAnswer =
    "<table class=\"suburi\"><tr><td><img src='../imagini/m.jpg'></td>\n"
    "<td><a href='download.php?id=555'><b>Matrix Reloaded</b></a></td></tr>\n"
    "<tr><td>Data : 2003 <b>Gen:</b> SF</td><td>Info Film</td></tr>\n"
    "<tr><td>Comentariu : good one</td></tr></table>";

// Both subtitles share title, year and movie id 77, so they belong to one movie and differ only in
// id and release.
std::string PodnapisiSubtitle(const std::string& id) {
  return "<subtitle><title>Heat</title><year>1995</year><movieId>77</movieId><id>" + id +
         "</id><release>Release." + id +
         "</release><time>0</time><cds>1</cds><uploaderName>mira</uploaderName><format>SubRip</"
         "format>"
         "<fps>23.976</fps></subtitle>\n";
}

class CliTest : public testing::Test {
 protected:
  void SetUp() override {
    // Routes for the three searched sites, the Podnapisi poster and the two downloads.
    // InterruptAbortsTheSearch clears them all.
    AddSp();
    proxy.sim.AddRoute(Answer(SubsRoHost(), "/subtitrari/search.php", kSubsRoAnswer));
    proxy.sim.AddRoute(PathPrefix(
        PodnapisiHost(), "/ppodnapisi/search",
        "<results>\n" + PodnapisiSubtitle("1001") + PodnapisiSubtitle("1002") + "</results>"));
    proxy.sim.AddRoute(Answer(PosterHostOf(SiteByKey("podnapisi")), "/posters/active/77.jpg",
                              test::MakeJpeg(8, 12)));
    AddDownloads();
  }

  void AddSp() {
    Route search = Answer(SpHost(), "/subtitleSearch/", SpResults());
    // The SP search answers only a POST; its body is checked at the end of the first test.
    search.method = "POST";
    proxy.sim.AddRoute(search);
    proxy.sim.AddRoute(Answer(SpHost(), "/film/matrix.html", SpMoviePage()));
    proxy.sim.AddRoute(Answer(SpHost(), "/files/pics/matrix.jpg", test::MakeJpeg(10, 6)));
  }

  // 1001 is sent under a name with a folder part; 1002 comes without a name.
  void AddDownloads() {
    // The folder part of this name must be stripped: the download cases expect evil.zip inside the
    // chosen folder.
    Route evil = Answer(PodnapisiHost(), "/ppodnapisi/download/i/1001", kArchive);
    evil.headers = {{"Content-Disposition", "attachment; filename=\"../../evil.zip\""}};
    proxy.sim.AddRoute(evil);
    // No file name is sent here; the cases expect it saved as Release.1002.zip.
    Route unnamed = Answer(PodnapisiHost(), "/ppodnapisi/download/i/1002", kArchive + "2");
    unnamed.headers = {{"Content-Type", "application/zip"}};
    proxy.sim.AddRoute(unnamed);
  }

  // The default prefix "/" counts every request to the host.
  size_t RequestsTo(const std::string& host, const std::string& pathPrefix = "/") const {
    size_t count = 0;
    for (const auto& request : proxy.sim.Requests()) {
      count += request.host == host && request.path.starts_with(pathPrefix) ? 1 : 0;
    }
    return count;
  }

  test::SimProxy proxy;
};

TEST_F(CliTest, SearchPrintsOneJsonDocumentOfTheCommittedResults) {
  // The title is padded with blanks and tabs to check trimming; five movies leave room for all
  // three results.
  const CliRun run = RunCli({"search", "--json", " \tThe Matrix\t ", "--max-movies", "5"});
  ASSERT_EQ(run.status, 0);
  const json document = ParseOut(run);
  ExpectShape(
      document,
      {{"found", 'b'}, {"sites", 'i'}, {"language", 's'}, {"movies", 'a'}, {"status", 'a'}});
  EXPECT_TRUE(document["found"].get<bool>());
  // Without --sites the three searched sites are used, and the language defaults to Romanian.
  EXPECT_EQ(document["sites"], SITE_SP | SITE_SUBSRO | SITE_PODNAPISI);
  EXPECT_EQ(document["language"], "Romanian");
  const json& movies = document["movies"];
  // Movies come in site order: SP, SubsRo, then Podnapisi.
  ASSERT_EQ(movies.size(), 3u);
  for (const json& movie : movies) {
    ExpectShape(movie, {{"title", 's'},
                        {"details", 's'},
                        {"site", 's'},
                        {"pageUrl", 's'},
                        {"posterUrl", 's'},
                        {"imdbId", 's'},
                        {"poster", 'p'},
                        {"subtitles", 'a'}});
    for (const json& subtitle : movie["subtitles"]) {
      ExpectShape(subtitle, {{"name", 's'},
                             {"details", 's'},
                             {"downloads", 'i'},
                             {"downloadUrl", 's'},
                             {"usePost", 'b'},
                             {"postData", 's'}});
    }
  }
  EXPECT_EQ(movies[0]["title"], "The Matrix");
  EXPECT_EQ(movies[0]["site"], SpHost());
  EXPECT_EQ(movies[0]["poster"],
            json({{"width", 10}, {"height", 6}, {"bytes", test::MakeJpeg(10, 6).size()}}));
  EXPECT_EQ(movies[0]["subtitles"][0]["downloads"], 1234);
  EXPECT_EQ(movies[1]["title"], "Matrix Reloaded");
  EXPECT_TRUE(movies[1]["poster"].is_null());  // the SubsRo picture is not served
  EXPECT_EQ(movies[2]["title"], "Heat (1995)");
  ASSERT_EQ(movies[2]["subtitles"].size(), 2u);
  EXPECT_EQ(movies[2]["subtitles"][1]["name"], "Release.1002");

  // The title went out trimmed.
  const auto requests = proxy.sim.Requests();
  ASSERT_FALSE(requests.empty());
  // The first request is SP's POST, with the trimmed title form-encoded and the space as '+'.
  EXPECT_EQ(requests.front().body, "src=The+Matrix");
}

TEST_F(CliTest, StderrCarriesTheStatusLogInOrderWithoutDirectRepeats) {
  const CliRun run = RunCli({"search", "--json", "The Matrix"});
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> status = StatusOf(ParseOut(run));
  // stderr is a file here, so it holds exactly the status lines.
  EXPECT_EQ(run.errLines, status);  // no terminal: no progress bar in between
  ExpectNoDirectRepeat(status);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.front(), "Connecting to " + SpHost());
  EXPECT_LT(IndexOf(status, "Connecting to " + SubsRoHost()),
            IndexOf(status, "Connecting to " + PodnapisiHost()));
  EXPECT_EQ(status.back(), "Done...");
  // Both Podnapisi subtitles report the same movie: the log holds the line once.
  EXPECT_EQ(std::count(status.begin(), status.end(), "Movie found: Heat (1995)"), 1);
}

struct UsageCase {
  std::vector<std::string> args;
  std::string stderrHas;
};

// Lets gtest name each parameter by its arguments in failure reports.
void PrintTo(const UsageCase& usage, std::ostream* out) { *out << Joined(usage.args); }

class CliUsageTest : public CliTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, ExitsWithTwoAndAsksNoSite) {
  const CliRun run = RunCli(GetParam().args);
  // Each bad command line must exit 2, print nothing on stdout, explain itself in the first stderr
  // line and send no request at all.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.empty()) << run.out;
  ASSERT_FALSE(run.errLines.empty());
  EXPECT_NE(run.errLines.front().find(GetParam().stderrHas), std::string::npos)
      << run.errLines.front();
  EXPECT_TRUE(proxy.sim.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    testing::Values(
        UsageCase{{"search", "--lang", "English", "--sites", "sp,subsro", "The Matrix"},
                  "none of the chosen sites serves English (sites serving it: podnapisi)"},
        UsageCase{{"search"}, "missing TITLE"},
        UsageCase{{"search", "--sites", "sp,nowhere", "Heat"}, "nowhere"},
        UsageCase{{"search", "--lang", "Klingon", "Heat"}, "Klingon"},
        UsageCase{{"search", "--max-movies", "0", "Heat"}, "--max-movies"},
        UsageCase{{"download", "--all", "--subtitle", "x", "Heat"}, "--all"},
        UsageCase{{"download", "--keep", "Heat"}, "--unpacker"},
        UsageCase{{"fetch", "Heat"}, "fetch"}));

TEST_F(CliTest, TablesListTheLanguagesAndTheSites) {
  const json languages = ParseOut(RunCli({"languages", "--json"}))["languages"];
  // One row per language.
  ASSERT_EQ(languages.size(), 53u);
  const auto english = std::find_if(languages.begin(), languages.end(),
                                    [](const json& row) { return row["name"] == "English"; });
  ASSERT_NE(english, languages.end());
  EXPECT_EQ((*english)["siteBits"], 92);
  ExpectShape((*english)["codes"],
              {{"subtit", 'i'}, {"divxsubs", 'i'}, {"anysubs", 'i'}, {"podnapisi", 'i'}});
  EXPECT_EQ((*english)["codes"]["podnapisi"], 2);

  const json sites = ParseOut(RunCli({"sites", "--json"}));
  ASSERT_EQ(sites["sites"].size(), 6u);
  for (int row = 0; row < 6; ++row) {
    const json& site = sites["sites"][static_cast<size_t>(row)];
    EXPECT_EQ(site["row"], row);
    EXPECT_EQ(site["name"], SiteAt(row).name);
    // Bits double per row, from 2 at row 0 to 64 at row 5.
    EXPECT_EQ(site["bit"], 2 << row);
    EXPECT_EQ(site["host"], HostOf(SiteAt(row)));
    // Only the three sites with simulator routes are marked as searched.
    EXPECT_EQ(site["searched"],
              row == SiteRow("sp") || row == SiteRow("subsro") || row == SiteRow("podnapisi"));
  }
  EXPECT_EQ(sites["posterHost"], PosterHostOf(SiteByKey("podnapisi")));
}

struct DownloadCase {
  std::vector<std::string> args;
  int status;
  std::vector<std::string> files;  // saved, in order
  std::string lastLine;            // of the status log
  std::string errorHas;            // in the last stderr line, when not empty
  std::string statusHas;           // a status line, when not empty
};

// Sorted names of the folder's own entries, without descending into subfolders.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void PrintTo(const DownloadCase& download, std::ostream* out) { *out << Joined(download.args); }

class CliDownloadTest : public CliTest, public testing::WithParamInterface<DownloadCase> {};

TEST_P(CliDownloadTest, SavesIntoTheFolderUnderSafeNames) {
  // The target folder is nested two levels deep, so a name that climbed out would land in a or the
  // root and be caught below.
  const TempFolder root;
  const std::filesystem::path dir = root.path() / "a" / "b";
  std::filesystem::create_directories(dir);
  std::vector<std::string> args = {"download", "--json",    "--lang", "English",
                                   "--sites",  "podnapisi", "--dir",  dir.string()};
  // Each case's arguments go between the fixed options and the title.
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.push_back("Heat");
  const CliRun run = RunCli(args);

  EXPECT_EQ(run.status, GetParam().status);
  const json document = ParseOut(run);
  ExpectShape(document, {{"found", 'b'},
                         {"sites", 'i'},
                         {"language", 's'},
                         {"movies", 'a'},
                         {"status", 'a'},
                         {"saved", 'a'},
                         {"failed", 'a'}});
  EXPECT_EQ(document["sites"], SITE_PODNAPISI);
  // No case expects a failed download.
  EXPECT_TRUE(document["failed"].empty());
  const std::map<std::string, std::string> contents = {{"evil.zip", kArchive},
                                                       {"Release.1002.zip", kArchive + "2"}};
  std::vector<std::string> saved;
  for (const json& file : document["saved"]) {
    ExpectShape(file, {{"subtitle", 's'}, {"file", 's'}, {"bytes", 'i'}});
    const std::filesystem::path path = file["file"].get<std::string>();
    // Every saved file lies directly in the chosen folder, and its content matches what the
    // simulator served under that name.
    EXPECT_EQ(path.parent_path(), dir);
    EXPECT_EQ(file["bytes"], ReadWhole(path).size());
    EXPECT_EQ(ReadWhole(path), contents.at(path.filename().string()));
    saved.push_back(path.filename().string());
    // Each saved subtitle needs its own Grabbing line in the log.
    EXPECT_LT(IndexOf(StatusOf(document), "Grabbing " + file["subtitle"].get<std::string>() +
                                              " from " + PodnapisiHost() + "..."),
              StatusOf(document).size());
  }
  EXPECT_EQ(saved, GetParam().files);
  // The document lists files in save order, while the folder listing is sorted.
  std::vector<std::string> onDisk = GetParam().files;
  std::sort(onDisk.begin(), onDisk.end());
  EXPECT_EQ(FilesIn(dir), onDisk);
  // Nothing climbed out of the folder.
  EXPECT_EQ(FilesIn(root.path() / "a"), std::vector<std::string>{"b"});
  EXPECT_EQ(FilesIn(root.path()), std::vector<std::string>{"a"});
  // Exactly one download request per saved file; a selection that matches nothing downloads
  // nothing.
  EXPECT_EQ(RequestsTo(PodnapisiHost(), "/ppodnapisi/download/"), GetParam().files.size());

  const auto status = StatusOf(document);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), GetParam().lastLine);
  ExpectNoDirectRepeat(status);
  if (!GetParam().statusHas.empty()) {
    EXPECT_LT(IndexOf(status, GetParam().statusHas), status.size());
  }
  if (!GetParam().errorHas.empty()) {
    ASSERT_FALSE(run.errLines.empty());
    // The error text is looked for in the last stderr line.
    EXPECT_NE(run.errLines.back().find(GetParam().errorHas), std::string::npos)
        << run.errLines.back();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDownloadTest,
    testing::Values(DownloadCase{{"--all"},
                                 0,
                                 {"evil.zip", "Release.1002.zip"},
                                 "Done. 2 subtitle(s) grabbed. Enjoy! ;-)",
                                 "",
                                 ""},
                    DownloadCase{
                        {}, 0, {"evil.zip"}, "Done. Release.1001 grabbed. Enjoy it! ;-)", "", ""},
                    DownloadCase{{"--subtitle", "Release.1002"},
                                 0,
                                 {"Release.1002.zip"},
                                 "Done. Release.1002 grabbed. Enjoy it! ;-)",
                                 "",
                                 ""},
                    // A failing unpacker is reported; --keep leaves the archive.
                    DownloadCase{{"--unpacker", "/bin/false", "--unpack-cmd",
                                  "x \"$file\" \"$path\"", "--keep"},
                                 0,
                                 {"evil.zip"},
                                 "Done. Release.1001 grabbed. Enjoy it! ;-)",
                                 "",
                                 "The unpacker ended with exit status 1."},
                    DownloadCase{{"--movie", "1"}, 1, {}, "Done...", "no movie 1", ""},
                    DownloadCase{{"--subtitle", "Release.9"}, 1, {}, "Done...", "Release.9", ""}));

// Ctrl-C while SP is being read: the search ends after SP, still printing its document.
TEST_F(CliTest, InterruptAbortsTheSearch) {
  // Only the hanging SP route stays, and it is the only site the search should reach.
  proxy.sim.ClearRoutes();
  Route hanging = Answer(SpHost(), "/subtitleSearch/", std::string(64, 'x'));
  // The route sends 8 of its 64 bytes and then holds the connection, so the binary is mid-read
  // when the signal arrives.
  hanging.hangAfterBytes = 8;
  proxy.sim.AddRoute(hanging);
  const CliRun run = RunCli({"search", "--json", "The Matrix"}, [this](pid_t pid) {
    // If SP is never reached, SIGKILL ends the child so waitpid returns and the test fails instead
    // of hanging.
    if (!proxy.sim.WaitForRequests(1)) {
      ADD_FAILURE() << "the search never reached SP";
      kill(pid, SIGKILL);
      return;
    }
    // SIGINT is the signal Ctrl-C sends.
    kill(pid, SIGINT);
  });
  // An interrupted search still exits 0 and prints its document.
  EXPECT_EQ(run.status, 0);
  const json document = ParseOut(run);
  EXPECT_FALSE(document["found"].get<bool>());
  EXPECT_EQ(StatusOf(document),
            (std::vector<std::string>{"Connecting to " + SpHost(), "Aborting...", "Done..."}));
  // No request reached the other sites: the search stopped after SP.
  EXPECT_EQ(RequestsTo(SubsRoHost()) + RequestsTo(PodnapisiHost()), 0u);
}

}  // namespace
}  // namespace orvane
