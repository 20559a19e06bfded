// The tree that `cmake --install` lays out, which is what the Debian package holds: exactly
// the expected files, programs that run, icons of the right sizes, and a desktop entry and
// AppStream metadata that the desktop's own validators accept and that name each other.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "PackageSupport.h"

namespace orvane::package {
namespace {

namespace fs = std::filesystem;

#if ORVANE_WITH_WINDOW
// Reverse-DNS id that names both the desktop entry and the metainfo file and must equal the
// metainfo <id>, so changing it renames two installed files and changes what the metainfo test
// expects.
constexpr const char* kAppId = "test.kellbrook.Orvane";
// Sizes of the PNG icons; each size gets its own hicolor folder, and the icon test reads each
// file's header against its size.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Paths here are relative to the installed usr(); for size 48 this gives
// "share/icons/hicolor/48x48/apps/orvane.png".
std::string IconPath(int size) {
  const std::string box = std::to_string(size) + "x" + std::to_string(size);
  return "share/icons/hicolor/" + box + "/apps/orvane.png";
}

std::string DesktopPath() { return std::string("share/applications/") + kAppId + ".desktop"; }
std::string MetainfoPath() { return std::string("share/metainfo/") + kAppId + ".metainfo.xml"; }
#endif

// The command-line program's files are always expected and the window's files only with
// ORVANE_WITH_WINDOW; ORVANE_MAN_SUFFIX is joined by literal concatenation, so it must expand to a
// string literal.
std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> files = {"bin/orvane-cli",
                                    "share/man/man1/orvane-cli.1" ORVANE_MAN_SUFFIX};
#if ORVANE_WITH_WINDOW
  files.insert(files.end(), {"bin/orvane", DesktopPath(), MetainfoPath(),
                             "share/icons/hicolor/scalable/apps/orvane.svg",
                             "share/man/man1/orvane.1" ORVANE_MAN_SUFFIX});
  // Adds one PNG path per entry of kIconSizes, seven in all.
  for (const int size : kIconSizes) files.push_back(IconPath(size));
#endif
  // Files() returns a sorted list and the test compares the two vectors with ==, so this order
  // must match it.
  std::sort(files.begin(), files.end());
  return files;
}

// All tests share one install, made once per suite; TearDownTestSuite destroys it, which removes
// the scratch folder.
class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tree_ = std::make_unique<InstalledTree>(); }
  static void TearDownTestSuite() { tree_.reset(); }

  // A failed install fails every test here with the cmake output, instead of each test failing
  // later on missing files.
  void SetUp() override { ASSERT_EQ(tree_->installRun().status, 0) << tree_->installRun().output; }

  static const InstalledTree& tree() { return *tree_; }

 private:
  // Static and defined outside the class, so a single install serves the whole suite.
  static std::unique_ptr<InstalledTree> tree_;
};

std::unique_ptr<InstalledTree> InstallTest::tree_;

// An extra, missing or renamed file fails the == comparison; the loop then catches files that are
// installed but empty.
TEST_F(InstallTest, InstallsExactlyTheProgramsAndTheirFiles) {
  EXPECT_EQ(tree().Files(), ExpectedFiles());
  for (const std::string& file : ExpectedFiles()) {
    // fs::file_size throws when the file is missing, and gtest reports that as a failure of this
    // test.
    EXPECT_GT(fs::file_size(tree().usr() / file), 0u) << file;
  }
}

TEST_F(InstallTest, ProgramsAreExecutable) {
  std::vector<std::string> programs = {"bin/orvane-cli"};
#if ORVANE_WITH_WINDOW
  programs.push_back("bin/orvane");
#endif
  for (const std::string& program : programs) {
    struct stat info {};
    ASSERT_EQ(stat((tree().usr() / program).c_str(), &info), 0) << program;
    // Masking with 0755 demands every bit of rwxr-xr-x and ignores any other bits, such as write
    // access for group.
    EXPECT_EQ(info.st_mode & 0755, 0755u) << program;
  }
}

TEST_F(InstallTest, InstalledCliTellsItsVersion) {
  const CommandResult run =
      RunCommand(ShellQuote((tree().usr() / "bin/orvane-cli").string()) + " --version");
  EXPECT_EQ(run.status, 0);
  // RunCommand merges standard error into output, so any warning printed on either stream also
  // fails this comparison.
  EXPECT_EQ(run.output, "orvane-cli " ORVANE_VERSION "\n");
}

#if ORVANE_WITH_WINDOW

// Width and height from the IHDR chunk, which a PNG file must start with.
struct PngHeader {
  bool valid = false;
  uint32_t width = 0;
  uint32_t height = 0;
  int colourType = -1;
};

