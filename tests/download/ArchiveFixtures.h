// Archives made at test time: libarchive's writer for the formats it writes, small hand-made
// writers for what it cannot (stored RAR 4 and 5, gzip with a name, zip bombs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::test {

struct FixtureEntry {
  std::string path;
  std::string content;
  unsigned type = 0100000;  // AE_IFREG; AE_IFDIR, AE_IFLNK, AE_IFCHR, AE_IFIFO ... as in stat
  std::string link;         // a symbolic link's target, or a hard link's target
  bool hardLink = false;
};

inline FixtureEntry File(std::string path, std::string content) {
  return {std::move(path), std::move(content), 0100000, "", false};
}
inline FixtureEntry Folder(std::string path) { return {std::move(path), "", 0040000, "", false}; }
inline FixtureEntry Link(std::string path, std::string target) {
  return {std::move(path), "", 0120000, std::move(target), false};
}
inline FixtureEntry HardLink(std::string path, std::string target) {
  return {std::move(path), "", 0100000, std::move(target), true};
}
// A device, FIFO or socket: `type` as in stat.
inline FixtureEntry Special(std::string path, unsigned type) {
  return {std::move(path), "", type, "", false};
}

// kZipEncrypted: zip with traditional encryption (password "secret").
enum class WriterFormat { kZip, kZipEncrypted, kSevenZip, kTar, kTarGz };

// The entries written by libarchive in that format.
std::string WriteArchive(WriterFormat format, const std::vector<FixtureEntry>& entries);

// One gzip member holding the content, with the original name in its header when not empty.
std::string Gzip(const std::string& content, const std::string& name);

// Stored (uncompressed) RAR archives. Entries are files or folders (type AE_IFDIR), or with
// RAR 4 also symbolic links (stored the Unix way).
std::string StoredRar4(const std::vector<FixtureEntry>& entries);
std::string StoredRar5(const std::vector<FixtureEntry>& entries);

// A raw deflate stream of `mebibytes` MiB of the letter "a", about 1 KiB per MiB, built from
// independent flushed pieces so it costs little to make. (Not zeros: zeros under gzip read as
// an empty tar.)
struct Deflated {
  std::string stream;
  uint32_t crc = 0;   // CRC-32 of the inflated bytes
  uint64_t size = 0;  // inflated size
};
Deflated DeflateLetters(uint64_t mebibytes);

// A zip of one deflated entry that declares `declaredSize` as its inflated size (the truth,
// or a lie); a gzip member of the same stream (gzip declares no size up front).
std::string ZipOfDeflated(const std::string& name, const Deflated& data, uint32_t declaredSize);
std::string GzipOfDeflated(const Deflated& data);

}  // namespace orvane::test
