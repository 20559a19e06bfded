// The built-in unpacker: lists and extracts subtitle archives held in memory (libarchive).
//
// Reads zip, RAR 4 and 5, 7z, tar and gzip (a .tar.gz, or a .gz of one file, whose one entry
// takes the name kept in the gzip header, else "data"). Anything else is an error, never a
// one-entry "raw" archive of itself.
//
// Hostile archives: an entry with an absolute path or a ".." component, a link, a device, a
// FIFO, a socket or encrypted data is refused: listed with its verdict, never read or
// written. Reading stops as soon as an entry grows past ArchiveLimits::maxFileBytes or all
// entries read in one call past maxTotalBytes, so an archive that inflates without end costs
// no more memory than the file limit. A damaged archive is an error value; no function here
// throws.
//
// Typical use by the grab flow:
//   ArchiveListing listing = ListArchive(bytes);
//   if (!listing.ok()) ... listing.error ...
//   std::vector<SubtitleCandidate> ranked = RankSubtitleEntries(listing.entries, hints);
//   EntryBytes text = ReadArchiveEntry(bytes, ranked.front().path);  // convert, then
//   WriteFileAtomically(target, text.bytes, error);                   // save it under any name
// or, to unpack into a folder as the external unpacker would:
//   ArchiveExtraction done = ExtractArchiveEntries(bytes, {ranked.front().path}, folder);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A text subtitle of a three-hour film is well under 1 MiB and a styled one with embedded
// fonts a few MiB; the largest real subtitle file is a VobSub picture track (.sub), some tens
// of MiB for a whole film. 64 MiB leaves room for that and is still a small amount of memory
// for the one file held at a time.
inline constexpr uint64_t kMaxUnpackedFileBytes = 64ull << 20;
// A season pack of picture tracks stays below this; it bounds the disk one archive can fill.
inline constexpr uint64_t kMaxUnpackedTotalBytes = 256ull << 20;
// Subtitle packs hold at most a few hundred entries; the listing itself must stay small.
inline constexpr size_t kMaxArchiveEntries = 10000;

struct ArchiveLimits {
  uint64_t maxFileBytes = kMaxUnpackedFileBytes;    // one entry's content
  uint64_t maxTotalBytes = kMaxUnpackedTotalBytes;  // all entries read in one call
  size_t maxEntries = kMaxArchiveEntries;           // entries listed or passed over
};

// What the unpacker makes of an entry. Only kFile entries are ever read.
enum class EntryVerdict {
  kFile,
  kFolder,        // passed over, nothing to extract
  kAbsolutePath,  // "/etc/x", "\x", "C:\x", "C:x"
  kParentFolder,  // a ".." component ("../x.srt", "a\..\..\x.srt")
  kNoName,        // an empty path, or one of only "." and separators
  kSymbolicLink,
  kHardLink,
  kDevice,  // character or block device
  kFifo,
  kSocket,
  kOtherType,  // any other file type
  kEncrypted,  // data that would need a password
};

// "file", "folder", "absolute path", "parent folder (..) in path", "no name", "symbolic link",
// "hard link", "device", "FIFO", "socket", "unknown file type", "encrypted".
std::string_view VerdictText(EntryVerdict verdict);

struct ArchiveEntry {
  std::string path;   // as stored in the archive (UTF-8 where the archive says what it is)
  uint64_t size = 0;  // as the header declares it; 0 when it does not (gzip)
  bool sizeKnown = false;
  EntryVerdict verdict = EntryVerdict::kFile;
};

struct ArchiveListing {
  std::string error;   // empty on success; else why the archive could not be read
  std::string format;  // libarchive's name for the format, e.g. "ZIP 2.0 (deflation)"
  std::vector<ArchiveEntry> entries;  // in archive order, refused ones included
  bool ok() const { return error.empty(); }
};

// Lists every entry with its verdict. Reads headers only, no content.
ArchiveListing ListArchive(std::string_view archive, const ArchiveLimits& limits = {});

struct EntryBytes {
  std::string error;  // empty on success
  std::string bytes;  // the entry's whole content
  bool ok() const { return error.empty(); }
};

// The content of the first entry whose path equals entryPath exactly (a path from
// ListArchive). Refused entries and entries past the file limit give an error.
EntryBytes ReadArchiveEntry(std::string_view archive, const std::string& entryPath,
                            const ArchiveLimits& limits = {});

struct ExtractedEntry {
  std::string path;            // the entry's path in the archive
  std::filesystem::path file;  // what was written; empty when nothing was
  std::string problem;         // why nothing was written (verdict, limit, damage, disk error)
};

struct ArchiveExtraction {
  std::string error;  // empty when every chosen entry was read; else what stopped the reading
  std::vector<ExtractedEntry> entries;  // one per chosen entry met, in archive order
  bool ok() const { return error.empty(); }
};

// Writes the chosen entries (paths from ListArchive; every entry when entryPaths is empty)
// into the folder, which must exist. Each file lands directly in the folder under its own
// name made safe (SafeFileName), as the external unpacker's plain extract would put it; when
// two chosen entries share a name, the later one is named after its whole path instead
// ("CD2/Movie.srt" becomes "CD2_Movie.srt"). Each file is written atomically: an existing
// file of that name is replaced whole or kept. Refused entries are listed with their verdict
// and skipped. A damaged archive or a limit passed stops the reading; files written before
// stay. A chosen path that no entry has is listed last with the problem "not in the archive".
ArchiveExtraction ExtractArchiveEntries(std::string_view archive,
                                        const std::vector<std::string>& entryPaths,
                                        const std::filesystem::path& folder,
                                        const ArchiveLimits& limits = {});

}  // namespace orvane
