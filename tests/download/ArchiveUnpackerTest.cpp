/*
 * Exercises ListArchive, ReadArchiveEntry and ExtractArchiveEntries on archives built by the test
 * fixtures. Parameterised suites cover each readable format, entries that must be refused,
 * compression bombs run in a forked child with a memory bound, and damaged archives that must fail
 * without replacing existing files. Plain tests cover the total, per-file and entry-count limits
 * and the naming of extracted files. Each case builds its archive at run time and extracts into a
 * TempFolder.
 */
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixtures.h"
#include "TempFolder.h"
#include "download/ArchiveUnpacker.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using test::Deflated;
using test::File;
using test::FixtureEntry;
using test::Link;
using test::ReadWhole;
using test::TempFolder;
using test::WriteArchive;
using test::WriterFormat;

// Always the first entry in ArchiveFormatTest, so each format is checked to return these bytes
// unchanged, CRLFs included.
const std::string kMovieSrt = "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there.\r\n";
const std::string kEnglishSrt = "1\r\n00:00:03,000 --> 00:00:04,000\r\nGeneral Kenobi.\r\n";

// The usual pack: a subtitle at the top and one in a folder.
std::vector<FixtureEntry> UsualPack() {
  return {File("Movie.srt", kMovieSrt), test::Folder("Subs"),
          File("Subs/Movie.en.srt", kEnglishSrt)};
}

std::vector<std::string> Paths(const std::vector<ArchiveEntry>& entries) {
  std::vector<std::string> paths;
  for (const ArchiveEntry& entry : entries) paths.push_back(entry.path);
  return paths;
}

// Returns the first entry with exactly that path, or nullptr so the callers can ASSERT on it.
const ArchiveEntry* FindEntry(const ArchiveListing& listing, const std::string& path) {
  for (const ArchiveEntry& entry : listing.entries) {
    if (entry.path == path) return &entry;
  }
  return nullptr;
}

// Binary mode keeps the text byte for byte; an existing file is truncated.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Each format the unpacker reads, with what its listing must show.

struct FormatCase {
  std::string name;
  std::function<std::string()> make;
  // Order matters: the 7-Zip writer lists the folder after its files, and RAR lists folders
  // without a trailing slash.
  std::vector<std::string> paths;  // the listing, in order
  std::vector<std::string> files;  // what extracting everything leaves in the folder
  // Compared with starts_with, so "RAR" also matches a longer RAR name. The gzip cases expect
  // "raw".
  std::string formatStart;         // how libarchive's format name begins
};

// GoogleTest uses this to print a parameter, so failures show the case name instead of the bytes
// of a std::function.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class ArchiveFormatTest : public testing::TestWithParam<FormatCase> {};

// An empty selection extracts everything. Extracted files land flat in the folder, so
// Subs/Movie.en.srt arrives as Movie.en.srt. Every reported entry must have a file and no problem.
TEST_P(ArchiveFormatTest, ListsReadsAndExtracts) {
  const FormatCase& c = GetParam();
  const std::string archive = c.make();

  const ArchiveListing listing = ListArchive(archive);
  ASSERT_TRUE(listing.ok()) << listing.error;
  EXPECT_EQ(Paths(listing.entries), c.paths);
  EXPECT_TRUE(listing.format.starts_with(c.formatStart)) << listing.format;
  const ArchiveEntry* movie = FindEntry(listing, c.paths[0]);
  ASSERT_NE(movie, nullptr);
  EXPECT_EQ(movie->verdict, EntryVerdict::kFile);

  const EntryBytes read = ReadArchiveEntry(archive, c.paths[0]);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.bytes, kMovieSrt);

  TempFolder folder;
  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder.path());
  ASSERT_TRUE(extraction.ok()) << extraction.error;
  EXPECT_EQ(folder.Entries(), c.files);
  for (const ExtractedEntry& done : extraction.entries) {
    EXPECT_EQ(done.problem, "") << done.path;
    EXPECT_FALSE(done.file.empty()) << done.path;
  }
  // c.files.back() is "Movie.srt" or "data" in the cases given, and both hold kMovieSrt.
  EXPECT_EQ(ReadWhole(folder.path() / c.files.back()), kMovieSrt);
  if (c.files.size() > 1) {
    EXPECT_EQ(ReadWhole(folder.path() / "Movie.en.srt"), kEnglishSrt);
  }
}

