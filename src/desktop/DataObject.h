// The drag-out's object layer: a data object offering a few formats, its format enumerator and
// the drop source, with reference counts and result codes in the shape OLE drag and drop uses.
// The records mirror the OLE ones so the window can hand the objects to whichever drag
// machinery it runs on; nothing here needs a platform header.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvane {

// ---- Result codes -------------------------------------------------------------------------

using HRESULT = std::int32_t;

constexpr HRESULT MakeResult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

constexpr HRESULT kResultOk = MakeResult(0x00000000u);
constexpr HRESULT kResultFalse = MakeResult(0x00000001u);
constexpr HRESULT kNotImplemented = MakeResult(0x80004001u);
constexpr HRESULT kNoInterface = MakeResult(0x80004002u);
constexpr HRESULT kOutOfMemory = MakeResult(0x8007000Eu);
constexpr HRESULT kInvalidArgument = MakeResult(0x80070057u);
constexpr HRESULT kAdviseNotSupported = MakeResult(0x80040003u);
constexpr HRESULT kBadFormat = MakeResult(0x80040064u);
constexpr HRESULT kBadMedium = MakeResult(0x80040069u);
constexpr HRESULT kDragDrop = MakeResult(0x00040100u);
constexpr HRESULT kDragCancel = MakeResult(0x00040101u);
constexpr HRESULT kDragUseDefaultCursors = MakeResult(0x00040102u);
constexpr HRESULT kSameFormat = MakeResult(0x00040130u);

// ---- Interface ids ------------------------------------------------------------------------

enum Iid : std::uint32_t {
  kIidUnknown = 1,
  kIidDataObject,
  kIidEnumFormatEtc,
  kIidDropSource,
};

// ---- Flags --------------------------------------------------------------------------------

constexpr std::uint32_t kMediumNone = 0;
constexpr std::uint32_t kMediumBlock = 1;
constexpr std::uint32_t kMediumFile = 2;
constexpr std::uint32_t kMediumStream = 4;

constexpr std::uint32_t kAspectContent = 1;

constexpr std::uint32_t kDirectionGet = 1;
constexpr std::uint32_t kDirectionSet = 2;

constexpr std::uint32_t kLeftButton = 0x0001;
constexpr std::uint32_t kRightButton = 0x0002;

constexpr std::uint32_t kDropNone = 0;
constexpr std::uint32_t kDropCopy = 1;
constexpr std::uint32_t kDropMove = 2;

// ---- Global memory blocks -----------------------------------------------------------------

constexpr std::uint32_t kBlockFixed = 0x0000;
constexpr std::uint32_t kBlockMovable = 0x0002;
constexpr std::uint32_t kBlockZeroInit = 0x0040;

// A byte block passed between the data object and a receiver, which frees the copies it gets.
// A movable block counts its locks; a fixed one is always at hand.
class GlobalBlock {
 public:
  // nullptr when the memory cannot be had.
  static GlobalBlock* Allocate(std::uint32_t flags, std::size_t size) noexcept;
  // Accepts nullptr.
  static void Free(GlobalBlock* block) noexcept;

  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;

  // The first byte; nullptr for an empty block.
  void* Lock() noexcept;
  // True while the block stays locked.
  bool Unlock() noexcept;
  std::size_t Size() const noexcept { return size_; }
  bool IsMovable() const noexcept { return movable_; }
  std::uint32_t LockCount() const noexcept { return locks_; }

 private:
  GlobalBlock(std::unique_ptr<std::byte[]> bytes, std::size_t size, bool movable) noexcept;
  ~GlobalBlock() = default;

  std::unique_ptr<std::byte[]> bytes_;
  std::size_t size_;
  bool movable_;
  std::uint32_t locks_ = 0;
};

using HGlobal = GlobalBlock*;

// ---- Registered clipboard formats ---------------------------------------------------------

using CLIPFORMAT = std::uint16_t;

// The process-wide number of a named format, the same for every call with that name (names
// compare without regard to ASCII case); numbers start at 0xC000. 0 for an empty name or when
// the numbers are used up.
CLIPFORMAT RegisterFormatName(const std::string& name);
// The registered name, or "" for a number never handed out.
std::string ClipboardFormatName(CLIPFORMAT format);

// ---- Records ------------------------------------------------------------------------------

// A device description; tdSize counts the whole record, header included.
struct DVTARGETDEVICE {
  std::uint32_t tdSize;
  std::uint16_t tdDriverNameOffset;
  std::uint16_t tdDeviceNameOffset;
  std::uint16_t tdPortNameOffset;
  std::uint16_t tdExtDevmodeOffset;
  std::uint8_t tdData[1];
};

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  std::uint32_t dwAspect;
  std::int32_t lindex;
  std::uint32_t tymed;
};

class IUnknown;

struct STGMEDIUM {
  std::uint32_t tymed;
  HGlobal hGlobal;
  IUnknown* pUnkForRelease;
};

