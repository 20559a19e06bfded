// The search command, the status panel with its log and progress bar, the status-bar texts,
// the two timers and the Abort button.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>

#include "search/SearchSubtitles.h"
#include "session/MessageQueue.h"
#include "session/SubsServer.h"
#include "window/LangComboBox.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

// Subtitle count taken from the last WM_SUBS_COUNT message whose lParam was nonzero. The timer
// posts with lParam 0, so between real counts the status text keeps showing this value.
int32_t FoundSubtitles = 0;

namespace {

// The status log holds at most this many lines. AddStatusLine drops the oldest line before it adds
// a fifth.
constexpr int kLogLines = 4;
// Milliseconds in one day. FormatElapsed reduces elapsed times by this before it splits them into
// minutes and seconds.
constexpr uint32_t kDayMs = 86400000;
const QColor kNewestLine(0, 128, 0);

// Milliseconds of a monotonic clock, wrapping at 32 bits like a system tick count.
uint32_t TickCount() {
  // Truncating to 32 bits keeps unsigned differences right across a wrap: a start of 0xFFFFFF00
  // and a later tick of 0x100 give 0x200, which is 512 ms.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Blanks and control characters off both ends.
QString TrimBlanks(const QString& text) {
  // Every character up to U+0020 counts as blank, tabs and newlines included. An all-blank text
  // trims to empty, and " \tThe Matrix\t " becomes "The Matrix".
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text[first].unicode() <= ' ') ++first;
  while (last > first && text[last - 1].unicode() <= ' ') --last;
  return text.mid(first, last - first);
}

QString SubtitleCount(int32_t count) {
  // Only a count of exactly 1 is singular, so 0 gives "0 subtitles".
  return QString::number(count) + " subtitle" + (count > 1 ? "s" : "");
}

}  // namespace

// Qt connects again on every call, so calling this twice would run each handler twice per signal.
void TForm1::ConnectSearchHandlers() {
  connect(ButtSearch, &QToolButton::clicked, this, &TForm1::ButtSearchClick);
  connect(CmbSearch, &QComboBox::editTextChanged, this, &TForm1::CmbSearchChange);
  connect(CmbSearch->lineEdit(), &QLineEdit::returnPressed, this, &TForm1::CmbSearchAcceptText);
  connect(ButtAbort, &QPushButton::clicked, this, &TForm1::ButtAbortClick);
  connect(TimerSearchTime, &QTimer::timeout, this, &TForm1::TimerSearchTimeTimer);
  connect(TimerHideStatus, &QTimer::timeout, this, &TForm1::TimerHideStatusTimer);
}

void TForm1::ButtSearchClick() {
  // The length test uses the untrimmed text, so two blanks pass it even though only the trimmed
  // text is sent.
  if (CmbSearch->currentText().size() < 2) return;
  // Settings are written before every search. SaveSettings has already shown its warning when it
  // fails, so a failed save just cancels the search.
  if (!SaveSettings()) return;
  const uint8_t mask = SiteMask();
  if (mask == 0) {
    Boxes.Show(this, "Please select at least one subtitles server from the GO! drop-down list.",
               "No server selected.", QMessageBox::Critical);
    return;
  }
  // The start tick is taken before the timer starts, so every timer update measures from here.
  // Searching is true only for the span of the SearchSubtitles call.
  PrepareSearch();
  SearchStartTick = TickCount();
  TimerSearchTime->start();
  Searching = true;
  SearchSubtitles(*Session, Bytes(TrimBlanks(CmbSearch->currentText())), kMaxMovies, mask,
                  Bytes(CmbLang->currentText()));
  Searching = false;
  TimerSearchTime->stop();
  // The unsigned subtraction stays correct when the tick count wraps during the search.
  FinishSearch(TickCount() - SearchStartTick);
}

void TForm1::PrepareSearch() {
  LVMovies->clear();
  MainTabs->SetActiveTabIndex(kResultsTab);
  MainTabs->setEnabled(false);
  LVSubs->clear();
  ImgCovers.clear();
  SetSearchControlsEnabled(false);
  LbStatus->clear();
  LblStatusBar->setText("Searching please wait...");
  CentreStatusPanel();
  PanelSearchingStatus->show();
  PanelSearchingStatus->raise();
  // Pending messages are handled so the cleared lists and the shown panel are processed before the
  // search begins.
  Target->Pump();
}

void TForm1::FinishSearch(uint32_t elapsed) {
  // clear() also empties the edit text, so the typed text is saved first and put back after the
  // rebuilt history is added.
  QStringList history;
  for (int i = 0; i < CmbSearch->count(); ++i) history << CmbSearch->itemText(i);
  const QString text = CmbSearch->currentText();
  UpdateSearchHistory(history, text);
  CmbSearch->clear();
  CmbSearch->addItems(history);
  CmbSearch->setEditText(text);
  const int32_t movies = Session->GetMovieCount();
  int32_t subtitles = 0;
  // The total is summed over every movie the session holds after the search.
  for (int32_t i = 0; i < movies; ++i) subtitles += Session->GetMovie(i)->subtitleCount;
  LblStatusBar->setText(
      movies == 0
          ? QString("Done. Nothing found.")
          : QString("Done. Found %1 movie(s) and %2 subtitle(s).").arg(movies).arg(subtitles));
  // Only Abort is disabled here. The search controls, the tabs and Abort come back, and the panel
  // hides, when TimerHideStatus fires.
  ButtAbort->setEnabled(false);
  TimerHideStatus->start();
  // For example, 3 subtitles after 75000 ms read "3 subtitles  [1min 15sec ]".
  LblStatusBarRight->setText(SubtitleCount(subtitles) + FormatElapsed(elapsed));
}