// Zip and tar list the folder with a trailing slash.
const std::vector<std::string> kUsualPaths{"Movie.srt", "Subs/", "Subs/Movie.en.srt"};
const std::vector<std::string> kUsualFiles{"Movie.en.srt", "Movie.srt"};

INSTANTIATE_TEST_SUITE_P(
    Formats, ArchiveFormatTest,
    testing::Values(FormatCase{"Zip", [] { return WriteArchive(WriterFormat::kZip, UsualPack()); },
                               kUsualPaths, kUsualFiles, "ZIP"},
                    FormatCase{"SevenZip",
                               [] { return WriteArchive(WriterFormat::kSevenZip, UsualPack()); },
                               {"Movie.srt", "Subs/Movie.en.srt", "Subs/"},
                               kUsualFiles,
                               "7-Zip"},
                    FormatCase{"TarGz",
                               [] { return WriteArchive(WriterFormat::kTarGz, UsualPack()); },
                               kUsualPaths, kUsualFiles, "POSIX"},
                    FormatCase{"Rar4",
                               [] { return test::StoredRar4(UsualPack()); },
                               {"Movie.srt", "Subs", "Subs/Movie.en.srt"},
                               kUsualFiles,
                               "RAR"},
                    FormatCase{"Rar5",
                               [] { return test::StoredRar5(UsualPack()); },
                               {"Movie.srt", "Subs", "Subs/Movie.en.srt"},
                               kUsualFiles,
                               "RAR5"},
                    // A .gz of one file: its entry is named after the name kept in the header.
                    FormatCase{"GzipWithName",
                               [] { return test::Gzip(kMovieSrt, "Movie.srt"); },
                               {"Movie.srt"},
                               {"Movie.srt"},
                               "raw"},
                    FormatCase{"GzipWithoutName",
                               [] { return test::Gzip(kMovieSrt, ""); },
                               {"data"},
                               {"data"},
                               "raw"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Entries that would leave the folder or are not plain files: listed with their verdict,
// never read, never written; the good file beside them is.

struct EvilCase {
  std::string name;
  std::function<std::string(const fs::path& outside)> make;  // outside: where escapes land
  std::string evilPath;  // as listed; empty: the absolute path outside/escaped.srt
  EntryVerdict verdict;
  // Only ZipEncrypted overrides this, with {}, because its archive holds no good file.
  std::vector<std::string> written{"good.srt"};  // what extracting everything writes
};

void PrintTo(const EvilCase& c, std::ostream* out) { *out << c.name; }

// The evil entry comes first, so the good file is checked to survive a refusal before it.
std::vector<FixtureEntry> WithGood(FixtureEntry evil) {
  return {std::move(evil), File("good.srt", kMovieSrt)};
}

std::string Escaped(const fs::path& outside) { return (outside / "escaped.srt").string(); }

class EvilEntryTest : public testing::TestWithParam<EvilCase> {};

// Extraction goes into "out" inside a temporary folder, so any escape would show up as an extra
// name beside "out".
TEST_P(EvilEntryTest, IsRefusedAndNothingLeavesTheFolder) {
  const EvilCase& c = GetParam();
  TempFolder outside;
  const fs::path folder = outside.path() / "out";
  fs::create_directory(folder);
  const std::string archive = c.make(outside.path());
  // Absolute-path cases embed the temporary folder, so their listed path is known only now.
  const std::string evilPath = c.evilPath.empty() ? Escaped(outside.path()) : c.evilPath;

  const ArchiveListing listing = ListArchive(archive);
  ASSERT_TRUE(listing.ok()) << listing.error;
  const ArchiveEntry* evil = FindEntry(listing, evilPath);
  ASSERT_NE(evil, nullptr) << testing::PrintToString(Paths(listing.entries));
  EXPECT_EQ(evil->verdict, c.verdict) << VerdictText(evil->verdict);

  const EntryBytes read = ReadArchiveEntry(archive, evilPath);
  // A refused read returns the fixed "refused: " prefix, the verdict text and no bytes.
  EXPECT_EQ(read.error, "refused: " + std::string(VerdictText(c.verdict)));
  EXPECT_EQ(read.bytes, "");

  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder);
  EXPECT_TRUE(extraction.ok()) << extraction.error;
  std::vector<std::string> written;
  // At most one name is expected, so the iteration order does not matter.
  for (const auto& file : fs::directory_iterator(folder))
    written.push_back(file.path().filename().string());
  EXPECT_EQ(written, c.written);
  EXPECT_EQ(outside.Entries(), std::vector<std::string>{"out"});
  bool reported = false;
  for (const ExtractedEntry& done : extraction.entries) {
    if (done.path != evilPath) continue;
    reported = true;
    EXPECT_TRUE(done.file.empty());
    EXPECT_EQ(done.problem, "refused: " + std::string(VerdictText(c.verdict)));
  }
  EXPECT_TRUE(reported);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EvilEntryTest,
    testing::Values(
        EvilCase{"ZipAbsolute",
                 [](const fs::path& o) {
                   return WriteArchive(WriterFormat::kZip, WithGood(File(Escaped(o), "x")));
                 },
                 "", EntryVerdict::kAbsolutePath},
        EvilCase{"ZipParent",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kZip, WithGood(File("../escaped.srt", "x")));
                 },
                 "../escaped.srt", EntryVerdict::kParentFolder},
        EvilCase{"ZipParentDeep",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kZip,
                                       WithGood(File("a/../../escaped.srt", "x")));
                 },
                 "a/../../escaped.srt", EntryVerdict::kParentFolder},
        EvilCase{"ZipParentBackslash",
                 [](const fs::path&) {
                   // The backslash is listed as a slash, so the listed path differs from the one
                   // written.
                   return WriteArchive(WriterFormat::kZip, WithGood(File("..\\escaped.srt", "x")));
                 },
                 "../escaped.srt", EntryVerdict::kParentFolder},
        EvilCase{"ZipDriveLetter",
                 [](const fs::path&) {
                   // A drive letter counts as absolute even on this platform, and is listed with a
                   // forward slash.
                   return WriteArchive(WriterFormat::kZip, WithGood(File("C:\\escaped.srt", "x")));
                 },
                 "C:/escaped.srt", EntryVerdict::kAbsolutePath},
        EvilCase{"ZipSymlink",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kZip,
                                       WithGood(Link("link.srt", "/etc/passwd")));
                 },
                 "link.srt", EntryVerdict::kSymbolicLink},
        EvilCase{"ZipEncrypted",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kZipEncrypted, {File("locked.srt", "x")});
                 },
                 "locked.srt",
                 EntryVerdict::kEncrypted,
                 {}},
        EvilCase{"SevenZipParent",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kSevenZip,
                                       WithGood(File("../escaped.srt", "x")));
                 },
                 "../escaped.srt", EntryVerdict::kParentFolder},
        EvilCase{"TarGzAbsolute",
                 [](const fs::path& o) {
                   return WriteArchive(WriterFormat::kTarGz, WithGood(File(Escaped(o), "x")));
                 },
                 "", EntryVerdict::kAbsolutePath},
        EvilCase{"TarSymlinkOutside",
                 [](const fs::path& o) {
                   return WriteArchive(WriterFormat::kTar,
                                       WithGood(Link("escaped.srt", Escaped(o))));
                 },
                 "escaped.srt", EntryVerdict::kSymbolicLink},
        EvilCase{"TarHardLink",
                 [](const fs::path&) {
                   // The link's target is written before the link, and the good.srt it names is
                   // still extracted.
                   return WriteArchive(
                       WriterFormat::kTar,
                       {File("good.srt", kMovieSrt), test::HardLink("hard.srt", "good.srt")});
                 },
                 "hard.srt", EntryVerdict::kHardLink},
        EvilCase{"TarDevice",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kTar,
                                       WithGood(test::Special("dev.srt", AE_IFCHR)));
                 },
                 "dev.srt", EntryVerdict::kDevice},
        EvilCase{"TarFifo",
                 [](const fs::path&) {
                   return WriteArchive(WriterFormat::kTar,
                                       WithGood(test::Special("fifo.srt", AE_IFIFO)));
                 },
                 "fifo.srt", EntryVerdict::kFifo},
        EvilCase{"TarNoName",
                 [](const fs::path&) {
                   // "./." names nothing once the dots are removed, so it gets kNoName.
                   return WriteArchive(WriterFormat::kTar, WithGood(File("./.", "x")));
                 },
                 "./.", EntryVerdict::kNoName},
        EvilCase{"Rar4Parent",
                 [](const fs::path&) {
                   // RAR 4 paths are listed with slashes, as in the zip backslash case.
                   return test::StoredRar4(WithGood(File("..\\escaped.srt", "x")));
                 },
                 "../escaped.srt", EntryVerdict::kParentFolder},
        EvilCase{"Rar4Symlink",
                 [](const fs::path& o) {
                   return test::StoredRar4(WithGood(Link("link.srt", Escaped(o))));
                 },
                 "link.srt", EntryVerdict::kSymbolicLink},
        EvilCase{
            "Rar5Parent",
            [](const fs::path&) { return test::StoredRar5(WithGood(File("../escaped.srt", "x"))); },
            "../escaped.srt", EntryVerdict::kParentFolder}),
    [](const testing::TestParamInfo<EvilCase>& info) { return info.param.name; });

