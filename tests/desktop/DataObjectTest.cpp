/*
 * Tests a drag data object, its format enumerator, the drop source, the payload behind them,
 * clipboard format registration and global memory blocks. The DragObjects fixture builds a data
 * object over a DragPayload's formats and media and notes LiveComObjectCount first. TearDown
 * releases that object and expects the count back where it was, so each test must release every
 * object it obtains. GetData hands out fresh fixed copies of the payload's movable blocks, while
 * enumerators walk the formats with a cursor of their own. Le32, BlockBytes and AllZero read block
 * bytes directly, so layout checks do not depend on host structs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "desktop/DataObject.h"
#include "desktop/DragPayload.h"

namespace orvane {
namespace {

// An aspect other than kAspectContent, used only to see GetData and QueryGetData refuse it.
constexpr std::uint32_t kDvaspectIcon = 4;
// A format the payload never offers; ClipboardFormatName gives an empty name for it.
constexpr CLIPFORMAT kCfText = 1;

// Reads four bytes as little-endian, so bytes 1B 00 00 00 give 27 whatever the host byte order.
std::uint32_t Le32(const std::byte* at) {
  return std::to_integer<std::uint32_t>(at[0]) | std::to_integer<std::uint32_t>(at[1]) << 8 |
         std::to_integer<std::uint32_t>(at[2]) << 16 | std::to_integer<std::uint32_t>(at[3]) << 24;
}

// Lock and Unlock are paired, so the block's lock count ends where it began; tests compare these
// copies rather than handles.
std::vector<std::byte> BlockBytes(HGlobal block) {
  const auto* bytes = static_cast<const std::byte*>(block->Lock());
  std::vector<std::byte> copy(bytes, bytes + block->Size());
  block->Unlock();
  return copy;
}

// Checks the half-open range [from, to), which is true when empty; the caller keeps to within the
// vector's size.
bool AllZero(const std::vector<std::byte>& bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != std::byte{0}) {
      return false;
    }
  }
  return true;
}

// A target device with a few bytes of data after the header.
struct Device {
  // Zeroes everything, sets tdSize to the whole array and points the driver name just past the
  // header, where "drv" and its NUL take 4 of the 8 spare bytes.
  Device() {
    std::memset(bytes, 0, sizeof bytes);
    record()->tdSize = sizeof bytes;
    record()->tdDriverNameOffset = sizeof(DVTARGETDEVICE);
    std::memcpy(bytes + sizeof(DVTARGETDEVICE), "drv", 4);
  }
  DVTARGETDEVICE* record() { return reinterpret_cast<DVTARGETDEVICE*>(bytes); }
  // alignas makes the reinterpret_cast in record() point at a properly aligned header.
  alignas(DVTARGETDEVICE) unsigned char bytes[sizeof(DVTARGETDEVICE) + 8];
};

// A data object over the drag's payload; every object created in a test must be gone by
// its end.
class DragObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before creating the object, so TearDown compares against the count before this test.
    liveBefore_ = LiveComObjectCount();
    // If creation fails, data_ stays null and TearDown skips the Release.
    ASSERT_EQ(CreateDataObject(payload_.Formats(), payload_.Media(), payload_.Count(), &data_),
              kResultOk);
  }
  void TearDown() override {
    if (data_ != nullptr) {
      // Zero here means the fixture held the last reference, and any reference a test forgot shows
      // up as a nonzero count.
      EXPECT_EQ(data_->Release(), 0u);
    }
    EXPECT_EQ(LiveComObjectCount(), liveBefore_);
  }

  // The defaults match what the payload offers: any index, content aspect, no target device.
  FORMATETC Request(CLIPFORMAT format, std::uint32_t tymed, std::int32_t lindex = -1,
                    std::uint32_t aspect = kAspectContent, DVTARGETDEVICE* ptd = nullptr) {
    return FORMATETC{format, ptd, aspect, lindex, tymed};
  }
  // Entry 0 is the descriptor and entry 1 the contents, the order the DragPayload test checks.
  CLIPFORMAT Descriptor() const { return payload_.Formats()[0].cfFormat; }
  CLIPFORMAT Contents() const { return payload_.Formats()[1].cfFormat; }

  // Uses EXPECT because ASSERT cannot return a value, so callers check for null themselves.
  IEnumFORMATETC* Enumerator() {
    IEnumFORMATETC* formats = nullptr;
    EXPECT_EQ(data_->EnumFormatEtc(kDirectionGet, &formats), kResultOk);
    return formats;
  }

  DragPayload payload_;
  IDataObject* data_ = nullptr;
  int liveBefore_ = 0;
};

// Matching ignores lindex and the target device; a request succeeds only when its format is
// offered, its aspect is content and its tymed mask includes kMediumBlock. entry is the payload
// medium the result should copy, or -1 when GetData must fail.
TEST_F(DragObjects, GetDataMatchesByTymedFormatAndAspectOnly) {
  Device device;
  struct Case {
    const char* what;
    FORMATETC request;
    HRESULT result;
    int entry;
  };
  const Case cases[] = {
      {"descriptor", Request(Descriptor(), kMediumBlock), kResultOk, 0},
      {"contents as the shell asks", Request(Contents(), kMediumBlock, 0), kResultOk, 1},
      {"contents for a device",
       Request(Contents(), kMediumBlock, 3, kAspectContent, device.record()), kResultOk, 1},
      {"stream or block", Request(Contents(), kMediumBlock | kMediumStream), kResultOk, 1},
      {"stream only", Request(Contents(), kMediumStream), kBadFormat, -1},
      {"file only", Request(Descriptor(), kMediumFile), kBadFormat, -1},
      {"icon aspect", Request(Contents(), kMediumBlock, -1, kDvaspectIcon), kBadFormat, -1},
      {"format not offered", Request(kCfText, kMediumBlock), kBadFormat, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // QueryGetData reports only ok or kBadFormat, so any expected failure collapses to kBadFormat.
    EXPECT_EQ(data_->QueryGetData(&c.request), c.result == kResultOk ? kResultOk : kBadFormat);
    // Starts empty, so a failing GetData leaves nothing to release.
    STGMEDIUM medium{kMediumNone, nullptr, nullptr};
    ASSERT_EQ(data_->GetData(&c.request, &medium), c.result);
    if (c.entry < 0) {
      continue;
    }
    const HGlobal stored = payload_.Media()[c.entry].hGlobal;
    EXPECT_EQ(medium.tymed, kMediumBlock);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    ASSERT_NE(medium.hGlobal, nullptr);
    // Each call returns a new block rather than the stored handle; with pUnkForRelease null the
    // caller owns it and frees it through ReleaseStgMedium.
    EXPECT_NE(medium.hGlobal, stored);
    // Copies are fixed blocks, while the payload's own blocks are movable.
    EXPECT_FALSE(medium.hGlobal->IsMovable());
    EXPECT_EQ(BlockBytes(medium.hGlobal), BlockBytes(stored));
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.hGlobal, nullptr);
  }
}

// Two requests give two distinct copies, and the stored block's lock count is back to 0
// afterwards, so each copy unlocks what it locked.
TEST_F(DragObjects, StoredBlocksStayUnlockedAndOwnedByThePayload) {
  const FORMATETC request = Request(Contents(), kMediumBlock);
  STGMEDIUM first{}, second{};
  ASSERT_EQ(data_->GetData(&request, &first), kResultOk);
  ASSERT_EQ(data_->GetData(&request, &second), kResultOk);
  EXPECT_NE(first.hGlobal, second.hGlobal);
  EXPECT_EQ(payload_.Media()[1].hGlobal->LockCount(), 0u);
  ReleaseStgMedium(&first);
  ReleaseStgMedium(&second);
}

// QueryGetData accepts the file entry because format and tymed match, but GetData only produces
// blocks, so it fails and leaves out.hGlobal null.
TEST(DataObject, OffersOnlyBlocksEvenWhenAnotherMediumMatches) {
  FORMATETC format{kCfText, nullptr, kAspectContent, -1, kMediumFile};
  STGMEDIUM medium{kMediumFile, nullptr, nullptr};
  IDataObject* data = nullptr;
  ASSERT_EQ(CreateDataObject(&format, &medium, 1, &data), kResultOk);
  EXPECT_EQ(data->QueryGetData(&format), kResultOk);
  STGMEDIUM out{};
  EXPECT_EQ(data->GetData(&format, &out), kBadFormat);
  EXPECT_EQ(out.hGlobal, nullptr);
  EXPECT_EQ(data->Release(), 0u);
}

// Only reading whole blocks through GetData is supported; every other operation declines with the
// result checked here.
TEST_F(DragObjects, RemainingOperationsDeclineAsDesigned) {
  FORMATETC request = Request(Contents(), kMediumBlock);
  STGMEDIUM medium{};
  EXPECT_EQ(data_->GetDataHere(&request, &medium), kBadFormat);
  EXPECT_EQ(data_->SetData(&request, &medium, true), kNotImplemented);

  Device device;
  FORMATETC canonical = Request(Contents(), kMediumBlock, -1, kAspectContent, device.record());
  // Even when declining, the output's ptd is set to null, so the caller's device pointer is
  // dropped, not freed.
  EXPECT_EQ(data_->GetCanonicalFormatEtc(&request, &canonical), kNotImplemented);
  EXPECT_EQ(canonical.ptd, nullptr);

  IEnumFORMATETC* formats = nullptr;
  // Only the get direction has an enumerator; the set direction leaves the out pointer null.
  EXPECT_EQ(data_->EnumFormatEtc(kDirectionSet, &formats), kNotImplemented);
  EXPECT_EQ(formats, nullptr);

  std::uint32_t connection = 0;
  EXPECT_EQ(data_->DAdvise(&request, 0, nullptr, &connection), kAdviseNotSupported);
  EXPECT_EQ(data_->DUnadvise(1), kAdviseNotSupported);
  EXPECT_EQ(data_->EnumDAdvise(nullptr), kAdviseNotSupported);
}

// fetched starts at 99 to prove Next writes it: asking for 5 with 2 left gives kResultFalse and 2.
TEST_F(DragObjects, EnumeratorYieldsBothFormatsInOrder) {
  IEnumFORMATETC* formats = Enumerator();
  ASSERT_NE(formats, nullptr);
  FORMATETC got[5]{};
  std::uint32_t fetched = 99;
  EXPECT_EQ(formats->Next(5, got, &fetched), kResultFalse);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, Descriptor());
  EXPECT_EQ(got[1].cfFormat, Contents());
  // Every enumerated entry carries the same defaults as the payload's formats.
  for (const FORMATETC& entry : {got[0], got[1]}) {
    EXPECT_EQ(entry.ptd, nullptr);
    EXPECT_EQ(entry.dwAspect, kAspectContent);
    EXPECT_EQ(entry.lindex, -1);
    EXPECT_EQ(entry.tymed, kMediumBlock);
  }
  // At the end, Next returns kResultFalse and sets fetched to 0.
  EXPECT_EQ(formats->Next(1, got, &fetched), kResultFalse);
  EXPECT_EQ(fetched, 0u);

  EXPECT_EQ(formats->Reset(), kResultOk);
  // After Reset, two entries fill the request exactly, so Next returns ok; fetched may be null.
  EXPECT_EQ(formats->Next(2, got, nullptr), kResultOk);
  EXPECT_EQ(formats->Release(), 0u);
}

TEST_F(DragObjects, SkipMovesTheCursorAndReportsOvershoot) {
  struct Case {
    std::uint32_t skip;
    HRESULT result;
    std::uint32_t left;  // entries a Next(5) still gets
  };
  // Skip moves the cursor by at most the entries left and returns kResultFalse when asked for
  // more. With two entries, skip 3 gives kResultFalse and leaves 0 for Next; 0xFFFFFFFF must not
  // wrap the cursor back into range.
  const Case cases[] = {{0, kResultOk, 2},
                        {1, kResultOk, 1},
                        {2, kResultOk, 0},
                        {3, kResultFalse, 0},
                        {0xFFFFFFFFu, kResultFalse, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    IEnumFORMATETC* formats = Enumerator();
    ASSERT_NE(formats, nullptr);
    EXPECT_EQ(formats->Skip(c.skip), c.result);
    FORMATETC got[5]{};
    std::uint32_t fetched = 99;
    EXPECT_EQ(formats->Next(5, got, &fetched), kResultFalse);
    EXPECT_EQ(fetched, c.left);
    if (c.left == 1) {
      EXPECT_EQ(got[0].cfFormat, Contents());
    }
    EXPECT_EQ(formats->Release(), 0u);
  }
}

// The clone starts at the original's cursor, entry 1 after Skip(1), and from then on each advances
// only itself.
TEST_F(DragObjects, CloneKeepsTheCursorAndWalksOnItsOwn) {
  IEnumFORMATETC* formats = Enumerator();
  ASSERT_NE(formats, nullptr);
  ASSERT_EQ(formats->Skip(1), kResultOk);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), kResultOk);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, formats);

  FORMATETC got{};
  std::uint32_t fetched = 0;
  EXPECT_EQ(clone->Next(1, &got, &fetched), kResultOk);
  EXPECT_EQ(got.cfFormat, Contents());
  EXPECT_EQ(clone->Next(1, &got, &fetched), kResultFalse);

  EXPECT_EQ(formats->Next(1, &got, &fetched), kResultOk);  // the original did not move
  EXPECT_EQ(got.cfFormat, Contents());
  EXPECT_EQ(clone->Release(), 0u);
  EXPECT_EQ(formats->Release(), 0u);
}

// A zero count or a null array gives kInvalidArgument, leaves fetched at 7 and consumes nothing,
// so the next Next still yields the descriptor.
TEST_F(DragObjects, NextRejectsAnEmptyRequest) {
  IEnumFORMATETC* formats = Enumerator();
  ASSERT_NE(formats, nullptr);
  FORMATETC got{};
  std::uint32_t fetched = 7;
  EXPECT_EQ(formats->Next(0, &got, &fetched), kInvalidArgument);
  EXPECT_EQ(formats->Next(1, nullptr, &fetched), kInvalidArgument);
  EXPECT_EQ(fetched, 7u);
  EXPECT_EQ(formats->Next(1, &got, &fetched), kResultOk);  // nothing was consumed
  EXPECT_EQ(got.cfFormat, Descriptor());
  EXPECT_EQ(formats->Release(), 0u);
}

// The enumerator deep-copies the target device at creation, and Next returns a further copy that
// the caller frees with FreeTargetDevice.
TEST(EnumFormatEtc, CopiesTargetDevicesForItselfAndForTheCaller) {
  const int liveBefore = LiveComObjectCount();
  Device device;
  const FORMATETC offered{kCfText, device.record(), kAspectContent, -1, kMediumBlock};
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(CreateEnumFormatEtc(1, &offered, &formats), kResultOk);
  // Overwrites "drv" and its NUL after creation; the later STREQ shows the enumerator's copy was
  // unaffected.
  std::memset(device.bytes + sizeof(DVTARGETDEVICE), 'x', 4);  // the enumerator kept its own

  FORMATETC got{};
  ASSERT_EQ(formats->Next(1, &got, nullptr), kResultOk);
  ASSERT_NE(got.ptd, nullptr);
  EXPECT_NE(got.ptd, device.record());
  EXPECT_EQ(got.ptd->tdSize, sizeof device.bytes);
  EXPECT_STREQ(reinterpret_cast<const char*>(got.ptd) + sizeof(DVTARGETDEVICE), "drv");
  FreeTargetDevice(got.ptd);
  EXPECT_EQ(formats->Release(), 0u);
  EXPECT_EQ(LiveComObjectCount(), liveBefore);
}

// Checks the reference rules of one object that starts with a single reference, and lets it go.
void CheckReferences(IUnknown* object, Iid own, Iid foreign) {
  // Counted while the object is alive; after dropping to one reference it still counts, and only
  // the final Release lowers it.
  const int live = LiveComObjectCount();
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);

  void* out = nullptr;
  ASSERT_EQ(object->QueryInterface(own, &out), kResultOk);
  // The own interface and IUnknown both return the object's own pointer, each adding a reference.
  EXPECT_EQ(out, static_cast<void*>(object));
  out = nullptr;
  ASSERT_EQ(object->QueryInterface(kIidUnknown, &out), kResultOk);
  EXPECT_EQ(static_cast<IUnknown*>(out), object);
  EXPECT_EQ(object->Release(), 2u);  // both answers added one

  // Set to non-null first, to show a failed query clears the out pointer.
  out = object;
  EXPECT_EQ(object->QueryInterface(foreign, &out), kNoInterface);
  EXPECT_EQ(out, nullptr);
  // 99 is simply an interface id none of the objects answer.
  EXPECT_EQ(object->QueryInterface(static_cast<Iid>(99), &out), kNoInterface);

  EXPECT_EQ(object->Release(), 1u);
  EXPECT_EQ(LiveComObjectCount(), live);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(LiveComObjectCount(), live - 1);
}

// Each object's foreign id is another object's own interface, so a shared base cannot answer for
// all three.
TEST(ComObjects, CountReferencesAndAnswerOnlyTheirOwnInterfaces) {
  DragPayload payload;
  IDataObject* data = nullptr;
  ASSERT_EQ(CreateDataObject(payload.Formats(), payload.Media(), payload.Count(), &data),
            kResultOk);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(CreateEnumFormatEtc(payload.Count(), payload.Formats(), &formats), kResultOk);
  IDropSource* source = nullptr;
  ASSERT_EQ(CreateDropSource(&source), kResultOk);

  {
    SCOPED_TRACE("data object");
    CheckReferences(data, kIidDataObject, kIidDropSource);
  }
  {
    SCOPED_TRACE("enumerator");
    CheckReferences(formats, kIidEnumFormatEtc, kIidDataObject);
  }
  {
    SCOPED_TRACE("drop source");
    CheckReferences(source, kIidDropSource, kIidEnumFormatEtc);
  }
}

// The data object stays usable after the payload it was built from is destroyed, and its
// enumerator outlives the data object.
TEST(ComObjects, ReceiverReferencesOutliveTheDragRoutine) {
  const int liveBefore = LiveComObjectCount();
  IDataObject* data = nullptr;
  {
    DragPayload payload;
    ASSERT_EQ(CreateDataObject(payload.Formats(), payload.Media(), payload.Count(), &data),
              kResultOk);
    data->AddRef();                  // the receiver's
    EXPECT_EQ(data->Release(), 1u);  // the routine lets go, payload freed after it
  }
  // Exactly one object survives the scope: the data object with the receiver's reference.
  EXPECT_EQ(LiveComObjectCount(), liveBefore + 1);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(kDirectionGet, &formats), kResultOk);
  EXPECT_EQ(data->Release(), 0u);
  EXPECT_EQ(formats->Release(), 0u);
  EXPECT_EQ(LiveComObjectCount(), liveBefore);
}

// A null out pointer, a zero count or null formats gives kInvalidArgument, and an out pointer that
// was passed in is set to null.
TEST(ComObjects, FactoriesRejectMissingArguments) {
  const int liveBefore = LiveComObjectCount();
  const FORMATETC format{kCfText, nullptr, kAspectContent, -1, kMediumBlock};
  const STGMEDIUM medium{kMediumBlock, nullptr, nullptr};
  EXPECT_EQ(CreateDataObject(&format, &medium, 1, nullptr), kInvalidArgument);
  EXPECT_EQ(CreateEnumFormatEtc(1, &format, nullptr), kInvalidArgument);
  EXPECT_EQ(CreateDropSource(nullptr), kInvalidArgument);

  // A real live enumerator; clearing formats must not release it, and its own Release reaching 0
  // shows the failed calls took no reference.
  IEnumFORMATETC* stale = nullptr;  // what a caller's out variable might still hold
  ASSERT_EQ(CreateEnumFormatEtc(1, &format, &stale), kResultOk);
  IEnumFORMATETC* formats = stale;
  EXPECT_EQ(CreateEnumFormatEtc(0, &format, &formats), kInvalidArgument);
  EXPECT_EQ(formats, nullptr);
  formats = stale;
  EXPECT_EQ(CreateEnumFormatEtc(1, nullptr, &formats), kInvalidArgument);
  EXPECT_EQ(formats, nullptr);
  EXPECT_EQ(stale->Release(), 0u);
  EXPECT_EQ(LiveComObjectCount(), liveBefore);
}

TEST(DropSource, EscapeCancelsAndReleasedButtonsDrop) {
  struct Case {
    bool escape;
    std::uint32_t keys;
    HRESULT result;
  };
  // Any key bit that is not a mouse button; its value matters only as an extra bit.
  constexpr std::uint32_t kShift = 0x0004;
  // Escape cancels whatever is held; without it, the drag drops once neither button is held and
  // continues while either is, whatever else is held.
  const Case cases[] = {
      {true, kLeftButton, kDragCancel},
      {true, 0, kDragCancel},
      {false, 0, kDragDrop},
      {false, kShift, kDragDrop},
      {false, kLeftButton, kResultOk},
      {false, kRightButton, kResultOk},
      {false, kLeftButton | kShift, kResultOk},
  };
  IDropSource* source = nullptr;
  ASSERT_EQ(CreateDropSource(&source), kResultOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "escape " << c.escape << " keys " << c.keys);
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result);
  }
  // Both feedback effects tested ask for the default cursors.
  EXPECT_EQ(source->GiveFeedback(kDropMove), kDragUseDefaultCursors);
  EXPECT_EQ(source->GiveFeedback(kDropNone), kDragUseDefaultCursors);
  EXPECT_EQ(source->Release(), 0u);
}

TEST(DragPayload, OffersTheWideDescriptorThenTheContents) {
  DragPayload payload;
  ASSERT_TRUE(payload.Complete());
  ASSERT_EQ(payload.Count(), 2u);
  EXPECT_EQ(ClipboardFormatName(payload.Formats()[0].cfFormat), "FileGroupDescriptorW");
  EXPECT_EQ(ClipboardFormatName(payload.Formats()[1].cfFormat), "FileContents");
  for (std::uint32_t i = 0; i < payload.Count(); ++i) {
    SCOPED_TRACE(i);
    const FORMATETC& format = payload.Formats()[i];
    EXPECT_GE(format.cfFormat, 0xC000);
    EXPECT_EQ(format.ptd, nullptr);
    EXPECT_EQ(format.dwAspect, kAspectContent);
    EXPECT_EQ(format.lindex, -1);
    EXPECT_EQ(format.tymed, kMediumBlock);
    const STGMEDIUM& medium = payload.Media()[i];
    EXPECT_EQ(medium.tymed, kMediumBlock);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    ASSERT_NE(medium.hGlobal, nullptr);
    // The payload's own blocks are movable and unlocked, unlike the fixed copies GetData returns.
    EXPECT_TRUE(medium.hGlobal->IsMovable());
    EXPECT_EQ(medium.hGlobal->LockCount(), 0u);
  }
}

TEST(DragPayload, DescriptorBlockHoldsOneNormal27ByteFile) {
  DragPayload payload;
  const std::vector<std::byte> block = BlockBytes(payload.Media()[0].hGlobal);
  // 596 is a 4-byte item count plus one 592-byte record whose name field runs from offset 76 to
  // the end, 520 bytes or 260 UTF-16 units.
  ASSERT_EQ(block.size(), 596u);
  EXPECT_EQ(Le32(&block[0]), 1u);       // item count
  EXPECT_EQ(Le32(&block[4]), 0x44u);    // FD_ATTRIBUTES | FD_FILESIZE
  EXPECT_TRUE(AllZero(block, 8, 40));   // class id, size, point
  EXPECT_EQ(Le32(&block[40]), 0x80u);   // FILE_ATTRIBUTE_NORMAL
  EXPECT_TRUE(AllZero(block, 44, 68));  // three file times
  EXPECT_EQ(Le32(&block[68]), 0u);      // size, high part
  EXPECT_EQ(Le32(&block[72]), 27u);     // size, low part
  const std::string name = "filename.txt";
  for (std::size_t i = 0; i < name.size(); ++i) {
    SCOPED_TRACE(i);
    // The name is stored as UTF-16LE, so each ASCII character is followed by a zero byte: 'f' at
    // 76, 0 at 77.
    EXPECT_EQ(block[76 + 2 * i], static_cast<std::byte>(name[i]));
    EXPECT_EQ(block[76 + 2 * i + 1], std::byte{0});
  }
  // The 12 characters end at offset 100, so everything from there to 596 must be zero.
  EXPECT_TRUE(AllZero(block, 76 + 2 * name.size(), 596));  // the NUL and the unused field
}

TEST(DragPayload, ContentsBlockIsTheTextAndItsNul) {
  EXPECT_EQ(PlaceholderFileName(), "filename.txt");
  EXPECT_EQ(PlaceholderContents(), "contents not available yet!");
  EXPECT_EQ(PlaceholderContents().size(), 27u);

  DragPayload payload;
  const std::vector<std::byte> block = BlockBytes(payload.Media()[1].hGlobal);
  // 27 characters plus the NUL make 28 bytes, while the descriptor records the size as 27.
  ASSERT_EQ(block.size(), 28u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data()), 28),
            std::string("contents not available yet!\0", 28));
}

// Registration ignores case and returns the same number for the same name; the empty name gives 0,
// and unregistered numbers have an empty name.
TEST(ClipboardFormats, NamesKeepTheirNumber) {
  const CLIPFORMAT first = RegisterFormatName("Orvane Test Format");
  EXPECT_GE(first, 0xC000);
  EXPECT_EQ(RegisterFormatName("Orvane Test Format"), first);
  EXPECT_EQ(RegisterFormatName("ORVANE test FORMAT"), first);
  const CLIPFORMAT second = RegisterFormatName("Orvane Test Format 2");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 0xC000);
  EXPECT_EQ(ClipboardFormatName(first), "Orvane Test Format");
  EXPECT_EQ(RegisterFormatName(""), 0);
  EXPECT_EQ(ClipboardFormatName(kCfText), "");
  EXPECT_EQ(ClipboardFormatName(0xFFFF), "");
}

// Movable blocks count nested locks; fixed blocks lock without counting, and Free accepts null.
TEST(GlobalBlock, MovableBlocksCountLocksAndFixedOnesDoNot) {
  HGlobal movable = GlobalBlock::Allocate(kBlockMovable | kBlockZeroInit, 16);
  ASSERT_NE(movable, nullptr);
  EXPECT_EQ(movable->Size(), 16u);
  const auto* bytes = static_cast<const unsigned char*>(movable->Lock());
  ASSERT_NE(bytes, nullptr);
  // A second Lock of a movable block returns the same address and raises the count to 2.
  EXPECT_EQ(movable->Lock(), bytes);
  EXPECT_EQ(movable->LockCount(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 16), std::string(16, '\0'));
  // Unlock returns true while the block is still locked: from 2 it gives true, from 1 it reaches 0
  // and gives false, and at 0 it stays false.
  EXPECT_TRUE(movable->Unlock());
  EXPECT_FALSE(movable->Unlock());
  EXPECT_FALSE(movable->Unlock());
  GlobalBlock::Free(movable);

  HGlobal fixed = GlobalBlock::Allocate(kBlockFixed, 4);
  ASSERT_NE(fixed, nullptr);
  EXPECT_FALSE(fixed->IsMovable());
  EXPECT_NE(fixed->Lock(), nullptr);
  EXPECT_EQ(fixed->LockCount(), 0u);
  GlobalBlock::Free(fixed);
  GlobalBlock::Free(nullptr);
}

}  // namespace
}  // namespace orvane