// Removes every case-insensitive match of the text, appends the text and swaps it with the first
// entry. The old first entry moves to the end rather than shifting down. Example: ["b","a","c"]
// with "A" becomes ["b","c"], then ["b","c","A"], then ["A","c","b"].
void TForm1::UpdateSearchHistory(QStringList& entries, const QString& text) {
  const QString key = text.toLower();
  entries.removeIf([&key](const QString& entry) { return entry.toLower() == key; });
  entries.append(text);
  entries.swapItemsAt(0, entries.size() - 1);
}

// The edit box already holds what the user typed; the command reads it from there.
void TForm1::CmbSearchChange(const QString& text) {
  // The comparison skips setEditText, and the editTextChanged signal it would raise, whenever the
  // box already shows the text.
  if (CmbSearch->currentText() != text) CmbSearch->setEditText(text);
}

void TForm1::CmbSearchAcceptText() {
  // Enter searches only while the search button is enabled. The button is off from PrepareSearch
  // until TimerHideStatus.
  if (ButtSearch->isEnabled()) ButtSearchClick();
}

void TForm1::SetSearchControlsEnabled(bool enabled) {
  ButtSearch->setEnabled(enabled);
  CmbSearch->setEnabled(enabled);
  CmbLang->setEnabled(enabled);
}

void TForm1::HandleSubsStatus(const Message& message) {
  if (IsProgressWParam(message.wParam))
    ProgressBar1->setValue(std::clamp(ProgressPercent(message.wParam), 0, 100));
  // An lParam of 0 means the message carries no status line.
  if (message.lParam == 0) return;
  if (const auto line = StatusLineOf(message)) AddStatusLine(QString::fromUtf8(*line));
}

void TForm1::AddStatusLine(const QString& line) {
  const int count = LbStatus->count();
  // A line equal to the newest one is dropped, so the log never shows a direct repeat.
  if (count > 0 && LbStatus->item(count - 1)->text() == line) return;
  // takeItem only detaches the row; the delete frees it.
  if (count >= kLogLines) delete LbStatus->takeItem(0);
  LbStatus->addItem(line);
}

// Older lines use the log's own text colour, black in the light themes.
void TForm1::LbStatusDrawItemBackground(int index, QFont& font, QColor& color) const {
  // Only the last row is bold and green; an empty log has no row that matches.
  const bool newest = index == LbStatus->count() - 1;
  font.setBold(newest);
  color = newest ? kNewestLine : LbStatus->palette().color(QPalette::Active, QPalette::Text);
}

void TForm1::ApplicationEvents1Message(const Message& message, bool& handled) {
  if (message.msg == WM_MOVIE_ADDED) MovieAdded(static_cast<int>(message.wParam), handled);
  if (message.msg == WM_SUBS_COUNT) SubsCountMessage(message);
}

// Not marked handled: the message goes on to the window, which ignores it.
void TForm1::SubsCountMessage(const Message& message) {
  // The count sits in the high 16 bits of lParam, so 0x00050000 gives 5 and the largest count is
  // 65535. An lParam of 0 keeps the previous count.
  if (message.lParam != 0)
    FoundSubtitles = static_cast<int32_t>((static_cast<uint32_t>(message.lParam) >> 16) & 0xFFFFu);
  LblStatusBarRight->setText(SubtitleCount(FoundSubtitles) +
                             FormatElapsed(TickCount() - SearchStartTick));
}

void TForm1::ButtAbortClick() {
  // A second click only repeats a status line; the abort flag is already set.
  if (Session->aborted) {
    ReportStatus(*Session, "Abort in progress. Please be patient...", 100);
    return;
  }
  Session->aborted = true;
  ReportStatus(*Session, "Aborting...", 100);
}

void TForm1::TimerSearchTimeTimer() {
  // The post carries lParam 0, so SubsCountMessage refreshes only the elapsed time. Pump then
  // delivers the message.
  Target->Post(WM_SUBS_COUNT, 0, 0);
  Target->Pump();
}

void TForm1::TimerHideStatusTimer() {
  SetSearchControlsEnabled(true);
  MainTabs->setEnabled(true);
  ButtAbort->setEnabled(true);
  // Stopping the timer in its own handler makes it run once per search.
  TimerHideStatus->stop();
  PanelSearchingStatus->hide();
}

QString TForm1::FormatElapsed(uint32_t milliseconds) {
  const uint32_t ms = milliseconds % kDayMs;
  // Hours are dropped, because minutes wrap at 60. For example, 3725000 ms is 62 min 5 s and shows
  // as "[2min 5sec ]".
  return QString("  [%1min %2sec ]").arg((ms / 60000) % 60).arg((ms / 1000) % 60);
}

}  // namespace orvane
