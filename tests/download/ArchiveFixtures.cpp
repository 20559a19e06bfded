/*
 * Builds archive bytes in memory for the download tests. Tar, zip (plain or encrypted) and 7z go
 * through libarchive's writer, which appends every output chunk to a std::string and throws on any
 * error. Stored RAR 4 and RAR 5, named gzip members and zip bombs are assembled by hand from
 * little-endian integers, RAR 5 variable-length integers and zlib CRC-32s. DeflateLetters makes
 * one compressed piece and repeats it, so a gigabyte-sized stream costs about one mebibyte of
 * compression; ZipOfDeflated and GzipOfDeflated then wrap that stream.
 */
#include "ArchiveFixtures.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace orvane::test {

namespace {

// Write callback for archive_write_open: the client data is the std::string being filled.
// Returning the full length tells libarchive that nothing was dropped.
la_ssize_t AppendToString(archive*, void* out, const void* buffer, size_t length) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), length);
  return static_cast<la_ssize_t>(length);
}

// Only statuses below ARCHIVE_WARN throw, so warnings pass. The message joins `what` with
// libarchive's error text, or with "failed" when there is none.
void Check(archive* writer, int status, const char* what) {
  if (status < ARCHIVE_WARN) {
    const char* text = archive_error_string(writer);
    throw std::runtime_error(std::string(what) + ": " + (text ? text : "failed"));
  }
}

// Each case sets the container format, and for some formats an option, passphrase or gzip filter
// as well. Every call goes through Check, so an unsupported option throws here rather than
// producing an odd archive.
void SetFormat(archive* writer, WriterFormat format) {
  switch (format) {
    case WriterFormat::kZip:
      Check(writer, archive_write_set_format_zip(writer), "zip");
      break;
    case WriterFormat::kZipEncrypted:
      Check(writer, archive_write_set_format_zip(writer), "zip");
      Check(writer, archive_write_set_options(writer, "zip:encryption=zipcrypt"), "encryption");
      Check(writer, archive_write_set_passphrase(writer, "secret"), "passphrase");
      break;
    case WriterFormat::kSevenZip:
      Check(writer, archive_write_set_format_7zip(writer), "7z");
      break;
    case WriterFormat::kTar:
      Check(writer, archive_write_set_format_pax_restricted(writer), "tar");
      break;
    case WriterFormat::kTarGz:
      Check(writer, archive_write_set_format_pax_restricted(writer), "tar");
      Check(writer, archive_write_add_filter_gzip(writer), "gzip");
      break;
  }
}

// The entry is freed by unique_ptr even when Check throws. A hard link gets no file type and is
// written with size 0. Only a regular, non-hard-link entry carries data, and an empty content
// writes a header only.
void WriteEntry(archive* writer, const FixtureEntry& fixture) {
  std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                 archive_entry_free);
  archive_entry_set_pathname(entry.get(), fixture.path.c_str());
  archive_entry_set_mtime(entry.get(), 1700000000, 0);
  if (fixture.hardLink) {
    archive_entry_set_hardlink(entry.get(), fixture.link.c_str());
  } else {
    archive_entry_set_filetype(entry.get(), fixture.type);
    if (fixture.type == AE_IFLNK) archive_entry_set_symlink(entry.get(), fixture.link.c_str());
    if (fixture.type == AE_IFCHR) archive_entry_set_rdev(entry.get(), 0x0103);
  }
  // Folders get 0755, everything else 0644, including links and special files.
  archive_entry_set_perm(entry.get(), fixture.type == AE_IFDIR ? 0755 : 0644);
  const bool hasData = fixture.type == AE_IFREG && !fixture.hardLink;
  archive_entry_set_size(entry.get(),
                         hasData ? static_cast<la_int64_t>(fixture.content.size()) : 0);
  Check(writer, archive_write_header(writer, entry.get()), fixture.path.c_str());
  if (hasData && !fixture.content.empty()) {
    const la_ssize_t written =
        archive_write_data(writer, fixture.content.data(), fixture.content.size());
    if (written != static_cast<la_ssize_t>(fixture.content.size()))
      throw std::runtime_error("short write of " + fixture.path);
  }
}

// Little-endian, low byte first: 0x1234 appends 0x34 then 0x12.
void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as the bytes 50 4B 03 04.
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// RAR 5's variable-length integer: seven bits a byte, lowest first.
void PutVint(std::string& out, uint64_t value) {
  // The do-while emits one byte even for 0. For example, 300 gives 0xAC (44 with the continue bit)
  // and then 0x02.
  do {
    const auto low = static_cast<char>(value & 0x7F);
    value >>= 7;
    out += static_cast<char>(low | (value ? 0x80 : 0));
  } while (value);
}

// crc32 seeded with 0 is the plain CRC-32 of the bytes. An empty string gives 0.
uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A RAR 4 block: its 16-bit CRC (the low half of the CRC-32 of what follows) and the rest.
std::string Rar4Block(const std::string& body) {
  std::string block;
  Put16(block, Crc(body) & 0xFFFF);
  return block + body;
}

