// UrlEncode: only the allowed characters come out, and decoding gives back the valid UTF-8
// form of the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/Codepage.h"
#include "transfer/UrlEncode.h"

namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
// Only meaningful after IsUpperHex; for example, 'C' gives 12.
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Checks the alphabet while decoding.
std::string Decode(const std::string& encoded) {
  std::string out;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const char c = encoded[i];
    if (c == '%') {
      // A '%' needs two more bytes, both upper-case hex; lower-case digits fail.
      FUZZ_REQUIRE(i + 2 < encoded.size() && IsUpperHex(encoded[i + 1]) &&
                   IsUpperHex(encoded[i + 2]));
      // For example, "%2F" gives 2*16+15 = 47, the '/' byte.
      out += static_cast<char>(HexValue(encoded[i + 1]) * 16 + HexValue(encoded[i + 2]));
      i += 2;
    } else if (c == '+') {
      out += ' ';
    } else {
      // Any other byte must be a letter or one of *@._-, so even digits are expected only as %XX.
      FUZZ_REQUIRE(IsLetter(c) || c == '*' || c == '@' || c == '.' || c == '_' || c == '-');
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The reference is ToValidUtf8, so invalid bytes are expected to be replaced before encoding.
  FUZZ_REQUIRE(Decode(orvane::UrlEncode(text)) == orvane::ToValidUtf8(text));
  return 0;
}
