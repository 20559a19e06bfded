// StripTags: the text outside tags.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "sites/TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string stripped = orvane::StripTags(text);
  // The entity replacements only shrink the text, and every "<" left opens a tag.
  FUZZ_REQUIRE(stripped.size() <= text.size());
  FUZZ_REQUIRE(stripped.find('<') == std::string::npos);
  // Text without "<" or "&" passes unchanged.
  if (text.find_first_of("<&") == std::string::npos) FUZZ_REQUIRE(stripped == text);
  return 0;
}
