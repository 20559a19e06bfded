/*
 * Checks NormalizeCharset, ConvertToUtf8 and IsAsciiCompatible. NormalizeCharset maps each label
 * to one canonical name, or to an empty string when the label is refused. ConvertToUtf8 turns
 * bytes in a normalized charset into valid UTF-8, replacing what the charset lacks with U+FFFD,
 * and gives nullopt when iconv cannot read the charset at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Charset.h"
#include "platform/Codepage.h"

namespace orvane {
namespace {

// The UTF-8 bytes of U+FFFD, the replacement character.
const std::string kFffd = "\xEF\xBF\xBD";

// Quotes and surrounding spaces are stripped, and several labels are mapped to their supersets. A
// refused label gives an empty name: this covers unknown names, names with suffixes such as
// //TRANSLIT or slashes, inner spaces, and labels with line breaks.
TEST(NormalizeCharset, GivesOneSpellingPerCharset) {
  const struct {
    const char* label;
    const char* name;
  } cases[] = {
      {"UTF-8", "UTF-8"},
      {"utf8", "UTF-8"},
      {" \"Utf-8\" ", "UTF-8"},
      {"'utf-8'", "UTF-8"},
      {"latin2", "ISO-8859-2"},
      {"iso-8859-2", "ISO-8859-2"},
      {"ISO8859-2", "ISO-8859-2"},
      {"iso_8859-2", "ISO-8859-2"},
      {"iso_8859-2:1987", "ISO-8859-2"},
      {"iso88592", "ISO-8859-2"},
      {"csISOLatin2", "ISO-8859-2"},
      {"cp1250", "WINDOWS-1250"},
      {"Windows-1250", "WINDOWS-1250"},
      {"x-cp1250", "WINDOWS-1250"},
      {"win1250", "WINDOWS-1250"},
      {"cp1251", "WINDOWS-1251"},
      {"windows-1258", "WINDOWS-1258"},
      {"cp874", "WINDOWS-874"},
      {"iso-8859-16", "ISO-8859-16"},
      // Read as their supersets, as browsers do.
      {"iso-8859-1", "WINDOWS-1252"},
      {"latin1", "WINDOWS-1252"},
      {"US-ASCII", "WINDOWS-1252"},
      {"iso-8859-9", "WINDOWS-1254"},
      {"gb2312", "GBK"},
      {"Shift_JIS", "CP932"},
      {"euc-kr", "CP949"},
      // Names iconv knows as they are.
      {"koi8-r", "KOI8-R"},
      {"big5", "BIG5"},
      {"utf-16le", "UTF-16LE"},
      // Not charsets, or not allowed to reach iconv.
      {"", ""},
      {"   ", ""},
      {"x-klingon", ""},
      {"windows-1259", ""},
      {"iso-8859-12", ""},
      {"iso-8859-99", ""},
      {"utf-8//TRANSLIT", ""},
      {"ISO-10646/UTF8/", ""},
      {"utf 8", ""},
      {"cp1250\r\nX-Injected: 1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeCharset(c.label), c.name) << '"' << c.label << '"';
  }
}

// Each case gives raw bytes and the exact UTF-8 expected; an undefined byte, a lone surrogate or a
// cut-off trailing character each becomes a single U+FFFD.
TEST(ConvertToUtf8, ReadsEachCharsetAndReplacesWhatItLacks) {
  const struct {
    const char* what;
    std::string bytes;
    const char* charset;
    std::string utf8;
  } cases[] = {
      {"Windows-1250 Romanian with quotes",
       "\x84\xAA"
       "ara\x94 \xE3\xE2\xEE\xBA\xFE",
       "WINDOWS-1250", "„Şara” ăâîşţ"},
      {"ISO-8859-2 Czech", "\xB9\xBE\xE8\xF8", "ISO-8859-2", "šžčř"},
      {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "WINDOWS-1251", "Привет"},
      {"bytes Windows-1250 leaves undefined",
       "a\x81"
       "b\x98"
       "c",
       "WINDOWS-1250", "a" + kFffd + "b" + kFffd + "c"},
      {"GBK cut in the middle of a character", "\xC4\xE3\xBA", "GBK", "你" + kFffd},
      {"UTF-16LE with a lone surrogate",
       std::string("A\0\x00\xD8"
                   "B\0",
                   6),
       "UTF-16LE", "A" + kFffd + "B"},
      {"UTF-16BE cut after one byte", std::string("\0A\0", 3), "UTF-16BE", "A" + kFffd},
      {"UTF-8 read by the project's own rules", "ok\xC3", "UTF-8", "ok" + kFffd},
      {"empty", "", "WINDOWS-1250", ""},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> text = ConvertToUtf8(c.bytes, c.charset);
    ASSERT_TRUE(text.has_value()) << c.what;
    EXPECT_EQ(*text, c.utf8) << c.what;
    EXPECT_TRUE(IsValidUtf8(*text)) << c.what;
  }
}

// The unknown name is passed in uppercase without normalizing; the result is nullopt rather than
// an empty string, which empty input gives instead.
TEST(ConvertToUtf8, RefusesWhatIconvCannotRead) {
  EXPECT_EQ(ConvertToUtf8("abc", "X-KLINGON"), std::nullopt);
}

// 5000 pairs make 10000 bytes spread over several chunks, and every undefined byte must still
// become exactly one U+FFFD wherever a chunk ends.
TEST(ConvertToUtf8, ConvertsLongTextPastItsChunks) {
  std::string bytes;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    bytes += "\xE3\x81";  // ă, then a byte Windows-1250 lacks
    expected += "ă" + kFffd;
  }
  EXPECT_EQ(ConvertToUtf8(bytes, "WINDOWS-1250"), expected);
}

// UTF-16 and UTF-32 are refused because in them ASCII characters do not appear as single bytes of
// the same value.
TEST(IsAsciiCompatible, RefusesTheWideUnicodeForms) {
  EXPECT_TRUE(IsAsciiCompatible("WINDOWS-1250"));
  EXPECT_TRUE(IsAsciiCompatible("UTF-8"));
  EXPECT_FALSE(IsAsciiCompatible("UTF-16"));
  EXPECT_FALSE(IsAsciiCompatible("UTF-16LE"));
  EXPECT_FALSE(IsAsciiCompatible("UTF-32BE"));
}

}  // namespace
}  // namespace orvane
