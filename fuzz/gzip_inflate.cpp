// GZBuffer::Inflate on any bytes: a damaged stream raises CryptoPP::Exception, nothing else.
#include <cryptopp/cryptlib.h>

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "transfer/GZBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::GZBuffer buffer;
  try {
    buffer.Inflate(data, size);
  } catch (const CryptoPP::Exception&) {
    return 0;
  }
  FUZZ_REQUIRE(buffer.size >= 0);
  FUZZ_REQUIRE(static_cast<size_t>(buffer.size) == buffer.data.size() - 1);
  FUZZ_REQUIRE(buffer.data.back() == '\0');
  return 0;
}
