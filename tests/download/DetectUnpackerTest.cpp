#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "download/DetectUnpacker.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Sets a variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A private home whose XDG folders and PATH hold only what a test puts there.
class DetectUnpackerTest : public testing::Test {
 protected:
  std::string Under(const std::string& name) const { return (root.path() / name).string(); }

  void Put(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(Under(name)).parent_path());
    std::ofstream(Under(name), std::ios::binary) << text;
  }
  // A script that does nothing, marked executable.
  std::string Program(const std::string& name) const {
    Put(name, "#!/bin/sh\nexit 0\n");
    fs::permissions(Under(name), fs::perms::owner_all);
    return Under(name);
  }
  void DesktopEntry(const std::string& name, const std::string& exec) const {
    Put(name, "[Desktop Entry]\nType=Application\nName=Archiver\nExec=" + exec + "\n");
  }

  TempFolder root;
  ScopedEnv home{"HOME", Under("home")};
  ScopedEnv configHome{"XDG_CONFIG_HOME", Under("config")};
  ScopedEnv configDirs{"XDG_CONFIG_DIRS", Under("etcxdg")};
  ScopedEnv dataHome{"XDG_DATA_HOME", Under("data")};
  ScopedEnv dataDirs{"XDG_DATA_DIRS", Under("sys1") + ":" + Under("sys2")};
  ScopedEnv path{"PATH", Under("bin")};
};

TEST_F(DetectUnpackerTest, NothingInstalledFindsNothing) {
  DesktopEntry("data/applications/archiver.desktop", Under("apps/missing") + " %f");
  Put("config/mimeapps.list", "[Default Applications]\napplication/vnd.rar=archiver.desktop;\n");
  EXPECT_EQ(DetectUnpacker(), std::nullopt);
}

TEST_F(DetectUnpackerTest, DefaultApplicationComesFirstWithAnEmptyTemplate) {
  const std::string archiver = Program("apps/My Archiver");
  Program("bin/unrar");
  DesktopEntry("data/applications/archiver.desktop", "\"" + archiver + "\" --extract %F");
  Put("config/mimeapps.list",
      "[Added Associations]\n"
      "application/vnd.rar=other.desktop;\n"
      "[Default Applications]\n"
      "application/x-rar=missing.desktop;archiver.desktop;\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, archiver);
  EXPECT_EQ(found->commandLine, "");
}

TEST_F(DetectUnpackerTest, EarlierListWinsOverALaterOne) {
  const std::string first = Program("apps/first");
  Program("apps/second");
  DesktopEntry("sys2/applications/first.desktop", first);
  DesktopEntry("sys2/applications/second.desktop", Under("apps/second"));
  Put("etcxdg/mimeapps.list",
      "[Default Applications]\napplication/x-rar-compressed=first.desktop\n");
  Put("sys1/applications/mimeapps.list",
      "[Default Applications]\napplication/vnd.rar=second.desktop\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, first);
}

TEST_F(DetectUnpackerTest, BareProgramNameIsFoundOnPathAndKnownByItsName) {
  const std::string unrar = Program("bin/unrar");
  DesktopEntry("sys1/applications/rar.desktop", "unrar x %f");
  Put("data/applications/mimeapps.list",
      "[Default Applications]\napplication/vnd.rar=rar.desktop;\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, unrar);
  EXPECT_EQ(found->commandLine, "e \"$file\" \"$path\"");
}

TEST_F(DetectUnpackerTest, MissingDefaultProgramFallsBackToPath) {
  const std::string sevenZip = Program("bin/7z");
  DesktopEntry("data/applications/gone.desktop", Under("apps/gone") + " %f");
  Put("config/mimeapps.list", "[Default Applications]\napplication/vnd.rar=gone.desktop\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, sevenZip);
  EXPECT_EQ(found->commandLine, "x \"$file\" \"-o$path\"");
}

struct PathCase {
  std::vector<std::string> installed;
  std::string expected;  // the program's name
  std::string commandLine;
};

class DetectOnPathTest : public DetectUnpackerTest, public testing::WithParamInterface<PathCase> {};

TEST_P(DetectOnPathTest, TakesTheFirstKnownUnpackerWithItsTemplate) {
  for (const std::string& name : GetParam().installed) Program("bin/" + name);
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, Under("bin/" + GetParam().expected));
  EXPECT_EQ(found->commandLine, GetParam().commandLine);
  EXPECT_EQ(UnpackerTemplateFor(GetParam().expected), GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, DetectOnPathTest,
    testing::Values(PathCase{{"bsdtar", "unar", "7z", "unrar"}, "unrar", "e \"$file\" \"$path\""},
                    PathCase{{"bsdtar", "unar", "7z"}, "7z", "x \"$file\" \"-o$path\""},
                    PathCase{{"bsdtar", "unar"}, "unar", "\"$file\" -o \"$path\""},
                    PathCase{{"bsdtar"}, "bsdtar", "-xf \"$file\" -C \"$path\""}));

TEST(UnpackerTemplateForTest, UnknownProgramsGetNoTemplate) {
  EXPECT_EQ(UnpackerTemplateFor("file-roller"), "");
  EXPECT_EQ(UnpackerTemplateFor("UNRAR"), "");
  EXPECT_EQ(UnpackerTemplateFor(""), "");
}

}  // namespace
}  // namespace orvane
