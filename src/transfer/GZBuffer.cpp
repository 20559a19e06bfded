#include "transfer/GZBuffer.h"

#include <cryptopp/gzip.h>

namespace orvane {

GZBuffer::GZBuffer() : data(2, '\0') {}

// A fresh filter per call: a stream that failed must not leave state behind for the next one.
void GZBuffer::Inflate(const void* bytes, size_t length) {
  CryptoPP::Gunzip gunzip;
  gunzip.Put(static_cast<const CryptoPP::byte*>(bytes), length);
  // Ending the message makes the filter check the trailer, so a cut stream raises here.
  gunzip.MessageEnd();
  const auto available = static_cast<size_t>(gunzip.MaxRetrievable());
  size = static_cast<int32_t>(available);
  data.assign(available + 1, '\0');
  gunzip.Get(reinterpret_cast<CryptoPP::byte*>(data.data()), available);
}

}  // namespace orvane
