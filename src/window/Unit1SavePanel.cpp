// The save dialog of the grab commands and the unpack panel the window lends it: the panel's
// controls, hosting it in the dialog and taking it back, the close check, the unpacker's
// browse and help buttons, and the unpacker the panel asks for.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <algorithm>

#include "download/Unpacker.h"
#include "window/Artwork.h"
#include "window/Named.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

namespace {

constexpr int kPanelWidth = 572;
constexpr int kPanelHeight = 94;
constexpr int kEditButtonWidth = 20;
constexpr int kEditButtonHeight = 19;
constexpr int kCheckLeft = 78;
constexpr int kEditColumn = 164;
constexpr int kEditWidth = 281;
constexpr int kGap = 4;
constexpr int kDialogTopHeight = 510;  // the dialog's top is placed as if it were this tall

const char* const kNoUnpackerText =
    "Unpacker not found\nPlease set your correct unpacker path, hit the browse button and pick "
    "your unpacker exe "
    "name path...";
const char* const kCommandLineHelp =
    "This is the command line sent to your above unpacker in order to process files from this "
    "archive.\n"
    "Use the $file variable to pass current file to unpacker and $path for the unpack destination "
    "\n"
    "selected in this save dialog.\n"
    "\n"
    "Example for winrar: e \"$file\" \"$path\"";

// Places a control at its row, growing it to what the style needs and keeping it centred on
// the row it was laid out for.
void Place(QWidget* widget, int left, int top, int width, int height) {
  const QSize hint = widget->sizeHint();
  const int grownHeight = std::max(height, hint.height());
  widget->setGeometry(left, top - (grownHeight - height) / 2, std::max(width, hint.width()),
                      grownHeight);
}

// An edit field with a small button at its right end; the button is the field's child, so it
// is enabled and disabled together with it.
QToolButton* AddEditButton(QLineEdit* edit, const char* name, const QString& caption) {
  auto* button = Named(new QToolButton(edit), name);
  button->setText(caption);
  button->setCursor(Qt::ArrowCursor);
  edit->setTextMargins(0, 0, kEditButtonWidth, 0);
  return button;
}

void PlaceEditButton(QLineEdit* edit, QToolButton* button) {
  const int top = std::max(0, (edit->height() - kEditButtonHeight) / 2);
  button->setGeometry(edit->width() - kEditButtonWidth - 1, top, kEditButtonWidth,
                      std::min(kEditButtonHeight, edit->height()));
}

// The controls stand at the places the panel was designed with; when the texts need more room
// in the current font and theme, the column of the edit fields moves right to make it.
void PlacePanelControls(TForm1& form) {
  for (QWidget* control : form.PanelSaveSubs->findChildren<QWidget*>()) control->ensurePolished();
  const int column =
      std::max(kEditColumn, kCheckLeft + form.CheckUnpackSub->sizeHint().width() + kGap);
  const int labelWidth = std::max(47, form.LblUnpack->sizeHint().width());
  Place(form.CheckUnpackSub, kCheckLeft, 20, column - kGap - kCheckLeft, 15);
  Place(form.EditUnpacker, column, 19, kEditWidth, 19);
  Place(form.LblUnpack, column - kGap - labelWidth, 46, labelWidth, 13);
  Place(form.EditUnpackerCmdLine, column, 45, kEditWidth, 19);
  Place(form.CheckUnpackKeep, column, 67, 122, 15);
  PlaceEditButton(form.EditUnpacker, form.EditUnpackerButton);
  PlaceEditButton(form.EditUnpackerCmdLine, form.EditUnpackerCmdLineButton);
  form.PanelSaveSubs->setMinimumWidth(std::max(kPanelWidth, column + kEditWidth + kGap));
}

// Shows folders and the files one may run, which is what an unpacker is on this system.
class ProgramsOnly : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }
};

}  // namespace

