/*
 * Tests ProfileFile, an INI-style reader and writer over one file path, and the ParseProfile and
 * FormatProfile pair it rests on. Section and key names match whatever their case, values are
 * trimmed and lose one matching pair of quotes, and the first duplicate key wins. Numbers may be
 * decimal or hex written with 0x or $. A write replaces a key in place, appends a new key after
 * its section's last key, or adds a section at the end. On failure it leaves the file, its mode
 * and its symlink alone and reports the system's message. Each test works in its own TempFolder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "TempFolder.h"
#include "platform/ProfileFile.h"
#include "sites/SiteTable.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::TempFolder;

class ProfileFileTest : public testing::Test {
 protected:
  // Binary mode writes the text byte for byte, so CRLF fixtures reach the file as written.
  void Put(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  std::string Contents() const { return ReadWhole(file); }

  TempFolder folder;
  // Members are initialised in declaration order, so folder must stay declared before file, which
  // takes its path from it.
  std::string file = (folder.path() / "settings.ini").string();
};

// "Top" lies before any section, so neither "" nor "Others" finds it. " [ Servers ] trailing"
// still opens Servers, as spaces inside the brackets are trimmed and text after them is ignored. A
// line without '=' and a ';' line are not keys.
constexpr const char* kReadFixture =
    "; settings\n"
    "Top=before any section\n"
    "[Others]\n"
    "  Theme =  Miranda  \n"
    "quoted=\"  spaced  \"\n"
    "single='x'\n"
    "mixed=\"x'\n"
    "lonely=\"\n"
    "inner=a \"b\" c\n"
    "empty=\n"
    "Dup=first\n"
    "dup=second\n"
    "no value here\n"
    "; commented=1\n"
    " [ Servers ] trailing\n"
    "Sub.Example.Org=0\n";

struct ReadCase {
  const char* section;
  const char* key;
  const char* expected;  // with "default" as the default
};

class ProfileReadTest : public ProfileFileTest, public testing::WithParamInterface<ReadCase> {};

// "default" as the fallback tells a missing key from one that is present but empty.
TEST_P(ProfileReadTest, ReadsAsTheProfileRulesSay) {
  Put(kReadFixture);
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileFile(file).GetString(c.section, c.key, "default"), c.expected)
      << c.section << " / " << c.key;
}

// Quotes are removed only as a matching pair around the whole value, so "x' and a lone " stay as
// they are, and so do quotes inside the value. The dotted key is found only under Servers, the
// section it is written in.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileReadTest,
    testing::Values(
        ReadCase{"OTHERS", "theme", "Miranda"}, ReadCase{"Others", "quoted", "  spaced  "},
        ReadCase{"Others", "single", "x"}, ReadCase{"Others", "mixed", "\"x'"},
        ReadCase{"Others", "lonely", "\""}, ReadCase{"Others", "inner", "a \"b\" c"},
        ReadCase{"Others", "empty", ""}, ReadCase{"Others", "DUP", "first"},
        ReadCase{"Others", "no value here", "default"},
        ReadCase{"Others", "; commented", "default"}, ReadCase{"Others", "Top", "default"},
        ReadCase{"", "Top", "default"}, ReadCase{"Others", "Sub.Example.Org", "default"},
        ReadCase{"servers", "sub.example.org", "0"}, ReadCase{"Missing", "Theme", "default"}));

// A file that does not exist is no read error: every getter returns its default.
TEST_F(ProfileFileTest, MissingFileGivesTheDefaults) {
  ProfileFile profile(file);
  EXPECT_EQ(profile.GetString("Others", "Theme", "Miranda"), "Miranda");
  EXPECT_EQ(profile.GetInt("Others", "WW", 834), 834);
  EXPECT_TRUE(profile.GetFlag("Others", "shellintegrate", true));
}

// The CR before each LF is not part of the value, so the quotes around Dark still come off. $10
// reads as hex 16.
TEST_F(ProfileFileTest, CrLfLinesReadLikePlainOnes) {
  Put("[Others]\r\nTheme=\"Dark\"\r\nWW=$10\r\n");
  ProfileFile profile(file);
  EXPECT_EQ(profile.GetString("others", "theme", ""), "Dark");
  EXPECT_EQ(profile.GetInt("others", "ww", 0), 16);
}

// The plain value of 3000 a's comes back as 2047. The quoted one is 2049 bytes in the file but
// 2047 once its quotes are gone, and it keeps its final c, so the limit applies after the quotes
// are removed.
TEST_F(ProfileFileTest, ValuesAreCutAt2047Characters) {
  Put("[S]\nlong=" + std::string(3000, 'a') + "\nquoted=\"" + std::string(2046, 'b') + "c\"\n");
  ProfileFile profile(file);
  EXPECT_EQ(profile.GetString("S", "long", ""), std::string(2047, 'a'));
  EXPECT_EQ(profile.GetString("S", "quoted", ""), std::string(2046, 'b') + "c");
}

struct IntCase {
  const char* stored;
  int expected;  // with -7 as the default
};

class ProfileIntTest : public ProfileFileTest, public testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsDecimalAndHexOrTheDefault) {
  Put(std::string("[S]\nn=") + GetParam().stored + "\n");
  EXPECT_EQ(ProfileFile(file).GetInt("S", "n", -7), GetParam().expected) << GetParam().stored;
}

// Surrounding spaces and quotes are allowed, and a sign only goes before a decimal number. Hex
// fills 32 bits, so $ffffffff is -1 while $100000000 is too wide. 2147483648 is out of range while
// -2147483648 gives INT_MIN. Any leftover character, a lone prefix or a decimal point makes the
// whole value fall back to -7.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileIntTest,
    testing::Values(IntCase{"42", 42}, IntCase{"  42  ", 42}, IntCase{"-12", -12}, IntCase{"+7", 7},
                    IntCase{"\"5\"", 5}, IntCase{"0x1F", 31}, IntCase{"0X1f", 31},
                    IntCase{"$1F", 31}, IntCase{"$ffffffff", -1}, IntCase{"-2147483648", INT_MIN},
                    IntCase{"12abc", -7}, IntCase{"abc", -7}, IntCase{"", -7}, IntCase{"0x", -7},
                    IntCase{"$", -7}, IntCase{"-$1F", -7}, IntCase{"0x-1", -7}, IntCase{"+-5", -7},
                    IntCase{"1 2", -7}, IntCase{"2147483648", -7}, IntCase{"$100000000", -7},
                    IntCase{"1.5", -7}));

// A flag is read as an integer, so $0 is false and 2 is true. "yes" is no number, so each call
// returns its own default, which is why it is read twice with opposite defaults.
TEST_F(ProfileFileTest, FlagIsSetByAnyNonZeroInteger) {
  Put("[S]\ntwo=2\nzero=0\nhex=$0\nword=yes\n");
  ProfileFile profile(file);
  EXPECT_TRUE(profile.GetFlag("S", "two", false));
  EXPECT_FALSE(profile.GetFlag("S", "zero", true));
  EXPECT_FALSE(profile.GetFlag("S", "hex", true));
  EXPECT_TRUE(profile.GetFlag("S", "word", true));
  EXPECT_FALSE(profile.GetFlag("S", "word", false));
}

TEST_F(ProfileFileTest, WritesReplaceInPlaceAppendToTheSectionAndAddSectionsAtTheEnd) {
  Put("; my settings\n"
      "[Others]\n"
      "Theme=Dark\n"
      "Unknown=kept\n"
      "WW=100\n"
      "\n"
      "[Extra]\n"
      "keep=me\n");
  ProfileFile profile(file);
  // The key is found regardless of case, and its line is rewritten with the name as given here, so
  // "Theme=Dark" becomes "theme=Miranda".
  ASSERT_TRUE(profile.WriteString("others", "theme", "Miranda"));
  // WH is new, so it goes after WW, the section's last key, and before the blank line that ends
  // the block.
  ASSERT_TRUE(profile.WriteInt("Others", "WH", -745));
  ASSERT_TRUE(profile.WriteFlag("Servers", "a.example", true));
  // "servers" matches the [Servers] section the line before created, so no second section is
  // added.
  ASSERT_TRUE(profile.WriteFlag("servers", "b.example", false));
  EXPECT_EQ(Contents(),
            "; my settings\n"
            "[Others]\n"
            "theme=Miranda\n"
            "Unknown=kept\n"
            "WW=100\n"
            "WH=-745\n"
            "\n"
            "[Extra]\n"
            "keep=me\n"
            "[Servers]\n"
            "a.example=1\n"
            "b.example=0\n");
}

struct AppendCase {
  const char* before;
  const char* after;  // once A's key k is set to v
};

class ProfileAppendTest : public ProfileFileTest, public testing::WithParamInterface<AppendCase> {};

// The write goes to section "a", so every case also shows how an existing [A] or [a] is chosen.
TEST_P(ProfileAppendTest, NewKeyFollowsTheSectionsLastKey) {
  Put(GetParam().before);
  ProfileFile profile(file);
  ASSERT_TRUE(profile.WriteString("a", "k", "v"));
  EXPECT_EQ(Contents(), GetParam().after);
}

// A new key lands after the section's last key, ahead of any comment and blank lines that follow
// it. An empty section takes it right below its header. A CRLF file comes back with LF endings,
// and with [A] and [a] both present the first is used. A file missing its last newline gets one
// before the new section, and an empty file gets the section named as written.
INSTANTIATE_TEST_SUITE_P(Files, ProfileAppendTest,
                         testing::Values(AppendCase{"[A]\nx=1\n; about B\n\n[B]\ny=2\n",
                                                    "[A]\nx=1\nk=v\n; about B\n\n[B]\ny=2\n"},
                                         AppendCase{"[A]\n\n[B]\n", "[A]\nk=v\n\n[B]\n"},
                                         AppendCase{"[A]\r\nx=1\r\n", "[A]\nx=1\nk=v\n"},
                                         AppendCase{"[A]\nx=1\n[a]\ny=2\n",
                                                    "[A]\nx=1\nk=v\n[a]\ny=2\n"},
                                         AppendCase{"[B]\nk=old", "[B]\nk=old\n[a]\nk=v\n"},
                                         AppendCase{"", "[a]\nk=v\n"}));

// The value is cut at its first line break, so "[Evil]" never reaches the file as a line of its
// own.
TEST_F(ProfileFileTest, LineBreakInAValueCannotStartANewSection) {
  ProfileFile profile(file);
  ASSERT_TRUE(profile.WriteString("S", "k", "a\n[Evil]\nz=1"));
  EXPECT_EQ(Contents(), "[S]\nk=a\n");
}

// The missing folder must not be created, and LastError carries the system's text for ENOENT.
TEST_F(ProfileFileTest, WriteIntoAMissingFolderFailsWithTheSystemsReason) {
  ProfileFile profile((folder.path() / "missing" / "settings.ini").string());
  EXPECT_FALSE(profile.WriteString("S", "k", "v"));
  EXPECT_EQ(profile.LastError(), std::generic_category().message(ENOENT));
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

// With a directory in place of the file the write must fail, leave the directory as it is, and
// leave no file of its own beside it.
TEST_F(ProfileFileTest, WriteOverADirectoryFailsAndLeavesNoTemporaryFile) {
  fs::create_directory(file);
  ProfileFile profile(file);
  EXPECT_FALSE(profile.WriteString("S", "k", "v"));
  EXPECT_FALSE(profile.LastError().empty());
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"settings.ini"});
}

TEST_F(ProfileFileTest, WriteProtectedFileStaysUnchanged) {
  // Root ignores file permissions, so the refusal this test expects could not happen.
  if (geteuid() == 0) GTEST_SKIP() << "write protection does not stop root";
  Put("[S]\nk=old\n");
  fs::permissions(file, fs::perms::owner_read);
  ProfileFile profile(file);
  EXPECT_FALSE(profile.WriteString("S", "k", "new"));
  EXPECT_EQ(profile.LastError(), std::generic_category().message(EACCES));
  EXPECT_EQ(Contents(), "[S]\nk=old\n");
}

// Through a symlink the new text lands in its target and the link remains a link. The target keeps
// its permissions, and no other entry is left in the folder.
TEST_F(ProfileFileTest, RewriteKeepsTheFilesModeAndSymlink) {
  const std::string real = (folder.path() / "real.ini").string();
  std::ofstream(real) << "[S]\nk=old\n";
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real, file);
  ProfileFile profile(file);
  ASSERT_TRUE(profile.WriteString("S", "k", "new"));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(ReadWhole(real), "[S]\nk=new\n");
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"real.ini", "settings.ini"}));
}

// Writing the defaults one key at a time into a missing file must give exactly this text, with
// sections and keys in the order they were first written. Writing the same values again must leave
// the file unchanged.
TEST_F(ProfileFileTest, DefaultSettingsWrittenKeyByKeyGiveTheExampleFile) {
  ProfileFile profile(file);
  const std::string types = "asf;asx;avi;mov;mp4;mpg;qt;rm;wmv;divx;mpeg;mpg;rv;xvid;iso;";
  ASSERT_TRUE(profile.WriteString("Others", "Theme", "Miranda"));
  ASSERT_TRUE(profile.WriteFlag("Others", "unpack", false));
  ASSERT_TRUE(profile.WriteFlag("Others", "unpackKeep", false));
  ASSERT_TRUE(profile.WriteString("Others", "unpacker", ""));
  ASSERT_TRUE(profile.WriteString("Others", "unpack-cmd", ""));
  for (const auto& [key, value] : {std::pair<const char*, int>{"WW", 834},
                                   {"WH", 745},
                                   {"ColMov", 230},
                                   {"ColDet", 345},
                                   {"ColServ", 160},
                                   {"ColSub", 170},
                                   {"ColDeta", 420},
                                   {"ColDld", 120}}) {
    ASSERT_TRUE(profile.WriteInt("Others", key, value));
  }
  ASSERT_TRUE(profile.WriteFlag("Others", "shellintegrate", true));
  ASSERT_TRUE(profile.WriteString("Others", "shellfiletypes", types));
  ASSERT_TRUE(profile.WriteInt("Others", "Lang", 40));
  for (int row : {SiteRow("sp"), SiteRow("subsro"), SiteRow("podnapisi")}) {
    ASSERT_TRUE(profile.WriteFlag("Servers", HostOf(SiteAt(row)), true));
  }
  const std::string expected = std::string(
                                   "[Others]\n"
                                   "Theme=Miranda\n"
                                   "unpack=0\n"
                                   "unpackKeep=0\n"
                                   "unpacker=\n"
                                   "unpack-cmd=\n"
                                   "WW=834\n"
                                   "WH=745\n"
                                   "ColMov=230\n"
                                   "ColDet=345\n"
                                   "ColServ=160\n"
                                   "ColSub=170\n"
                                   "ColDeta=420\n"
                                   "ColDld=120\n"
                                   "shellintegrate=1\n"
                                   "shellfiletypes=") +
                               types + "\nLang=40\n[Servers]\n" + HostOf(SiteAt(SiteRow("sp"))) +
                               "=1\n" + HostOf(SiteAt(SiteRow("subsro"))) + "=1\n" +
                               HostOf(SiteAt(SiteRow("podnapisi"))) + "=1\n";
  EXPECT_EQ(Contents(), expected);
  // A second save over the file moves nothing.
  ASSERT_TRUE(profile.WriteInt("Others", "WW", 834));
  ASSERT_TRUE(profile.WriteFlag("Servers", HostOf(SiteAt(SiteRow("sp"))), true));
  EXPECT_EQ(Contents(), expected);
  EXPECT_EQ(profile.GetString("Others", "shellfiletypes", ""), types);
}

class ProfileRoundTripTest : public testing::TestWithParam<std::string> {};

// The first round may change the text, for instance its line endings. But parsing the formatted
// text must give the same Profile, and formatting that again must give the same text. The inputs
// include a lone CR, an unclosed bracket and NUL bytes; the last is built with length 10 so the
// literal is not cut at the first NUL.
TEST_P(ProfileRoundTripTest, ParseFormatParseIsStable) {
  const Profile first = ParseProfile(GetParam());
  const std::string formatted = FormatProfile(first);
  EXPECT_EQ(ParseProfile(formatted), first);
  EXPECT_EQ(FormatProfile(ParseProfile(formatted)), formatted);
}

INSTANTIATE_TEST_SUITE_P(Texts, ProfileRoundTripTest,
                         testing::Values("", "\n", "a", "[A]\r\nk = v \r\n\r\n;c\n", "[A\nk=v",
                                         " [ B ] junk\n=x\nk==\n", "x\r\r\n", "\r", "[]\n",
                                         "a\rb\n", std::string("k=\0v\n[\0]\n", 10)));

// The text holds five lines, as the final newline opens no sixth. A section line keeps its trimmed
// name. A key line keeps its trimmed name, its value with the quotes still on, and its text
// without the line break but with its trailing space. The comment, the bare word and the blank
// line are all Other.
TEST(ProfileParseTest, ClassifiesLines) {
  const Profile profile = ParseProfile(" [ B ] junk\r\nk = \"v\" \n;c=1\nbare\n\n");
  ASSERT_EQ(profile.lines.size(), 5u);
  EXPECT_EQ(profile.lines[0].kind, ProfileLine::Kind::Section);
  EXPECT_EQ(profile.lines[0].name, "B");
  EXPECT_EQ(profile.lines[1].kind, ProfileLine::Kind::Key);
  EXPECT_EQ(profile.lines[1].name, "k");
  EXPECT_EQ(profile.lines[1].value, "\"v\"");
  EXPECT_EQ(profile.lines[1].text, "k = \"v\" ");
  for (size_t i : {2u, 3u, 4u}) EXPECT_EQ(profile.lines[i].kind, ProfileLine::Kind::Other) << i;
}

}  // namespace
}  // namespace orvane
