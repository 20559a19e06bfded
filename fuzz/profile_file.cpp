// The settings-file parser: ParseProfile, FormatProfile, and a key set then found again. The
// input is the file's text, then optionally 0x01-separated section, key and value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/ProfileFile.h"

namespace {

std::string_view NextPart(std::string_view& text) {
  const size_t cut = text.find('\x01');
  const std::string_view part = text.substr(0, cut);
  text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  return part;
}

bool IsEdgeBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsEdgeBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsEdgeBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A name the program itself would write: one line, no syntax characters, no edge blanks.
bool IsPlainName(std::string_view name) {
  return !name.empty() && Trim(name) == name &&
         name.find_first_of("=[];\r\n") == std::string_view::npos;
}

void CheckReparse(const orvane::Profile& profile) {
  FUZZ_REQUIRE(orvane::ParseProfile(orvane::FormatProfile(profile)) == profile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string text(NextPart(input));
  orvane::Profile profile = orvane::ParseProfile(text);
  CheckReparse(profile);
  if (input.empty()) return 0;

  const std::string section(NextPart(input));
  const std::string key(NextPart(input));
  const std::string value(input);
  orvane::SetProfileValue(profile, section, key, value);
  if (!IsPlainName(section) || !IsPlainName(key)) return 0;
  CheckReparse(profile);
  std::string found;
  FUZZ_REQUIRE(orvane::FindProfileValue(profile, section, key, found));
  FUZZ_REQUIRE(found == Trim(std::string_view(value).substr(0, value.find_first_of("\r\n"))));
  return 0;
}
