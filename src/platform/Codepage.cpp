#include "platform/Codepage.h"

#include <cstddef>

namespace orvane {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

struct LeadRule {
  size_t length;       // bytes of the whole sequence; 0 for a byte that cannot lead
  unsigned char low;   // allowed range of the second byte; it excludes overlongs,
  unsigned char high;  // surrogates and code points above U+10FFFF
};

LeadRule RuleOf(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// How many bytes from pos form a well-formed start of a sequence; equals rule.length when
// the sequence is complete. Stopping at the first byte that does not fit makes every
// rejected run one maximal subpart, so it costs exactly one replacement character.
size_t AcceptedBytes(std::string_view text, size_t pos, const LeadRule& rule) {
  size_t taken = 1;
  while (taken < rule.length && pos + taken < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos + taken]);
    const unsigned char low = taken == 1 ? rule.low : 0x80;
    const unsigned char high = taken == 1 ? rule.high : 0xBF;
    if (byte < low || byte > high) break;
    ++taken;
  }
  return taken;
}

}  // namespace

std::string ToValidUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const LeadRule rule = RuleOf(static_cast<unsigned char>(text[pos]));
    if (rule.length == 0) {
      out += kReplacement;
      ++pos;
      continue;
    }
    const size_t taken = AcceptedBytes(text, pos, rule);
    if (taken == rule.length) {
      out.append(text, pos, taken);
    } else {
      out += kReplacement;
    }
    pos += taken;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    const LeadRule rule = RuleOf(static_cast<unsigned char>(text[pos]));
    if (rule.length == 0 || AcceptedBytes(text, pos, rule) != rule.length) return false;
    pos += rule.length;
  }
  return true;
}

Utf8Census CountUtf8Sequences(std::string_view text) {
  Utf8Census census;
  size_t pos = 0;
  while (pos < text.size()) {
    const LeadRule rule = RuleOf(static_cast<unsigned char>(text[pos]));
    const size_t taken = rule.length == 0 ? 1 : AcceptedBytes(text, pos, rule);
    if (rule.length == 0 || taken != rule.length) {
      ++census.invalid;
    } else if (rule.length > 1) {
      ++census.multiByte;
    }
    pos += taken;
  }
  return census;
}

}  // namespace orvane
