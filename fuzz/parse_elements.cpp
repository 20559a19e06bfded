// ParseElements and ElementValue on one element's inner text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "sites/TextScan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> list;
  orvane::ParseElements(text, list);
  // Every line takes an opening "<" and a "</" of its own.
  FUZZ_REQUIRE(list.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), '<')) / 2);
  for (const std::string& line : list) {
    FUZZ_REQUIRE(line.find('=') != std::string::npos);
    FUZZ_REQUIRE(line.size() <= text.size());
  }
  // The first line is found by its own name (names end at the first "=", as lines are read).
  if (!list.empty()) {
    const std::string& first = list.front();
    const size_t equals = first.find('=');
    FUZZ_REQUIRE(orvane::ElementValue(list, first.substr(0, equals)) == first.substr(equals + 1));
  }
  return 0;
}
