// Inflates a complete gzip stream with Crypto++'s Gunzip filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

class GZBuffer {
 public:
  GZBuffer();
  // Inflates length bytes; raises CryptoPP::Exception (or a subclass) on bad input.
  void Inflate(const void* bytes, size_t length);
  int32_t size = 0;
  // The size inflated bytes followed by a zero byte.
  std::vector<char> data;
  // The inflated bytes read up to the first zero byte, as callers read them.
  const char* Text() const { return data.data(); }
};

}  // namespace orvane