// Bombs: an entry that inflates far past the file limit. The unpacking runs in a child
// process, which must report the limit, write nothing, and stay within the limit in memory.

struct BombCase {
  std::string name;
  std::function<std::string(const Deflated&)> make;
  std::string entry;
};

void PrintTo(const BombCase& c, std::ostream* out) { *out << c.name; }

constexpr uint64_t kBombMiB = 1024;  // 16 times the file limit
// Content of unknown size grows by doubling, so up to half the limit again may be held while
// it moves; the rest is libarchive's buffers.
constexpr uint64_t kMemoryBound = kMaxUnpackedFileBytes + kMaxUnpackedFileBytes / 2 + (16ull << 20);

// The resident size now, in bytes (the child starts its peak from here).
uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  uint64_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

// What the child found; its exit status.
enum BombOutcome { kStopped = 0, kNotStopped = 1, kWroteFile = 2, kReadSomething = 3 };

// Both calls must name the per-file limit in their error. Extraction must leave the folder empty
// and the read must return no bytes, and the first failing check decides the exit code.
int UnpackBomb(const std::string& archive, const std::string& entry) {
  TempFolder folder;
  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder.path());
  if (extraction.error.find("the limit for one unpacked file") == std::string::npos)
    return kNotStopped;
  if (!folder.Entries().empty()) return kWroteFile;
  const EntryBytes read = ReadArchiveEntry(archive, entry);
  if (read.error.find("the limit for one unpacked file") == std::string::npos) return kNotStopped;
  if (!read.bytes.empty()) return kReadSomething;
  return kStopped;
}

