// SubtitleToUtf8ForLanguage on any bytes: the text is well-formed UTF-8 and the charset is
// named; valid UTF-8 without a byte order mark is handed on as it is.
// Input: one byte choosing the language, then the subtitle's bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "WellFormedUtf8.h"
#include "platform/SubtitleCharset.h"

namespace {

// A Latin-script language, a Cyrillic one, a Greek one, a multi-byte code page, none.
constexpr const char* kLanguages[] = {"Romanian", "Russian",  "Czech",
                                      "Greek",    "Japanese", "Unknown"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* language = kLanguages[data[0] % (sizeof kLanguages / sizeof kLanguages[0])];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  const orvane::SubtitleText subtitle = orvane::SubtitleToUtf8ForLanguage(bytes, language);
  FUZZ_REQUIRE(IsWellFormed(subtitle.text));
  FUZZ_REQUIRE(!subtitle.charset.empty());
  if (subtitle.source == orvane::SubtitleCharsetSource::Utf8) FUZZ_REQUIRE(subtitle.text == bytes);
  return 0;
}
