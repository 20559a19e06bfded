// What a subtitle dragged out of the list carries: for now a fixed placeholder file, offered as
// a virtual file (a wide file-group descriptor plus the file's contents) and, by the window on
// Linux, as a real file written to a private temporary folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/DataObject.h"

namespace orvane {

// One wide file descriptor and the descriptor block (a 32-bit count and one descriptor).
constexpr std::size_t kFileDescriptorWSize = 592;
constexpr std::size_t kFileGroupDescriptorWSize = 4 + kFileDescriptorWSize;

// Field offsets inside the descriptor block.
constexpr std::size_t kDescriptorFlagsOffset = 4;
constexpr std::size_t kDescriptorAttributesOffset = 4 + 36;
constexpr std::size_t kDescriptorSizeHighOffset = 4 + 64;
constexpr std::size_t kDescriptorSizeLowOffset = 4 + 68;
constexpr std::size_t kDescriptorNameOffset = 4 + 72;
constexpr std::size_t kDescriptorNameChars = 260;

constexpr std::uint32_t FD_ATTRIBUTES = 0x04;
constexpr std::uint32_t FD_FILESIZE = 0x40;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

constexpr const char* kFileGroupDescriptorWFormat = "FileGroupDescriptorW";
constexpr const char* kFileContentsFormat = "FileContents";

// "filename.txt"
std::string PlaceholderFileName();
// The 27 bytes "contents not available yet!", without a NUL.
std::string PlaceholderContents();

// The two offered formats and their media, for one drag: entry 0 the descriptor, entry 1 the
// contents (the text and its NUL). Both blocks are movable and zero-filled, and freed with the
// payload, so it must outlive the drag (the data object only hands out copies). A block that
// could not be had is left null; one that could not be locked is offered zero-filled.
class DragPayload {
 public:
  static constexpr std::uint32_t kCount = 2;

  DragPayload();
  ~DragPayload();
  DragPayload(const DragPayload&) = delete;
  DragPayload& operator=(const DragPayload&) = delete;

  const FORMATETC* Formats() const { return formats_.data(); }
  const STGMEDIUM* Media() const { return media_.data(); }
  std::uint32_t Count() const { return kCount; }
  // False when a block could not be allocated; the drag is then better skipped.
  bool Complete() const;

 private:
  std::array<FORMATETC, kCount> formats_{};
  std::array<STGMEDIUM, kCount> media_{};
};

}  // namespace orvane