// Most significant byte first; for example, bytes 00 00 01 00 give 256. There is no bounds check,
// so the caller must ensure at + 4 <= size.
uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // The cast to unsigned char stops bytes of 0x80 and above from sign-extending into the higher
  // bits.
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// 26 bytes cover the 8-byte signature, the 4-byte chunk length, "IHDR", width at 16, height at 20,
// bit depth at 24 and colour type at 25; anything shorter or different returns valid false with
// zeros.
PngHeader ReadPngHeader(const std::string& bytes) {
  PngHeader header;
  if (bytes.size() < 26 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return header;
  }
  header.valid = true;
  header.width = BigEndian32(bytes, 16);
  header.height = BigEndian32(bytes, 20);
  header.colourType = static_cast<unsigned char>(bytes[25]);
  return header;
}

TEST_F(InstallTest, EachPngIconHasTheSizeOfItsFolderAndAnAlphaChannel) {
  for (const int size : kIconSizes) {
    const PngHeader header = ReadPngHeader(ReadWholeFile(tree().usr() / IconPath(size)));
    // ASSERT stops here, so a non-PNG file does not go on to compare the header's default zeros.
    ASSERT_TRUE(header.valid) << size;
    EXPECT_EQ(header.width, static_cast<uint32_t>(size));
    EXPECT_EQ(header.height, static_cast<uint32_t>(size));
    EXPECT_EQ(header.colourType, 6) << "RGBA, so the corners stay transparent";
  }
}

TEST_F(InstallTest, ScalableIconIsDrawnInTheWindowsDesignSpace) {
  const std::string svg =
      ReadWholeFile(tree().usr() / "share/icons/hicolor/scalable/apps/orvane.svg");
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  // The viewBox must be exactly 0 0 64 64; any other viewBox, or one written with different
  // spacing, fails the search.
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  // Every group header resets the flag, so keys under later groups are ignored, as are lines
  // before the first header.
  bool inMainGroup = false;
  for (const std::string& line : SplitLines(text)) {
    if (line.starts_with('[')) {
      inMainGroup = line == "[Desktop Entry]";
    } else if (const size_t equals = line.find('='); inMainGroup && equals != std::string::npos) {
      // Splits at the first '=', so a value may itself contain '='; a repeated key keeps its last
      // value, and a localized key such as Name[ro] stays a separate key.
      keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

TEST_F(InstallTest, DesktopEntryPassesTheValidatorWithoutRemarks) {
  const CommandResult run =
      RunCommand("desktop-file-validate " + ShellQuote((tree().usr() / DesktopPath()).string()));
  EXPECT_EQ(run.status, 0) << run.output;
  // The validator prints hints and warnings while still exiting with 0, so the test also demands
  // empty output.
  EXPECT_EQ(run.output, "");
}

TEST_F(InstallTest, DesktopEntryStartsTheInstalledWindowWithTheInstalledIcon) {
  const auto keys = DesktopKeys(ReadWholeFile(tree().usr() / DesktopPath()));
  const std::map<std::string, std::string> expected = {
      {"Type", "Application"}, {"Name", "Orvane"},    {"Exec", "orvane"},
      {"Icon", "orvane"},      {"Terminal", "false"}, {"StartupWMClass", "Orvane"},
  };
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(keys.contains(key)) << key;
    EXPECT_EQ(keys.at(key), value) << key;
  }
  for (const char* key : {"GenericName", "Comment", "Keywords", "Categories"}) {
    ASSERT_TRUE(keys.contains(key)) << key;
    EXPECT_NE(keys.at(key), "") << key;
  }
  // Ties the entry to the package: Exec must name a program installed under bin, and Icon must
  // name the installed scalable icon.
  EXPECT_TRUE(fs::is_regular_file(tree().usr() / "bin" / keys.at("Exec")));
  EXPECT_TRUE(fs::is_regular_file(tree().usr() / "share/icons/hicolor/scalable/apps" /
                                  (keys.at("Icon") + ".svg")));
}

TEST_F(InstallTest, MetainfoPassesTheAppStreamValidator) {
  // --no-net stops the validator from fetching the URLs in the file, so the result does not depend
  // on the network.
  const CommandResult run = RunCommand("appstreamcli validate --no-net " +
                                       ShellQuote((tree().usr() / MetainfoPath()).string()));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Validation was successful"), std::string::npos) << run.output;
}

// Returns capture group 1 of the first match anywhere in text, or an empty string when nothing
// matches; each pattern passed in must have one group.
std::string FirstMatch(const std::string& text, const std::string& pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

TEST_F(InstallTest, MetainfoNamesTheDesktopEntryAndTheCurrentRelease) {
  const std::string xml = ReadWholeFile(tree().usr() / MetainfoPath());
  EXPECT_EQ(FirstMatch(xml, "<id>([^<]*)</id>"), kAppId);
  const std::string launchable =
      FirstMatch(xml, "<launchable type=\"desktop-id\">([^<]*)</launchable>");
  EXPECT_EQ(launchable, std::string(kAppId) + ".desktop");
  EXPECT_TRUE(fs::is_regular_file(tree().usr() / "share/applications" / launchable));
  // Only the first <release> is read, so the newest release has to be listed first.
  EXPECT_EQ(FirstMatch(xml, "<release version=\"([^\"]*)\""), ORVANE_VERSION)
      << "add a <release> entry for the new version";
}

#endif

}  // namespace
}  // namespace orvane::package
