// The settings file: every choice that survives a restart, read once while the window is built
// and written at the start of every search and when the window closes.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <limits>
#include <vector>

#include "download/DetectUnpacker.h"
#include "platform/ProfileFile.h"
#include "sites/SiteTable.h"
#include "window/LangComboBox.h"
#include "window/Themes.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

namespace {

constexpr const char* kOthers = "Others";
constexpr const char* kServers = "Servers";
constexpr int kLastLanguageRow = 52;
// No stored integer: a value nobody would write as a window size.
constexpr int kAbsent = std::numeric_limits<int>::min();

std::string Flag(bool set) { return set ? "1" : "0"; }
std::string Number(int value) { return std::to_string(value); }

struct ColumnKey {
  const char* key;
  QTreeWidget* TForm1::*list;
  int column;
};

// The picture column of LVMovies (column 0) has a fixed width and is not stored.
constexpr ColumnKey kColumns[] = {
    {"ColMov", &TForm1::LVMovies, 1},  {"ColDet", &TForm1::LVMovies, 2},
    {"ColServ", &TForm1::LVMovies, 3}, {"ColSub", &TForm1::LVSubs, 0},
    {"ColDeta", &TForm1::LVSubs, 1},   {"ColDld", &TForm1::LVSubs, 2}};

struct SettingsEntry {
  const char* section;
  std::string key;
  std::string value;
};

// Every key in the order a new file lists them.
std::vector<SettingsEntry> CurrentSettings(const TForm1& form) {
  const QSize outer = form.frameGeometry().size();
  std::vector<SettingsEntry> entries{
      {kOthers, "Theme", Bytes(ThemeKit::Current())},
      {kOthers, "unpack", Flag(form.CheckUnpackSub->isChecked())},
      {kOthers, "unpackKeep", Flag(form.CheckUnpackKeep->isChecked())},
      {kOthers, "unpacker", Bytes(form.EditUnpacker->text())},
      {kOthers, "unpack-cmd", Bytes(form.EditUnpackerCmdLine->text())},
      {kOthers, "WW", Number(outer.width())},
      {kOthers, "WH", Number(outer.height())}};
  for (const ColumnKey& column : kColumns) {
    entries.push_back(
        {kOthers, column.key, Number((form.*column.list)->columnWidth(column.column))});
  }
  entries.push_back({kOthers, "shellintegrate", Flag(form.CheckAddShellintegration->isChecked())});
  entries.push_back({kOthers, "shellfiletypes", Bytes(form.EditShellFileTypes->text())});
  entries.push_back({kOthers, "Lang", Number(form.CmbLang->currentIndex())});
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (const char* key = Sites()[row].settingsKey)
      entries.push_back({kServers, key, Flag(form.SiteItems[row]->isChecked())});
  }
  return entries;
}

// Sets a check box without its signals; true when the state changed, so the caller runs the
// click handler itself, exactly once, whether or not the handler is connected yet.
bool SetCheckedQuietly(QCheckBox* box, bool checked) {
  if (box->isChecked() == checked) return false;
  const QSignalBlocker quiet(box);
  box->setChecked(checked);
  return true;
}

void LoadSiteChecks(TForm1& form, const ProfileFile& file) {
  for (size_t row = 0; row < Sites().size(); ++row) {
    QAction* item = form.SiteItems[row];
    if (const char* key = Sites()[row].settingsKey)
      item->setChecked(file.GetFlag(kServers, key, item->isChecked()));
  }
}

QSize FrameSize(const QWidget& window) { return window.frameGeometry().size() - window.size(); }

// Takes the frame off a stored outer size once the window system has framed the window, which
// happens only after the settings are loaded. Gives up when something else has sized the
// window in the meantime.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget& window, QSize outer)
      : QObject(&window), window_(window), outer_(outer), inner_(window.size()) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
    if (window_.size() == inner_ && FrameSize(window_).isNull()) return false;
    if (window_.size() == inner_) window_.resize(outer_ - FrameSize(window_));
    window_.removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QWidget& window_;
  QSize outer_;
  QSize inner_;
};

// WW and WH hold the outer size, frame included, as the user sees the window; resize() takes
// the inner size, so the frame (what frameGeometry() adds to geometry()) comes off. Before the
// window is shown the frame is not known yet and counts as none: the keeper corrects the size
// when it appears. The window's minimum size (588 x 576) still applies.
void LoadWindowSize(TForm1& form, const ProfileFile& file) {
  const int width = file.GetInt(kOthers, "WW", kAbsent);
  const int height = file.GetInt(kOthers, "WH", kAbsent);
  if (width == kAbsent && height == kAbsent) return;
  const QSize outer = form.frameGeometry().size();
  const QSize stored(width == kAbsent ? outer.width() : width,
                     height == kAbsent ? outer.height() : height);
  const bool framed = !FrameSize(form).isNull();
  form.resize(stored - FrameSize(form));
  if (!framed) new OuterSizeKeeper(form, stored);
}

