#include "transfer/UrlEncode.h"

#include "platform/Codepage.h"

namespace orvane {

namespace {

bool KeptAsIs(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  switch (byte) {
    case '*':
    case '@':
    case '.':
    case '_':
    case '-':
      return true;
    default:
      return false;
  }
}

void AppendEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

// Unlike the usual form encoding, digits are escaped too; the sites expect titles that way.
std::string UrlEncode(const std::string& text) {
  std::string out;
  for (const char c : ToValidUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptAsIs(byte)) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      AppendEscape(out, byte);
    }
  }
  return out;
}

}  // namespace orvane