// The declared header size of 32 + name length counts the fixed fields: CRC 2, type 1, flags 2,
// size 2, packed 4, unpacked 4, host 1, CRC 4, time 4, version 1, method 1, name size 2 and
// attributes 4. For a symbolic link the data is the target text. That target is stored as content
// with a Unix mode, and every other entry uses Windows attributes.
std::string Rar4FileBlock(const FixtureEntry& entry) {
  constexpr uint32_t kLongBlock = 0x8000;
  constexpr uint32_t kDirectory = 0x00E0;
  constexpr uint8_t kHostWin32 = 2;
  constexpr uint8_t kHostUnix = 3;
  constexpr uint8_t kStored = 0x30;
  const bool folder = entry.type == AE_IFDIR;
  const bool link = entry.type == AE_IFLNK;
  const std::string& data = link ? entry.link : entry.content;
  std::string body;
  body += '\x74';
  Put16(body, kLongBlock | (folder ? kDirectory : 0));
  Put16(body, static_cast<uint32_t>(32 + entry.path.size()));
  // Packed and unpacked sizes are equal because the data is stored, not compressed.
  Put32(body, static_cast<uint32_t>(data.size()));  // packed
  Put32(body, static_cast<uint32_t>(data.size()));  // unpacked
  body += static_cast<char>(link ? kHostUnix : kHostWin32);
  Put32(body, Crc(data));
  Put32(body, 0x5A210000);  // a DOS date in 2025
  body += static_cast<char>(29);
  body += static_cast<char>(kStored);
  Put16(body, static_cast<uint32_t>(entry.path.size()));
  Put32(body, link ? 0120777 : (folder ? 0x10 : 0x20));
  body += entry.path;
  return Rar4Block(body) + data;
}

// A RAR 5 header: CRC-32, size, then the fields (type first).
std::string Rar5Header(const std::string& fields) {
  std::string sized;
  PutVint(sized, fields.size());
  sized += fields;
  std::string header;
  Put32(header, Crc(sized));
  return header + sized;
}

// Field order: type, header flags, data size, file flags, unpacked size, attributes, file CRC
// (files only), compression, host and name. A folder declares data size 0 and gets no CRC and no
// data after its header.
std::string Rar5FileHeader(const FixtureEntry& entry) {
  constexpr uint64_t kHeaderHasData = 0x0002;
  constexpr uint64_t kFolder = 0x0001;
  constexpr uint64_t kCrcPresent = 0x0004;
  const bool folder = entry.type == AE_IFDIR;
  std::string fields;
  PutVint(fields, 2);               // file header
  PutVint(fields, kHeaderHasData);  // a folder too, with no data
  PutVint(fields, folder ? 0 : entry.content.size());
  PutVint(fields, folder ? kFolder : kCrcPresent);
  PutVint(fields, folder ? 0 : entry.content.size());
  PutVint(fields, folder ? 0x10 : 0x20);  // Windows attributes
  if (!folder) Put32(fields, Crc(entry.content));
  PutVint(fields, 0);  // stored, no dictionary
  PutVint(fields, 0);  // Windows
  PutVint(fields, entry.path.size());
  fields += entry.path;
  return Rar5Header(fields) + (folder ? "" : entry.content);
}

// A gzip member: header (with the original name when there is one), stream, CRC and size.
std::string GzipMember(const Deflated& data, const std::string& name) {
  constexpr char kHasName = 0x08;
  std::string out("\x1F\x8B\x08", 3);
  out += name.empty() ? '\0' : kHasName;
  out += std::string("\0\0\0\0\0\x03", 6);  // no time, no extra flags, Unix
  if (!name.empty()) out += name + '\0';
  out += data.stream;
  Put32(out, data.crc);
  Put32(out, static_cast<uint32_t>(data.size & 0xFFFFFFFF));
  return out;
}

}  // namespace

// Format options must be set before archive_write_open. Setting one byte per last block stops
// libarchive from padding the final block, so `out` ends where the archive ends. Close flushes
// trailers, so `out` is complete only after it returns.
std::string WriteArchive(WriterFormat format, const std::vector<FixtureEntry>& entries) {
  std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
  SetFormat(writer.get(), format);
  archive_write_set_bytes_in_last_block(writer.get(), 1);
  std::string out;
  Check(writer.get(), archive_write_open(writer.get(), &out, nullptr, AppendToString, nullptr),
        "open");
  for (const FixtureEntry& entry : entries) WriteEntry(writer.get(), entry);
  Check(writer.get(), archive_write_close(writer.get()), "close");
  return out;
}

