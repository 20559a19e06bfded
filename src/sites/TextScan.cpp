#include "sites/TextScan.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>

namespace orvane {

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsLow(char c) { return static_cast<unsigned char>(c) <= 32; }

// Letters folded the same way whatever the C locale says, so a page's 8-bit text never
// matches differently on another machine.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedCopy(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

// Copies text into a new string, putting `to` in place of each match that next(from) finds.
template <typename FindNext>
std::string Rebuild(std::string_view text, size_t fromSize, std::string_view to, FindNext next) {
  std::string result;
  result.reserve(text.size());
  size_t done = 0;
  for (size_t hit = next(0); hit != npos; hit = next(done)) {
    result.append(text.substr(done, hit - done));
    result.append(to);
    done = hit + fromSize;
  }
  result.append(text.substr(done));
  return result;
}

}  // namespace

size_t FindFrom(std::string_view text, std::string_view needle, size_t from) {
  if (from > text.size()) return npos;
  return text.find(needle, from);
}

std::string TrimLow(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsLow(text[first])) ++first;
  while (last > first && IsLow(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  return Rebuild(text, from.size(), to, [&](size_t at) { return text.find(from, at); });
}

std::string ReplaceAllNoCase(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  // Search a folded copy; the folded text has the same length, so its positions hold for the
  // original.
  const std::string foldedText = FoldedCopy(text);
  const std::string foldedFrom = FoldedCopy(from);
  // Markup is full of the pattern's first character ("<"); a skip-table search passes over it.
  const std::boyer_moore_horspool_searcher searcher(foldedFrom.begin(), foldedFrom.end());
  return Rebuild(text, from.size(), to, [&](size_t at) -> size_t {
    const auto hit = std::search(foldedText.begin() + static_cast<std::ptrdiff_t>(at),
                                 foldedText.end(), searcher);
    return hit == foldedText.end() ? npos : static_cast<size_t>(hit - foldedText.begin());
  });
}

int32_t LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Too many digits saturate instead of overflowing.
    if (value <= INT32_MAX) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

void ParseElements(std::string_view text, std::vector<std::string>& list) {
  size_t open = text.find('<');
  while (open != npos) {
    const size_t nameEnd = FindFrom(text, ">", open + 1);
    if (nameEnd == npos) return;
    const size_t close = FindFrom(text, "</", nameEnd);
    if (close == npos) return;
    std::string line = TrimLow(text.substr(open + 1, nameEnd - open - 1));
    line += '=';
    line += TrimLow(text.substr(nameEnd + 1, close - nameEnd - 1));
    open = FindFrom(text, "<", close + 2);
    list.push_back(std::move(line));
  }
}

std::string ElementValue(const std::vector<std::string>& list, std::string_view name) {
  const std::string wanted = FoldedCopy(name);
  for (const std::string& line : list) {
    const size_t equals = line.find('=');
    if (equals == npos) continue;
    if (FoldedCopy(std::string_view(line).substr(0, equals)) == wanted)
      return line.substr(equals + 1);
  }
  return {};
}

std::string StripTags(std::string_view text) {
  std::string source = ReplaceAllNoCase(ReplaceAllNoCase(text, "&quot;", "\""), "&nbsp;", " ");
  // The closing tag makes the text after the last real tag reach the result.
  source += "<b>";
  std::string result;
  result.reserve(source.size());
  size_t done = 0;
  for (;;) {
    const size_t open = source.find('<', done);
    if (open == npos) break;
    const size_t close = source.find('>', open + 1);
    if (close == npos) break;
    result.append(source, done, open - done);
    done = close + 1;
  }
  return result;
}

DateTime UnixTimeToDateTime(uint32_t seconds) {
  using namespace std::chrono;
  const sys_seconds moment{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{moment - day};
  DateTime value;
  value.year = static_cast<int>(date.year());
  value.month = static_cast<int>(static_cast<unsigned>(date.month()));
  value.day = static_cast<int>(static_cast<unsigned>(date.day()));
  value.hour = static_cast<int>(time.hours().count());
  value.minute = static_cast<int>(time.minutes().count());
  value.second = static_cast<int>(time.seconds().count());
  return value;
}

std::string FormatDateTime(const DateTime& value) {
  using namespace std::chrono;
  const year_month_day date{year{value.year}, month{static_cast<unsigned>(value.month)},
                            day{static_cast<unsigned>(value.day)}};
  const sys_days dayPoint{date};
  std::tm parts{};
  parts.tm_year = value.year - 1900;
  parts.tm_mon = value.month - 1;
  parts.tm_mday = value.day;
  parts.tm_hour = value.hour;
  parts.tm_min = value.minute;
  parts.tm_sec = value.second;
  parts.tm_wday = static_cast<int>(weekday{dayPoint}.c_encoding());
  parts.tm_yday = static_cast<int>((dayPoint - sys_days{year{value.year} / January / 1}).count());
  char buffer[128];
  std::string text(buffer, std::strftime(buffer, sizeof buffer, "%x", &parts));
  const bool midnight =
      value.hour == 0 && value.minute == 0 && value.second == 0 && value.millisecond == 0;
  if (!midnight)
    text += ' ' + std::string(buffer, std::strftime(buffer, sizeof buffer, "%X", &parts));
  return text;
}

// A truncated page must not make the scan read past its end. When the text ends before an
// acceptable ">" turns up, the title is empty; when the title's closing "<" is missing, the
// title is the rest of the text. In both cases end is npos, so a caller's next search from it
// finds nothing and its loop ends.
std::string ScanLinkTitle(std::string_view text, size_t pos, size_t& end) {
  end = npos;
  const auto skipped = [&text](size_t at) {
    if (at + 1 >= text.size()) return false;
    const char next = text[at + 1];
    if (next == '<' || next == '\n' || next == ' ' || next == '/' || next == '&') return true;
    return at + 2 < text.size() && text[at + 2] == '<';
  };
  size_t close = FindFrom(text, ">", pos);
  while (close != npos && skipped(close)) close = text.find('>', close + 1);
  if (close == npos) return {};
  end = text.find('<', close + 1);
  const size_t stop = end == npos ? text.size() : end;
  return std::string(text.substr(close + 1, stop - close - 1));
}

}  // namespace orvane
