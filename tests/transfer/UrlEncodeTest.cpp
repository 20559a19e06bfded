/*
 * Pins the byte-by-byte encoding that UrlEncode applies. ASCII letters and *@._- stay as they are,
 * a space becomes +, and every other byte, digits included, becomes % followed by two upper-case
 * hex digits. Each byte or cut-short sequence that is not valid UTF-8 becomes the three escaped
 * bytes of the replacement character. The overload that takes a session pointer, given nullptr,
 * encodes the same way.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "transfer/UrlEncode.h"

namespace orvane {
namespace {

struct EncodeCase {
  std::string text;
  std::string encoded;
};

TEST(UrlEncode, EncodesByteByByte) {
  const EncodeCase cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"ABCXYZ", "ABCXYZ"},
      {"a b", "a+b"},
      {"  ", "++"},
      {"2", "%32"},
      {"0123456789", "%30%31%32%33%34%35%36%37%38%39"},
      {"Alien 1979", "Alien+%31%39%37%39"},
      {"*@._-", "*@._-"},
      {"+", "%2B"},
      {"/", "%2F"},
      {"&", "%26"},
      {"=", "%3D"},
      {"~", "%7E"},
      {"%", "%25"},
      {"?#'\"", "%3F%23%27%22"},
      {"a\tb\n", "a%09b%0A"},
      {std::string(1, '\0'), "%00"},
      {"\x7F", "%7F"},
      {"caf\xC3\xA9", "caf%C3%A9"},  // e with acute accent
      {"\xE2\x82\xAC", "%E2%82%AC"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(UrlEncode(c.text), c.encoded) << "text: " << c.text;
  }
}

TEST(UrlEncode, EscapesEveryOtherPrintableAsciiCharacter) {
  const std::string kept = "*@._-";
  // Walks 0x21 through 0x7E, printable ASCII without the space, and expects each non-letter
  // outside the kept set as %XX; for example, '0' (0x30) gives %30.
  for (int c = 0x21; c < 0x7F; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter || kept.find(static_cast<char>(c)) != std::string::npos) continue;
    char expected[4];
    std::snprintf(expected, sizeof expected, "%%%.2X", c);
    EXPECT_EQ(UrlEncode(std::string(1, static_cast<char>(c))), expected) << "char " << c;
  }
}

TEST(UrlEncode, InvalidUtf8BecomesTheReplacementCharacter) {
  const EncodeCase cases[] = {
      {"\xE9", "%EF%BF%BD"},  // a lone Latin-1 byte
      {"caf\xE9 au", "caf%EF%BF%BD+au"},
      {"\xC3", "%EF%BF%BD"},  // cut short at the end
      {"\xFF\xFE", "%EF%BF%BD%EF%BF%BD"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(UrlEncode(c.text), c.encoded) << "text: " << c.text;
  }
}

TEST(UrlEncode, SessionOverloadGivesTheSameResult) {
  EXPECT_EQ(UrlEncode(nullptr, "The Matrix 2"), "The+Matrix+%32");
}

}  // namespace
}  // namespace orvane
