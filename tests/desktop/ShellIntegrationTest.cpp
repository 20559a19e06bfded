// The file-manager verb: the type list, the desktop entry it writes and removes, and the Exec
// line it puts there, in a private home.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PrivateHome.h"
#include "desktop/ShellIntegration.h"
#include "platform/DesktopEntry.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;

// Entries are split on ';' or ','. Whitespace, control characters and dots are dropped anywhere
// and case is kept. Empty entries between separators stay, a single trailing separator adds none,
// and duplicates are kept.
TEST(SplitTypeListTest, FollowsTheSeparatorRules) {
  using List = std::vector<std::string>;
  EXPECT_EQ(SplitTypeList(" .AVI , mpg"), (List{"AVI", "mpg"}));
  EXPECT_EQ(SplitTypeList("avi;;mpg"), (List{"avi", "", "mpg"}));
  EXPECT_EQ(SplitTypeList("avi;"), List{"avi"});
  EXPECT_EQ(SplitTypeList(";"), List{""});
  EXPECT_EQ(SplitTypeList(""), List{});
  EXPECT_EQ(SplitTypeList("\tavi\x01;mp.4\r\n"), (List{"avi", "mp4"}));
  const List design = SplitTypeList("asf;asx;avi;mov;mp4;mpg;qt;rm;wmv;divx;mpeg;mpg;rv;xvid;iso;");
  // A trailing separator adds no entry, so 15 names give 15 entries, with "mpg" at both 5 and 11.
  ASSERT_EQ(design.size(), 15u);
  EXPECT_EQ(design[5], "mpg");
  EXPECT_EQ(design[11], "mpg");
  EXPECT_EQ(design.back(), "iso");
}

// The shell verb over a fake glob list: avi and two extensions of one MPEG type.
class ShellIntegrationTest : public testing::Test, protected test::PrivateHome {
 protected:
  void SetUp() override {
    // Glob lines take the form weight:type:pattern; both mpg and mpeg map to video/mpeg, so one
    // type stands for two extensions.
    Put("sys1/mime/globs2",
        "50:video/x-msvideo:*.avi\n50:video/mpeg:*.mpg\n50:video/mpeg:*.mpeg\n");
  }
  std::string Entry() const { return ReadWhole(ShellEntryPath()); }
  std::string MimeLine() const {
    std::string types;
    // The result of the lookup is ignored; a missing key leaves the string empty.
    FindProfileValue(ParseProfile(Entry()), "Desktop Entry", "MimeType", types);
    return types;
  }
  std::string ExecLine() const {
    std::string exec;
    FindProfileValue(ParseProfile(Entry()), "Desktop Entry", "Exec", exec);
    return exec;
  }
};

// iso has no glob and the empty entry is skipped; mpg and mpeg share video/mpeg, which is listed
// once, and types appear in input order with a trailing ';' each.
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

// Removal goes by type and ignores case, so "MPEG" drops the video/mpeg that mpg added. Removing
// the last type deletes the file, and removing with no file still succeeds.
TEST_F(ShellIntegrationTest, RemovingThroughASiblingExtensionDropsTheSharedType) {
  ASSERT_TRUE(ApplyShellIntegration("avi;mpg", false, "/usr/bin/orvane"));
  ASSERT_TRUE(ApplyShellIntegration("MPEG", true, "/usr/bin/orvane"));
  EXPECT_EQ(MimeLine(), "video/x-msvideo;");
  ASSERT_TRUE(ApplyShellIntegration("iso;avi", true, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
  EXPECT_TRUE(ApplyShellIntegration("avi", true, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
}

// Nothing known to add counts as success, and no file is written.
TEST_F(ShellIntegrationTest, OnlyUnknownTypesWriteNothing) {
  EXPECT_TRUE(ApplyShellIntegration("iso;xvid;", false, "/usr/bin/orvane"));
  EXPECT_FALSE(fs::exists(ShellEntryPath()));
}

// A later apply keeps the earlier types and rewrites Exec, quoting a path with a space;
// ParseDesktopExec unquotes it and drops %f.
TEST_F(ShellIntegrationTest, EachApplyRewritesTheProgramPath) {
  ASSERT_TRUE(ApplyShellIntegration("avi", false, "/old/orvane"));
  ASSERT_TRUE(ApplyShellIntegration("mpg", false, "/opt/My Programs/orvane"));
  EXPECT_EQ(ExecLine(), "\"/opt/My Programs/orvane\" /prefetch %f");
  EXPECT_EQ(ParseDesktopExec(ExecLine()),
            (std::vector<std::string>{"/opt/My Programs/orvane", "/prefetch"}));
  EXPECT_EQ(MimeLine(), "video/x-msvideo;video/mpeg;");
}

// A plain file where the applications folder belongs makes the write fail, and the call returns
// false.
TEST_F(ShellIntegrationTest, UnwritableFolderFailsQuietly) {
  Put("data/applications", "a file where the folder should be");
  EXPECT_FALSE(ApplyShellIntegration("avi", false, "/usr/bin/orvane"));
}

// Output and exit status of a command run through the shell.
std::pair<std::string, int> RunCommand(const std::string& command) {
  // stderr is merged into the captured output.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return {"", -1};
  std::string output;
  char buffer[512];
  while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  const int status = pclose(pipe);
  // -1 means popen failed or the command did not exit normally.
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST_F(ShellIntegrationTest, EntryPassesTheDesktopFileValidator) {
  const std::string validator = FindOnPath("desktop-file-validate");
  if (validator.empty()) GTEST_SKIP() << "desktop-file-validate is not installed";
  // A path with a space, '$' and '%' tests the Exec quoting against the validator.
  ASSERT_TRUE(ApplyShellIntegration("avi;mpg", false, "/opt/My Programs/$orvane%"));
  const auto [output, status] = RunCommand("'" + validator + "' '" + ShellEntryPath() + "'");
  EXPECT_EQ(status, 0) << output;
  // Warnings may pass, but any output containing "error" fails the test even when the exit status
  // is 0.
  EXPECT_EQ(output.find("error"), std::string::npos) << output;
}

}  // namespace
}  // namespace orvane
