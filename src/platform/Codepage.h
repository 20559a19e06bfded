// The program's 8-bit code page is UTF-8; outside bytes that are not valid UTF-8 are shown
// as replacement characters.
#pragma once

#include <string>

namespace orvane {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(const std::string& text);

}  // namespace orvane
