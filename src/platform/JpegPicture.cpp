#include "platform/JpegPicture.h"

#include <turbojpeg.h>

#include <memory>
#include <optional>

namespace orvane {

namespace {

struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using DecompressHandle = std::unique_ptr<void, HandleCloser>;

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Decodes the whole image. Any warning counts as failure too: libjpeg only warns about a
// truncated or corrupt stream, and such a picture would show a grey band.
std::optional<Decoded> Decode(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  DecompressHandle handle(tjInitDecompress());
  if (!handle) return std::nullopt;
  const auto* jpeg = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto length = static_cast<unsigned long>(bytes.size());
  Decoded out;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(handle.get(), jpeg, length, &out.width, &out.height, &subsampling,
                          &colorspace) != 0 ||
      out.width <= 0 || out.height <= 0) {
    return std::nullopt;
  }
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  // A warning makes the call fail as well (tjGetErrorCode would say TJERR_WARNING).
  const int rc = tjDecompress2(handle.get(), jpeg, length, out.rgba.data(), out.width, 0,
                               out.height, TJPF_RGBA, TJFLAG_STOPONWARNING);
  if (rc != 0) return std::nullopt;
  return out;
}

}  // namespace

bool JpegPicture::LoadFromBytes(const std::string& bytes) {
  const std::optional<Decoded> decoded = Decode(bytes);
  if (!decoded) {
    *this = JpegPicture();
    return false;
  }
  bytes_ = bytes;
  width_ = decoded->width;
  height_ = decoded->height;
  return true;
}

std::vector<uint8_t> JpegPicture::DecodeRgba() const {
  std::optional<Decoded> decoded = Decode(bytes_);
  if (!decoded) return {};
  return std::move(decoded->rgba);
}

}  // namespace orvane