void TForm1::BuildSaveSubsPanel() {
  PanelSaveSubs = Named(new QFrame(this), "PanelSaveSubs");
  PanelSaveSubs->setFrameShape(QFrame::NoFrame);
  // The panel keeps the window's font in the dialog.
  PanelSaveSubs->setFont(font());
  PanelSaveSubs->setFixedHeight(kPanelHeight);
  PanelSaveSubs->resize(kPanelWidth, kPanelHeight);
  Bevel1 = Named(new QFrame(PanelSaveSubs), "Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(9, 1, 525, 7);
  Image2 = Named(new QLabel(PanelSaveSubs), "Image2");
  Image2->setPixmap(art::AppIconPixmap(32));
  Image2->setGeometry(21, 22, 32, 32);
  CheckUnpackSub = Named(new QCheckBox("Unpack with:", PanelSaveSubs), "CheckUnpackSub");
  EditUnpacker = Named(new QLineEdit(PanelSaveSubs), "EditUnpacker");
  EditUnpackerButton = AddEditButton(EditUnpacker, "EditUnpackerButton", "...");
  LblUnpack = Named(new QLabel("Cmd Line:", PanelSaveSubs), "LblUnpack");
  LblUnpack->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EditUnpackerCmdLine = Named(new QLineEdit(PanelSaveSubs), "EditUnpackerCmdLine");
  EditUnpackerCmdLineButton = AddEditButton(EditUnpackerCmdLine, "EditUnpackerCmdLineButton", "??");
  CheckUnpackKeep = Named(new QCheckBox("keep package on disk", PanelSaveSubs), "CheckUnpackKeep");
  PlacePanelControls(*this);
  for (QWidget* control :
       {static_cast<QWidget*>(LblUnpack), static_cast<QWidget*>(EditUnpacker),
        static_cast<QWidget*>(EditUnpackerCmdLine), static_cast<QWidget*>(CheckUnpackKeep)}) {
    control->setEnabled(false);
  }
  PanelSaveSubs->hide();
  // Connected here, before the settings are read: a state the settings set runs the handler.
  connect(CheckUnpackSub, &QCheckBox::toggled, this, &TForm1::CheckUnpackSubClick);
  connect(CheckUnpackKeep, &QCheckBox::toggled, this, &TForm1::CheckUnpackSubClick);
  connect(EditUnpackerButton, &QToolButton::clicked, this,
          &TForm1::EditUnpackerSubEditButton0Click);
  connect(EditUnpackerCmdLineButton, &QToolButton::clicked, this,
          &TForm1::EditUnpackerCmdLineSubEditButton0Click);
}

std::optional<QString> TForm1::SaveSubtitleExecute(const QString& fileName) {
  CheckedFileDialog dialog(this, QString());
  dialog.setObjectName("SaveSubtitle");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!SaveSubtitleFolder.isEmpty()) dialog.setDirectory(SaveSubtitleFolder);
  dialog.selectFile(fileName);
  dialog.canClose = [this](const QString&) {
    bool canClose = true;
    SaveSubtitleCanClose(canClose);
    return canClose;
  };
  dialog.shown = [this, &dialog] { SaveSubtitleShow(dialog); };
  dialog.closing = [this] { SaveSubtitleClose(); };
  SaveSubtitle = &dialog;
  const std::optional<QString> chosen = Dialogs.Run(dialog);
  SaveSubtitleClose();
  // The next save dialog opens where this one saved, as the desktop's own dialogs do.
  if (chosen) SaveSubtitleFolder = QFileInfo(*chosen).absolutePath();
  return chosen;
}

void TForm1::SaveSubtitleShow(CheckedFileDialog& dialog) {
  const QSize size = dialog.size();
  PanelSaveSubsTag = -1;
  PlacePanelControls(*this);  // the theme may have changed since the last time
  dialog.setLabelText(QFileDialog::Accept, CheckUnpackSub->isChecked() ? "&Unpack" : "&Save");
  PanelSaveSubs->setParent(&dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addWidget(PanelSaveSubs, grid->rowCount(), 0, 1, -1);
  }
  PanelSaveSubs->show();
  const QScreen* screen = dialog.screen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  dialog.setGeometry(area.left() + (area.width() - size.width()) / 2,
                     area.top() + (area.height() - kDialogTopHeight) / 2, size.width(),
                     size.height() + kPanelHeight + 10);
  if (auto* fileName = dialog.findChild<QLineEdit*>("fileNameEdit")) fileName->setFocus();
}

// However the dialog goes away, the panel comes home, hidden, before the dialog can take it
// down with its own children.
void TForm1::SaveSubtitleClose() {
  SaveSubtitle = nullptr;
  if (PanelSaveSubsTag != -1) return;
  PanelSaveSubs->hide();
  PanelSaveSubs->setParent(this);
  PanelSaveSubs->lower();
  PanelSaveSubsTag = 0;
}

void TForm1::CheckUnpackSubClick() {
  const bool unpack = CheckUnpackSub->isChecked();
  for (QWidget* control : PanelSaveSubs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control != CheckUnpackSub) control->setEnabled(unpack);
  }
  if (SaveSubtitle != nullptr)
    SaveSubtitle->setLabelText(QFileDialog::Accept, unpack ? "&Unpack" : "&Save");
}

void TForm1::SaveSubtitleCanClose(bool& canClose) {
  canClose = true;
  if (!CheckUnpackSub->isChecked() || QFileInfo(EditUnpacker->text()).isFile()) return;
  QWidget* owner = QApplication::activeWindow();
  if (owner == nullptr)
    owner = SaveSubtitle != nullptr ? static_cast<QWidget*>(SaveSubtitle) : this;
  Boxes.Show(owner, kNoUnpackerText, "No unpacker", QMessageBox::Warning);
  canClose = false;
}

void TForm1::EditUnpackerSubEditButton0Click() {
  CheckedFileDialog dialog(this, QString());
  dialog.setObjectName("OpenDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Any file one may run is a program here, whatever its name: the list shows only those, and
  // the filter box shows the caption without its pattern.
  dialog.setNameFilter("Applications (any executable file) (*)");
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setProxyModel(new ProgramsOnly(&dialog));
  dialog.selectFile(EditUnpacker->text());
  dialog.canClose = [this, &dialog](const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.isExecutable()) return true;
    Boxes.Show(&dialog, info.fileName() + "\nThis file is not a program.", "Unpacker",
               QMessageBox::Warning);
    return false;
  };
  if (const std::optional<QString> chosen = Dialogs.Run(dialog)) EditUnpacker->setText(*chosen);
}

void TForm1::EditUnpackerCmdLineSubEditButton0Click() {
  QWidget* owner = QApplication::activeWindow();
  Boxes.Show(owner != nullptr ? owner : this, kCommandLineHelp, "Unpacker Command line",
             QMessageBox::Information);
}

std::optional<UnpackerSettings> TForm1::PanelUnpacker() const {
  if (!CheckUnpackSub->isChecked()) return std::nullopt;
  return UnpackerSettings{Bytes(EditUnpacker->text()), Bytes(EditUnpackerCmdLine->text()),
                          CheckUnpackKeep->isChecked()};
}

}  // namespace orvane
