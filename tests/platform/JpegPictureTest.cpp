/*
 * Tests JpegPicture on a JPEG that libjpeg-turbo compresses in memory from a known two-colour
 * image. A complete file must load with its size and its original bytes kept, and decode to opaque
 * RGBA close to the source colours. Empty, foreign or truncated input must be refused and leave
 * the picture empty, including one that held an image before. Each test builds its own fixture
 * with MakeJpeg, so no state is shared.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/JpegPicture.h"

namespace orvane {
namespace {

// An odd width splits the halves unevenly: 37/2 is 18, so columns 0..17 are red and 18..36 blue.
// Neither size is a multiple of JPEG's 8-pixel blocks.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

// Left half red, right half blue: distinct enough to survive the compression.
std::vector<uint8_t> TwoColourPixels() {
  // Packed RGB with no row padding, three bytes per pixel, rows top to bottom.
  std::vector<uint8_t> rgb(kWidth * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      uint8_t* p = &rgb[(y * kWidth + x) * 3];
      const bool left = x < kWidth / 2;
      p[0] = left ? 220 : 10;
      p[1] = 20;
      p[2] = left ? 10 : 230;
    }
  }
  return rgb;
}

std::string MakeJpeg() {
  tjhandle handle = tjInitCompress();
  if (handle == nullptr) throw std::runtime_error("tjInitCompress failed");
  const std::vector<uint8_t> rgb = TwoColourPixels();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  // A pitch of 0 makes TurboJPEG take width times 3 bytes per row. No chroma subsampling and
  // quality 95 keep the colours near their source, so a tolerance of 12 is enough when decoding.
  const int rc = tjCompress2(handle, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size,
                             TJSAMP_444, 95, 0);
  std::string bytes;
  // The bytes are copied before tjFree, and both the buffer and the handle are released before any
  // throw.
  if (rc == 0) bytes.assign(reinterpret_cast<const char*>(jpeg), size);
  tjFree(jpeg);
  tjDestroy(handle);
  if (rc != 0) throw std::runtime_error("tjCompress2 failed");
  return bytes;
}

TEST(JpegPicture, LoadsACompleteJpegAndKeepsItsBytes) {
  const std::string jpeg = MakeJpeg();
  JpegPicture picture;
  ASSERT_TRUE(picture.LoadFromBytes(jpeg));
  EXPECT_FALSE(picture.IsEmpty());
  EXPECT_EQ(picture.Width(), kWidth);
  EXPECT_EQ(picture.Height(), kHeight);
  EXPECT_EQ(picture.Bytes(), jpeg);
}

TEST(JpegPicture, DecodesToRgbaRows) {
  JpegPicture picture;
  ASSERT_TRUE(picture.LoadFromBytes(MakeJpeg()));
  const std::vector<uint8_t> rgba = picture.DecodeRgba();
  ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
  const auto pixel = [&](int x, int y) { return &rgba[(y * kWidth + x) * 4]; };
  // Both samples are taken at mid height, two pixels in from their side edge, away from the
  // red-to-blue boundary where compression blurs colours.
  const uint8_t* left = pixel(2, kHeight / 2);
  const uint8_t* right = pixel(kWidth - 3, kHeight / 2);
  EXPECT_NEAR(left[0], 220, 12);
  EXPECT_NEAR(left[2], 10, 12);
  EXPECT_NEAR(right[0], 10, 12);
  EXPECT_NEAR(right[2], 230, 12);
  // JPEG has no alpha, so the decoder must fill it with 255.
  EXPECT_EQ(left[3], 255);
  EXPECT_EQ(right[3], 255);
}

// The truncated cases cut the file at different depths. Even the one missing only its final two
// bytes, the end marker, must be refused, so the check goes beyond the header.
TEST(JpegPicture, RefusesWhatIsNotACompleteJpeg) {
  const std::string jpeg = MakeJpeg();
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"html page", "<html><head><title>404 Not Found</title></head><body></body></html>"},
      {"first half", jpeg.substr(0, jpeg.size() / 2)},
      {"start marker only", jpeg.substr(0, 2)},
      {"without end marker", jpeg.substr(0, jpeg.size() - 2)},
  };
  for (const auto& c : cases) {
    JpegPicture picture;
    EXPECT_FALSE(picture.LoadFromBytes(c.bytes)) << c.what;
    EXPECT_TRUE(picture.IsEmpty()) << c.what;
    EXPECT_EQ(picture.Width(), 0) << c.what;
    EXPECT_EQ(picture.Height(), 0) << c.what;
    EXPECT_TRUE(picture.DecodeRgba().empty()) << c.what;
  }
}

// A refused load must clear an image loaded earlier, not leave the old one in place.
TEST(JpegPicture, ARefusedLoadEmptiesAPicture) {
  JpegPicture picture;
  ASSERT_TRUE(picture.LoadFromBytes(MakeJpeg()));
  EXPECT_FALSE(picture.LoadFromBytes("GIF89a"));
  EXPECT_TRUE(picture.IsEmpty());
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_TRUE(picture.DecodeRgba().empty());
}

}  // namespace
}  // namespace orvane
