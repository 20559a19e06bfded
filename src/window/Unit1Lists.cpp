// The movie and subtitle lists: rows as movies arrive, the subtitles of the selected movie,
// sorting the subtitles by a column, the theme colour, and the splitter between the lists.
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <algorithm>

#include "session/SubsServer.h"
#include "window/ColorStrip.h"
#include "window/MoviePicture.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

// Lower bound for the movie list's pane in the splitter, in pixels; SpTBXSplitter1Moving never
// lets the pane go below it.
constexpr int kMinimumMoviesHeight = 95;

// A subtitle row orders itself by the window's comparison of the current sort column.
class SubsItem : public QTreeWidgetItem {
 public:
  // The item keeps a reference to the form, so each comparison reads the form's sort column and
  // direction at the moment it runs, not at the moment the row was made.
  SubsItem(const TForm1& form, const QStringList& cells) : QTreeWidgetItem(cells), form_(form) {}
  bool operator<(const QTreeWidgetItem& other) const override {
    // sortItems sorts by this operator, so LVSubsCompare, which already flips its result for a
    // descending column, decides the whole order.
    return form_.LVSubsCompare(this, &other) < 0;
  }

 private:
  const TForm1& form_;
};

// Space plus the ASCII control range tab through carriage return, the same set C's isspace treats
// as blank.
bool IsBlank(QChar c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The leading integer as C's atol reads it: blanks, a sign, decimal digits; 0 without digits.
int64_t LeadingInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  // Only a minus makes the result negative; a plus is skipped like a minus but changes nothing.
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once the value reaches INT64_MAX / 10, later digits are skipped, so the result cannot
    // overflow; a very long digit run gives a truncated number.
    if (value < (INT64_MAX / 10)) value = value * 10 + (text[i].unicode() - '0');
  }
  return negative ? -value : value;
}

// Letters a-z fold to A-Z; everything else compares by code.
int CompareText(const QString& s, const QString& t) {
  const qsizetype length = std::min(s.size(), t.size());
  for (qsizetype i = 0; i < length; ++i) {
    // Only ASCII a-z are folded, so "abc" and "ABD" differ at the third letter: 'C' - 'D' gives
    // -1.
    auto fold = [](QChar c) { return (c >= 'a' && c <= 'z') ? c.unicode() - 32 : c.unicode(); };
    const int difference = fold(s[i]) - fold(t[i]);
    if (difference != 0) return difference;
  }
  // With equal common parts, the shorter text sorts first, e.g. "CD" before "CD1".
  return s.size() < t.size() ? -1 : (s.size() > t.size() ? 1 : 0);
}