// A negative width would hide the column for good; a huge one is left to the scroll bar.
void LoadColumnWidths(TForm1& form, const ProfileFile& file) {
  for (const ColumnKey& column : kColumns) {
    QTreeWidget* list = form.*column.list;
    const int width = file.GetInt(kOthers, column.key, list->columnWidth(column.column));
    list->setColumnWidth(column.column, std::max(0, width));
  }
}

// A change of the check box from the file counts as a click: the handler runs with the layout's
// file types, and once more below with the stored ones.
void LoadShellIntegration(TForm1& form, const ProfileFile& file) {
  QCheckBox* box = form.CheckAddShellintegration;
  if (SetCheckedQuietly(box, file.GetFlag(kOthers, "shellintegrate", box->isChecked()))) {
    form.CheckAddShellintegrationClick();
  }
  QLineEdit* types = form.EditShellFileTypes;
  types->setText(
      QString::fromUtf8(file.GetString(kOthers, "shellfiletypes", Bytes(types->text()))));
  form.CheckAddShellintegrationClick();
}

// An unknown theme name gives the default theme.
void LoadTheme(TForm1& form, const ProfileFile& file) {
  const QString stored =
      QString::fromUtf8(file.GetString(kOthers, "Theme", Bytes(ThemeKit::Current())));
  QAction* chosen = nullptr;
  for (QAction* item : form.SpTBXThemeGroupItem2->actions()) {
    if (item->text().compare(stored, Qt::CaseInsensitive) == 0) chosen = item;
    if (chosen == nullptr && item->text() == ThemeKit::DefaultName()) chosen = item;
  }
  if (chosen == nullptr || chosen->text() == ThemeKit::Current()) return;
  form.SpTBXThemeGroupItem2Click(chosen);
  form.ThemeColor = ThemeKit::StripColor();
}

// Until a save has stored an unpacker, every start looks for an installed one.
void LoadUnpacker(TForm1& form, const ProfileFile& file) {
  const std::string program = file.GetString(kOthers, "unpacker", "");
  if (!program.empty()) {
    form.EditUnpacker->setText(QString::fromUtf8(program));
    form.EditUnpackerCmdLine->setText(QString::fromUtf8(file.GetString(kOthers, "unpack-cmd", "")));
    return;
  }
  const std::optional<DetectedUnpacker> found = DetectUnpacker();
  if (!found) return;
  form.EditUnpacker->setText(QString::fromUtf8(found->program));
  if (!found->commandLine.empty())
    form.EditUnpackerCmdLine->setText(QString::fromUtf8(found->commandLine));
}

void LoadUnpackChecks(TForm1& form, const ProfileFile& file) {
  const std::pair<QCheckBox*, const char*> boxes[] = {{form.CheckUnpackSub, "unpack"},
                                                      {form.CheckUnpackKeep, "unpackKeep"}};
  for (const auto& [box, key] : boxes) {
    if (SetCheckedQuietly(box, file.GetFlag(kOthers, key, box->isChecked())))
      form.CheckUnpackSubClick();
  }
}

// A row outside the table becomes the nearest end: -1 (none) or the last language.
void LoadLanguage(TForm1& form, const ProfileFile& file) {
  const int current = form.CmbLang->currentIndex();
  const int row = std::clamp(file.GetInt(kOthers, "Lang", current), -1, kLastLanguageRow);
  if (row == current) return;
  {
    const QSignalBlocker quiet(form.CmbLang);
    form.CmbLang->setCurrentIndex(row);
  }
  form.CmbLangChange();
}

}  // namespace

void TForm1::LoadSettings() {
  const ProfileFile file(SettingsFile);
  LoadSiteChecks(*this, file);
  LoadWindowSize(*this, file);
  LoadColumnWidths(*this, file);
  LoadShellIntegration(*this, file);
  LoadTheme(*this, file);
  LoadUnpacker(*this, file);
  LoadUnpackChecks(*this, file);
  LoadLanguage(*this, file);
}

// Stops at the first key that cannot be written; the keys before it stay written.
bool TForm1::SaveSettings() {
  ProfileFile file(SettingsFile);
  for (const SettingsEntry& entry : CurrentSettings(*this)) {
    if (file.WriteString(entry.section, entry.key, entry.value)) continue;
    Boxes.Show(this,
               QString("Cannot save the settings to %1: %2")
                   .arg(QString::fromUtf8(SettingsFile), QString::fromUtf8(file.LastError())),
               "Settings not saved", QMessageBox::Warning);
    return false;
  }
  return true;
}

}  // namespace orvane
