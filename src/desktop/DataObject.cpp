/*
 * Implements reference-counted data-object, format-enumerator and drop-source objects over its own
 * GlobalBlock memory blocks, plus a process-wide table of registered clipboard format names.
 * CreateDataObject keeps copies of the FORMATETC and STGMEDIUM entries themselves; GetData then
 * gives each caller a new fixed-block copy of the matching medium, which the caller frees while
 * the object keeps its own. EnumFormatEtc builds an enumerator that deep-copies every target
 * device, and its Next copies them again for the caller. Each object deletes itself when Release
 * brings its count to 0, and LiveComObjectCount reports how many ComObjectTally instances
 * currently exist.
 */
#include "desktop/DataObject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

namespace orvane {

namespace {

// Raised and lowered by the ComObjectTally constructor and destructor; LiveComObjectCount reads
// it.
std::atomic<int> liveObjects{0};

// A fixed block holding a byte copy of the whole source block; nullptr when there is no
// source or no memory.
HGlobal CopyToFixedBlock(HGlobal source) {
  if (source == nullptr) {
    return nullptr;
  }
  const std::size_t size = source->Size();
  HGlobal copy = GlobalBlock::Allocate(kBlockFixed, size);
  // A zero-size source gives a zero-size block with no bytes, which is returned without locking
  // either block.
  if (copy == nullptr || size == 0) {
    return copy;
  }
  if (const void* from = source->Lock()) {
    // The copy is a fixed block, whose Lock counts nothing, so only the source needs the Unlock
    // below.
    std::memcpy(copy->Lock(), from, size);
  }
  source->Unlock();
  return copy;
}

// Explorer asks for "FileContents" with index 0 while the offer says -1, and a target device
// of its own, so neither takes part in the match.
bool Matches(const FORMATETC& offered, const FORMATETC& request) {
  // tymed is compared as a bit set, so one common medium bit is enough; lindex and ptd are left
  // out of the match on purpose.
  return (offered.tymed & request.tymed) != 0 && offered.cfFormat == request.cfFormat &&
         offered.dwAspect == request.dwAspect;
}

template <class Object, class Interface, class... Args>
HRESULT Build(Interface** out, Args&&... args) {
  // The bad_alloc of either new or the constructor (CEnumFormatEtc throws one when a device copy
  // fails) becomes kOutOfMemory with *out set to nullptr.
  try {
    *out = new Object(std::forward<Args>(args)...);
    return kResultOk;
  } catch (const std::bad_alloc&) {
    *out = nullptr;
    return kOutOfMemory;
  }
}

// The usual QueryInterface answer for an object offering IUnknown and one interface.
template <class Interface>
HRESULT HandOut(Interface* self, Iid own, Iid iid, void** out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  // A request for IUnknown gets the same object; the AddRef below runs only on success, so a
  // failed query leaves the count unchanged.
  if (iid == kIidUnknown) {
    *out = static_cast<IUnknown*>(self);
  } else if (iid == own) {
    *out = self;
  } else {
    *out = nullptr;
    return kNoInterface;
  }
  self->AddRef();
  return kResultOk;
}

std::uint32_t Increment(std::atomic<std::uint32_t>& refs) {
  return refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The count left; the caller deletes itself at 0.
std::uint32_t Decrement(std::atomic<std::uint32_t>& refs) {
  // The acquire-release order on the decrement makes every earlier write visible to the thread
  // that deletes the object at 0; the increment can stay relaxed.
  return refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

}  // namespace

// ---- GlobalBlock --------------------------------------------------------------------------

GlobalBlock::GlobalBlock(std::unique_ptr<std::byte[]> bytes, std::size_t size,
                         bool movable) noexcept
    : bytes_(std::move(bytes)), size_(size), movable_(movable) {}

GlobalBlock* GlobalBlock::Allocate(std::uint32_t flags, std::size_t size) noexcept {
  std::unique_ptr<std::byte[]> bytes;
  // A size of 0 still yields a valid block object, but one with no bytes, so its Lock returns
  // nullptr. With kBlockZeroInit the array is value-initialized to zeros.
  if (size > 0) {
    bytes.reset((flags & kBlockZeroInit) != 0 ? new (std::nothrow) std::byte[size]()
                                              : new (std::nothrow) std::byte[size]);
    if (!bytes) {
      return nullptr;
    }
  }
  // If this allocation fails, bytes is freed by its unique_ptr and the caller gets nullptr.
  return new (std::nothrow) GlobalBlock(std::move(bytes), size, (flags & kBlockMovable) != 0);
}

void GlobalBlock::Free(GlobalBlock* block) noexcept { delete block; }

void* GlobalBlock::Lock() noexcept {
  // Only movable blocks that hold bytes count their locks; a fixed block just returns its pointer.
  if (movable_ && bytes_) {
    ++locks_;
  }
  return bytes_.get();
}

bool GlobalBlock::Unlock() noexcept {
  if (locks_ > 0) {
    --locks_;
  }
  // Returns whether the block is still locked after this call; for a fixed block this is always
  // false.
  return locks_ > 0;
}

// ---- Registered clipboard formats ---------------------------------------------------------

namespace {

constexpr unsigned kFirstRegisteredFormat = 0xC000;
// Registered formats take the numbers 0xC000 to 0xFFFF, which leaves room for 0x4000 names.
constexpr unsigned kRegisteredFormatRoom = 0x10000 - kFirstRegisteredFormat;

struct FormatRegistry {
  std::mutex mutex;
  std::vector<std::string> names;  // index i is format 0xC000 + i
};

FormatRegistry& Registry() {
  static FormatRegistry registry;
  return registry;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Only ASCII capitals are folded; bytes of 0x80 and above must match exactly.
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CLIPFORMAT RegisterFormatName(const std::string& name) {
  // 0 is the failure answer, for an empty name here and for a full table below.
  if (name.empty()) {
    return 0;
  }
  FormatRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  std::vector<std::string>& names = registry.names;
  auto found = std::find_if(names.begin(), names.end(), [&](const std::string& known) {
    return SameNameIgnoringCase(known, name);
  });
  if (found == names.end()) {
    if (names.size() >= kRegisteredFormatRoom) {
      return 0;
    }
    // Pointing found at the new last element lets the one formula below serve both cases. Example:
    // the first name gets 0xC000 and a second, different one 0xC001, while the first name in other
    // letter case gets 0xC000 again.
    found = names.insert(names.end(), name);
  }
  return static_cast<CLIPFORMAT>(kFirstRegisteredFormat + (found - names.begin()));
}

std::string ClipboardFormatName(CLIPFORMAT format) {
  FormatRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // Numbers below 0xC000 and numbers never handed out both give an empty string.
  if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= registry.names.size()) {
    return std::string();
  }
  return registry.names[format - kFirstRegisteredFormat];
}

// ---- Records ------------------------------------------------------------------------------

DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) noexcept {
  if (device == nullptr) {
    return nullptr;
  }
  // A short tdSize still gets a whole (zero-padded) header, so the fields can be read.
  const std::size_t size = std::max<std::size_t>(device->tdSize, sizeof(DVTARGETDEVICE));
  void* memory = ::operator new(size, std::nothrow);
  if (memory == nullptr) {
    return nullptr;
  }
  std::memset(memory, 0, size);
  std::memcpy(memory, device, std::min<std::size_t>(device->tdSize, size));
  return static_cast<DVTARGETDEVICE*>(memory);
}

// Pairs with CopyTargetDevice, which allocates with operator new, so it must be freed here.
void FreeTargetDevice(DVTARGETDEVICE* device) noexcept { ::operator delete(device); }

void ReleaseStgMedium(STGMEDIUM* medium) noexcept {
  if (medium == nullptr) {
    return;
  }
  // pUnkForRelease takes precedence over freeing the block; media other than kMediumBlock are not
  // freed here.
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == kMediumBlock) {
    GlobalBlock::Free(medium->hGlobal);
  }
  *medium = STGMEDIUM{kMediumNone, nullptr, nullptr};
}

// ---- Live objects -------------------------------------------------------------------------

int LiveComObjectCount() noexcept { return liveObjects.load(); }

ComObjectTally::ComObjectTally() noexcept { liveObjects.fetch_add(1); }

ComObjectTally::~ComObjectTally() { liveObjects.fetch_sub(1); }

// ---- CDataObject --------------------------------------------------------------------------

CDataObject::CDataObject(const FORMATETC* formats, const STGMEDIUM* media, std::uint32_t count)
    : formats_(formats, formats + count), media_(media, media + count) {}

HRESULT CDataObject::QueryInterface(Iid iid, void** out) {
  return HandOut<IDataObject>(this, kIidDataObject, iid, out);
}

std::uint32_t CDataObject::AddRef() { return Increment(refs_); }

std::uint32_t CDataObject::Release() {
  const std::uint32_t left = Decrement(refs_);
  if (left == 0) {
    delete this;
  }
  return left;
}

int CDataObject::Lookup(const FORMATETC& request) const {
  for (std::size_t i = 0; i < formats_.size(); ++i) {
    if (Matches(formats_[i], request)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

HRESULT CDataObject::GetData(const FORMATETC* request, STGMEDIUM* medium) {
  if (request == nullptr || medium == nullptr) {
    return kInvalidArgument;
  }
  const int index = Lookup(*request);
  if (index < 0) {
    return kBadFormat;
  }
  *medium = STGMEDIUM{formats_[index].tymed, nullptr, nullptr};
  if (medium->tymed != kMediumBlock) {
    return kBadFormat;
  }
  // The caller owns this new copy and must release it. A null source block also yields nullptr and
  // is reported as kOutOfMemory.
  medium->hGlobal = CopyToFixedBlock(media_[index].hGlobal);
  if (medium->hGlobal == nullptr) {
    medium->tymed = kMediumNone;
    return kOutOfMemory;
  }
  return kResultOk;
}

HRESULT CDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*) { return kBadFormat; }

HRESULT CDataObject::QueryGetData(const FORMATETC* request) {
  if (request == nullptr) {
    return kInvalidArgument;
  }
  return Lookup(*request) < 0 ? kBadFormat : kResultOk;
}

HRESULT CDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  // ptd is cleared even though the call reports kNotImplemented.
  out->ptd = nullptr;
  return kNotImplemented;
}

HRESULT CDataObject::SetData(const FORMATETC*, STGMEDIUM*, bool) { return kNotImplemented; }

HRESULT CDataObject::EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** out) {
  if (direction != kDirectionGet) {
    return kNotImplemented;
  }
  // CreateEnumFormatEtc rejects a count of 0, so a data object without formats answers
  // kInvalidArgument here.
  return CreateEnumFormatEtc(static_cast<std::uint32_t>(formats_.size()), formats_.data(), out);
}

HRESULT CDataObject::DAdvise(const FORMATETC*, std::uint32_t, IAdviseSink*, std::uint32_t*) {
  return kAdviseNotSupported;
}

HRESULT CDataObject::DUnadvise(std::uint32_t) { return kAdviseNotSupported; }

HRESULT CDataObject::EnumDAdvise(IEnumSTATDATA**) { return kAdviseNotSupported; }

// ---- CEnumFormatEtc -----------------------------------------------------------------------

CEnumFormatEtc::CEnumFormatEtc(const FORMATETC* formats, std::uint32_t count) {
  // Room first, so a copied device always finds its owner.
  formats_.reserve(count);
  devices_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    FORMATETC entry = formats[i];
    // devices_ keeps the copies so the enumerator owns them; its entries never point at the
    // caller's devices.
    if (entry.ptd != nullptr) {
      entry.ptd = CopyTargetDevice(entry.ptd);
      if (entry.ptd == nullptr) {
        throw std::bad_alloc();
      }
      devices_.emplace_back(entry.ptd);
    }
    formats_.push_back(entry);
  }
}

HRESULT CEnumFormatEtc::QueryInterface(Iid iid, void** out) {
  return HandOut<IEnumFORMATETC>(this, kIidEnumFormatEtc, iid, out);
}

std::uint32_t CEnumFormatEtc::AddRef() { return Increment(refs_); }

std::uint32_t CEnumFormatEtc::Release() {
  const std::uint32_t left = Decrement(refs_);
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT CEnumFormatEtc::Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) {
  if (count == 0 || out == nullptr) {
    return kInvalidArgument;
  }
  std::uint32_t copied = 0;
  while (cursor_ < formats_.size() && copied < count) {
    FORMATETC entry = formats_[cursor_];
    // Each returned entry gets its own device copy, which the caller frees. Example: asking for 3
    // entries with 2 left copies 2, sets fetched to 2 and returns kResultFalse.
    if (entry.ptd != nullptr && (entry.ptd = CopyTargetDevice(entry.ptd)) == nullptr) {
      // Take back this call's copies so the caller owns nothing on failure.
      for (std::uint32_t i = 0; i < copied; ++i) {
        FreeTargetDevice(out[i].ptd);
      }
      // Rewinding puts the cursor back where this call began, so a retry asks for the same
      // entries.
      cursor_ -= copied;
      copied = 0;
      if (fetched != nullptr) {
        *fetched = 0;
      }
      return kOutOfMemory;
    }
    out[copied++] = entry;
    ++cursor_;
  }
  if (fetched != nullptr) {
    *fetched = copied;
  }
  return copied == count ? kResultOk : kResultFalse;
}

HRESULT CEnumFormatEtc::Skip(std::uint32_t count) {
  const std::size_t room = std::numeric_limits<std::size_t>::max() - cursor_;
  // Saturates at the maximum instead of wrapping. Example with 5 formats and cursor 2: Skip(3)
  // reaches 5 and returns kResultOk, while Skip(4) reaches 6, returns kResultFalse, and later
  // calls to Next then yield nothing.
  cursor_ = count > room ? std::numeric_limits<std::size_t>::max() : cursor_ + count;
  return cursor_ > formats_.size() ? kResultFalse : kResultOk;
}

HRESULT CEnumFormatEtc::Reset() {
  cursor_ = 0;
  return kResultOk;
}

HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  CEnumFormatEtc* copy = nullptr;
  // The clone is built from this enumerator's own entries, so it makes its own device copies, and
  // then it takes over the cursor position.
  const HRESULT result =
      Build<CEnumFormatEtc>(&copy, static_cast<const FORMATETC*>(formats_.data()),
                            static_cast<std::uint32_t>(formats_.size()));
  if (copy != nullptr) {
    copy->cursor_ = cursor_;
  }
  *out = copy;
  return result;
}

