// The program's 8-bit code page is UTF-8; outside bytes that are not valid UTF-8 are shown
// as replacement characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(const std::string& text);

// True when the text is well-formed UTF-8 (no overlongs, surrogates or code points above
// U+10FFFF), that is when ToValidUtf8 would leave it as it is.
bool IsValidUtf8(std::string_view text);

// How much of a text reads as UTF-8: its well-formed sequences of two to four bytes, and its
// invalid runs (each run that ToValidUtf8 would replace by one U+FFFD).
struct Utf8Census {
  size_t multiByte = 0;
  size_t invalid = 0;
};
Utf8Census CountUtf8Sequences(std::string_view text);

}  // namespace orvane
