// The movie and subtitle lists: rows from the session's records, the pictures, sorting by
// column, the grab buttons, the theme colour and the splitter.
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "WindowTestSupport.h"
#include "session/SubsServer.h"
#include "window/ColorStrip.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

namespace {

// One subtitle row for AddMovie: the name, the details text and the download count, which AddMovie
// turns into a SUBTITLE_INFO through test::Subtitle with an empty second argument.
struct Sub {
  const char* name;
  const char* details;
  int downloads;
};

}  // namespace

class WindowListsTest : public QObject {
  Q_OBJECT

 private slots:
  // Both the start of the run and every cleanup apply the default theme, so the theme switch in
  // listsFollowTheStripColour cannot carry into later tests.
  void initTestCase() { ThemeKit::Apply(ThemeKit::DefaultName()); }

  void init() {
    // A new form for every test, shown at 834x745; the splitter test derives its upper limit from
    // this height.
    form = std::make_unique<TForm1>();
    form->resize(834, 745);
    form->show();
  }

  void cleanup() {
    // The form is destroyed before the theme is reset, so the reset reaches no half-torn-down
    // form.
    form.reset();
    ThemeKit::Apply(ThemeKit::DefaultName());
  }

  void movieMessagesAddRowsWithTheirPictures() {
    AddMovie("Poster movie", {}, test::SolidJpeg(QColor(30, 200, 40)));
    AddMovie("No poster", {});
    form->Target->Post(WM_MOVIE_ADDED, 7, 0);  // beyond the table: no row
    // The posted message is handled only when pumped, so the row count below proves that index 7,
    // past the two records, added nothing.
    form->Target->Pump();
    QCOMPARE(form->LVMovies->topLevelItemCount(), 2);
    QCOMPARE(form->LVMovies->topLevelItem(1)->text(1), QString("No poster"));
    // Column 0 carries the picture, not text.
    QCOMPARE(form->LVMovies->topLevelItem(1)->text(0), QString());
    QCOMPARE(form->ImgCovers.size(), 2);
    const QImage poster = form->ImgCovers[0].toImage();
    // Covers are scaled to 56x75. The two near-corner points and the centre (28,37) all show the
    // solid poster colour, so the picture fills the whole cell.
    QCOMPARE(poster.size(), QSize(56, 75));
    for (const QPoint corner : {QPoint(1, 1), QPoint(54, 73), QPoint(28, 37)}) {
      QVERIFY(test::Near(poster.pixelColor(corner), QColor(30, 200, 40)));
    }
    // The mark sits in the upper right of the placeholder. The stored picture draws it reddish,
    // the focused row draws it bluish, and an unfocused request returns the stored picture
    // unchanged.
    const QRect mark(36, 14, 20, 25);
    const QImage stored = form->ImgCovers[1].toImage();
    const QImage focused = form->LVMoviesRowPicture(1, true).toImage();
    QVERIFY(test::CountPixels(stored, mark, test::IsReddish) > 5);
    QCOMPARE(test::CountPixels(stored, mark, test::IsBluish), 0);
    QVERIFY(test::CountPixels(focused, mark, test::IsBluish) > 5);
    QCOMPARE(test::CountPixels(focused, mark, test::IsReddish), 0);
    QCOMPARE(form->LVMoviesRowPicture(1, false).toImage(), stored);
  }

  void rowsAre75And60PixelsHigh() {
    AddMovie("One", {{"a", "b", 1}});
    SelectMovie(0);
    // 75 matches the cover height; subtitle rows are a fixed 60.
    QCOMPARE(form->LVMovies->visualItemRect(form->LVMovies->topLevelItem(0)).height(), 75);
    QCOMPARE(form->LVSubs->visualItemRect(form->LVSubs->topLevelItem(0)).height(), 60);
  }