// A negative window size makes zlib emit a raw deflate stream with no zlib wrapper, which
// GzipMember then frames. The buffer is sized by deflateBound, so a single Z_FINISH call finishes
// the stream. The buffer is then trimmed to total_out.
std::string Gzip(const std::string& content, const std::string& name) {
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string deflated(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
  stream.avail_out = static_cast<uInt>(deflated.size());
  deflate(&stream, Z_FINISH);
  deflated.resize(stream.total_out);
  deflateEnd(&stream);
  return GzipMember({deflated, Crc(content), content.size()}, name);
}

// The main block is 13 bytes with its CRC (2+1+2+2+2+4), and the end block is 7 (2+1+2+2). Each
// file block follows the data of the one before, since Rar4FileBlock appends the data itself.
std::string StoredRar4(const std::vector<FixtureEntry>& entries) {
  std::string out("Rar!\x1A\x07\x00", 7);
  std::string mainHeader;
  mainHeader += '\x73';
  Put16(mainHeader, 0);
  Put16(mainHeader, 13);
  Put16(mainHeader, 0);
  Put32(mainHeader, 0);
  out += Rar4Block(mainHeader);
  for (const FixtureEntry& entry : entries) out += Rar4FileBlock(entry);
  std::string end;
  end += '\x7B';
  Put16(end, 0x4000);
  Put16(end, 7);
  return out + Rar4Block(end);
}

// The main header is type 1 with zero header and archive flags. The end header is type 5 with zero
// flags. File headers come between them in the order given.
std::string StoredRar5(const std::vector<FixtureEntry>& entries) {
  std::string out("Rar!\x1A\x07\x01\x00", 8);
  std::string mainFields;
  PutVint(mainFields, 1);  // main archive header
  PutVint(mainFields, 0);
  PutVint(mainFields, 0);  // archive flags
  out += Rar5Header(mainFields);
  for (const FixtureEntry& entry : entries) out += Rar5FileHeader(entry);
  std::string endFields;
  PutVint(endFields, 5);  // end of archive
  PutVint(endFields, 0);
  PutVint(endFields, 0);
  return out + Rar5Header(endFields);
}

Deflated DeflateLetters(uint64_t mebibytes) {
  // A full flush ends each piece on a byte boundary with no reference to earlier data, so
  // the same piece can be repeated; an empty final block closes the stream.
  const std::string letters(1 << 20, 'a');
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // The 64 spare bytes leave room beyond deflateBound for the full-flush marker.
  std::string piece(deflateBound(&stream, letters.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(letters.data()));
  stream.avail_in = static_cast<uInt>(letters.size());
  stream.next_out = reinterpret_cast<Bytef*>(piece.data());
  stream.avail_out = static_cast<uInt>(piece.size());
  deflate(&stream, Z_FULL_FLUSH);
  piece.resize(stream.total_out);
  deflateEnd(&stream);

  Deflated result;
  // Starting from crc 0, the CRC of nothing, crc32_combine appends one piece's CRC each round. For
  // 2 MiB the stream is the piece twice plus the two closing bytes, and size is 2 << 20 = 2097152.
  const uint32_t pieceCrc = Crc(letters);
  for (uint64_t i = 0; i < mebibytes; ++i) {
    result.stream += piece;
    result.crc = static_cast<uint32_t>(crc32_combine(result.crc, pieceCrc, letters.size()));
  }
  result.stream += std::string("\x03\x00", 2);  // final block, fixed codes, end of block
  result.size = mebibytes << 20;
  return result;
}

// Layout: a 30-byte local header at offset 0, the name, the deflate stream, a 46-byte central
// directory entry pointing back to offset 0, and an end record counting one entry. For the name
// "bomb.srt" the directory starts at 38 + packed and is 54 bytes long. `declaredSize` goes into
// both headers, and the CRC and packed size are always the real ones.
std::string ZipOfDeflated(const std::string& name, const Deflated& data, uint32_t declaredSize) {
  const auto packed = static_cast<uint32_t>(data.stream.size());
  const auto nameSize = static_cast<uint32_t>(name.size());
  std::string out;
  Put32(out, 0x04034B50);
  Put16(out, 20);  // version needed
  Put16(out, 0);   // flags
  Put16(out, 8);   // deflate
  Put32(out, 0);   // time and date
  Put32(out, data.crc);
  Put32(out, packed);
  Put32(out, declaredSize);
  Put16(out, nameSize);
  Put16(out, 0);
  out += name + data.stream;
  const auto directoryAt = static_cast<uint32_t>(out.size());
  Put32(out, 0x02014B50);
  Put16(out, 20);  // made by
  Put16(out, 20);
  Put16(out, 0);
  Put16(out, 8);
  Put32(out, 0);
  Put32(out, data.crc);
  Put32(out, packed);
  Put32(out, declaredSize);
  Put16(out, nameSize);
  Put16(out, 0);  // extra
  Put16(out, 0);  // comment
  Put16(out, 0);  // disk
  Put16(out, 0);  // internal attributes
  Put32(out, 0);  // external attributes
  Put32(out, 0);  // local header offset
  out += name;
  const auto directorySize = static_cast<uint32_t>(out.size()) - directoryAt;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, directorySize);
  Put32(out, directoryAt);
  Put16(out, 0);
  return out;
}

// An empty name, so the member carries no original name and readers fall back to a default entry
// name.
std::string GzipOfDeflated(const Deflated& data) { return GzipMember(data, ""); }

}  // namespace orvane::test