// ---- CDropSource --------------------------------------------------------------------------

HRESULT CDropSource::QueryInterface(Iid iid, void** out) {
  return HandOut<IDropSource>(this, kIidDropSource, iid, out);
}

std::uint32_t CDropSource::AddRef() { return Increment(refs_); }

std::uint32_t CDropSource::Release() {
  const std::uint32_t left = Decrement(refs_);
  if (left == 0) {
    delete this;
  }
  return left;
}

HRESULT CDropSource::QueryContinueDrag(bool escapePressed, std::uint32_t keyState) {
  // Escape cancels the drag; releasing both the left and right buttons drops; otherwise the drag
  // goes on.
  if (escapePressed) {
    return kDragCancel;
  }
  if ((keyState & (kLeftButton | kRightButton)) == 0) {
    return kDragDrop;
  }
  return kResultOk;
}

HRESULT CDropSource::GiveFeedback(std::uint32_t) { return kDragUseDefaultCursors; }

// ---- Factories ----------------------------------------------------------------------------

HRESULT CreateDataObject(const FORMATETC* formats, const STGMEDIUM* media, std::uint32_t count,
                         IDataObject** out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  // With a count of 0 the arrays may be null, so an empty data object can be made, unlike an empty
  // enumerator.
  if (count > 0 && (formats == nullptr || media == nullptr)) {
    *out = nullptr;
    return kInvalidArgument;
  }
  return Build<CDataObject>(out, formats, media, count);
}

HRESULT CreateEnumFormatEtc(std::uint32_t count, const FORMATETC* formats, IEnumFORMATETC** out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  if (count == 0 || formats == nullptr) {
    *out = nullptr;
    return kInvalidArgument;
  }
  return Build<CEnumFormatEtc>(out, formats, count);
}

HRESULT CreateDropSource(IDropSource** out) {
  if (out == nullptr) {
    return kInvalidArgument;
  }
  return Build<CDropSource>(out);
}

}  // namespace orvane
