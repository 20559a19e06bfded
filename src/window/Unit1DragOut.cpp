// Dragging a subtitle out of the subtitle list to a file manager. What is offered is the
// placeholder file of the drag payload: the data object supplies its name and bytes, the file
// is written into a private temporary folder, and file managers take it by its URL.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <optional>

#include "desktop/DataObject.h"
#include "desktop/DragPayload.h"
#include "download/SafeFileName.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

namespace {

// Passes the list's mouse presses, moves and releases to the window; a move that started a
// drag is not passed on, so the list does not act on it once the drag is over.
class SubsMouseHook : public QObject {
 public:
  SubsMouseHook(TForm1& form, QWidget* viewport) : QObject(viewport), form_(form) {
    viewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        form_.LVSubsMouseDown();
        return false;
      case QEvent::MouseMove: {
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton || !form_.DragArmed)
          return false;
        form_.LVSubsMouseMove();
        return true;
      }
      case QEvent::MouseButtonRelease:
        form_.LVSubsMouseUp();
        return false;
      default:
        return false;
    }
  }

 private:
  TForm1& form_;
};

// A whole block of the format the data object offers, or nothing.
std::optional<std::string> BlockOf(IDataObject& data, const char* format) {
  const FORMATETC request{RegisterFormatName(format), nullptr, kAspectContent, -1, kMediumBlock};
  STGMEDIUM medium{};
  if (data.GetData(&request, &medium) != kResultOk || medium.hGlobal == nullptr)
    return std::nullopt;
  std::string bytes(medium.hGlobal->Size(), '\0');
  if (const void* at = medium.hGlobal->Lock()) {
    std::memcpy(bytes.data(), at, bytes.size());
    medium.hGlobal->Unlock();
  }
  ReleaseStgMedium(&medium);
  return bytes;
}

uint32_t Le16(const std::string& block, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(block[at]) |
                               (static_cast<unsigned char>(block[at + 1]) << 8));
}

uint32_t Le32(const std::string& block, size_t at) {
  return Le16(block, at) | (Le16(block, at + 2) << 16);
}

struct OfferedFile {
  std::string name;
  std::string contents;
};

// The one file the descriptor block describes, with the contents cut to its stated size.
std::optional<OfferedFile> ReadOfferedFile(IDataObject& data) {
  const std::optional<std::string> descriptor = BlockOf(data, kFileGroupDescriptorWFormat);
  std::optional<std::string> contents = BlockOf(data, kFileContentsFormat);
  if (!descriptor || !contents || descriptor->size() < kFileGroupDescriptorWSize ||
      Le32(*descriptor, 0) < 1) {
    return std::nullopt;
  }
  std::u16string name;
  for (size_t i = 0; i < kDescriptorNameChars; ++i) {
    const auto unit = static_cast<char16_t>(Le16(*descriptor, kDescriptorNameOffset + 2 * i));
    if (unit == 0) break;
    name += unit;
  }
  contents->resize(std::min<size_t>(contents->size(), Le32(*descriptor, kDescriptorSizeLowOffset)));
  return OfferedFile{Bytes(QString::fromStdU16String(name)), std::move(*contents)};
}

// Writes the offered file into a private folder of its own (the last drag's folder goes);
// its path, or nothing.
std::optional<QString> WriteOfferedFile(TForm1& form, IDataObject& data) {
  const std::optional<OfferedFile> file = ReadOfferedFile(data);
  if (!file) return std::nullopt;
  form.DragOutFolder = std::make_unique<QTemporaryDir>();
  const std::string name = SafeFileName(file->name);
  if (!form.DragOutFolder->isValid() || name.empty()) return std::nullopt;
  const std::filesystem::path path =
      std::filesystem::path(form.DragOutFolder->path().toStdString()) / name;
  std::string errorText;
  if (!WriteFileAtomically(path, file->contents, errorText)) return std::nullopt;
  return QString::fromStdString(path.string());
}

// File managers take files by URL; the file is theirs to move.
void RunDrag(TForm1& form, const QString& path) {
  auto* drag = new QDrag(form.LVSubs);
  auto* mime = new QMimeData;
  mime->setUrls({QUrl::fromLocalFile(path)});
  drag->setMimeData(mime);
  drag->setPixmap(form.style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
  if (form.DragExec) {
    form.DragExec(*drag, Qt::MoveAction);
    delete drag;
    return;
  }
  drag->exec(Qt::MoveAction, Qt::MoveAction);  // Qt deletes the drag when it is over
}

}  // namespace

void TForm1::ConnectDragOut() { new SubsMouseHook(*this, LVSubs->viewport()); }

// Qt holds the mouse for the list from the press on, as a capture would.
void TForm1::LVSubsMouseDown() { DragArmed = true; }

void TForm1::LVSubsMouseUp() { DragArmed = false; }

// The first move with a button held starts the drag: there is no distance to cover first.
void TForm1::LVSubsMouseMove() {
  if (DragArmed) StartDragOut();
}

// Qt's drag loop decides by itself when to drop or cancel and which cursor to show, so the drop
// source's QueryContinueDrag and GiveFeedback have nothing to answer: the drop source lives for
// the drag, like the data object, and both are released when it is over.
void TForm1::StartDragOut() {
  DragPayload payload;
  IDropSource* source = nullptr;
  IDataObject* data = nullptr;
  if (payload.Complete() && CreateDropSource(&source) == kResultOk &&
      CreateDataObject(payload.Formats(), payload.Media(), payload.Count(), &data) == kResultOk) {
    if (const std::optional<QString> path = WriteOfferedFile(*this, *data)) RunDrag(*this, *path);
  }
  if (data != nullptr) data->Release();
  if (source != nullptr) source->Release();
  DragArmed = false;
}

}  // namespace orvane
