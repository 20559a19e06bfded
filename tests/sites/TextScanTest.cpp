/*
 * Checks text helpers for scanning HTML and XML answers: searching from a position, trimming,
 * plain and case-insensitive replacement, atol-style integers, flat element parsing, tag
 * stripping, Unix time conversion and formatting, and scanning a link's title. Each test lists
 * inputs with their expected outputs, many of them at the edges: empty text, starts past the end,
 * markers cut short and tags left open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "sites/TextScan.h"

namespace orvane {
namespace {

constexpr size_t npos = std::string::npos;

// A start at or past the end, npos included, gives npos and does not fail; searching "bc" from 2
// finds it at 4.
TEST(TextScan, FindFromStartsAtTheGivenPositionAndToleratesThePastTheEnd) {
  EXPECT_EQ(FindFrom("abcabc", "bc", 0), 1u);
  EXPECT_EQ(FindFrom("abcabc", "bc", 2), 4u);
  EXPECT_EQ(FindFrom("abcabc", "bc", 5), npos);
  EXPECT_EQ(FindFrom("abc", "c", 3), npos);
  EXPECT_EQ(FindFrom("abc", "c", npos), npos);
  EXPECT_EQ(FindFrom("", "x", 0), npos);
}

TEST(TextScan, TrimLowRemovesControlsAndBlanksOnly) {
  // Bytes from 0x01 up to the space count as blanks at either end, while inner spaces stay.
  EXPECT_EQ(TrimLow(" \t\r\n x y \x01\x1f"), "x y");
  EXPECT_EQ(TrimLow("   "), "");
  EXPECT_EQ(TrimLow(""), "");
  // Bytes above 127 are text of a page's code page, not blanks.
  EXPECT_EQ(TrimLow("\xe9t\xe9"), "\xe9t\xe9");
}

// Each case gives the expected result of ReplaceAll in exact and of ReplaceAllNoCase in noCase for
// the same input.
struct ReplaceCase {
  const char* text;
  const char* from;
  const char* to;
  const char* exact;
  const char* noCase;
};

TEST(TextScan, ReplaceAllAndReplaceAllNoCase) {
  // Matching runs left to right without overlap, so "aaa" with "aa" gives "ba"; an empty from
  // leaves the text unchanged, a marker cut short at the end is not matched, and the
  // "</TD><td>traduc" case is replaced only when case is ignored.
  const ReplaceCase cases[] = {
      {"a&amp;b", "&amp;", " ", "a b", "a b"},
      {"a&AMP;b&amp;c", "&amp;", " ", "a&AMP;b c", "a b c"},
      {"&amp;&amp;", "&amp;", "", "", ""},
      {"aaa", "aa", "b", "ba", "ba"},  // matches do not overlap
      {"xyz", "q", "w", "xyz", "xyz"},
      {"</TD><td>traduc", "</td><td>Traduc", "</td><td> Traduc", "</TD><td>traduc",
       "</td><td> Traduc"},
      {"end&nbsp", "&nbsp;", " ", "end&nbsp", "end&nbsp"},  // a cut marker at the very end
      {"", "a", "b", "", ""},
      {"abc", "", "x", "abc", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.exact) << c.text;
    EXPECT_EQ(ReplaceAllNoCase(c.text, c.from, c.to), c.noCase) << c.text;
  }
}

TEST(TextScan, ReplaceAllNoCaseHandlesALongTextWithManyMatches) {
  std::string text;
  // 100,000 "x" alternate with 100,000 "&Quot;"; each six-byte match becomes one quote, so the
  // result is 100,000 + 100,000 = 200,000 bytes.
  for (int i = 0; i < 200000; ++i) text += (i % 2) ? "&Quot;" : "x";
  const std::string result = ReplaceAllNoCase(text, "&quot;", "\"");
  EXPECT_EQ(result.size(), 200000u);
  EXPECT_EQ(result.substr(0, 4), "x\"x\"");
}

TEST(TextScan, LeadingIntReadsAsAtolDoes) {
  // Leading blanks and one sign are allowed, and reading stops at the first non-digit, so "3.9"
  // gives 3 and "- 5" gives 0; values beyond int32 clamp to INT32_MAX or INT32_MIN.
  const std::pair<const char*, int32_t> cases[] = {
      {"12", 12},
      {"  7x", 7},
      {"-3", -3},
      {"+4", 4},
      {"012", 12},
      {"abc", 0},
      {"", 0},
      {"\t\n 9", 9},
      {"- 5", 0},
      {"3.9", 3},
      {"1 2", 1},
      {"99999999999", INT32_MAX},
      {"-99999999999", INT32_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInt(text), value) << text;
}

TEST(TextScan, ParseElementsReadsFlatChildrenTrimmed) {
  std::vector<std::string> list;
  // Each child becomes "name=value", with the value trimmed and entities left as they are; an
  // empty element gives "EMPTY=", and ElementValue matches names in any case and returns "" for an
  // absent name.
  ParseElements(
      "\n <movieId> 42 </movieId>\n<title>Up &amp; "
      "Down</title><EMPTY></EMPTY><year>\t2001\r\n</year>",
      list);
  EXPECT_EQ(list,
            (std::vector<std::string>{"movieId=42", "title=Up &amp; Down", "EMPTY=", "year=2001"}));
  EXPECT_EQ(ElementValue(list, "MOVIEID"), "42");
  EXPECT_EQ(ElementValue(list, "empty"), "");
  EXPECT_EQ(ElementValue(list, "missing"), "");
}

TEST(TextScan, ParseElementsStopsAtAnOpenEndAndDoesNotNest) {
  // An element counts once "</" follows its value, even if the closing tag is cut: "<b>2</" gives
  // b=2, but "<b>2<" does not; text outside elements is skipped.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"", {}},
      {"no tags", {}},
      {"<a>1</a><b", {"a=1"}},
      {"<a>1</a><b>2", {"a=1"}},
      {"<a>1</a><b>2<", {"a=1"}},
      {"<a>1</a><b>2</", {"a=1", "b=2"}},
      {"<outer><inner>x</inner></outer>", {"outer=<inner>x"}},  // a value ends at any "</"
      {"<a>1</a>trailing", {"a=1"}},
  };
  for (const auto& [text, expected] : cases) {
    std::vector<std::string> list;
    ParseElements(text, list);
    EXPECT_EQ(list, expected) << text;
  }
}

TEST(TextScan, ElementValueTakesTheFirstOfAName) {
  // The first name that matches in any case wins, and only the first "=" splits, so "note=a=b"
  // yields "a=b".
  const std::vector<std::string> list = {"id=1", "ID=2", "note=a=b"};
  EXPECT_EQ(ElementValue(list, "id"), "1");
  EXPECT_EQ(ElementValue(list, "note"), "a=b");
}

TEST(TextScan, StripTagsKeepsTheTextOutsideTags) {
  // An unclosed "<" drops the rest of the text, while a stray ">" outside a tag is kept; &quot;
  // and &nbsp; are read in any case.
  const std::pair<const char*, const char*> cases[] = {
      {"<b>Data :</b> 2004<br>", "Data : 2004"},
      {"one<i>two</i>three", "onetwothree"},  // no separator where a tag was
      {"say &QUOT;hi&quot;", "say \"hi\""},
      {"a&nbsp;b&NBSP;c", "a b c"},
      {"plain", "plain"},
      {"", ""},
      {"text <unclosed", "text "},
      {"<only>", ""},
      {"x<", "x"},
      {"tail >", "tail >"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripTags(text), expected) << text;
}

TEST(TextScan, UnixTimeToDateTimeIsUtcCalendar) {
  struct Case {
    uint32_t seconds;
    DateTime expected;
  };
  // 86399 is the last second of the first day, 951782400 falls on a leap day, and 4294967295, the
  // largest uint32, must not wrap around.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}},
      {86399, {1970, 1, 1, 23, 59, 59, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0, 0}},
      {1234567890, {2009, 2, 13, 23, 31, 30, 0}},
      {4294967295u, {2106, 2, 7, 6, 28, 15, 0}},
  };
  for (const auto& c : cases) {
    const DateTime value = UnixTimeToDateTime(c.seconds);
    EXPECT_EQ(value.year, c.expected.year) << c.seconds;
    EXPECT_EQ(value.month, c.expected.month) << c.seconds;
    EXPECT_EQ(value.day, c.expected.day) << c.seconds;
    EXPECT_EQ(value.hour, c.expected.hour) << c.seconds;
    EXPECT_EQ(value.minute, c.expected.minute) << c.seconds;
    EXPECT_EQ(value.second, c.expected.second) << c.seconds;
    EXPECT_EQ(value.millisecond, 0) << c.seconds;
  }
}

TEST(TextScan, FormatDateTimeLeavesMidnightWithoutATime) {
  // The tests run in the C locale: %x is MM/DD/YY and %X is HH:MM:SS.
  EXPECT_EQ(FormatDateTime(DateTime{1970, 1, 1, 0, 0, 0, 0}), "01/01/70");
  // Only exact midnight drops the time; one second later, "00:00:01" is printed.
  EXPECT_EQ(FormatDateTime(DateTime{2009, 2, 13, 23, 31, 30, 0}), "02/13/09 23:31:30");
  EXPECT_EQ(FormatDateTime(DateTime{2009, 2, 13, 0, 0, 1, 0}), "02/13/09 00:00:01");
}

struct TitleCase {
  const char* text;
  const char* title;
  // end receives the index of the "<" that closes the title, or npos when none follows.
  size_t end;
};

TEST(TextScan, ScanLinkTitleSkipsTagsBlanksAndSingleLetters) {
  // Scanning starts at index 1, the ">" after the quote, and end counts from the start of the
  // text: in the Name case the closing "<" is at 9.
  const TitleCase cases[] = {
      {"\"><b>Name</b>", "Name", 9},        // ">" followed by "<" is passed over
      {"\">X</a><i>Long</i>", "Long", 14},  // one-letter text: "<" two places after ">"
      {"\">\n<b>Line</b>", "Line", 10},
      {"\"> <b>Blank</b>", "Blank", 11},
      {"\">/x>Slash<", "Slash", 10},
      {"\">&nbsp;>Amp<", "Amp", 12},
      {"\">\rCR<", "\rCR", 5},  // a carriage return is not white space here
      {"\">Title<", "Title", 7},
  };
  for (const auto& c : cases) {
    size_t end = 0;
    EXPECT_EQ(ScanLinkTitle(c.text, 1, end), c.title) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST(TextScan, ScanLinkTitleNeverReadsPastTheEnd) {
  // A text that stops before a closing "<" gives what was read so far, with end npos; ">ab<" is
  // complete, so end is 3.
  const TitleCase cases[] = {
      {"", "", npos},      {"x", "", npos},   {">", "", npos},
      {"><", "", npos},    {">T", "T", npos}, {">Ti", "Ti", npos},
      {"><b", "", npos},   {">a<", "", npos}, {">Title", "Title", npos},
      {">>>", ">>", npos}, {"> ", "", npos},  {">ab<", "ab", 3},
  };
  for (const auto& c : cases) {
    size_t end = 0;
    EXPECT_EQ(ScanLinkTitle(c.text, 0, end), c.title) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
  size_t end = 0;
  // A start beyond the length of the text gives an empty title and npos.
  EXPECT_EQ(ScanLinkTitle(">a<", 10, end), "");
  EXPECT_EQ(end, npos);
}

}  // namespace
}  // namespace orvane