class ArchiveBombTest : public testing::TestWithParam<BombCase> {};

TEST_P(ArchiveBombTest, StopsAtTheLimitWithBoundedMemory) {
  // Static, so the roughly one-mebibyte stream is built once and shared by all three cases.
  static const Deflated letters = test::DeflateLetters(kBombMiB);
  const std::string archive = GetParam().make(letters);
  // A bomb under 2 MiB that inflates to a gigabyte; this guards the ratio the test relies on.
  ASSERT_LT(archive.size(), 2u << 20);

  // Measured just before fork because the child's peak includes the pages it inherits.
  const uint64_t residentAtFork = ResidentBytes();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit leaves the child without running exit handlers or destructors from the test process.
  if (child == 0) _exit(UnpackBomb(archive, GetParam().entry));
  int status = 0;
  rusage usage{};
  // wait4 returns the child's own rusage, whose peak is unaffected by the parent.
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kStopped);

  // ru_maxrss is in kilobytes on Linux, hence times 1024. The subtraction is guarded because the
  // peak can be below the size at fork.
  const uint64_t peak = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
  const uint64_t growth = peak > residentAtFork ? peak - residentAtFork : 0;
  // Recorded before any skip, so the growth appears in the test report even under sanitizers.
  RecordProperty("peak_growth_mib", std::to_string(growth >> 20));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers' own memory hides the bound; growth " << (growth >> 20) << " MiB";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers' own memory hides the bound";
