/*
 * Names a downloaded archive by matching its first bytes against a small table of signatures and
 * appending that kind's extension, but only when the name does not already end in something that
 * looks like one.
 */
#include "download/ArchiveMagic.h"

namespace orvane {

namespace {

struct Signature {
  std::string_view magic;
  std::string_view extension;
};

using namespace std::string_view_literals;

// The RAR 5 signature extends RAR 4's by one byte, so RAR 5 comes first.
constexpr Signature kSignatures[] = {
    {"PK\x03\x04"sv, "zip"},       {"PK\x05\x06"sv, "zip"},
    {"PK\x07\x08"sv, "zip"},       {"Rar!\x1A\x07\x01\x00"sv, "rar"},
    {"Rar!\x1A\x07\x00"sv, "rar"}, {"7z\xBC\xAF\x27\x1C"sv, "7z"},
    {"\x1F\x8B"sv, "gz"},
};

constexpr size_t kMaxExtensionLength = 5;

}  // namespace

std::string_view ArchiveExtensionFromMagic(std::string_view bytes) {
  for (const Signature& signature : kSignatures) {
    // Table order decides: the first signature the bytes start with wins, and input shorter than a
    // signature never matches it.
    if (bytes.starts_with(signature.magic)) return signature.extension;
  }
  return "";
}

bool HasFileExtension(std::string_view name) {
  const size_t dot = name.find_last_of('.');
  // A dot at index 0, as in ".srt", marks no extension.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot + 1);
  // "Movie.DVDRip-GROUP" fails here, because its seven-character tail is longer than five.
  if (extension.empty() || extension.size() > kMaxExtensionLength) return false;
  bool letter = false;
  for (const char c : extension) {
    const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!isLetter && !(c >= '0' && c <= '9')) return false;
    letter = letter || isLetter;
  }
  // A tail made only of digits, as in "Movie.2010", has no letter and does not count.
  return letter;
}

std::string AddArchiveExtension(const std::string& name, std::string_view bytes) {
  const std::string_view extension = ArchiveExtensionFromMagic(bytes);
  // With an unknown signature or an existing extension, the name is returned unchanged.
  if (extension.empty() || HasFileExtension(name)) return name;
  return name + "." + std::string(extension);
}

}  // namespace orvane