int CompareUnsigned(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

void TForm1::ConnectListHandlers() {
  connect(LVMovies, &QTreeWidget::itemSelectionChanged, this, &TForm1::LVMoviesChange);
  connect(LVSubs, &QTreeWidget::itemSelectionChanged, this, &TForm1::LVSubsChange);
  connect(LVSubs->header(), &QHeaderView::sectionClicked, this, &TForm1::LVSubsColumnClick);
  connect(SpTBXLabel2, &ColorStrip::Drawn, this, &TForm1::SpTBXLabel2Draw);
  connect(SpTBXLabel4, &ColorStrip::Drawn, this, &TForm1::SpTBXLabel2Draw);
  connect(SpTBXSplitter1, &QSplitter::splitterMoved, this, &TForm1::SpTBXSplitter1Moved);
  connect(ButtGrab, &QPushButton::clicked, this, &TForm1::ButtGrabClick);
  connect(ButtGrabAll, &QPushButton::clicked, this, &TForm1::ButtGrabAllClick);
  // Applied once at startup so the lists show the theme colour before any colour strip is drawn.
  ApplyThemeColor(ThemeColor);
}

void TForm1::MovieAdded(int index, bool& handled) {
  // Set before the range check, so an index out of range is still reported as handled.
  handled = true;
  if (index < 0 || index > Session->GetMovieCount()) return;
  const MOVIE_INFO& movie = *Session->GetMovie(index);
  // Pictures and rows are both appended in arrival order, so ImgCovers[n] belongs to row n while
  // the rows keep that order.
  ImgCovers.append(MakeMoviePicture(movie, ThemeColor, Qt::red));
  auto* row = new QTreeWidgetItem(
      LVMovies, {QString(), QString::fromUtf8(movie.title), QString::fromUtf8(movie.details),
                 QString::fromUtf8(movie.site)});
  LVMovies->scrollToItem(row, QAbstractItemView::EnsureVisible);
}

// The stored picture of a row, or for the focused row its picture made anew with a blue mark.
QPixmap TForm1::LVMoviesRowPicture(int row, bool focused) const {
  // The focused row gets a fresh picture with a blue mark instead of its stored red-marked one; an
  // out-of-range row gets an empty pixmap.
  if (focused && row >= 0 && row < Session->GetMovieCount()) {
    return MakeMoviePicture(*Session->GetMovie(row), ThemeColor, Qt::blue);
  }
  return row >= 0 && row < ImgCovers.size() ? ImgCovers[row] : QPixmap();
}

void TForm1::LVMoviesChange() {
  const QList<QTreeWidgetItem*> selected = LVMovies->selectedItems();
  // An empty selection leaves the subtitle list as it was.
  if (selected.isEmpty()) return;
  // Cleared before the range check, so a row with no movie behind it leaves the list empty.
  LVSubs->clear();
  const int row = LVMovies->indexOfTopLevelItem(selected.front());
  if (row < 0 || row > Session->GetMovieCount()) return;
  const MOVIE_INFO& movie = *Session->GetMovie(row);
  for (int32_t i = 0; i < movie.subtitleCount; ++i) {
    const SUBTITLE_INFO& subtitle = movie.subtitles[static_cast<size_t>(i)];
    LVSubs->addTopLevelItem(
        new SubsItem(*this, {QString::fromUtf8(subtitle.name), QString::fromUtf8(subtitle.details),
                             QString::number(subtitle.downloads)}));
  }
  // New rows are ordered by the current sort column and direction.
  SortSubs();
}

void TForm1::LVSubsChange() {
  // Both grab buttons follow whether any subtitle row is selected.
  const bool selected = !LVSubs->selectedItems().isEmpty();
  ButtGrab->setEnabled(selected);
  ButtGrabAll->setEnabled(selected);
}

void TForm1::LVSubsColumnClick(int column) {
  // Header sections beyond SubsSortFlags are ignored.
  if (column < 0 || column >= static_cast<int>(SubsSortFlags.size())) return;
  SubsSortColumn = column;
  int32_t& flag = SubsSortFlags[static_cast<size_t>(column)];
  // Any value other than 1 becomes 1 (ascending) and 1 becomes 0, so each click on the same column
  // flips its direction.
  flag = flag != 1 ? 1 : 0;
  SortSubs();
}

void TForm1::SortSubs() {
  LVSubs->sortItems(SubsSortColumn, Qt::AscendingOrder);  // the items order themselves
  // The sort itself always runs ascending; the indicator alone shows the flag's direction.
  const bool ascending = SubsSortFlags[static_cast<size_t>(SubsSortColumn)] == 1;
  LVSubs->header()->setSortIndicator(SubsSortColumn,
                                     ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

int TForm1::LVSubsCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const {
  const QString s = item1->text(SubsSortColumn);
  const QString t = item2->text(SubsSortColumn);
  int64_t a = LeadingInteger(s);
  int64_t b = LeadingInteger(t);
  // Texts that both start without a number fall back to their last word, so "Disc 2" and "Disc 10"
  // give 2 and 10 and compare as numbers, not as text.
  if (a == 0 && b == 0 && !s.isEmpty() && !t.isEmpty()) {
    a = TrailingNumber(s);
    b = TrailingNumber(t);
  }
  // Both values must be non-zero for a numeric order; "7 files" against "none" gives 7 and 0 and
  // is compared as text.
  const int order = (a != 0 && b != 0)
                        ? CompareUnsigned(static_cast<uint32_t>(a), static_cast<uint32_t>(b))
                        : CompareText(s, t);
  return SubsSortFlags[static_cast<size_t>(SubsSortColumn)] == 1 ? order : -order;
}

int32_t TForm1::TrailingNumber(const QString& text) {
  // A text ending in something other than a letter or digit, such as "Disc 2)", gives 0.
  if (text.isEmpty() || !text.back().isLetterOrNumber()) return 0;
  qsizetype start = text.size() - 1;
  while (start > 0 && text[start - 1].isLetterOrNumber()) --start;
  // The last word must start with its digits: "Disc 12" gives 12 but "part2" gives 0.
  return static_cast<int32_t>(LeadingInteger(text.mid(start)));
}

void TForm1::SpTBXLabel2Draw(const QImage& canvas) {
  if (canvas.isNull()) return;
  // The colour at the strip's centre becomes the theme colour.
  const QColor color = canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
  ThemeColor = color;
  // The repaint is skipped only when both the movie list and the settings tree already have this
  // colour as their base.
  if (LVMovies->palette().color(QPalette::Base) == color &&
      TreeSettings->palette().color(QPalette::Base) == color) {
    return;
  }
  ApplyThemeColor(color);
}

// The viewport gets the colour too: it fills the space below the last row.
void TForm1::ApplyThemeColor(const QColor& color) {
  for (QAbstractItemView* view :
       {static_cast<QAbstractItemView*>(LVSubs), static_cast<QAbstractItemView*>(LVMovies),
        static_cast<QAbstractItemView*>(TreeSettings)}) {
    for (QWidget* widget : {static_cast<QWidget*>(view), view->viewport()}) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Base, color);
      widget->setPalette(palette);
    }
    // The viewport repaints at once so the new base colour shows without waiting for another
    // paint.
    view->viewport()->update();
  }
}

// Two thirds of the window, rounded up: a 600-pixel window gives 400.
int TForm1::MoviesHeightLimit() const { return height() - height() / 3; }

// A height beyond the limits is refused and brought back within them.
bool TForm1::SpTBXSplitter1Moving(int& newSize) const {
  // The upper bound never drops below the minimum, so std::clamp keeps low <= high; a 120-pixel
  // window gives a limit of 80 and a range of exactly 95.
  const int allowed = std::clamp(newSize, kMinimumMoviesHeight,
                                 std::max(kMinimumMoviesHeight, MoviesHeightLimit()));
  const bool accepted = allowed == newSize;
  newSize = allowed;
  return accepted;
}

void TForm1::SpTBXSplitter1Moved() {
  QList<int> sizes = SpTBXSplitter1->sizes();
  int height = sizes.front();
  if (!SpTBXSplitter1Moving(height)) {
    // The pixels taken from the first pane go to the last, keeping the total: sizes {500, 100}
    // with a limit of 400 become {400, 200}.
    sizes.back() += sizes.front() - height;
    sizes.front() = height;
    SpTBXSplitter1->setSizes(sizes);
  }
  const QList<QTreeWidgetItem*> selected = LVMovies->selectedItems();
  // After a resize the selected movie is scrolled back into view.
  if (!selected.isEmpty())
    LVMovies->scrollToItem(selected.front(), QAbstractItemView::EnsureVisible);
}

}  // namespace orvane
