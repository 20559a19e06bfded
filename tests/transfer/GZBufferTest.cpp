/*
 * Checks GZBuffer's inflation against gzip streams built here with zlib, so the encoder is
 * independent of the decoder under test. An untouched buffer holds two zero bytes and size 0.
 * After Inflate, size counts every output byte, data holds those bytes plus one terminating zero,
 * and Text() reads up to the first zero. A second Inflate on the same buffer replaces the first
 * result. Input that is not gzip, is cut short, or has a trailer whose CRC or length disagrees
 * raises a Crypto++ exception instead of leaving partial text.
 */
#include <cryptopp/gzip.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "transfer/GZBuffer.h"

namespace orvane {
namespace {

// A gzip stream made by zlib, so the decoder is checked against an independent encoder.
std::string Gzip(const std::string& text) {
  z_stream stream{};
  // Window bits of 15 select the largest deflate window; adding 16 makes zlib write a gzip header
  // and trailer instead of the zlib wrapper, which is the format a Gunzip-based decoder reads.
  constexpr int kGzipWindowBits = 15 + 16;
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound gives the worst-case compressed size for this input, so one deflate call with
  // Z_FINISH has room to finish; the string is then cut down to total_out.
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // With all input and enough output supplied at once, Z_FINISH must return Z_STREAM_END; any
  // other code means the stream is incomplete, and it is reported only after deflateEnd has freed
  // zlib's state.
  const int rc = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

std::string Inflated(const GZBuffer& buffer) {
  // Copies size bytes rather than stopping at the terminator, so embedded zero bytes are kept.
  return std::string(buffer.data.data(), static_cast<size_t>(buffer.size));
}

TEST(GZBuffer, StartsEmptyWithTwoZeroBytes) {
  const GZBuffer buffer;
  EXPECT_EQ(buffer.size, 0);
  // Even an unused buffer already holds a terminator, so Text() gives an empty string without any
  // Inflate call.
  EXPECT_EQ(buffer.data, std::vector<char>(2, '\0'));
  EXPECT_STREQ(buffer.Text(), "");
}

TEST(GZBuffer, InflatesZlibStreams) {
  std::string large;
  // Builds about 300 KB of repetitive markup, so the inflated output is many times the compressed
  // input and data must grow far beyond its starting size.
  for (int i = 0; large.size() < 300000; ++i) {
    large += "<tr><td>line " + std::to_string(i) + "</td></tr>\n";
  }
  // The empty string still yields a complete gzip stream of header and trailer, and it must
  // inflate to size 0 with a lone terminator.
  const std::string texts[] = {"abc", "", "a", large};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    const std::string gz = Gzip(text);
    GZBuffer buffer;
    buffer.Inflate(gz.data(), gz.size());
    ASSERT_EQ(buffer.size, static_cast<int32_t>(text.size()));
    // The one byte beyond size holds the terminating zero that Text() relies on.
    ASSERT_EQ(buffer.data.size(), text.size() + 1);
    EXPECT_EQ(Inflated(buffer), text);
    EXPECT_EQ(buffer.data.back(), '\0');
    EXPECT_EQ(std::string(buffer.Text()), text);
  }
}

TEST(GZBuffer, TextStopsAtAnEmbeddedZeroWhileSizeCountsAll) {
  // Five bytes with a zero in the middle; the length-taking constructor keeps the bytes after the
  // zero, which a plain literal would drop.
  const std::string text("ab\0cd", 5);
  const std::string gz = Gzip(text);
  GZBuffer buffer;
  buffer.Inflate(gz.data(), gz.size());
  EXPECT_EQ(buffer.size, 5);
  EXPECT_EQ(Inflated(buffer), text);
  // Text() is a C string, so it ends at the embedded zero even though size is 5.
  EXPECT_STREQ(buffer.Text(), "ab");
}

TEST(GZBuffer, SecondInflateReplacesTheFirst) {
  GZBuffer buffer;
  const std::string first = Gzip("a longer first answer");
  const std::string second = Gzip("short");
  buffer.Inflate(first.data(), first.size());
  // The shorter result must not leave the tail of the first text behind: size becomes 5 and the
  // terminator moves up.
  buffer.Inflate(second.data(), second.size());
  EXPECT_EQ(buffer.size, 5);
  EXPECT_STREQ(buffer.Text(), "short");
}

TEST(GZBuffer, NonGzipInputRaisesTheHeaderError) {
  // Plain markup, a short non-gzip byte prefix and twenty zero bytes all fail while the header is
  // read, so the specific HeaderErr is expected for each.
  const std::string inputs[] = {"<html><body>Not found</body></html>", "\x1f\x8c rest of it",
                                std::string(20, '\0')};
  for (const std::string& input : inputs) {
    GZBuffer buffer;
    EXPECT_THROW(buffer.Inflate(input.data(), input.size()), CryptoPP::Gunzip::HeaderErr) << input;
  }
}

// Flips the xorMask bits of the byte fromEnd places before the end. A gzip trailer is a four-byte
// CRC-32 followed by a four-byte length, so fromEnd 8 alters the CRC and fromEnd 4 alters the
// length.
std::string Damaged(std::string gz, size_t fromEnd, char xorMask) {
  gz[gz.size() - fromEnd] = static_cast<char>(gz[gz.size() - fromEnd] ^ xorMask);
  return gz;
}

TEST(GZBuffer, DamagedStreamsRaiseInsteadOfReturningPartialText) {
  std::string text;
  // i * 7919 % 1000 spreads the numbers (i = 1 gives 919, i = 2 gives 838), so the text compresses
  // into a stream long enough to cut at several points.
  for (int i = 0; i < 2000; ++i) text += "subtitle " + std::to_string(i * 7919 % 1000) + "; ";
  const std::string gz = Gzip(text);
  // Each case cuts or alters the same good stream in one place; a cut can fail anywhere in the
  // deflate data or the trailer, so only the common CryptoPP::Exception base is required.
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"first half", gz.substr(0, gz.size() / 2)},
      {"without trailer", gz.substr(0, gz.size() - 8)},
      {"short trailer", gz.substr(0, gz.size() - 3)},
      {"header only", gz.substr(0, 10)},
      {"crc changed", Damaged(gz, 8, 0x01)},
      {"length changed", Damaged(gz, 4, 0x01)},
  };
  for (const auto& c : cases) {
    GZBuffer buffer;
    EXPECT_THROW(buffer.Inflate(c.input.data(), c.input.size()), CryptoPP::Exception) << c.what;
  }
}

TEST(GZBuffer, TrailerChecksRaiseTheirOwnErrors) {
  const std::string gz = Gzip("some answer text");
  GZBuffer buffer;
  const std::string badCrc = Damaged(gz, 8, 0x01);
  // Only the first CRC byte differs, so the deflate data inflates fully and the failure comes from
  // the CRC comparison.
  EXPECT_THROW(buffer.Inflate(badCrc.data(), badCrc.size()), CryptoPP::Gunzip::CrcErr);
  const std::string badLength = Damaged(gz, 4, 0x01);
  // The CRC is intact here and only the stored length disagrees, so LengthErr is raised rather
  // than CrcErr.
  EXPECT_THROW(buffer.Inflate(badLength.data(), badLength.size()), CryptoPP::Gunzip::LengthErr);
}

}  // namespace
}  // namespace orvane