// Target-device copies live in what OLE calls task memory: here plain operator new/delete,
// so a copy handed out must be freed with FreeTargetDevice. nullptr in, nullptr out; also
// nullptr when the memory cannot be had.
DVTARGETDEVICE* CopyTargetDevice(const DVTARGETDEVICE* device) noexcept;
void FreeTargetDevice(DVTARGETDEVICE* device) noexcept;

// Frees what a receiver got from GetData: the release object's reference when there is one,
// else the medium's block. Leaves the medium empty.
void ReleaseStgMedium(STGMEDIUM* medium) noexcept;

// ---- Interfaces ---------------------------------------------------------------------------

class IAdviseSink;
class IEnumSTATDATA;
class IEnumFORMATETC;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(Iid iid, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IDataObject : public IUnknown {
 public:
  virtual HRESULT GetData(const FORMATETC* request, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* request, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* request) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                          std::uint32_t* connection) = 0;
  virtual HRESULT DUnadvise(std::uint32_t connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** out) = 0;

 protected:
  ~IDataObject() = default;
};

class IEnumFORMATETC : public IUnknown {
 public:
  virtual HRESULT Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** out) = 0;

 protected:
  ~IEnumFORMATETC() = default;
};

class IDropSource : public IUnknown {
 public:
  virtual HRESULT QueryContinueDrag(bool escapePressed, std::uint32_t keyState) = 0;
  virtual HRESULT GiveFeedback(std::uint32_t effect) = 0;

 protected:
  ~IDropSource() = default;
};

// ---- Objects ------------------------------------------------------------------------------

// How many of the objects below are alive; every one counts itself from construction to
// deletion, which makes a leaked or doubly released reference visible.
int LiveComObjectCount() noexcept;

// Counts the live objects, once per object.
class ComObjectTally {
 protected:
  ComObjectTally() noexcept;
  ComObjectTally(const ComObjectTally&) = delete;
  ComObjectTally& operator=(const ComObjectTally&) = delete;
  ~ComObjectTally();
};

// Offers its formats by copying the stored blocks; the blocks themselves stay with whoever
// built the media and must outlive the drag, not the object (a receiver may keep a reference
// after the drop but only ever gets copies).
class CDataObject final : public IDataObject, private ComObjectTally {
 public:
  CDataObject(const FORMATETC* formats, const STGMEDIUM* media, std::uint32_t count);

  HRESULT QueryInterface(Iid iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  HRESULT GetData(const FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT GetDataHere(const FORMATETC* request, STGMEDIUM* medium) override;
  HRESULT QueryGetData(const FORMATETC* request) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) override;
  HRESULT EnumFormatEtc(std::uint32_t direction, IEnumFORMATETC** out) override;
  HRESULT DAdvise(const FORMATETC* format, std::uint32_t advf, IAdviseSink* sink,
                  std::uint32_t* connection) override;
  HRESULT DUnadvise(std::uint32_t connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** out) override;

 private:
  ~CDataObject() = default;
  // The index of the first offered format the request matches, or -1.
  int Lookup(const FORMATETC& request) const;

  std::atomic<std::uint32_t> refs_{1};
  std::vector<FORMATETC> formats_;
  std::vector<STGMEDIUM> media_;
};

// Walks its own copies of the formats; each copy owns its target-device record.
class CEnumFormatEtc final : public IEnumFORMATETC, private ComObjectTally {
 public:
  CEnumFormatEtc(const FORMATETC* formats, std::uint32_t count);

  HRESULT QueryInterface(Iid iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  // Hands out copies: a target device in them belongs to the caller (FreeTargetDevice).
  HRESULT Next(std::uint32_t count, FORMATETC* out, std::uint32_t* fetched) override;
  HRESULT Skip(std::uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** out) override;

 private:
  struct DeviceFree {
    void operator()(DVTARGETDEVICE* device) const noexcept { FreeTargetDevice(device); }
  };

  ~CEnumFormatEtc() = default;

  std::atomic<std::uint32_t> refs_{1};
  std::vector<FORMATETC> formats_;
  std::vector<std::unique_ptr<DVTARGETDEVICE, DeviceFree>> devices_;
  std::size_t cursor_ = 0;
};

class CDropSource final : public IDropSource, private ComObjectTally {
 public:
  CDropSource() = default;

  HRESULT QueryInterface(Iid iid, void** out) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  HRESULT QueryContinueDrag(bool escapePressed, std::uint32_t keyState) override;
  HRESULT GiveFeedback(std::uint32_t effect) override;

 private:
  ~CDropSource() = default;

  std::atomic<std::uint32_t> refs_{1};
};

// ---- Factories ----------------------------------------------------------------------------
// Each gives kInvalidArgument for a null out pointer (and for a missing array behind a non-zero
// count), kOutOfMemory when the object cannot be built, else kResultOk with a new object holding
// one reference.

HRESULT CreateDataObject(const FORMATETC* formats, const STGMEDIUM* media, std::uint32_t count,
                         IDataObject** out);
// An enumerator needs at least one entry.
HRESULT CreateEnumFormatEtc(std::uint32_t count, const FORMATETC* formats, IEnumFORMATETC** out);
HRESULT CreateDropSource(IDropSource** out);

}  // namespace orvane
