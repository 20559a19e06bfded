// DecodeAnswer on any Content-Type and body: the text is well-formed UTF-8 and the charset is
// named; a body read as UTF-8 for want of a declaration is handed on as it is, and a valid
// UTF-8 body without a usable declaration is read so. IsTextAnswer runs on the same input.
// Input: the Content-Type value, a 0x01 byte, the body; without a 0x01 byte, all body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "WellFormedUtf8.h"
#include "platform/AnswerCharset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\x01');
  const std::string contentType = cut == std::string::npos ? "" : input.substr(0, cut);
  const std::string body = cut == std::string::npos ? input : input.substr(cut + 1);

  const orvane::AnswerText answer = orvane::DecodeAnswer(body, contentType);
  FUZZ_REQUIRE(IsWellFormed(answer.text));
  FUZZ_REQUIRE(!answer.charset.empty());
  if (answer.source == orvane::CharsetSource::None) {
    FUZZ_REQUIRE((answer.charset == "UTF-8") == IsWellFormed(body));
    if (answer.charset == "UTF-8") FUZZ_REQUIRE(answer.text == body);
  }
  orvane::IsTextAnswer(body, contentType);
  return 0;
}
