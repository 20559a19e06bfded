/*
 * Tests how an external unpacker is started. ExpandUnpackerTemplate fills in $file and $path in
 * any case. FolderWithSlash gives the archive's absolute folder with a trailing slash.
 * SplitCommandLine splits the filled-in line by Windows quoting rules, and RunUnpacker runs the
 * program with the resulting arguments, returns its status and deletes the archive unless told to
 * keep it. FakeUnpacker is a shell script that records what it received. CurrentFolder makes the
 * temporary folder the working one, so a command run through a name would leave a file there.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "download/Unpacker.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::TempFolder;

struct ExpandCase {
  std::string tmpl;
  std::string archive;
  std::string folder;
  std::string expected;
};

class ExpandUnpackerTemplateTest : public testing::TestWithParam<ExpandCase> {};

// The archive is substituted first, then the folder. "$file$FiLe|$path$PATH" with "/a" and "/b/"
// gives "/a/a|/b//b/". Only complete names match, so in "$$file" just the second '$' starts a
// variable.
TEST_P(ExpandUnpackerTemplateTest, ReplacesBothVariables) {
  const auto& c = GetParam();
  EXPECT_EQ(ExpandUnpackerTemplate(c.tmpl, c.archive, c.folder), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ExpandUnpackerTemplateTest,
    testing::Values(ExpandCase{"x $FILE $Path", "/subs/a.zip", "/subs/", "x /subs/a.zip /subs/"},
                    ExpandCase{"e \"$file\" \"$path\"", "/subs/a.zip", "/subs/",
                               "e \"/subs/a.zip\" \"/subs/\""},
                    ExpandCase{"$file$FiLe|$path$PATH", "/a", "/b/", "/a/a|/b//b/"},
                    // The folder pass also sees what the archive pass put in.
                    ExpandCase{"$file", "/subs/$PATH.zip", "/subs/", "/subs//subs/.zip"},
                    // But neither pass searches its own inserted text again.
                    ExpandCase{"$file", "/subs/$file.zip", "/x/", "/subs/$file.zip"},
                    ExpandCase{"$path", "/a.zip", "/d/$path/", "/d/$path/"},
                    ExpandCase{"$fil $pat $ $$file", "/a", "/b/", "$fil $pat $ $/a"},
                    ExpandCase{"", "/a", "/b/", ""}));

// "./" and "../" are resolved by text, a relative path is made absolute against the current
// folder, and a file at the root gives "/".
TEST(FolderWithSlash, IsTheAbsoluteFolderOfTheArchive) {
  EXPECT_EQ(FolderWithSlash("/subs/a.zip"), "/subs/");
  EXPECT_EQ(FolderWithSlash("/a.zip"), "/");
  EXPECT_EQ(FolderWithSlash("/subs/./x/../a.zip"), "/subs/");
  EXPECT_EQ(FolderWithSlash("x/a.zip"), (fs::current_path() / "x").string() + "/");
}

struct SplitCase {
  std::string line;
  std::vector<std::string> expected;
};

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

// Backslashes are literal unless they come before a quote. 2n backslashes plus a quote give n
// backslashes, and the quote toggles quoting. 2n+1 give n backslashes and a literal quote: a\\\\"b
// c" becomes a\\b c. Quotes with nothing between them make an empty argument, and a blank line
// makes none.
TEST_P(SplitCommandLineTest, FollowsTheWindowsRules) {
  EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLineTest,
    testing::Values(
        SplitCase{R"(a b c)", {"a", "b", "c"}}, SplitCase{"  a \t b\t", {"a", "b"}},
        SplitCase{R"("a b" c)", {"a b", "c"}}, SplitCase{R"("a b c" d e)", {"a b c", "d", "e"}},
        SplitCase{R"("ab\"c" "\\" d)", {R"(ab"c)", R"(\)", "d"}},
        SplitCase{R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        SplitCase{R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        SplitCase{R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}}, SplitCase{R"(a\\"b)", {R"(a\b)"}},
        SplitCase{R"(a\"b)", {R"(a"b)"}}, SplitCase{R"("a""b")", {R"(a"b)"}},
        // A doubled quote inside quotes also ends the quoting.
        SplitCase{R"("a""b c" d)", {R"(a"b)", "c d"}}, SplitCase{R"(a""b)", {"ab"}},
        SplitCase{R"("""")", {R"(")"}}, SplitCase{R"(a "" b)", {"a", "", "b"}},
        SplitCase{R"("")", {""}}, SplitCase{R"("unclosed quote)", {"unclosed quote"}},
        SplitCase{R"(a\)", {R"(a\)"}}, SplitCase{R"(a\\ b)", {R"(a\\)", "b"}},
        SplitCase{R"("C:\dir\\" x)", {R"(C:\dir\)", "x"}},
        SplitCase{R"("C:\dir\" x)", {R"(C:\dir" x)"}}, SplitCase{"", {}}, SplitCase{"   ", {}}));

// A stand-in unpacker: records its argument count and arguments, one a line, and exits with
// the status the test chose. It lives in a folder whose name holds a blank.
class FakeUnpacker {
 public:
  // The script writes $# to args.txt, then each argument on its own line, then runs the ending
  // (exit 3 by default). The program's path contains a blank, so it must be passed unsplit.
  explicit FakeUnpacker(const TempFolder& folder, const std::string& ending = "exit 3")
      : record_(folder.path() / "args.txt") {
    program_ = folder.Program("fake unpacker/unpack.sh",
                              "printf '%s\\n' \"$#\" > '" + record_.string() +
                                  "'\nfor arg in \"$@\"; do printf '%s\\n' \"$arg\" >> '" +
                                  record_.string() + "'; done\n" + ending);
  }

  // Program path, argument template and keep flag, in the order UnpackerSettings takes them.
  UnpackerSettings Settings(const std::string& commandLine, bool keep) const {
    return UnpackerSettings{program_.string(), commandLine, keep};
  }
  // "count\narg1\narg2\n..." or empty when the program never ran.
  std::string Recorded() const { return ReadWhole(record_); }

 private:
  fs::path program_;
  fs::path record_;
};

// Any two-byte file will do, since FakeUnpacker never reads it.
fs::path MakeArchive(const TempFolder& folder, const std::string& name) {
  return folder.Put(name, "PK");
}

// The template yields three arguments, "e", the archive and the folder. The script's status 3
// comes back unchanged.
TEST(RunUnpacker, PassesTheExpandedArgumentsAndReturnsTheStatus) {
  TempFolder folder;
  const FakeUnpacker fake(folder);
  const fs::path archive = MakeArchive(folder, "Movie 2001.zip");
  const std::string dir = folder.path().string() + "/";
  EXPECT_EQ(RunUnpacker(fake.Settings(R"(e "$file" "$path")", true), archive.string(), dir), 3);
  EXPECT_EQ(fake.Recorded(), "3\ne\n" + archive.string() + "\n" + dir + "\n");
}

// With no template the program gets zero arguments, recorded as just "0".
TEST(RunUnpacker, EmptyTemplateRunsWithoutArguments) {
  TempFolder folder;
  const FakeUnpacker fake(folder, "exit 0");
  const fs::path archive = MakeArchive(folder, "a.zip");
  EXPECT_EQ(RunUnpacker(fake.Settings("", true), archive.string(), folder.path().string()), 0);
  EXPECT_EQ(fake.Recorded(), "0\n");
}

// Runs the test body with the temporary folder as the current folder, so that a command
// injected through a file name would leave its mark there.
class CurrentFolder {
 public:
  // Saves the old folder before switching. The destructor restores it, so later tests run from the
  // original folder.
  explicit CurrentFolder(const fs::path& folder) : saved_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CurrentFolder() { fs::current_path(saved_); }

 private:
  fs::path saved_;
};

// Quotes, semicolons, $(...), backquotes, pipes and '>' in the name arrive as part of one
// argument. None of the files the name mentions gets created.
TEST(RunUnpacker, ShellCharactersInTheNameArriveLiterally) {
  TempFolder folder;
  const FakeUnpacker fake(folder, "exit 0");
  const CurrentFolder inFolder(folder.path());
  const fs::path archive =
      MakeArchive(folder, "it's a; $(touch pwned) && `touch pwned2` | x > y.zip");
  const std::string dir = folder.path().string() + "/";
  EXPECT_EQ(RunUnpacker(fake.Settings(R"("$file" "$path")", true), archive.string(), dir), 0);
  EXPECT_EQ(fake.Recorded(), "2\n" + archive.string() + "\n" + dir + "\n");
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
  EXPECT_FALSE(fs::exists(folder.path() / "pwned2"));
  EXPECT_FALSE(fs::exists(folder.path() / "y.zip"));
}

// `"$file"` expands to `"/s/"; touch pwned; ".zip"`. Splitting that gives "/s/;", "touch",
// "pwned;" and ".zip", four plain arguments that no shell sees.
TEST(RunUnpacker, ADoubleQuoteInTheNameOnlyRegroupsArguments) {
  TempFolder folder;
  const FakeUnpacker fake(folder, "exit 0");
  const CurrentFolder inFolder(folder.path());
  const std::string archive = "/s/\"; touch pwned; \".zip";
  EXPECT_EQ(RunUnpacker(fake.Settings(R"("$file")", true), archive, "/s/"), 0);
  EXPECT_EQ(fake.Recorded(), "4\n/s/;\ntouch\npwned;\n.zip\n");
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
}

struct KeepCase {
  std::string ending;
  bool keep;
  int status;
  bool archiveStays;
};

class RunUnpackerKeepTest : public testing::TestWithParam<KeepCase> {};

// The archive goes whenever keep is false, whatever the status. A death by signal is reported as
// 128 plus the signal, so SIGTERM gives 143.
TEST_P(RunUnpackerKeepTest, DeletesTheArchiveUnlessKept) {
  const auto& c = GetParam();
  TempFolder folder;
  const FakeUnpacker fake(folder, c.ending);
  const fs::path archive = MakeArchive(folder, "a.zip");
  const UnpackerSettings settings = fake.Settings("x $file", c.keep);
  EXPECT_EQ(RunUnpacker(settings, archive.string(), folder.path().string()), c.status);
  EXPECT_EQ(fs::exists(archive), c.archiveStays);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RunUnpackerKeepTest,
                         testing::Values(KeepCase{"exit 0", false, 0, false},
                                         KeepCase{"exit 0", true, 0, true},
                                         // A failing unpacker still costs the archive.
                                         KeepCase{"exit 2", false, 2, false},
                                         KeepCase{"exit 2", true, 2, true},
                                         KeepCase{"kill -TERM $$", false, 128 + 15, false}));

// A program that never starts gives -1, and the archive stays even though keep is false.
TEST(RunUnpacker, MissingProgramLeavesTheArchive) {
  TempFolder folder;
  const fs::path archive = MakeArchive(folder, "a.zip");
  const UnpackerSettings settings{(folder.path() / "no such unpacker").string(), "x $file", false};
  EXPECT_EQ(RunUnpacker(settings, archive.string(), folder.path().string()), -1);
  EXPECT_TRUE(fs::exists(archive));
}

// A name without a slash is not searched for on PATH, so nothing starts: -1, the archive stays,
// and "pwned" is not created.
TEST(RunUnpacker, BareProgramNameIsNotLookedUpOnPath) {
  TempFolder folder;
  const CurrentFolder inFolder(folder.path());
  const fs::path archive = MakeArchive(folder, "a.zip");
  // "sh" exists on PATH but not in the current folder.
  const UnpackerSettings settings{"sh", "-c \"touch pwned\"", false};
  EXPECT_EQ(RunUnpacker(settings, archive.string(), folder.path().string()), -1);
  EXPECT_TRUE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(folder.path() / "pwned"));
}

// A file without execute permission fails like a missing program: -1 and the archive kept.
TEST(RunUnpacker, FileThatCannotBeRunLeavesTheArchive) {
  TempFolder folder;
  const fs::path archive = MakeArchive(folder, "a.zip");
  const fs::path notProgram = MakeArchive(folder, "plain.txt");
  fs::permissions(notProgram, fs::perms::owner_read | fs::perms::owner_write);
  const UnpackerSettings settings{notProgram.string(), "x $file", false};
  EXPECT_EQ(RunUnpacker(settings, archive.string(), folder.path().string()), -1);
  EXPECT_TRUE(fs::exists(archive));
}

}  // namespace
}  // namespace orvane
