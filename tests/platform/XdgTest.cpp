#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ShellIntegration.h"
#include "download/TempFolder.h"
#include "platform/DesktopEntry.h"
#include "platform/MimeTypes.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::TempFolder;

// Sets (or, with nullptr, unsets) a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A private home with every XDG folder inside it.
class XdgTest : public testing::Test {
 protected:
  std::string Under(const std::string& name) const { return (root.path() / name).string(); }

  TempFolder root;
  ScopedEnv home{"HOME", Under("home").c_str()};
  ScopedEnv configHome{"XDG_CONFIG_HOME", Under("config").c_str()};
  ScopedEnv dataHome{"XDG_DATA_HOME", Under("data").c_str()};
  ScopedEnv dataDirs{"XDG_DATA_DIRS", (Under("sys1") + ":" + Under("sys2")).c_str()};
  ScopedEnv configDirs{"XDG_CONFIG_DIRS", Under("etcxdg").c_str()};
};

TEST_F(XdgTest, FoldersComeFromTheVariables) {
  EXPECT_EQ(ConfigHome(), Under("config"));
  EXPECT_EQ(DataHome(), Under("data"));
  EXPECT_EQ(DataDirs(), (std::vector<std::string>{Under("sys1"), Under("sys2")}));
  EXPECT_EQ(ConfigDirs(), std::vector<std::string>{Under("etcxdg")});
}

