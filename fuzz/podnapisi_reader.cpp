// The Podnapisi reader on one (already inflated) XML answer; posters are served locally.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LocalSite.h"
#include "sites/Readers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvane::fuzz::ServePicturesOnly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvane::fuzz::Session session;
  const bool found = orvane::ReadPodnapisiAnswer(session.server, text);
  orvane::fuzz::CheckTable(session.server, found);
  return 0;
}