  void firstFillingSortsByNameDescending() {
    AddMovie("Releases",
             {{"Release 9", "beta", 100}, {"Movie CD2", "gamma", 20}, {"Release 10", "alpha", 3}});
    SelectMovie(0);
    // Descending, with "Release 10" above "Release 9" because their trailing numbers 10 and 9 are
    // compared, and both above "Movie CD2" by text.
    QCOMPARE(Column(0), QStringList({"Release 10", "Release 9", "Movie CD2"}));
    QCOMPARE(form->LVSubs->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  }

  void eachColumnKeepsItsOwnDirection() {
    AddMovie("Releases",
             {{"Release 9", "beta", 100}, {"Movie CD2", "gamma", 20}, {"Release 10", "alpha", 3}});
    SelectMovie(0);
    // The first click on a column sorts it ascending and a second click reverses it. Column 1
    // keeps its own direction while column 0 is clicked, so returning to it flips to descending
    // instead of starting over.
    ClickHeader(2);
    QCOMPARE(Column(2), QStringList({"3", "20", "100"}));
    ClickHeader(2);
    QCOMPARE(Column(2), QStringList({"100", "20", "3"}));
    ClickHeader(1);
    QCOMPARE(Column(1), QStringList({"alpha", "beta", "gamma"}));
    ClickHeader(0);
    ClickHeader(1);
    QCOMPARE(Column(1), QStringList({"gamma", "beta", "alpha"}));
    // SubsSortColumn records the last column clicked.
    QCOMPARE(form->SubsSortColumn, 1);
  }

  void sortStateSurvivesAnotherMovie() {
    AddMovie("First", {{"x", "d", 1}});
    AddMovie("Second", {{"y", "d", 3}, {"z", "d", 20}, {"w", "d", 100}});
    SelectMovie(0);
    ClickHeader(2);
    // Sort column and direction live on the form, so filling the list with another movie's
    // subtitles reuses the ascending download order chosen for the first movie.
    SelectMovie(1);
    QCOMPARE(Column(2), QStringList({"3", "20", "100"}));
  }

  void compareRules_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // flag is written into SubsSortFlags for column 0: 1 gives the expected order and 0 reverses
    // it, as in the "descending numbers" row where 3 against 20 yields a positive result.
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("sign");
    // "CD10" and "CD2" have no trailing number (see TrailingNumber), so they compare as text and
    // '1' comes before '2'.
    QTest::newRow("CD10 before CD2 as text") << "Movie CD10"
                                             << "Movie CD2" << 1 << -1;
    QTest::newRow("9 before 10 by number") << "Release 9"
                                           << "Release 10" << 1 << -1;
    QTest::newRow("leading numbers") << "3"
                                     << "20" << 1 << -1;
    QTest::newRow("descending numbers") << "3"
                                        << "20" << 0 << 1;
    QTest::newRow("letters fold to capitals") << "abc"
                                              << "ABD" << 1 << -1;
    QTest::newRow("equal texts") << "Same"
                                 << "same" << 1 << 0;
    QTest::newRow("number against none sorts as text") << "Zed 5"
                                                       << "Alpha" << 1 << 1;
    QTest::newRow("shorter text first") << "Movie"
                                        << "Movies" << 1 << -1;
    QTest::newRow("negative is a large unsigned number") << "-1"
                                                         << "5" << 1 << 1;
  }