TEST_F(XdgTest, UnsetOrRelativeVariablesFallBackToTheDefaults) {
  ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnv relativeData("XDG_DATA_HOME", "relative/share");
  ScopedEnv noDirs("XDG_DATA_DIRS", "");
  ScopedEnv noConfigDirs("XDG_CONFIG_DIRS", nullptr);
  EXPECT_EQ(ConfigHome(), Under("home") + "/.config");
  EXPECT_EQ(DataHome(), Under("home") + "/.local/share");
  EXPECT_EQ(DataDirs(), (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
  EXPECT_EQ(ConfigDirs(), std::vector<std::string>{"/etc/xdg"});
}

TEST_F(XdgTest, RelativeEntriesOfAFolderListAreDropped) {
  ScopedEnv mixed("XDG_DATA_DIRS", "rel/share::/abs/share:");
  EXPECT_EQ(DataDirs(), std::vector<std::string>{"/abs/share"});
}

TEST_F(XdgTest, SettingsFileLivesInTheCompanyFolderOfConfigHome) {
  const std::string path = SettingsFilePath();
  EXPECT_EQ(path, Under("config") + "/Kellbrook/Orvane/settings.ini");
  EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
  EXPECT_TRUE(EnsureSettingsFolder());
  EXPECT_TRUE(EnsureSettingsFolder());
  ProfileFile profile(path);
  EXPECT_TRUE(profile.WriteInt("Others", "Lang", 40));
}

TEST_F(XdgTest, FindOnPathTakesTheFirstExecutableFile) {
  WriteFile(Under("bin1") + "/tool", "not executable");
  WriteFile(Under("bin2") + "/tool", "#!/bin/sh\n");
  fs::permissions(Under("bin2") + "/tool", fs::perms::owner_all);
  fs::create_directories(Under("bin1") + "/dirtool");
  ScopedEnv path("PATH", (Under("bin1") + ":relative::" + Under("bin2")).c_str());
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
  EXPECT_EQ(program.filename(), "platform_tests");
}

// Glob lists as shared-mime-info installs them: weighted in sys1, the older form in sys2.
class MimeTypesTest : public XdgTest {
 protected:
  void SetUp() override {
    WriteFile(Under("sys1") + "/mime/globs2",
              "# comment\n"
              "50:video/x-msvideo:*.avi\n"
              "40:text/x-weak:*.avi\n"
              "50:video/mpeg:*.mpg\n"
              "50:video/mpeg:*.mpeg\n"
              "50:text/x-csrc:*.c\n"
              "60:text/x-c++src:*.C:cs\n"
              "50:video/x-prefix:avi.*\n"
              "broken line\n");
    WriteFile(Under("sys2") + "/mime/globs", "# old form\nvideo/x-old:*.old\n");
  }
};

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
  WriteFile(Under("data") + "/mime/globs2",
            "70:video/x-mine:*.mpg\n50:video/x-msvideo:__NOGLOBS__\n");
  EXPECT_EQ(MimeTypeOfExtension("mpg"), "video/x-mine");
  EXPECT_EQ(MimeTypeOfExtension("avi"), "text/x-weak");
}

TEST(SplitTypeListTest, FollowsTheSeparatorRules) {
  using List = std::vector<std::string>;
  EXPECT_EQ(SplitTypeList(" .AVI , mpg"), (List{"AVI", "mpg"}));
  EXPECT_EQ(SplitTypeList("avi;;mpg"), (List{"avi", "", "mpg"}));
  EXPECT_EQ(SplitTypeList("avi;"), List{"avi"});
  EXPECT_EQ(SplitTypeList(";"), List{""});
  EXPECT_EQ(SplitTypeList(""), List{});
  EXPECT_EQ(SplitTypeList("\tavi\x01;mp.4\r\n"), (List{"avi", "mp4"}));
  const List design = SplitTypeList("asf;asx;avi;mov;mp4;mpg;qt;rm;wmv;divx;mpeg;mpg;rv;xvid;iso;");
  ASSERT_EQ(design.size(), 15u);
  EXPECT_EQ(design[5], "mpg");
  EXPECT_EQ(design[11], "mpg");
  EXPECT_EQ(design.back(), "iso");
}

// The shell verb over a fake glob list: avi and two extensions of one MPEG type.
class ShellIntegrationTest : public XdgTest {
 protected:
  void SetUp() override {
    WriteFile(Under("sys1") + "/mime/globs2",
              "50:video/x-msvideo:*.avi\n50:video/mpeg:*.mpg\n50:video/mpeg:*.mpeg\n");
  }
  std::string Entry() const { return ReadWhole(ShellEntryPath()); }
  std::string MimeLine() const {
    std::string types;
    FindProfileValue(ParseProfile(Entry()), "Desktop Entry", "MimeType", types);
    return types;
  }
  std::string ExecLine() const {
    std::string exec;
    FindProfileValue(ParseProfile(Entry()), "Desktop Entry", "Exec", exec);
    return exec;
  }
};

TEST_F(ShellIntegrationTest, AddingWritesOneEntryListingEachTypeOnce) {
  EXPECT_EQ(ShellEntryPath(), Under("data") + "/applications/orvane-search-subtitles.desktop");
  ASSERT_TRUE(ApplyShellIntegration("avi;mpg;iso;;mpeg", false, "/usr/bin/orvane"));
  EXPECT_EQ(Entry(),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Search for subtitles...\n"
            "Comment=Find subtitles for this movie with Orvane\n"
            "Exec=/usr/bin/orvane /prefetch %f\n"
            "Icon=orvane\n"
            "NoDisplay=true\n"
            "Terminal=false\n"
            "MimeType=video/x-msvideo;video/mpeg;\n");
}

TEST_F(ShellIntegrationTest, RemovingThroughASiblingExtensionDropsTheSharedType) {
  ASSERT_TRUE(ApplyShellIntegration("avi;mpg", false, "/usr/bin/orvane"));
  ASSERT_TRUE(ApplyShellIntegration("MPEG", true, "/usr/bin/orvane"));
  EXPECT_EQ(MimeLine(), "video/x-msvideo;");
  ASSERT_TRUE(ApplyShellIntegration("iso;avi", true, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
  EXPECT_TRUE(ApplyShellIntegration("avi", true, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
}

TEST_F(ShellIntegrationTest, OnlyUnknownTypesWriteNothing) {
  EXPECT_TRUE(ApplyShellIntegration("iso;xvid;", false, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
}

TEST_F(ShellIntegrationTest, EachApplyRewritesTheProgramPath) {
  ASSERT_TRUE(ApplyShellIntegration("avi", false, "/old/orvane"));
  ASSERT_TRUE(ApplyShellIntegration("mpg", false, "/opt/My Programs/orvane"));
  EXPECT_EQ(ExecLine(), "\"/opt/My Programs/orvane\" /prefetch %f");
  EXPECT_EQ(ParseDesktopExec(ExecLine()),
            (std::vector<std::string>{"/opt/My Programs/orvane", "/prefetch"}));
  EXPECT_EQ(MimeLine(), "video/x-msvideo;video/mpeg;");
}

TEST_F(ShellIntegrationTest, UnwritableFolderFailsQuietly) {
  WriteFile(Under("data") + "/applications", "a file where the folder should be");
  EXPECT_FALSE(ApplyShellIntegration("avi", false, "/usr/bin/orvane"));
}

// Output and exit status of a command run through the shell.
std::pair<std::string, int> RunCommand(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {"", -1};
  std::string output;
  char buffer[512];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  const int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(ShellIntegrationTest, EntryPassesTheDesktopFileValidator) {
  const std::string validator = FindOnPath("desktop-file-validate");
  if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  ASSERT_TRUE(ApplyShellIntegration("avi;mpg", false, "/opt/My Programs/$orvane%"));
  const auto [output, status] = RunCommand("'" + validator + "' '" + ShellEntryPath() + "'");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

}  // namespace
}  // namespace orvane