#endif
#endif
  EXPECT_LT(growth, kMemoryBound) << "peak " << (peak >> 20) << " MiB, at fork "
                                  << (residentAtFork >> 20) << " MiB";
}

INSTANTIATE_TEST_SUITE_P(
    Bombs, ArchiveBombTest,
    testing::Values(
        // The declared size alone stops it.
        BombCase{"ZipDeclaringItsSize",
                 [](const Deflated& z) {
                   // z.size is 1 << 30, which fits in 32 bits, so the zip header states the true
                   // size.
                   return test::ZipOfDeflated("bomb.srt", z, static_cast<uint32_t>(z.size));
                 },
                 "bomb.srt"},
        // The header lies; only counting what comes out stops it.
        BombCase{"ZipDeclaringLittle",
                 [](const Deflated& z) { return test::ZipOfDeflated("bomb.srt", z, 1000); },
                 "bomb.srt"},
        BombCase{"Gzip", [](const Deflated& z) { return test::GzipOfDeflated(z); }, "data"}),
    [](const testing::TestParamInfo<BombCase>& info) { return info.param.name; });

// Four 100000-byte files against a 250000-byte total: after two files 200000 are written, and the
// third would reach 300000. Extraction stops there, keeps the first two files, and reports the
// third with the archive's error. The fourth is not reported.
TEST(ArchiveLimitsTest, TotalLimitStopsTheExtractionAndKeepsWhatWasWritten) {
  const std::string chunk(100'000, 'a');
  std::vector<FixtureEntry> entries;
  for (const char* name : {"1.srt", "2.srt", "3.srt", "4.srt"})
    entries.push_back(File(name, chunk));
  const std::string archive = WriteArchive(WriterFormat::kZip, entries);
  ArchiveLimits limits;
  limits.maxTotalBytes = 250'000;

  TempFolder folder;
  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder.path(), limits);
  EXPECT_EQ(extraction.error,
            "the archive unpacks to more than 250000 bytes, the limit for one archive");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"1.srt", "2.srt"}));
  ASSERT_EQ(extraction.entries.size(), 3u);
  EXPECT_EQ(extraction.entries[2].problem, extraction.error);
  EXPECT_TRUE(extraction.entries[2].file.empty());
}

// Ten bytes pass a limit of 10 and fail one of 9, so a size equal to the limit is allowed.
TEST(ArchiveLimitsTest, FileLimitCountsTheBytesNotTheHeader) {
  const std::string archive = WriteArchive(WriterFormat::kZip, {File("big.srt", "0123456789")});
  ArchiveLimits limits;
  limits.maxFileBytes = 10;
  EXPECT_TRUE(ReadArchiveEntry(archive, "big.srt", limits).ok());
  limits.maxFileBytes = 9;
  EXPECT_EQ(ReadArchiveEntry(archive, "big.srt", limits).error,
            "larger than 9 bytes, the limit for one unpacked file");
}

