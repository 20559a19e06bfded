/*
 * Checks TakeLetterCensus and IsNonLatinAlphabet. The census sorts the characters of UTF-8 text
 * into upper and lower case, non-ASCII letters, letters in the given set ("own"), other letters
 * ("foreign"), and signs or controls that text should not hold ("odd"). Typographic signs count
 * nowhere.
 */
#include <gtest/gtest.h>

#include "platform/LetterCensus.h"

namespace orvane {
namespace {

TEST(TakeLetterCensus, SortsCharactersIntoLettersCasesAndOddOnes) {
  const struct {
    const char* what;
    const char* text;
    const char* letters;
    size_t upper, lower, letterCount, own, foreign, odd;
  } cases[] = {
      {"Romanian, both forms", "ŞşŢţȘșȚțĂăÂâÎî", "ăâîșțşţĂÂÎȘȚŞŢ", 7, 7, 14, 14, 0, 0},
      {"Latin Extended-A around its shifts", "ĸĹĺŉŊŋŸŹź", "", 4, 5, 9, 0, 0, 0},
      {"Romanian read as Windows-1252", "ãºþ", "ăâîșțşţĂÂÎȘȚŞŢ", 0, 2, 2, 0, 2, 1},
      {"Cyrillic", "ПриветЁё", "", 2, 6, 8, 0, 0, 0},
      {"Greek with tonos", "ΆάΐΣς", "", 2, 3, 5, 0, 0, 0},
      {"Vietnamese letters", "Ạạ", "", 1, 1, 2, 0, 0, 0},
      {"text signs are neutral", "„” – … « » ° € ♪ \xC2\xA0", "", 0, 0, 0, 0, 0, 0},
      {"signs of a wrong code page", "¤¦¬±¶×÷ˇ˝", "", 0, 0, 0, 0, 0, 9},
      {"controls and replacements", "a\x01\x7F\xC2\x85\xEF\xBF\xBD\t\r\n", "", 0, 0, 0, 0, 0, 4},
      {"letters without case", "שלום سلام 日本語", "", 0, 0, 11, 0, 0, 0},
  };
  // All six counts are compared in every case, so a character must land in the right bucket and in
  // no other.
  for (const auto& c : cases) {
    const LetterCensus census = TakeLetterCensus(c.text, c.letters);
    EXPECT_EQ(census.upper, c.upper) << c.what;
    EXPECT_EQ(census.lower, c.lower) << c.what;
    EXPECT_EQ(census.nonAsciiLetters, c.letterCount) << c.what;
    EXPECT_EQ(census.own, c.own) << c.what;
    EXPECT_EQ(census.foreign, c.foreign) << c.what;
    EXPECT_EQ(census.odd, c.odd) << c.what;
  }
}

// ASCII letters have separate counters; digits and spaces count nowhere, and pure ASCII gives
// nonAscii 0.
TEST(TakeLetterCensus, CountsAsciiCase) {
  const LetterCensus census = TakeLetterCensus("ABc 123", "");
  EXPECT_EQ(census.asciiUpper, 2u);
  EXPECT_EQ(census.asciiLower, 1u);
  EXPECT_EQ(census.nonAscii, 0u);
}

TEST(IsNonLatinAlphabet, TellsScripts) {
  EXPECT_TRUE(IsNonLatinAlphabet("абв"));
  EXPECT_TRUE(IsNonLatinAlphabet("αβγ"));
  EXPECT_FALSE(IsNonLatinAlphabet("ăâî"));
  // Text with no letters is not taken for another alphabet.
  EXPECT_FALSE(IsNonLatinAlphabet(""));
}

}  // namespace
}  // namespace orvane
