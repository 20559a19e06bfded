// The grab commands: one subtitle into a file the user names in the save dialog, or every
// subtitle of a movie into the folder the user picks there; each saved archive may go on to
// the unpacker. Downloads run on the transfer thread while the window keeps pumping, so the
// status log fills and Abort stays usable.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "download/DownloadSubtitle.h"
#include "download/SafeFileName.h"
#include "session/SubsServer.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

std::string Bytes(const QString& text) { return text.toUtf8().toStdString(); }

QString Text(const std::string& bytes) { return QString::fromUtf8(bytes); }

std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(Bytes(path)); }

QString FolderWithSlash(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// The name a server sent, settled by the grab's rule and cut down to a plain file name; empty
// when nothing usable is left, which counts as a failed download.
QString SavedName(const std::string& fileName, const QString& caption) {
  return Text(SafeFileName(SettleFileName(fileName, Bytes(caption))));
}

// The subtitles a movie lists: its committed records, copied, since the pumps of a batch may
// run other handlers.
std::vector<SUBTITLE_INFO> ListedSubtitles(const MOVIE_INFO& movie) {
  const auto count =
      std::min(static_cast<size_t>(std::max(movie.subtitleCount, 0)), movie.subtitles.size());
  return {movie.subtitles.begin(), movie.subtitles.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The writer names the whole path; the batch's log line names the file only.
QString CannotWrite(const std::string& errorText, const std::filesystem::path& target,
                    const QString& name) {
  const std::string prefix = "Cannot write " + target.string() + ": ";
  if (errorText.rfind(prefix, 0) != 0) return Text(errorText);
  return "Cannot write " + name + ": " + Text(errorText.substr(prefix.size()));
}

// The grabbing state: the search and grab controls off, the status panel up with an empty
// log. A panel still waiting to hide after the last command stays up for this one.
void EnterGrabbing(TForm1& form) {
  form.TimerHideStatus->stop();
  form.LbStatus->clear();
  form.PanelSearchingStatus->show();
  form.PanelSearchingStatus->raise();
  form.Session->aborted = false;
  for (QWidget* control :
       {static_cast<QWidget*>(form.MainTabs), static_cast<QWidget*>(form.ButtSearch),
        static_cast<QWidget*>(form.CmbSearch), static_cast<QWidget*>(form.ButtGrab),
        static_cast<QWidget*>(form.ButtGrabAll)}) {
    control->setEnabled(false);
  }
}

// The first step back to idle; the hide timer takes the second.
void LeaveGrabbing(TForm1& form) {
  form.ButtGrab->setEnabled(true);
  form.ButtGrabAll->setEnabled(true);
  form.TimerHideStatus->start();
}

void Report(TForm1& form, const QString& text) {
  form.LblStatusBar->setText(text);
  SendStatusLine(*form.Target, Bytes(text));
}

void ReportCancelled(TForm1& form) {
  form.LblStatusBar->setText("Ready.");
  SendStatusLine(*form.Target, "Aborted...");
}

// Downloads the subtitle into the window's buffer and saves it where the user says.
void GrabInto(TForm1& form, const SUBTITLE_INFO& subtitle, const QString& caption) {
  const std::string fileName =
      DownloadSubtitle(*form.Session, subtitle.downloadUrl, form.DownloadBuffer, subtitle.postData,
                       subtitle.usePost);
  if (fileName.empty()) return;
  const QString name = SavedName(fileName, caption);
  if (name.isEmpty()) return;
  Report(form, "Saving " + name + "...");
  form.Target->Pump();
  const std::optional<QString> chosen = form.SaveSubtitleExecute(name);
  if (!chosen) {
    ReportCancelled(form);
    return;
  }
  std::string errorText;
  if (!WriteFileAtomically(PathOf(*chosen), form.DownloadBuffer, errorText)) {
    Report(form, Text(errorText));
    form.Boxes.Show(&form, Text(errorText), "Subtitle not saved", QMessageBox::Critical);
    return;
  }
  if (form.CheckUnpackSub->isChecked()) form.RunPanelUnpacker(*chosen);
  Report(form, "Done. " + caption + " grabbed. Enjoy it! ;-)");
}

// Saves one archive of the batch into the folder; a file that cannot be written is reported
// and the batch goes on.
void SaveBatchFile(TForm1& form, const std::string& archive, const std::string& fileName,
                   const SUBTITLE_INFO& subtitle, const QString& folder) {
  const QString name = SavedName(fileName, Text(subtitle.name));
  if (name.isEmpty()) return;
  const QString target = folder + name;
  form.Target->Pump();
  std::string errorText;
  if (!WriteFileAtomically(PathOf(target), archive, errorText)) {
    SendStatusLine(*form.Target, Bytes(CannotWrite(errorText, PathOf(target), name)));
    return;
  }
  if (form.CheckUnpackSub->isChecked()) form.RunPanelUnpacker(target);
}

// Fetches the movie's subtitles one after the other into the folder, until done or aborted.
void GrabBatch(TForm1& form, const std::vector<SUBTITLE_INFO>& subtitles, const std::string& site,
               const QString& folder) {
  SubsServer& session = *form.Session;
  std::string archive;
  for (const SUBTITLE_INFO& subtitle : subtitles) {
    form.LblStatusBar->setText("Grabbing " + Text(subtitle.name) + "...");
    SendStatusLine(*form.Target, "Grabbing " + subtitle.name + " from " + site + "...");
    form.Target->Pump();
    if (session.aborted) break;
    const std::string fileName = DownloadSubtitle(session, subtitle.downloadUrl, archive,
                                                  subtitle.postData, subtitle.usePost);
    if (!fileName.empty()) {
      SaveBatchFile(form, archive, fileName, subtitle, folder);
      archive.clear();
      form.Target->Pump();
      if (session.aborted) break;
    }
    if (session.aborted) break;
  }
}

}  // namespace

void TForm1::ConnectDownloadHandlers() {
  connect(LVSubs, &QTreeWidget::itemDoubleClicked, this, [this] { ButtGrabClick(); });
  BuildMovieMenu();
}

void TForm1::ButtGrabClick() {
  QTreeWidgetItem* subtitleRow = LVSubs->selectedItems().value(0);
  QTreeWidgetItem* movieRow = LVMovies->selectedItems().value(0);
  if (subtitleRow == nullptr || movieRow == nullptr) return;
  EnterGrabbing(*this);
  DownloadBuffer.clear();
  const int movieIndex = LVMovies->indexOfTopLevelItem(movieRow);
  const MOVIE_INFO& movie = *Session->GetMovie(movieIndex);
  const QString caption = subtitleRow->text(0);
  const SUBTITLE_INFO* found = FindSubtitleByName(*Session, Bytes(caption), movieIndex);
  LblStatusBar->setText("Grabbing " + caption + "...");
  SendStatusLine(*Target, "Grabbing subtitle from " + movie.site + "...");
  Target->Pump();
  if (found != nullptr) GrabInto(*this, SUBTITLE_INFO(*found), caption);
  Target->Pump();
  LeaveGrabbing(*this);
}

void TForm1::ButtGrabAllClick() {
  QTreeWidgetItem* movieRow = LVMovies->selectedItems().value(0);
  if (LVSubs->selectedItems().isEmpty() || movieRow == nullptr) return;
  const MOVIE_INFO& movie = *Session->GetMovie(LVMovies->indexOfTopLevelItem(movieRow));
  const std::vector<SUBTITLE_INFO> subtitles = ListedSubtitles(movie);
  const std::string site = movie.site;
  const int32_t listed = movie.subtitleCount;
  // Only the folder of the name chosen here counts.
  const std::optional<QString> chosen =
      SaveSubtitleExecute(Text(SafeFileName(movie.title + " subtitles")));
  if (!chosen) {
    ReportCancelled(*this);
    TimerHideStatus->start();
    return;
  }
  EnterGrabbing(*this);
  GrabBatch(*this, subtitles, site, FolderWithSlash(*chosen));
  LeaveGrabbing(*this);
  Report(*this, "Done. " + QString::number(listed) + " subtitle(s) grabbed. Enjoy! ;-)");
}

}  // namespace orvane
