// Text helpers shared by the site readers.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Position of needle in text at or after from, or npos (from past the end gives npos).
size_t FindFrom(std::string_view text, std::string_view needle, size_t from);
// Removes leading and trailing characters whose code is 32 or less.
std::string TrimLow(std::string_view text);
// Replaces every occurrence; letters compared without regard to case. Linear time.
std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to);
// Replaces every occurrence, exact comparison. Linear time.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Leading integer as C atol reads it (blanks, sign, digits); 0 when there is none.
int32_t LeadingInt(std::string_view text);

// Name=value lines of one element's flat children.
void ParseElements(std::string_view text, std::vector<std::string>& list);
// The value of the first line whose name equals name without regard to case, or empty.
std::string ElementValue(const std::vector<std::string>& list, std::string_view name);

// All text outside tags, after &quot; and &nbsp; are replaced.
std::string StripTags(std::string_view text);

// Calendar date and time (UTC, no zone conversion) of an unsigned count of seconds since 1970.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};
DateTime UnixTimeToDateTime(uint32_t seconds);
// The locale's short date, and when the time is not midnight a blank and the long time.
std::string FormatDateTime(const DateTime& value);

// The title scan of the SP and SubsRo readers: from pos, take the next ">"; while the
// character after it is "<", LF, " ", "/" or "&", or the one two places after is "<", take the
// next ">". Returns the text after the chosen ">" up to the next "<"; end receives the position
// of that "<" (npos when the text ends first).
std::string ScanLinkTitle(std::string_view text, size_t pos, size_t& end);

}  // namespace orvane
