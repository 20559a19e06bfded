// SettleFileName then SafeFileName, as a grab names its file: the input is the server's name,
// then optionally a 0x01 byte and the row caption.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "download/SafeFileName.h"

namespace {

void CheckSafe(const std::string& name) {
  FUZZ_REQUIRE(name.find_first_of("/\\\"") == std::string::npos);
  FUZZ_REQUIRE(name != "." && name != "..");
  FUZZ_REQUIRE(name.size() <= 255);
  for (const char c : name) FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  FUZZ_REQUIRE(name.empty() || (name.front() != ' ' && name.back() != ' '));
  FUZZ_REQUIRE(orvane::SafeFileName(name) == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\x01');
  const std::string fileName = input.substr(0, cut);
  const std::string caption = cut == std::string::npos ? std::string() : input.substr(cut + 1);
  const std::string settled = orvane::SettleFileName(fileName, caption);
  if (fileName != "noname.zip" && fileName != "< unknown >") FUZZ_REQUIRE(settled == fileName);
  CheckSafe(orvane::SafeFileName(settled));
  CheckSafe(orvane::SafeFileName(input));
  return 0;
}
