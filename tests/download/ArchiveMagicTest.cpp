/*
 * Checks archive recognition by leading bytes and the rule for appending an extension to a
 * downloaded file name. ArchiveExtensionFromMagic gets exact signatures, truncated or shifted near
 * misses, and archives built by the test fixtures, and must return the extension or an empty
 * string. AddArchiveExtension gets names with real extensions, names whose dots do not form one,
 * and non-archive content.
 */
#include <gtest/gtest.h>

#include <string>

#include "ArchiveFixtures.h"
#include "download/ArchiveMagic.h"

namespace orvane {
namespace {

struct MagicCase {
  std::string bytes;
  std::string extension;
};

class ArchiveExtensionFromMagicTest : public testing::TestWithParam<MagicCase> {};

// The raw bytes are printed on failure because many cases are not readable text.
TEST_P(ArchiveExtensionFromMagicTest, ReadsTheSignature) {
  EXPECT_EQ(ArchiveExtensionFromMagic(GetParam().bytes), GetParam().extension)
      << testing::PrintToString(GetParam().bytes);
}

using std::string_literals::operator""s;

// The ""s literals keep embedded zero bytes that a plain C string would cut off. A leading space
// before a valid signature yields "", so the signature must start at byte 0. The fixture cases tie
// the hand-made RAR and gzip writers to the signatures real readers expect.
INSTANTIATE_TEST_SUITE_P(
    Signatures, ArchiveExtensionFromMagicTest,
    testing::Values(
        MagicCase{"PK\x03\x04rest"s, "zip"}, MagicCase{"PK\x05\x06"s, "zip"},
        MagicCase{"PK\x07\x08PK\x03\x04"s, "zip"}, MagicCase{"Rar!\x1A\x07\x00\xCF\x90"s, "rar"},
        MagicCase{"Rar!\x1A\x07\x01\x00\x33\x92"s, "rar"},
        MagicCase{"7z\xBC\xAF\x27\x1C\x00\x04"s, "7z"}, MagicCase{"\x1F\x8B\x08"s, "gz"},
        // Near misses and cut signatures.
        MagicCase{"PK\x01\x02"s, ""}, MagicCase{"PK\x03"s, ""}, MagicCase{"Rar!\x1A\x07\x02"s, ""},
        MagicCase{"Rar!\x1A\x07"s, ""}, MagicCase{"7z\xBC\xAF\x27"s, ""}, MagicCase{"\x1F"s, ""},
        MagicCase{"\x8B\x1F"s, ""}, MagicCase{"<html>"s, ""}, MagicCase{""s, ""},
        MagicCase{" PK\x03\x04"s, ""},
        // What the writers here make.
        MagicCase{test::WriteArchive(test::WriterFormat::kZip, {}), "zip"},
        MagicCase{test::WriteArchive(test::WriterFormat::kSevenZip, {test::File("a.srt", "x")}),
                  "7z"},
        MagicCase{test::StoredRar4({test::File("a.srt", "x")}), "rar"},
        MagicCase{test::StoredRar5({test::File("a.srt", "x")}), "rar"},
        MagicCase{test::Gzip("x", "a.srt"), "gz"}));

struct NameCase {
  std::string name;
  std::string bytes;
  std::string expected;
};

class AddArchiveExtensionTest : public testing::TestWithParam<NameCase> {};

TEST_P(AddArchiveExtensionTest, AppendsOnlyToANameWithoutExtension) {
  EXPECT_EQ(AddArchiveExtension(GetParam().name, GetParam().bytes), GetParam().expected);
}

// Only the leading bytes matter to the name rule, so a bare signature stands for a whole archive.
const std::string kZip = "PK\x03\x04"s;
const std::string kRar = "Rar!\x1A\x07\x00"s;

// An existing extension is kept even when it disagrees with the content. Parts such as "2010",
// "DVDRip-GROUP", a trailing dot, a leading dot or a part with a space do not count as extensions,
// and ".zip" or ".rar" is appended after them.
INSTANTIATE_TEST_SUITE_P(
    Names, AddArchiveExtensionTest,
    testing::Values(NameCase{"48213", kRar, "48213.rar"}, NameCase{"48213", kZip, "48213.zip"},
                    NameCase{"48213", "7z\xBC\xAF\x27\x1C"s, "48213.7z"},
                    NameCase{"48213", "\x1F\x8B"s, "48213.gz"},
                    // Not an archive: the name stays.
                    NameCase{"48213", "1\r\n00:00:01,000"s, "48213"},
                    // Already has an extension, even a wrong one.
                    NameCase{"subs.zip", kRar, "subs.zip"}, NameCase{"subs.srt", kZip, "subs.srt"},
                    NameCase{"subs.tar.gz", kZip, "subs.tar.gz"},
                    NameCase{"Movie.XviD", kZip, "Movie.XviD"},
                    // Dots that do not make an extension.
                    NameCase{"Movie.2010", kZip, "Movie.2010.zip"},
                    NameCase{"Movie.DVDRip-GROUP", kZip, "Movie.DVDRip-GROUP.zip"},
                    NameCase{"Movie.DVDRip", kZip, "Movie.DVDRip.zip"},
                    NameCase{"The Movie (2010).", kRar, "The Movie (2010)..rar"},
                    NameCase{".hidden", kZip, ".hidden.zip"},
                    NameCase{"a.b c", kZip, "a.b c.zip"}));

}  // namespace
}  // namespace orvane
