#include "desktop/DragPayload.h"

#include <algorithm>
#include <cstring>

namespace orvane {

namespace {

constexpr char kPlaceholderName[] = "filename.txt";
constexpr char kPlaceholderText[] = "contents not available yet!";

// The block is read on any host by its little-endian layout, so fields go in byte by byte.
void PutLe16(std::byte* at, std::uint16_t value) {
  at[0] = static_cast<std::byte>(value & 0xFF);
  at[1] = static_cast<std::byte>(value >> 8);
}

void PutLe32(std::byte* at, std::uint32_t value) {
  PutLe16(at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutLe16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

// Fills a zeroed block: one descriptor, everything not set here stays zero (class id, size,
// point, file times). The name is ASCII, so each byte is its own UTF-16 unit; the field keeps
// room for the NUL.
void FillDescriptorBlock(std::byte* block, const std::string& name, std::uint64_t size) {
  PutLe32(block, 1);
  PutLe32(block + kDescriptorFlagsOffset, FD_ATTRIBUTES | FD_FILESIZE);
  PutLe32(block + kDescriptorAttributesOffset, FILE_ATTRIBUTE_NORMAL);
  PutLe32(block + kDescriptorSizeHighOffset, static_cast<std::uint32_t>(size >> 32));
  PutLe32(block + kDescriptorSizeLowOffset, static_cast<std::uint32_t>(size & 0xFFFFFFFF));
  const std::size_t chars = std::min(name.size(), kDescriptorNameChars - 1);
  for (std::size_t i = 0; i < chars; ++i) {
    PutLe16(block + kDescriptorNameOffset + 2 * i, static_cast<unsigned char>(name[i]));
  }
}

HGlobal DescriptorBlock() {
  HGlobal block = GlobalBlock::Allocate(kBlockMovable | kBlockZeroInit, kFileGroupDescriptorWSize);
  if (block == nullptr) {
    return nullptr;
  }
  if (auto* bytes = static_cast<std::byte*>(block->Lock())) {
    FillDescriptorBlock(bytes, PlaceholderFileName(), PlaceholderContents().size());
    block->Unlock();
  }
  return block;
}

HGlobal ContentsBlock() {
  const std::string text = PlaceholderContents();
  HGlobal block = GlobalBlock::Allocate(kBlockMovable | kBlockZeroInit, text.size() + 1);
  if (block == nullptr) {
    return nullptr;
  }
  if (void* bytes = block->Lock()) {
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    block->Unlock();
  }
  return block;
}

FORMATETC HGlobalFormat(const char* name) {
  return FORMATETC{RegisterFormatName(name), nullptr, kAspectContent, -1, kMediumBlock};
}

}  // namespace

std::string PlaceholderFileName() { return kPlaceholderName; }

std::string PlaceholderContents() { return kPlaceholderText; }

DragPayload::DragPayload() {
  media_[0] = STGMEDIUM{kMediumBlock, DescriptorBlock(), nullptr};
  media_[1] = STGMEDIUM{kMediumBlock, ContentsBlock(), nullptr};
  formats_[0] = HGlobalFormat(kFileGroupDescriptorWFormat);
  formats_[1] = HGlobalFormat(kFileContentsFormat);
}

DragPayload::~DragPayload() {
  for (STGMEDIUM& medium : media_) {
    GlobalBlock::Free(medium.hGlobal);
  }
}

bool DragPayload::Complete() const {
  return std::all_of(media_.begin(), media_.end(),
                     [](const STGMEDIUM& medium) { return medium.hGlobal != nullptr; });
}

}  // namespace orvane
