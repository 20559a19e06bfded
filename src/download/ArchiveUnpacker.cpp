/*
 * Lists, reads and extracts the entries of an archive held in memory through libarchive, and
 * judges each entry before any of its content is touched. DescribeEntry turns a header into an
 * ArchiveEntry whose verdict comes from the path checks first and from the entry type second.
 * ArchiveReader wraps one forward pass: NextEntry must reach a header before ReadContent reads
 * that header's content. Its error, entry count and byte total persist across the pass, so once
 * error() is set every later NextEntry returns nullptr. Each public function builds its own reader
 * and so makes a fresh pass over the bytes.
 */
#include "download/ArchiveUnpacker.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <set>

#include "download/SafeFileName.h"

namespace orvane {

namespace {

// Deleter for the reader's unique_ptr, so archive_read_free runs on every exit from ArchiveReader,
// including a constructor that stopped part way.
struct ReaderFree {
  void operator()(archive* reader) const { archive_read_free(reader); }
};

// Renders a limit for messages, whole mebibytes as MiB and anything else in bytes: 64 << 20 gives
// "64 MiB", 1000 gives "1000 bytes", and (1 << 20) + 1 gives "1048577 bytes".
std::string LimitText(uint64_t bytes) {
  constexpr uint64_t kMiB = 1ull << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// Both characters split a path on every platform, so a path stored with backslashes is judged the
// same as one with slashes.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// ASCII only: names are raw bytes, whatever the locale says of the upper half.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  // A drive letter: "C:\x" and the drive-relative "C:x" both leave the folder.
  return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

// Empty parts are kept: "a//b/" gives "a", "", "b", "". An empty path gives one empty part, so the
// caller always sees at least one part.
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : path) {
    if (IsSeparator(c)) {
      // The moved-from string is cleared so the next part starts empty whatever the move left
      // behind.
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// Returns nullopt when the path is acceptable, so the caller falls back to the type verdict.
// Absolute wins over "..", and any ".." wins over a name: "a/../x.srt" is kParentFolder even
// though it names a file. A path made only of ".", empty parts and separators, such as "./" or "",
// is kNoName.
std::optional<EntryVerdict> JudgePath(const std::string& path) {
  if (IsAbsolute(path)) return EntryVerdict::kAbsolutePath;
  bool named = false;
  for (const std::string& part : PathParts(path)) {
    if (part == "..") return EntryVerdict::kParentFolder;
    if (!part.empty() && part != ".") named = true;
  }
  if (!named) return EntryVerdict::kNoName;
  return std::nullopt;
}

// Only a regular file whose data is unencrypted gets kFile; any type beyond the listed ones is
// kOtherType.
EntryVerdict JudgeType(archive_entry* entry) {
  // A hard link entry may carry the regular-file type; its target decides what it is.
  if (archive_entry_hardlink(entry) != nullptr) return EntryVerdict::kHardLink;
  switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
      return archive_entry_is_data_encrypted(entry) ? EntryVerdict::kEncrypted
                                                    : EntryVerdict::kFile;
    case AE_IFDIR:
      return EntryVerdict::kFolder;
    case AE_IFLNK:
      return EntryVerdict::kSymbolicLink;
    case AE_IFCHR:
    case AE_IFBLK:
      return EntryVerdict::kDevice;
    case AE_IFIFO:
      return EntryVerdict::kFifo;
    case AE_IFSOCK:
      return EntryVerdict::kSocket;
    default:
      return EntryVerdict::kOtherType;
  }
}

// The UTF-8 form of the name comes first, then the raw bytes, then an empty path, which JudgePath
// turns into kNoName.
std::string EntryPath(archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
  if (const char* raw = archive_entry_pathname(entry)) return raw;
  return "";
}

ArchiveEntry DescribeEntry(archive_entry* entry) {
  ArchiveEntry described;
  described.path = EntryPath(entry);
  // An unset size gives sizeKnown false and 0; a set but negative size still gives 0.
  described.sizeKnown = archive_entry_size_is_set(entry) != 0;
  const la_int64_t size = archive_entry_size(entry);
  described.size = described.sizeKnown && size > 0 ? static_cast<uint64_t>(size) : 0;
  // The path verdict takes precedence over the type: a symbolic link stored as "../x" reports
  // kParentFolder.
  described.verdict = JudgePath(described.path).value_or(JudgeType(entry));
  return described;
}

// One pass over an archive in memory. Every failure ends up in error(); nothing throws.
class ArchiveReader {
 public:
  // Turns on the gzip filter and the listed formats, then opens the bytes in place; libarchive
  // reads from them during the pass, so the viewed data must outlive the reader.
  ArchiveReader(std::string_view bytes, const ArchiveLimits& limits)
      : reader_(archive_read_new()), limits_(limits) {
    // With no reader, error_ stops every later call: NextEntry returns at its first check, and
    // format() tests reader_.
    if (!reader_) {
      error_ = "out of memory";
      return;
    }
    archive* reader = reader_.get();
    archive_read_support_filter_gzip(reader);
    archive_read_support_format_zip(reader);
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    archive_read_support_format_7zip(reader);
    archive_read_support_format_tar(reader);
    // "raw" takes any data at all; it is wanted only under gzip (see NextEntry).
    archive_read_support_format_raw(reader);
    // A failed open leaves error_ set, so the first NextEntry ends the pass.
    if (archive_read_open_memory(reader, bytes.data(), bytes.size()) != ARCHIVE_OK) Fail();
  }

  const std::string& error() const { return error_; }
  // The public functions read this after the headers; it is "" when there is no reader or
  // libarchive gives no name.
  std::string format() const {
    const char* name = reader_ ? archive_format_name(reader_.get()) : nullptr;
    return name ? name : "";
  }

  // The next entry's header, or nullptr at the end or on failure (then error() says why).
  archive_entry* NextEntry() {
    if (!error_.empty()) return nullptr;
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(reader_.get(), &entry);
    // Bare data is tested both here and at the first header, so input taken as a raw stream is
    // reported as not an archive whichever way the pass ends.
    if (status == ARCHIVE_EOF) {
      if (seen_ == 0 && IsBareData()) error_ = "not an archive";
      return nullptr;
    }
    // ARCHIVE_WARN still yields the entry; anything worse than a warning counts as damage.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      Fail();
      return nullptr;
    }
    if (seen_ == 0 && IsBareData()) {
      error_ = "not an archive";
      return nullptr;
    }
    // seen_ counts every header returned, whether read or not: with maxEntries 10000, the 10001st
    // header sets the error and is not returned.
    if (++seen_ > limits_.maxEntries) {
      error_ = "the archive holds more than " + std::to_string(limits_.maxEntries) + " entries";
      return nullptr;
    }
    return entry;
  }

  // Reads the current entry's content into `out`. On failure `problem` says why and error()
  // is set too: a passed limit or damage ends the pass.
  bool ReadContent(const ArchiveEntry& entry, std::string& out, std::string& problem) {
    out.clear();
    // A declared size over the limit is refused before any byte is read; past this check the
    // reserve below is bounded by maxFileBytes.
    if (entry.sizeKnown && entry.size > limits_.maxFileBytes) return FileTooLarge(problem);
    // One allocation when the header tells the truth; pages a lie leaves untouched cost
    // nothing.
    if (entry.sizeKnown) out.reserve(entry.size);
    std::array<char, 64 * 1024> chunk;
    for (;;) {
      const la_ssize_t got = archive_read_data(reader_.get(), chunk.data(), chunk.size());
      // Zero marks the end of this entry's data.
      if (got == 0) return true;
      if (got < 0) {
        Fail();
        problem = error_;
        return false;
      }
      const auto count = static_cast<uint64_t>(got);
      // Checked before appending, so the content never holds more than the limit.
      if (out.size() + count > limits_.maxFileBytes) return FileTooLarge(problem);
      // total_ keeps growing across the entries of one reader, so in ExtractArchiveEntries all
      // chosen entries share maxTotalBytes. With 256 MiB, after two 100 MiB entries, a third stops
      // at the chunk that would push the sum past 256 MiB. Both error_ and problem are set, so the
      // pass ends.
      if (total_ + count > limits_.maxTotalBytes) {
        error_ = problem = "the archive unpacks to more than " + LimitText(limits_.maxTotalBytes) +
                           ", the limit for one archive";
        return false;
      }
      out.append(chunk.data(), count);
      total_ += count;
    }
  }

 private:
  // Only a gzip stream makes a one-entry "raw" archive; other bytes are no archive at all.
  bool IsBareData() {
    archive* reader = reader_.get();
    return archive_format(reader) == ARCHIVE_FORMAT_RAW &&
           archive_filter_code(reader, 0) != ARCHIVE_FILTER_GZIP;
  }

  // Prefixes libarchive's own message, or "unreadable" when it gives none, so every damage message
  // starts with "damaged archive: ".
  void Fail() {
    const char* text = archive_error_string(reader_.get());
    error_ = std::string("damaged archive: ") + (text ? text : "unreadable");
  }

  // Sets error_ as well as problem, so a file over the limit ends the whole pass, not just this
  // entry.
  bool FileTooLarge(std::string& problem) {
    error_ = problem =
        "larger than " + LimitText(limits_.maxFileBytes) + ", the limit for one unpacked file";
    return false;
  }

  std::unique_ptr<archive, ReaderFree> reader_;
  ArchiveLimits limits_;
  std::string error_;
  // Headers returned so far; compared with maxEntries and used to spot bare data at the first
  // header.
  size_t seen_ = 0;
  // Content bytes this reader has read over all entries, bounded by maxTotalBytes.
  uint64_t total_ = 0;
};

// Gives an exception, such as a failed allocation, the same error-text form that the public
// functions return.
std::string Unexpected(const std::exception& e) {
  return std::string("cannot unpack: ") + e.what();
}

// Returns the text after the last separator of either kind: "a\b/c.srt" gives "c.srt", and a path
// ending in a separator gives "".
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the folders in the name: separators become '_' before SafeFileName, so "CD2/Movie.srt"
// goes in as "CD2_Movie.srt".
std::string WholePathName(const std::string& path) {
  std::string name = path;
  for (char& c : name) {
    if (IsSeparator(c)) c = '_';
  }
  return SafeFileName(name);
}

// The file name for an entry: its own name, or its whole path when that name is taken.
std::string ChooseFileName(const std::string& path, std::set<std::string>& taken) {
  // A candidate is claimed only if SafeFileName left it non-empty and no earlier entry of this
  // pass took it. With "CD1/Movie.srt" then "CD2/Movie.srt", the first claims the base name and
  // the second falls back to its whole-path name; when both are taken the result is "".
  for (const std::string& name : {SafeFileName(BaseName(path)), WholePathName(path)}) {
    if (!name.empty() && taken.insert(name).second) return name;
  }
  return "";
}

// Carries out one chosen entry; false when the pass must stop.
bool ExtractEntry(ArchiveReader& reader, const ArchiveEntry& entry,
                  const std::filesystem::path& folder, std::set<std::string>& taken,
                  ExtractedEntry& done) {
  // A refused entry records its verdict and returns true, so the pass moves to the next entry
  // without reading this one.
  if (entry.verdict != EntryVerdict::kFile) {
    done.problem = "refused: " + std::string(VerdictText(entry.verdict));
    return true;
  }
  std::string bytes;
  // Content is read before a name is chosen. A read failure has already set the reader's error, so
  // false ends the pass.
  if (!reader.ReadContent(entry, bytes, done.problem)) return false;
  const std::string name = ChooseFileName(entry.path, taken);
  // An entry with no free name gets a problem but does not stop the pass; its bytes have already
  // counted toward the total.
  if (name.empty()) {
    done.problem = "no usable file name";
    return true;
  }
  std::string writeError;
  // A write error stays with this entry, and the pass goes on.
  if (WriteFileAtomically(folder / name, bytes, writeError)) {
    done.file = folder / name;
  } else {
    done.problem = writeError;
  }
  return true;
}

}  // namespace

std::string_view VerdictText(EntryVerdict verdict) {
  switch (verdict) {
    case EntryVerdict::kFile:
      return "file";
    case EntryVerdict::kFolder:
      return "folder";
    case EntryVerdict::kAbsolutePath:
      return "absolute path";
    case EntryVerdict::kParentFolder:
      return "parent folder (..) in path";
    case EntryVerdict::kNoName:
      return "no name";
    case EntryVerdict::kSymbolicLink:
      return "symbolic link";
    case EntryVerdict::kHardLink:
      return "hard link";
    case EntryVerdict::kDevice:
      return "device";
    case EntryVerdict::kFifo:
      return "FIFO";
    case EntryVerdict::kSocket:
      return "socket";
    case EntryVerdict::kOtherType:
      return "unknown file type";
    case EntryVerdict::kEncrypted:
      return "encrypted";
  }
  // Covers a value outside the listed enumerators.
  return "unknown file type";
}

// The loop ends at the archive's end, at a failure or at the entry limit. The error is taken from
// the reader after the loop, so it tells why the loop stopped, and entries listed before a failure
// are kept.
ArchiveListing ListArchive(std::string_view archive, const ArchiveLimits& limits) {
  ArchiveListing listing;
  try {
    ArchiveReader reader(archive, limits);
    while (archive_entry* entry = reader.NextEntry()) {
      listing.entries.push_back(DescribeEntry(entry));
    }
    listing.error = reader.error();
    listing.format = reader.format();
  } catch (const std::exception& e) {
    listing.error = Unexpected(e);
  }
  return listing;
}

// Only the first entry with an exactly equal path is used, and the function returns right after
// it, whether it was read or refused. On a failed read the partial bytes are dropped, so bytes
// holds either the whole content or nothing.
EntryBytes ReadArchiveEntry(std::string_view archive, const std::string& entryPath,
                            const ArchiveLimits& limits) {
  EntryBytes result;
  try {
    ArchiveReader reader(archive, limits);
    while (archive_entry* header = reader.NextEntry()) {
      const ArchiveEntry entry = DescribeEntry(header);
      if (entry.path != entryPath) continue;
      if (entry.verdict != EntryVerdict::kFile) {
        result.error = "refused: " + std::string(VerdictText(entry.verdict));
      } else if (!reader.ReadContent(entry, result.bytes, result.error)) {
        result.bytes.clear();
      }
      return result;
    }
    // With no match, a reader error such as damage or the entry limit is reported ahead of the
    // plain "no entry" text, since it may have stopped the pass before the entry.
    result.error = reader.error().empty() ? "no entry " + entryPath : reader.error();
  } catch (const std::exception& e) {
    result.bytes.clear();
    result.error = Unexpected(e);
  }
  return result;
}

ArchiveExtraction ExtractArchiveEntries(std::string_view archive,
                                        const std::vector<std::string>& entryPaths,
                                        const std::filesystem::path& folder,
                                        const ArchiveLimits& limits) {
  ArchiveExtraction extraction;
  try {
    // Duplicate chosen paths collapse in the set, so each path is looked for once.
    const std::set<std::string> chosen(entryPaths.begin(), entryPaths.end());
    std::set<std::string> met;
    std::set<std::string> taken;
    ArchiveReader reader(archive, limits);
    while (archive_entry* header = reader.NextEntry()) {
      const ArchiveEntry entry = DescribeEntry(header);
      // With no choice, every entry but a folder is taken, refused ones included so they show with
      // their verdict; otherwise only entries whose path was chosen. Two entries sharing a chosen
      // path are both taken.
      if (chosen.empty() ? entry.verdict == EntryVerdict::kFolder : !chosen.contains(entry.path))
        continue;
      met.insert(entry.path);
      ExtractedEntry& done = extraction.entries.emplace_back();
      done.path = entry.path;
      // A false return means the reader's error is set; the loop stops, and the error below says
      // why.
      if (!ExtractEntry(reader, entry, folder, taken, done)) break;
    }
    extraction.error = reader.error();
    // Unmet paths are added only when the whole archive was passed; after a stop they might lie
    // further on, so they are not called missing.
    if (extraction.ok()) {
      for (const std::string& path : chosen) {
        if (!met.contains(path)) extraction.entries.push_back({path, {}, "not in the archive"});
      }
    }
  } catch (const std::exception& e) {
    extraction.error = Unexpected(e);
  }
  return extraction;
}

}  // namespace orvane
