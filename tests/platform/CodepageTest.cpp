/*
 * Checks the UTF-8 functions of the codepage module against each other. ToValidUtf8 must return
 * valid text unchanged and replace each maximal invalid subpart of malformed text with one U+FFFD.
 * IsValidUtf8 must agree with it on both sets of strings. CountUtf8Sequences must report how many
 * multi-byte sequences and how many invalid runs a text holds. The tests share only the
 * replacement constant and keep no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Codepage.h"

namespace orvane {
namespace {

// U+FFFD in UTF-8. It appears among the valid texts too, so a replacement that was already in the
// input must pass through untouched.
const std::string kFffd = "\xEF\xBF\xBD";

// One failing case: the label printed on a mismatch, the bytes fed in, and the exact repaired text
// expected.
struct Utf8Case {
  const char* what;
  std::string input;
  std::string output;
};

TEST(ToValidUtf8, KeepsValidText) {
  // Each string sits at an edge of a sequence length or of an excluded range, so a limit that is
  // off by one flags one of them. The zero-byte string gets an explicit length of 9 so the literal
  // is not cut at the NUL, and the NUL must pass as ordinary ASCII.
  const std::string valid[] = {
      "",
      "plain ASCII",
      std::string("with\0zero", 9),
      "\xC2\x80\xDF\xBF",                  // two-byte ends
      "\xE0\xA0\x80\xEF\xBF\xBF",          // three-byte ends
      "\xED\x9F\xBF\xEE\x80\x80",          // around the surrogates
      "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",  // U+10000 and U+10FFFF
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC",
      kFffd,
  };
  // A valid text must hold in all three functions at once: copied unchanged, accepted, and counted
  // with no invalid run.
  for (const std::string& text : valid) {
    EXPECT_EQ(ToValidUtf8(text), text);
    EXPECT_TRUE(IsValidUtf8(text)) << text;
    EXPECT_EQ(CountUtf8Sequences(text).invalid, 0u) << text;
  }
}

TEST(ToValidUtf8, ReplacesEachMaximalInvalidSubpartOnce) {
  const std::string R = kFffd;
  // A byte that cannot continue the sequence begun so far ends it, and the cut prefix becomes one
  // replacement. In "mixed", F1 80 80 stops at E1, E1 80 stops at C2, and C2 stops at 62, giving
  // three replacements before "b". Each stray 80 or BF is then replaced alone. Overlong and
  // surrogate forms give one replacement per byte, because their second byte is already out of
  // range for the lead.
  const Utf8Case cases[] = {
      {"continuation alone", "\x80", R},
      {"two continuations", "a\x80\xBFz", "a" + R + R + "z"},
      {"C0/C1 leads", "\xC0\xAF\xC1\xBF", R + R + R + R},
      {"F5..FF leads", "\xF5\xF8\xFE\xFF", R + R + R + R},
      {"lead at end", "ab\xC3", "ab" + R},
      {"lead before ASCII",
       "\xC3"
       "A",
       R + "A"},
      {"three-byte cut after two",
       "\xE2\x82"
       "x",
       R + "x"},
      {"four-byte cut after three", "\xF0\x9F\x8E", R},
      {"overlong three-byte", "\xE0\x80\xAF", R + R + R},
      {"overlong four-byte", "\xF0\x80\x80\xAF", R + R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"cut sequence then valid one", "\xE2\x82\xC3\xA9", R + "\xC3\xA9"},
      {"lone Latin-1 letter", "caf\xE9", "caf" + R},
      // The example of the Unicode recommendation: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + R + R + R + "b" + R + "c" + R + R + "d"},
  };
  // Every input here must also be rejected by IsValidUtf8, so repair and validation cannot
  // disagree on what is broken.
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(ToValidUtf8(c.input), c.output) << c.what;
    EXPECT_FALSE(IsValidUtf8(c.input)) << c.what;
  }
}

// The Romanian pair shows what the census is for. The same three special letters count as 3
// multi-byte sequences and 0 invalid runs in UTF-8, but as 0 and 3 in a single-byte code page. A
// cut sequence is one invalid run, not one per byte.
TEST(CountUtf8Sequences, CountsMultiByteSequencesAndInvalidRuns) {
  const struct {
    const char* what;
    std::string text;
    size_t multiByte;
    size_t invalid;
  } cases[] = {
      {"ASCII", "plain", 0, 0},
      {"UTF-8 Romanian",
       "\xC8\x99i \xC8\x9B"
       "ar\xC4\x83",
       3, 0},
      {"Latin-2 Romanian",
       "\xBAi \xFE"
       "ar\xE3",
       0, 3},
      {"one stray byte in UTF-8", "\xC8\x99i \xC8\x9B\xE3", 2, 1},
      {"cut sequence counts once", "\xE2\x82", 0, 1},
      {"valid four-byte", "\xF0\x9F\x8E\xAC", 1, 0},
  };
  for (const auto& c : cases) {
    const Utf8Census census = CountUtf8Sequences(c.text);
    EXPECT_EQ(census.multiByte, c.multiByte) << c.what;
    EXPECT_EQ(census.invalid, c.invalid) << c.what;
  }
}

}  // namespace
}  // namespace orvane
