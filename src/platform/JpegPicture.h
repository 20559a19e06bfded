// A poster picture: keeps the original JPEG bytes (saved as they came) and decodes to pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {

class JpegPicture {
 public:
  // Decodes the bytes to check them; false (and the picture stays empty) for anything that
  // is not a complete JPEG image.
  bool LoadFromBytes(const std::string& bytes);
  bool IsEmpty() const { return bytes_.empty(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Bytes() const { return bytes_; }
  // Decodes to 8-bit RGBA, row by row without padding; empty on failure.
  std::vector<uint8_t> DecodeRgba() const;

 private:
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace orvane