// Six entries fail a limit of 5 and pass one of 6, so a count equal to the limit is allowed.
TEST(ArchiveLimitsTest, TooManyEntriesIsAnError) {
  std::vector<FixtureEntry> entries;
  for (int i = 0; i < 6; ++i) entries.push_back(File(std::to_string(i) + ".srt", "x"));
  const std::string archive = WriteArchive(WriterFormat::kSevenZip, entries);
  ArchiveLimits limits;
  limits.maxEntries = 5;
  EXPECT_EQ(ListArchive(archive, limits).error, "the archive holds more than 5 entries");
  limits.maxEntries = 6;
  EXPECT_TRUE(ListArchive(archive, limits).ok());
}

// Damaged archives: an error value, and an existing file of the same name is kept whole.

struct DamagedCase {
  std::string name;
  std::function<std::string()> make;
};

void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// A subtitle long enough that a cut or a flipped byte lands in its data.
const std::string& LongSubtitle() {
  // 200 numbered cues make the text several kilobytes, and i * 7919 % 1000 varies the lines so
  // they do not compress to almost nothing. It is built once.
  static const std::string text = [] {
    std::string lines;
    for (int i = 1; i <= 200; ++i) {
      lines += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nLine " +
               std::to_string(i * 7919 % 1000) + "\r\n\r\n";
    }
    return lines;
  }();
  return text;
}

// Keeps the given fraction, rounded down: 0.5 of 1001 bytes keeps 500.
std::string Cut(std::string bytes, double part) {
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * part));
  return bytes;
}

// XORs the byte `fromEnd` bytes before the end with 0x55. fromEnd must be between 1 and the size.
std::string Flip(std::string bytes, size_t fromEnd) {
  bytes[bytes.size() - fromEnd] ^= 0x55;
  return bytes;
}

std::string Packed(WriterFormat format) {
  return WriteArchive(format, {File("Movie.srt", LongSubtitle())});
}

class DamagedArchiveTest : public testing::TestWithParam<DamagedCase> {};

