/*
 * Tests how DetectUnpacker picks an archive unpacker and how UnpackerTemplateFor supplies its
 * argument template. DetectUnpacker reads mimeapps.list files for the RAR types and follows the
 * listed desktop entries to their Exec programs. When no listed program exists, it searches PATH
 * for a known unpacker name. Each test builds its own files through PrivateHome's Put, Program and
 * Under, so only those files take part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PrivateHome.h"
#include "download/DetectUnpacker.h"

namespace orvane {
namespace {

// A private home whose XDG folders and PATH hold only what a test puts there.
class DetectUnpackerTest : public testing::Test, protected test::PrivateHome {
 protected:
  DetectUnpackerTest() : PrivateHome(Path::kPrivate) {}

  // Writes a minimal desktop entry at the relative path name. exec is pasted verbatim into the
  // Exec line, so callers must add any quoting and field codes such as %f or %F themselves.
  void DesktopEntry(const std::string& name, const std::string& exec) const {
    Put(name, "[Desktop Entry]\nType=Application\nName=Archiver\nExec=" + exec + "\n");
  }
};

TEST_F(DetectUnpackerTest, NothingInstalledFindsNothing) {
  // The program under apps/missing is never created and bin holds no unpacker, so neither the
  // association nor the PATH search can yield anything.
  DesktopEntry("data/applications/archiver.desktop", Under("apps/missing") + " %f");
  Put("config/mimeapps.list", "[Default Applications]\napplication/vnd.rar=archiver.desktop;\n");
  EXPECT_EQ(DetectUnpacker(), std::nullopt);
}

TEST_F(DetectUnpackerTest, DefaultApplicationComesFirstWithAnEmptyTemplate) {
  // The path contains a space, so the Exec line quotes it; detection must strip the quotes and the
  // --extract %F arguments. The empty commandLine shows that a program not known by name gets no
  // template.
  const std::string archiver = Program("apps/My Archiver");
  // unrar in bin would win a PATH search, so finding the archiver shows that the association is
  // tried first.
  Program("bin/unrar");
  DesktopEntry("data/applications/archiver.desktop", "\"" + archiver + "\" --extract %F");
  // other.desktop and missing.desktop name no existing file, so the search has to go on along the
  // default list to archiver.desktop.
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
  // Both programs exist and each list names a different RAR type, so only the order of the lists
  // decides: etcxdg is read before sys1.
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
  // The Exec line names unrar bare, so it is resolved on PATH. Because unrar is a known name, it
  // gets unrar's own template instead of the entry's x %f.
  DesktopEntry("sys1/applications/rar.desktop", "unrar x %f");
  // A mimeapps.list inside the data applications folder counts too, and the desktop entry it names
  // may live in another folder, here sys1.
  Put("data/applications/mimeapps.list",
      "[Default Applications]\napplication/vnd.rar=rar.desktop;\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, unrar);
  EXPECT_EQ(found->commandLine, "e \"$file\" \"$path\"");
}

TEST_F(DetectUnpackerTest, MissingDefaultProgramFallsBackToPath) {
  const std::string sevenZip = Program("bin/7z");
  // gone.desktop points at a program that does not exist, so detection falls back to PATH, where
  // 7z is the only unpacker.
  DesktopEntry("data/applications/gone.desktop", Under("apps/gone") + " %f");
  Put("config/mimeapps.list", "[Default Applications]\napplication/vnd.rar=gone.desktop\n");
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, sevenZip);
  EXPECT_EQ(found->commandLine, "x \"$file\" \"-o$path\"");
}

// installed lists the names created under bin/; expected and commandLine are the pick the PATH
// search must make and its template.
struct PathCase {
  std::vector<std::string> installed;
  std::string expected;  // the program's name
  std::string commandLine;
};

class DetectOnPathTest : public DetectUnpackerTest, public testing::WithParamInterface<PathCase> {};

// Each case drops the favoured name, which fixes the preference order as unrar, 7z, unar, bsdtar,
// even though bsdtar is created first every time.
TEST_P(DetectOnPathTest, TakesTheFirstKnownUnpackerWithItsTemplate) {
  for (const std::string& name : GetParam().installed) Program("bin/" + name);
  const auto found = DetectUnpacker();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->program, Under("bin/" + GetParam().expected));
  EXPECT_EQ(found->commandLine, GetParam().commandLine);
  // Detection and UnpackerTemplateFor must agree on the template for the same bare name.
  EXPECT_EQ(UnpackerTemplateFor(GetParam().expected), GetParam().commandLine);
}

INSTANTIATE_TEST_SUITE_P(
    Installed, DetectOnPathTest,
    testing::Values(PathCase{{"bsdtar", "unar", "7z", "unrar"}, "unrar", "e \"$file\" \"$path\""},
                    PathCase{{"bsdtar", "unar", "7z"}, "7z", "x \"$file\" \"-o$path\""},
                    PathCase{{"bsdtar", "unar"}, "unar", "\"$file\" -o \"$path\""},
                    PathCase{{"bsdtar"}, "bsdtar", "-xf \"$file\" -C \"$path\""}));

TEST(UnpackerTemplateForTest, UnknownProgramsGetNoTemplate) {
  // Names match exactly and case-sensitively: an unlisted tool, an upper-case UNRAR and the empty
  // name all get the empty template.
  EXPECT_EQ(UnpackerTemplateFor("file-roller"), "");
  EXPECT_EQ(UnpackerTemplateFor("UNRAR"), "");
  EXPECT_EQ(UnpackerTemplateFor(""), "");
}

}  // namespace
}  // namespace orvane
