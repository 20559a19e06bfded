// The grab commands: one subtitle into a file the user names in the save dialog, or every
// subtitle of a movie into the folder the user picks there. The grab flow, its naming rules and
// its status lines are the core's (download/GrabFlow.h); the window adds the dialog, a message
// box when a file cannot be written, and the status bar. Downloads run on the transfer thread
// while the window keeps pumping, so the status log fills and Abort stays usable.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <span>
#include <vector>

#include "download/DownloadSubtitle.h"
#include "download/GrabFlow.h"
#include "download/SafeFileName.h"
#include "session/SubsServer.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

namespace {

std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(Bytes(path)); }

// The grab's texts reach the window's status bar as well as its log.
class WindowReporter : public GrabReporter {
 public:
  explicit WindowReporter(TForm1& form) : GrabReporter(*form.Target), form_(form) {}
  void StatusBar(const std::string& text) override { form_.LblStatusBar->setText(Text(text)); }

 private:
  TForm1& form_;
};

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

// Fetches the subtitle into the window's buffer and saves it where the user says.
void GrabInto(TForm1& form, GrabReporter& reporter, const SUBTITLE_INFO& subtitle,
              const std::string& caption) {
  const std::optional<SubtitleArchive> archive =
      FetchForSave(*form.Session, reporter, subtitle, caption);
  if (!archive) return;
  form.DownloadBuffer = archive->bytes;
  const std::optional<QString> chosen = form.SaveSubtitleExecute(Text(archive->name));
  if (!chosen) {
    CancelGrab(reporter);
    return;
  }
  const SaveOutcome outcome =
      FinishGrab(reporter, *archive, PathOf(*chosen), form.PanelUnpacker(), caption);
  if (!outcome.written) {
    form.Boxes.Show(&form, Text(outcome.errorText), "Subtitle not saved", QMessageBox::Critical);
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
  const std::string caption = Bytes(subtitleRow->text(0));
  // A copy: the pumps of the grab may run other handlers.
  const SUBTITLE_INFO* found = FindSubtitleByName(*Session, caption, movieIndex);
  const std::optional<SUBTITLE_INFO> subtitle =
      found != nullptr ? std::optional(*found) : std::nullopt;
  WindowReporter reporter(*this);
  BeginGrab(reporter, caption, Session->GetMovie(movieIndex)->site);
  if (subtitle) GrabInto(*this, reporter, *subtitle, caption);
  Target->Pump();
  LeaveGrabbing(*this);
}

void TForm1::ButtGrabAllClick() {
  QTreeWidgetItem* movieRow = LVMovies->selectedItems().value(0);
  if (LVSubs->selectedItems().isEmpty() || movieRow == nullptr) return;
  const MOVIE_INFO& movie = *Session->GetMovie(LVMovies->indexOfTopLevelItem(movieRow));
  // Copies: the pumps of a batch may run other handlers.
  const std::span<const SUBTITLE_INFO> listed = movie.ListedSubtitles();
  const std::vector<SUBTITLE_INFO> subtitles(listed.begin(), listed.end());
  const std::string site = movie.site;
  const int32_t count = movie.subtitleCount;
  WindowReporter reporter(*this);
  const std::optional<QString> chosen =
      SaveSubtitleExecute(Text(SafeFileName(movie.title + " subtitles")));
  if (!chosen) {
    CancelGrab(reporter);
    TimerHideStatus->start();
    return;
  }
  EnterGrabbing(*this);
  // Only the folder of the name chosen here counts.
  GrabIntoFolder(*Session, reporter, subtitles, site, PathOf(QFileInfo(*chosen).absolutePath()),
                 PanelUnpacker());
  LeaveGrabbing(*this);
  ReportAllGrabbed(reporter, count);
}

}  // namespace orvane