// A listing may still succeed on damage, but then no entry may be read back. A failed read must
// return no bytes. The existing Movie.srt must still read "old", with no other file beside it.
TEST_P(DamagedArchiveTest, IsAnErrorAndReplacesNothing) {
  const std::string archive = GetParam().make();
  const ArchiveListing listing = ListArchive(archive);
  bool anyRead = false;
  for (const ArchiveEntry& entry : listing.entries) {
    const EntryBytes read = ReadArchiveEntry(archive, entry.path);
    if (read.ok()) anyRead = true;
    EXPECT_TRUE(read.ok() || read.bytes.empty());
  }
  EXPECT_TRUE(!listing.ok() || !anyRead) << "the damage went unnoticed";

  TempFolder folder;
  WriteText(folder.path() / "Movie.srt", "old");
  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder.path());
  EXPECT_FALSE(extraction.ok());
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Movie.srt"});
  EXPECT_TRUE(ReadWhole(folder.path() / "Movie.srt") == "old") << "the old file was replaced";
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedArchiveTest,
    testing::Values(
        DamagedCase{"Empty", [] { return std::string(); }},
        DamagedCase{"PlainText", [] { return LongSubtitle(); }},
        DamagedCase{"ZipMagicThenNoise", [] { return std::string("PK\x03\x04", 4) + "noise"; }},
        DamagedCase{"ZipCut", [] { return Cut(Packed(WriterFormat::kZip), 0.5); }},
        DamagedCase{"ZipFlippedData", [] { return Flip(Packed(WriterFormat::kZip), 200); }},
        DamagedCase{"SevenZipCut", [] { return Cut(Packed(WriterFormat::kSevenZip), 0.7); }},
        DamagedCase{"SevenZipFlippedData",
                    [] { return Flip(Packed(WriterFormat::kSevenZip), 300); }},
        DamagedCase{"TarGzCut", [] { return Cut(Packed(WriterFormat::kTarGz), 0.6); }},
        DamagedCase{"GzipCut", [] { return Cut(test::Gzip(LongSubtitle(), "Movie.srt"), 0.6); }},
        DamagedCase{"Rar4Cut",
                    [] { return Cut(test::StoredRar4({File("Movie.srt", LongSubtitle())}), 0.5); }},
        // A flipped byte in a file header (just before the content and the end block).
        DamagedCase{"Rar4FlippedHeader",
                    [] {
                      // The end block is 7 bytes, so this lands 3 bytes before the content, inside
                      // the file name that the header CRC covers.
                      return Flip(test::StoredRar4({File("Movie.srt", LongSubtitle())}),
                                  LongSubtitle().size() + 7 + 3);
                    }},
        DamagedCase{"Rar5Cut",
                    [] { return Cut(test::StoredRar5({File("Movie.srt", LongSubtitle())}), 0.5); }},
        DamagedCase{"Rar5FlippedHeader",
                    [] {
                      // The RAR 5 end header is 8 bytes (CRC 4, size 1, fields 3), so this too
                      // lands 3 bytes before the content, in the name.
                      return Flip(test::StoredRar5({File("Movie.srt", LongSubtitle())}),
                                  LongSubtitle().size() + 8 + 3);
                    }}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

// Naming on extraction.

TEST(ExtractArchiveEntriesTest, SameNamesInTwoFoldersGetTheirPathAsName) {
  // The first Movie.srt keeps its plain name and the later one is named after its path, with "_"
  // for the slash.
  const std::string archive = WriteArchive(
      WriterFormat::kZip,
      {File("CD1/Movie.srt", "one"), File("CD2/Movie.srt", "two"), File("Other.srt", "other")});
  TempFolder folder;
  const ArchiveExtraction extraction = ExtractArchiveEntries(archive, {}, folder.path());
  ASSERT_TRUE(extraction.ok()) << extraction.error;
  EXPECT_EQ(folder.Entries(),
            (std::vector<std::string>{"CD2_Movie.srt", "Movie.srt", "Other.srt"}));
  EXPECT_EQ(ReadWhole(folder.path() / "Movie.srt"), "one");
  EXPECT_EQ(ReadWhole(folder.path() / "CD2_Movie.srt"), "two");
}

// Reports follow the order of the request, not of the archive. The chosen file replaces the
// existing "old" Movie.srt, and the absent path is reported as "not in the archive".
TEST(ExtractArchiveEntriesTest, WritesOnlyTheChosenAndReportsWhatIsMissing) {
  const std::string archive = WriteArchive(
      WriterFormat::kZip, {File("CD1/Movie.srt", "one"), File("CD2/Movie.srt", "two")});
  TempFolder folder;
  WriteText(folder.path() / "Movie.srt", "old");
  const ArchiveExtraction extraction =
      ExtractArchiveEntries(archive, {"CD2/Movie.srt", "CD3/Movie.srt"}, folder.path());
  ASSERT_TRUE(extraction.ok()) << extraction.error;
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Movie.srt"});
  EXPECT_EQ(ReadWhole(folder.path() / "Movie.srt"), "two");
  ASSERT_EQ(extraction.entries.size(), 2u);
  EXPECT_EQ(extraction.entries[0].path, "CD2/Movie.srt");
  EXPECT_EQ(extraction.entries[0].file, folder.path() / "Movie.srt");
  EXPECT_EQ(extraction.entries[1].path, "CD3/Movie.srt");
  EXPECT_EQ(extraction.entries[1].problem, "not in the archive");
}

// A destination that does not exist becomes a per-entry problem with an empty file. The test does
// not require the whole extraction to fail.
TEST(ExtractArchiveEntriesTest, AMissingFolderIsAProblemPerFileNotACrash) {
  const std::string archive = WriteArchive(WriterFormat::kZip, {File("Movie.srt", "one")});
  TempFolder folder;
  const ArchiveExtraction extraction =
      ExtractArchiveEntries(archive, {}, folder.path() / "missing");
  ASSERT_EQ(extraction.entries.size(), 1u);
  EXPECT_TRUE(extraction.entries[0].file.empty());
  EXPECT_NE(extraction.entries[0].problem.find("Cannot write"), std::string::npos)
      << extraction.entries[0].problem;
}

}  // namespace
}  // namespace orvane
