/*
 * Counts the characters of a UTF-8 text by class so that candidate decodings of one subtitle can
 * be compared. Each code point is decoded by hand. ASCII is tallied directly, and everything else
 * goes through KindOf, which dispatches on the Unicode block to small classifiers returning upper,
 * lower, uncased letter, neutral sign or odd. The language's own letters are decoded once into a
 * sorted vector so that each letter of the text can be binary-searched and counted as own or
 * foreign.
 */
#include "platform/LetterCensus.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// Upper and Lower are cased letters, Letter is an uncased one (Hebrew, Arabic, CJK), Neutral is a
// sign that ordinary text uses, and Odd marks a wrong code page.
enum class Kind { Upper, Lower, Letter, Neutral, Odd };

// Decodes the code point at pos of a valid UTF-8 text and moves pos past it.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  // The lead byte gives the sequence length, and the mask keeps its payload bits. For é (C3 A9):
  // 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  // The bound stops reading at the end of the text. pos still advances by the full length, which
  // ends the caller's loop.
  for (size_t k = 1; k < length && pos + k < text.size(); ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
  }
  pos += length;
  return code;
}

// For blocks that alternate capital and small letters. With evenIsUpper, Ā U+0100 is upper and ā
// U+0101 is lower.
Kind ByParity(char32_t c, bool evenIsUpper) {
  return ((c % 2 == 0) == evenIsUpper) ? Kind::Upper : Kind::Lower;
}

// Latin-1 Supplement: the signs a text uses are neutral, the rest are the marks of a wrong
// code page (º for ş, ¬ for Ź, ± for ą ...).
Kind LatinOneKind(char32_t c) {
  // Reached only for U+0080 and above, because the caller counts ASCII itself.
  if (c < 0xA0) return Kind::Odd;  // C1 controls
  if (c < 0xC0) {
    constexpr char32_t kTextSigns[] = {0xA0, 0xA1, 0xA3, 0xA7, 0xA9, 0xAB,
                                       0xAE, 0xB0, 0xB7, 0xBB, 0xBF};
    return std::find(std::begin(kTextSigns), std::end(kTextSigns), c) != std::end(kTextSigns)
               ? Kind::Neutral
               : Kind::Odd;
  }
  if (c == 0xD7 || c == 0xF7) return Kind::Odd;  // × ÷
  // U+00C0 to U+00DE are capitals; U+00DF onward, ß included, count as small.
  return c <= 0xDE ? Kind::Upper : Kind::Lower;
}

// Latin Extended-A pairs its letters upper then lower, shifting by one at ĸ and at ŉ.
Kind LatinExtendedAKind(char32_t c) {
  // The lone letters are settled before the parity ranges. Past Ÿ U+0178 the pairing flips again,
  // so Ź U+0179, which is odd, counts as upper.
  if (c == 0x138 || c == 0x149 || c == 0x17F) return Kind::Lower;
  if (c == 0x178) return Kind::Upper;
  if (c < 0x138) return ByParity(c, true);
  if (c < 0x149) return ByParity(c, false);
  if (c < 0x178) return ByParity(c, true);
  return ByParity(c, false);
}

Kind GreekKind(char32_t c) {
  if (c == 0x37E || c == 0x387) return Kind::Neutral;  // question mark, ano teleia
  // Checked before the capital range because ΐ U+0390 lies inside U+0388 to U+03AB yet is small.
  // U+0370 to U+0385 are odd except the question mark, and code points above U+03CE count as
  // uncased letters.
  if (c == 0x390 || (c >= 0x3AC && c <= 0x3CE)) return Kind::Lower;
  if (c == 0x386 || (c >= 0x388 && c <= 0x3AB)) return Kind::Upper;
  return c < 0x386 ? Kind::Odd : Kind::Letter;
}

Kind CyrillicKind(char32_t c) {
  // Called only for U+0400 to U+04FF. The first 48 are capitals and the next 48 small; from U+0460
  // on, the letters alternate capital then small.
  if (c < 0x430) return Kind::Upper;
  if (c < 0x460) return Kind::Lower;
  if (c >= 0x482 && c <= 0x489) return Kind::Odd;  // thousands sign, titlo and other marks
  return ByParity(c, true);
}

Kind HebrewKind(char32_t c) {
  if (c >= 0x5D0 && c <= 0x5F2) return Kind::Letter;
  return Kind::Neutral;  // points, cantillation, maqaf, geresh
}

// Everything before U+0620, the vowel marks, the Arabic digits and the marks from U+06D4 are
// neutral. The rest count as uncased letters.
Kind ArabicKind(char32_t c) {
  if ((c >= 0x64B && c <= 0x66D) || c == 0x670 || (c >= 0x6D4 && c <= 0x6ED) ||
      (c >= 0x6F0 && c <= 0x6F9) || c < 0x620) {
    return Kind::Neutral;  // punctuation, digits, vowel marks
  }
  return Kind::Letter;
}

