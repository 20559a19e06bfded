// ToValidUtf8: the result is well-formed UTF-8, valid text passes unchanged, and a second pass
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "WellFormedUtf8.h"
#include "platform/Codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string valid = orvane::ToValidUtf8(text);
  FUZZ_REQUIRE(IsWellFormed(valid));
  FUZZ_REQUIRE(orvane::ToValidUtf8(valid) == valid);
  if (IsWellFormed(text)) FUZZ_REQUIRE(valid == text);
  return 0;
}
