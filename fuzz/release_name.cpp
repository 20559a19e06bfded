// ParseReleaseName on a release text as a site sends it, and ReleaseTextInComment on a comment.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "search/ReleaseName.h"
#include "search/SubtitleFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const orvane::ReleaseName name = orvane::ParseReleaseName(text);
  // The title is made of the name's own characters, blanks between words.
  FUZZ_REQUIRE(name.title.size() <= text.size());
  FUZZ_REQUIRE(name.title.empty() || (name.title.front() != ' ' && name.title.back() != ' '));
  FUZZ_REQUIRE(name.title.find("  ") == std::string::npos);
  FUZZ_REQUIRE(name.year == 0 || (name.year >= 1900 && name.year <= 9999));
  FUZZ_REQUIRE(name.episode < 0 || name.lastEpisode >= name.episode);
  FUZZ_REQUIRE(name.group.size() <= text.size());

  // A comment's release text is taken from the comment: never longer than it.
  const std::string release = orvane::ReleaseTextInComment(text);
  FUZZ_REQUIRE(release.size() <= text.size());
  return 0;
}