Kind PunctuationKind(char32_t c) {
  if (c >= 0x2000 && c <= 0x206F) return Kind::Neutral;  // dashes, quotes, …, marks of direction
  constexpr char32_t kTextSigns[] = {0x20AC, 0x2116, 0x2122, 0x266A, 0x266B};  // € № ™ ♪ ♫
  return std::find(std::begin(kTextSigns), std::end(kTextSigns), c) != std::end(kTextSigns)
             ? Kind::Neutral
             : Kind::Odd;
}

// Catch-all for code points that KindOf routes nowhere else, so anything outside these ranges,
// such as private use or other scripts, counts as odd.
Kind EastAsianKind(char32_t c) {
  if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFE30 && c <= 0xFE4F) ||
      (c >= 0xFF01 && c <= 0xFF60)) {
    return Kind::Neutral;  // CJK and full-width punctuation
  }
  if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3040 && c <= 0x31FF) ||
      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
      (c >= 0xFF61 && c <= 0xFFDC)) {
    return Kind::Letter;
  }
  return Kind::Odd;
}

// Dispatches in ascending block order, and each test relies on the earlier ones having taken the
// lower code points, so reordering the tests changes the results.
Kind KindOf(char32_t c) {
  if (c < 0x100) return LatinOneKind(c);
  if (c < 0x180) return LatinExtendedAKind(c);
  if (c >= 0x200 && c <= 0x233) return ByParity(c, true);  // Ș ș Ț ț and their neighbours
  // The rest of Latin Extended-B, outside the parity range, counts as uncased letters.
  if (c < 0x250) return Kind::Letter;
  if (c == 0x2BB || c == 0x2BC) return Kind::Neutral;  // modifier apostrophes
  if (c < 0x300) return Kind::Odd;                     // spacing accents: ˇ ˘ ˙ ˛ ˝
  if (c < 0x370) return Kind::Neutral;                 // combining accents (Windows-1258)
  if (c < 0x400) return GreekKind(c);
  if (c < 0x500) return CyrillicKind(c);
  if (c >= 0x590 && c < 0x600) return HebrewKind(c);
  if (c >= 0x600 && c < 0x700) return ArabicKind(c);
  if (c >= 0xE01 && c <= 0xE5B) return Kind::Letter;  // Thai
  if (c >= 0x1E00 && c < 0x1F00) return ByParity(c, true);
  if (c >= 0x2000 && c < 0x2700) return PunctuationKind(c);
  return EastAsianKind(c);
}

// Tab, line feed, carriage return and form feed are allowed; every other C0 control and DEL is
// odd.
bool IsOddAscii(char32_t c) {
  const bool control = c < 0x20 || c == 0x7F;
  return control && c != '\t' && c != '\n' && c != '\r' && c != '\f';
}

// Decoding and sorting once lets each character of the text be looked up with binary_search
// instead of rescanning the UTF-8 letter string.
std::vector<char32_t> SortedCodePoints(std::string_view text) {
  std::vector<char32_t> codes;
  for (size_t pos = 0; pos < text.size();) codes.push_back(NextCodePoint(text, pos));
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace

LetterCensus TakeLetterCensus(std::string_view text, std::string_view letters) {
  const std::vector<char32_t> own = SortedCodePoints(letters);
  LetterCensus census;
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = NextCodePoint(text, pos);
    // ASCII letters are tallied separately and never reach nonAscii, own or foreign.
    if (c < 0x80) {
      if (c >= 'A' && c <= 'Z') ++census.asciiUpper;
      if (c >= 'a' && c <= 'z') ++census.asciiLower;
      if (IsOddAscii(c)) ++census.odd;
      continue;
    }
    ++census.nonAscii;
    // U+FFFD, which a failed conversion leaves behind, counts as odd.
    const Kind kind = c == 0xFFFD ? Kind::Odd : KindOf(c);
    if (kind == Kind::Odd) ++census.odd;
    if (kind == Kind::Odd || kind == Kind::Neutral) continue;
    ++census.nonAsciiLetters;
    if (kind == Kind::Upper) ++census.upper;
    if (kind == Kind::Lower) ++census.lower;
    // With no letter list, own and foreign stay 0.
    if (own.empty()) continue;
    if (std::binary_search(own.begin(), own.end(), c)) {
      ++census.own;
    } else {
      ++census.foreign;
    }
  }
  return census;
}

bool IsNonLatinAlphabet(std::string_view letters) {
  const std::vector<char32_t> codes = SortedCodePoints(letters);
  // The sorted front is the smallest code point, so this holds only when every letter is Greek or
  // later. Romanian's â (U+00E2) makes it false, and so does an empty list.
  return !codes.empty() && codes.front() >= 0x370;
}

}  // namespace orvane
