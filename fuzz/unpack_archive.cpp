// The built-in unpacker on any bytes, as a server's archive: ListArchive, the subtitle ranking,
// ReadArchiveEntry on the file entries, and the naming by magic bytes. An error value is fine;
// a crash, a leak, a file entry that could leave its folder or content past the limit is not.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "download/ArchiveMagic.h"
#include "download/ArchiveUnpacker.h"
#include "download/SubtitleInArchive.h"

namespace {

// Small limits keep each run fast; the code paths are those of the real ones.
orvane::ArchiveLimits FuzzLimits() {
  orvane::ArchiveLimits limits;
  limits.maxFileBytes = 1 << 20;
  limits.maxTotalBytes = 2 << 20;
  limits.maxEntries = 64;
  return limits;
}

constexpr size_t kMaxReads = 4;

bool CouldLeaveTheFolder(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return true;
  const char first = static_cast<char>(path[0] | 0x20);
  if (path.size() >= 2 && first >= 'a' && first <= 'z' && path[1] == ':') return true;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (path.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string named = orvane::AddArchiveExtension("48213", bytes);
  FUZZ_REQUIRE(named.starts_with("48213"));

  const orvane::ArchiveLimits limits = FuzzLimits();
  const orvane::ArchiveListing listing = orvane::ListArchive(bytes, limits);
  FUZZ_REQUIRE(listing.entries.size() <= limits.maxEntries);
  for (const orvane::ArchiveEntry& entry : listing.entries) {
    if (entry.verdict == orvane::EntryVerdict::kFile)
      FUZZ_REQUIRE(!CouldLeaveTheFolder(entry.path));
  }

  orvane::VideoHints hints;
  hints.season = 1;
  hints.episode = 2;
  hints.cd = 2;
  const auto ranked = orvane::RankSubtitleEntries(listing.entries, hints);
  FUZZ_REQUIRE(ranked.size() <= listing.entries.size());

  size_t reads = 0;
  for (const orvane::ArchiveEntry& entry : listing.entries) {
    if (entry.verdict != orvane::EntryVerdict::kFile || ++reads > kMaxReads) continue;
    const orvane::EntryBytes read = orvane::ReadArchiveEntry(bytes, entry.path, limits);
    FUZZ_REQUIRE(read.bytes.size() <= limits.maxFileBytes);
    FUZZ_REQUIRE(read.ok() || read.bytes.empty());
  }
  return 0;
}
