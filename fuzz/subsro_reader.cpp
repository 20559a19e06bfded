// The SubsRo reader on one search answer; posters are served locally.
#include <cstddef>
#include <cstdint>
#include <string>

#include "LocalSite.h"
#include "sites/Readers.h"

// Set once before any run, so each session's poster requests are answered locally.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvane::fuzz::ServePicturesOnly();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvane::fuzz::Session session;
  const bool found = orvane::ReadSubsRoAnswer(session.server, text);
  orvane::fuzz::CheckTable(session.server, found);
  // A SubsRo answer gives each movie exactly one subtitle, so every row the reader added must
  // count 1.
  for (int32_t i = 0; i < session.server.movieCount; ++i) {
    FUZZ_REQUIRE(session.server.GetMovie(i)->subtitleCount == 1);
  }
  return 0;
}