  void compareRules() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, flag);
    QFETCH(int, sign);
    form->SubsSortColumn = 0;
    form->SubsSortFlags[0] = flag;
    const QTreeWidgetItem a({first});
    const QTreeWidgetItem b({second});
    const int result = form->LVSubsCompare(&a, &b);
    // Only the sign is checked, since the comparison may return any magnitude.
    QCOMPARE((result > 0) - (result < 0), sign);
  }

  void trailingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // A number counts when it ends the text after a non-letter, or when the whole text is digits.
    // "x-3" gives 3 without its minus, digits right after letters ("CD1") give 0, a trailing dot
    // gives 0, and a leading number ("2CD") gives 2.
    QTest::newRow("Part 12") << "Part 12" << 12;
    QTest::newRow("x-3") << "x-3" << 3;
    QTest::newRow("CD1") << "CD1" << 0;
    QTest::newRow("2CD") << "2CD" << 2;
    QTest::newRow("ends with a dot") << "Part 12." << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("all digits") << "2009" << 2009;
  }

  void trailingNumber() {
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(TForm1::TrailingNumber(text), number);
  }

  void grabButtonsFollowTheSubtitleSelection() {
    AddMovie("One", {{"a", "b", 1}, {"c", "d", 2}});
    SelectMovie(0);
    // Selecting a movie alone leaves both grab buttons off; only a selected subtitle turns them
    // on, and clearing the selection turns them off again.
    QVERIFY(!form->ButtGrab->isEnabled());
    QVERIFY(!form->ButtGrabAll->isEnabled());
    form->LVSubs->setCurrentItem(form->LVSubs->topLevelItem(1));
    QVERIFY(form->ButtGrab->isEnabled());
    QVERIFY(form->ButtGrabAll->isEnabled());
    form->LVSubs->clearSelection();
    QVERIFY(!form->ButtGrab->isEnabled());
    QVERIFY(!form->ButtGrabAll->isEnabled());
  }

  void listsFollowTheStripColour() {
    // QTRY_ polls while processing events, so the check also holds if the colour reaches the form
    // through the event loop.
    QTRY_COMPARE(form->ThemeColor, ThemeKit::StripColor());
    QCOMPARE(form->LVMovies->palette().color(QPalette::Base), ThemeKit::StripColor());
    const QString other = ThemeKit::Names().last();
    ThemeKit::Apply(other);
    const QColor strip = ThemeKit::StripColor();
    QTRY_COMPARE(form->ThemeColor, strip);
    for (QWidget* view :
         {static_cast<QWidget*>(form->LVMovies), static_cast<QWidget*>(form->LVSubs),
          static_cast<QWidget*>(form->TreeSettings)}) {
      QTRY_COMPARE(view->palette().color(QPalette::Base), strip);
    }
    // The options page has its own strip with the same handler.
    form->MainTabs->SetActiveTabIndex(TForm1::kOptionsTab);
    // Applying the theme while the options tab is active must still update ThemeColor.
    ThemeKit::Apply(ThemeKit::DefaultName());
    QTRY_COMPARE(form->ThemeColor, ThemeKit::StripColor());
  }

  void splitterKeepsTheMovieListWithinItsLimits() {
    // The movie list may take at most two thirds of the form. With a height of 745 that is 745 -
    // 248 = 497.
    const int limit = form->height() - form->height() / 3;
    form->SpTBXSplitter1->setSizes({5000, 10});
    QVERIFY(form->LVMovies->height() <= limit);
    form->SpTBXSplitter1->setSizes({10, 5000});
    // Pushing the splitter to the top leaves the movie list at its 95-pixel minimum.
    QCOMPARE(form->LVMovies->height(), 95);
    int tooHigh = limit + 40;
    // SpTBXSplitter1Moving clamps the proposed position in place into [95, limit] and returns
    // false when it had to change it. Here limit + 40 becomes limit, 20 becomes 95, and 200 passes
    // through with true.
    QVERIFY(!form->SpTBXSplitter1Moving(tooHigh));
    QCOMPARE(tooHigh, limit);
    int tooLow = 20;
    QVERIFY(!form->SpTBXSplitter1Moving(tooLow));
    QCOMPARE(tooLow, 95);
    int fine = 200;
    QVERIFY(form->SpTBXSplitter1Moving(fine));
    QCOMPARE(fine, 200);
  }

 private:
  // A movie of these tests: its site and details fixed, the subtitles as given.
  void AddMovie(const char* title, std::initializer_list<Sub> subtitles,
                const std::string& jpeg = {}) {
    // A failing QVERIFY in this helper returns only from the helper, not from the calling test.
    std::vector<SUBTITLE_INFO> records;
    for (const Sub& sub : subtitles)
      records.push_back(test::Subtitle(sub.name, {}, sub.details, sub.downloads));
    QVERIFY(test::ShowMovie(*form, {.title = title,
                                    .site = "www.example.test",
                                    .subtitles = records,
                                    .posterJpeg = jpeg,
                                    .details = "details"}));
  }

  // Making the row current is what fills LVSubs with that movie's subtitles.
  void SelectMovie(int row) { form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(row)); }

  void ClickHeader(int column) {
    QHeaderView* header = form->LVSubs->header();
    // Clicks the middle of the section in header viewport coordinates, so sorting goes through the
    // real mouse handling.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  QStringList Column(int column) const {
    // Texts in the current display order, so they reflect the sort.
    QStringList texts;
    for (int row = 0; row < form->LVSubs->topLevelItemCount(); ++row)
      texts << form->LVSubs->topLevelItem(row)->text(column);
    return texts;
  }

  // QtTest runs every slot on this one object, so the temporary config spans all tests. It is
  // declared before form so it outlives every form.
  test::TempConfig config;
  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowListsTest)
#include "WindowListsTest.moc"
