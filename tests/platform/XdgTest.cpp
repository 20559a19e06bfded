// The XDG folders, the settings file's place, PATH lookup and the MIME glob lists, in a
// private home.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrivateHome.h"
#include "platform/MimeTypes.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

// PrivateHome supplies Under(name) paths inside a private root and points HOME and the XDG
// variables at them, as the expected values in these tests show.
class XdgTest : public testing::Test, protected test::PrivateHome {};

TEST_F(XdgTest, FoldersComeFromTheVariables) {
  EXPECT_EQ(ConfigHome(), Under("config"));
  EXPECT_EQ(DataHome(), Under("data"));
  EXPECT_EQ(DataDirs(), (std::vector<std::string>{Under("sys1"), Under("sys2")}));
  EXPECT_EQ(ConfigDirs(), std::vector<std::string>{Under("etcxdg")});
}

// A nullopt ScopedEnv unsets a variable and "" sets it empty. A relative XDG_DATA_HOME is treated
// like an unset one, so both fall back to defaults built from HOME.
TEST_F(XdgTest, UnsetOrRelativeVariablesFallBackToTheDefaults) {
  ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv relativeData("XDG_DATA_HOME", "relative/share");
  ScopedEnv noDirs("XDG_DATA_DIRS", "");
  ScopedEnv noConfigDirs("XDG_CONFIG_DIRS", std::nullopt);
  EXPECT_EQ(ConfigHome(), Under("home") + "/.config");
  EXPECT_EQ(DataHome(), Under("home") + "/.local/share");
  EXPECT_EQ(DataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
  EXPECT_EQ(ConfigDirs(), std::vector<std::string>{"/etc/xdg"});
}

// Both the empty entries and the relative entry are dropped, and only the absolute folder is left.
TEST_F(XdgTest, RelativeEntriesOfAFolderListAreDropped) {
  ScopedEnv mixed("XDG_DATA_DIRS", "rel/share::/abs/share:");
  EXPECT_EQ(DataDirs(), std::vector<std::string>{"/abs/share"});
}

// SettingsFilePath only computes the path and does not create the folder. EnsureSettingsFolder
// must also succeed a second time, when the folder already exists, and afterwards a ProfileFile
// can be written there.
TEST_F(XdgTest, SettingsFileLivesInTheCompanyFolderOfConfigHome) {
  const std::string path = SettingsFilePath();
  EXPECT_EQ(path, Under("config") + "/Kellbrook/Orvane/settings.ini");
  EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
  EXPECT_TRUE(EnsureSettingsFolder());
  EXPECT_TRUE(EnsureSettingsFolder());
  ProfileFile profile(path);
  EXPECT_TRUE(profile.WriteInt("Others", "Lang", 40));
}

// bin1/tool is not executable and bin1/dirtool is a directory, so both are skipped. The relative
// and empty PATH entries are skipped too, and a name with a slash is checked as a path on its own.
TEST_F(XdgTest, FindOnPathTakesTheFirstExecutableFile) {
  Put("bin1/tool", "not executable");
  Program("bin2/tool");
  fs::create_directories(Under("bin1") + "/dirtool");
  ScopedEnv path("PATH", Under("bin1") + ":relative::" + Under("bin2"));
  EXPECT_EQ(FindOnPath("tool"), Under("bin2") + "/tool");
  EXPECT_EQ(FindOnPath("dirtool"), "");
  EXPECT_EQ(FindOnPath("missing"), "");
  EXPECT_EQ(FindOnPath(""), "");
  EXPECT_EQ(FindOnPath(Under("bin2") + "/tool"), Under("bin2") + "/tool");
  EXPECT_EQ(FindOnPath(Under("bin1") + "/tool"), "");
}

TEST_F(XdgTest, ProgramPathIsThisTestProgram) {
  const fs::path program = ProgramPath();
  EXPECT_TRUE(program.is_absolute());
  EXPECT_TRUE(fs::is_regular_file(program));
  // The name must match the test binary this suite is built into.
  EXPECT_EQ(program.filename(), "platform_tests");
}

// Glob lists as shared-mime-info installs them: weighted in sys1, the older form in sys2.
class MimeTypesTest : public XdgTest {
 protected:
  // globs2 lines have the form weight:type:glob, with an optional flags field where "cs" means
  // case-sensitive. Comments and the malformed "broken line" must be ignored, and sys2 holds the
  // older unweighted globs form.
  void SetUp() override {
    Put("sys1/mime/globs2",
        "# comment\n"
        "50:video/x-msvideo:*.avi\n"
        "40:text/x-weak:*.avi\n"
        "50:video/mpeg:*.mpg\n"
        "50:video/mpeg:*.mpeg\n"
        "50:text/x-csrc:*.c\n"
        "60:text/x-c++src:*.C:cs\n"
        "50:video/x-prefix:avi.*\n"
        "broken line\n");
    Put("sys2/mime/globs", "# old form\nvideo/x-old:*.old\n");
  }
};

// Matching ignores case unless the glob has the cs flag: "C" hits *.C at weight 60, while "c" and
// "AVI" match their lower-case globs. For "avi" the weight 50 beats 40, and avi.* is a prefix
// glob, so it never matches an extension.
TEST_F(MimeTypesTest, HeaviestMatchingGlobGivesTheType) {
  for (const auto& [extension, type] :
       std::vector<std::pair<std::string, std::string>>{{"avi", "video/x-msvideo"},
                                                        {"AVI", "video/x-msvideo"},
                                                        {"mpg", "video/mpeg"},
                                                        {"MPeg", "video/mpeg"},
                                                        {"c", "text/x-csrc"},
                                                        {"C", "text/x-c++src"},
                                                        {"old", "video/x-old"},
                                                        {"iso", ""},
                                                        {"vi", ""},
                                                        {"", ""}}) {
    EXPECT_EQ(MimeTypeOfExtension(extension), type) << extension;
  }
}

TEST_F(MimeTypesTest, UserGlobsWinAndCanDropTheSystemsGlobs) {
  // Globs in the user's data home come before the system's, and __NOGLOBS__ removes the system
  // globs of video/x-msvideo, so "avi" falls to text/x-weak.
  Put("data/mime/globs2", "70:video/x-mine:*.mpg\n50:video/x-msvideo:__NOGLOBS__\n");
  EXPECT_EQ(MimeTypeOfExtension("mpg"), "video/x-mine");
  EXPECT_EQ(MimeTypeOfExtension("avi"), "text/x-weak");
}

}  // namespace
}  // namespace orvane
