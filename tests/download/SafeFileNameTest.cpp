/*
 * Tests three download helpers against fixed expectations. SettleFileName swaps a name for the
 * given title only on two exact marker strings. SafeFileName cuts any name down to one harmless
 * last component of at most 255 bytes. WriteFileAtomically writes bytes into a TempFolder. Table
 * cases pair each input with its expected output, the length tests place the 255-byte cut at
 * chosen spots, and the write tests check both the files that result and the text of any error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "download/SafeFileName.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// One input name and the result expected when the title passed in is "Movie 2001".
struct SettleCase {
  std::string fileName;
  std::string expected;
};

class SettleFileNameTest : public testing::TestWithParam<SettleCase> {};

// Only "noname.zip" (which keeps its ".zip") and "< unknown >" (which becomes the bare title) are
// replaced. A change of case, inner spacing or a leading blank leaves the name untouched, and so
// does the empty name.
TEST_P(SettleFileNameTest, AppliesOnlyTheExactMarkers) {
  EXPECT_EQ(SettleFileName(GetParam().fileName, "Movie 2001"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, SettleFileNameTest,
    testing::Values(SettleCase{"noname.zip", "Movie 2001.zip"},
                    SettleCase{"< unknown >", "Movie 2001"}, SettleCase{"NoName.zip", "NoName.zip"},
                    SettleCase{"NONAME.ZIP", "NONAME.ZIP"},
                    SettleCase{"< Unknown >", "< Unknown >"}, SettleCase{"<unknown>", "<unknown>"},
                    SettleCase{" noname.zip", " noname.zip"},
                    SettleCase{"movie.en.zip", "movie.en.zip"}, SettleCase{"", ""}));

struct SafeCase {
  std::string name;
  std::string expected;
};

class SafeFileNameTest : public testing::TestWithParam<SafeCase> {};

// The name is reduced to the text after its last '/' or '\\', so "../../etc/passwd" gives
// "passwd". Control bytes, NUL included, and double quotes are dropped, and outer blanks are
// trimmed. A result of "", "." or ".." becomes "", while "..." and ".hidden" stay.
TEST_P(SafeFileNameTest, ReducesToOneSafeName) {
  EXPECT_EQ(SafeFileName(GetParam().name), GetParam().expected);
}

// Worked case "\x01 .. \x02": dropping the control bytes leaves " .. ", trimming leaves "..", and
// that gives "". Non-ASCII text and shell characters other than '"' pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    testing::Values(SafeCase{"movie.zip", "movie.zip"}, SafeCase{"../../etc/passwd", "passwd"},
                    SafeCase{"a/b\\c.zip", "c.zip"}, SafeCase{"C:\\Windows\\evil.exe", "evil.exe"},
                    SafeCase{"folder/", ""}, SafeCase{"..", ""}, SafeCase{".", ""},
                    SafeCase{"", ""}, SafeCase{" .. ", ""}, SafeCase{"sub/..", ""},
                    SafeCase{"...", "..."}, SafeCase{".hidden", ".hidden"},
                    SafeCase{std::string("name\0x.zip", 10), "namex.zip"},
                    SafeCase{"a\tb\r\nc\x1f\x7f.zip", "abc.zip"},
                    SafeCase{"  spaced name.zip  ", "spaced name.zip"},
                    SafeCase{"\x01 .. \x02", ""},
                    SafeCase{"Amélie (2001) 字幕.zip", "Amélie (2001) 字幕.zip"},
                    SafeCase{"it's; $(x) & `y`.zip", "it's; $(x) & `y`.zip"},
                    SafeCase{"\"; touch pwned; \".zip", "; touch pwned; .zip"}));

// The cap is 255 bytes. A 255-byte name stays whole and a 300-byte name loses its last 45 bytes.
TEST(SafeFileNameLength, CapsAtTheLimit) {
  EXPECT_EQ(SafeFileName(std::string(255, 'a')), std::string(255, 'a'));
  EXPECT_EQ(SafeFileName(std::string(300, 'a')), std::string(255, 'a'));
}

TEST(SafeFileNameLength, NeverSplitsAUtf8Sequence) {
  // "é" is two bytes and "字" three: place each so that the limit falls inside it.
  const std::string two = std::string(254, 'a') + "é" + "tail";
  // 254 + 2 = 256 bytes would pass the cap, so the whole "é" is dropped rather than its first byte
  // kept.
  EXPECT_EQ(SafeFileName(two), std::string(254, 'a'));
  const std::string three = std::string(253, 'a') + "字" + "tail";
  EXPECT_EQ(SafeFileName(three), std::string(253, 'a'));
  // 252 + 3 = 255 bytes fits exactly, so "字" stays and only "tail" is cut.
  const std::string fits = std::string(252, 'a') + "字" + "tail";
  EXPECT_EQ(SafeFileName(fits), std::string(252, 'a') + "字");
}

// 250 + 10 + 5 = 265 bytes. The cut at 255 leaves five trailing blanks, and these are trimmed,
// leaving the 250 'a's.
TEST(SafeFileNameLength, DropsBlanksLeftAtTheCut) {
  const std::string name = std::string(250, 'a') + std::string(10, ' ') + "b.zip";
  EXPECT_EQ(SafeFileName(name), std::string(250, 'a'));
}

using test::ReadWhole;
using test::TempFolder;

// The bytes follow i * 31 truncated to char, so NUL and every other byte value appear. A full
// round trip plus a folder holding only "sub.zip" shows nothing extra is left behind.
TEST(WriteFileAtomically, WritesTheWholeContent) {
  TempFolder folder;
  std::string bytes(100000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(folder.path() / "sub.zip", bytes, error)) << error;
  EXPECT_EQ(ReadWhole(folder.path() / "sub.zip"), bytes);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub.zip"});
}

// The old content is longer than "new". An exact "new" proves the file is replaced, not
// overwritten in place with an old tail left over.
TEST(WriteFileAtomically, ReplacesAnExistingFile) {
  TempFolder folder;
  std::ofstream(folder.path() / "sub.zip") << "old content that is longer than the new one";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(folder.path() / "sub.zip", "new", error)) << error;
  EXPECT_EQ(ReadWhole(folder.path() / "sub.zip"), "new");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub.zip"});
}

// The error reads "Cannot write <target>: " followed by the system's text. On failure no file,
// temporary or final, appears in the folder.
TEST(WriteFileAtomically, MissingFolderFailsWithAReadableText) {
  TempFolder folder;
  const fs::path target = folder.path() / "missing" / "sub.zip";
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "data", error));
  EXPECT_EQ(error, "Cannot write " + target.string() + ": No such file or directory");
  EXPECT_TRUE(folder.Entries().empty());
}

// rfind(prefix, 0) == 0 checks only that the error starts with the prefix. The folder at the
// target path, and the file inside it, must survive the failed write.
TEST(WriteFileAtomically, TargetThatIsAFolderStaysAndNoTemporaryIsLeft) {
  TempFolder folder;
  const fs::path target = folder.path() / "sub.zip";
  fs::create_directory(target);
  std::ofstream(target / "inside.txt") << "kept";
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "data", error));
  EXPECT_EQ(error.rfind("Cannot write " + target.string() + ": ", 0), 0u) << error;
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(ReadWhole(target / "inside.txt"), "kept");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"sub.zip"});
}

}  // namespace
}  // namespace orvane
