// The window without the network: its elements and start state, the command line, the status
// log, the status-bar texts, the message delivery, the site menu's marks and the language box.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <thread>

#include "WindowTestSupport.h"
#include "session/SubsServer.h"
#include "window/Artwork.h"
#include "window/LangComboBox.h"
#include "window/PrefetchPath.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

// Each slot gets a freshly built window from init, which cleanup destroys. config is declared
// before form, so it exists before the window is built and outlives cleanup's reset.
class WindowBasicsTest : public QObject {
  Q_OBJECT

 private slots:
  // Set once for the whole run, so every layout and colour check sees the default theme.
  void initTestCase() { ThemeKit::Apply(ThemeKit::DefaultName()); }
  void init() { form = std::make_unique<TForm1>(); }
  void cleanup() { form.reset(); }

  void everyElementCarriesItsName() {
    const char* const names[] = {"MainTabs",
                                 "CmbSearch",
                                 "CmbLang",
                                 "ButtSearch",
                                 "LVMovies",
                                 "LVSubs",
                                 "PanelSearchingStatus",
                                 "LbStatus",
                                 "ProgressBar1",
                                 "Animate1",
                                 "ButtAbort",
                                 "LblStatusBar",
                                 "LblStatusBarRight",
                                 "TreeSettings",
                                 "GrpIntegration",
                                 "GrpGrabMore",
                                 "CheckAddShellintegration",
                                 "EditShellFileTypes",
                                 "CheckIMDBPoster",
                                 "LblImdbLink",
                                 "ButtGrab",
                                 "ButtGrabAll",
                                 "SpTBXSplitter1",
                                 "SpTBXLabel2",
                                 "SpTBXLabel4",
                                 "SpTBXTitleBar1",
                                 "SpTBXItem2",
                                 "SpTBXSubmenuItem1",
                                 "SpTBXThemeGroupItem2",
                                 "MnuUseSP",
                                 "MnuUseSubTit",
                                 "MnuUseDivxSubs",
                                 "MnuUseAnySubs",
                                 "MnuUseSubsRo",
                                 "MnuUsePodnapisi",
                                 "MnuCheckAllServers",
                                 "MnuUnCheckAllServers",
                                 "TimerSearchTime",
                                 "TimerHideStatus",
                                 "LblAppVersion",
                                 "PanelSaveSubs",
                                 "ButtEngine",
                                 "SpTBXTabItem1",
                                 "SpTBXTabItem2",
                                 "SpTBXTabItem3",
                                 "TabSrcResults",
                                 "SpTBXTabSheet1",
                                 "SpTBXTabSheet3",
                                 "SpTBXPanel1"};
    // findChild matches object names through all descendants, so each name must be set somewhere
    // in the window's tree.
    for (const char* name : names) QVERIFY2(form->findChild<QObject*>(name) != nullptr, name);
  }

  void startsAsLaidOut() {
    QCOMPARE(form->size(), QSize(834, 745));
    QCOMPARE(form->minimumSize(), QSize(588, 576));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->MainTabs->ActiveTabIndex(), TForm1::kResultsTab);
    QCOMPARE(form->ButtSearch->text(), QString("GO!"));
    QCOMPARE(form->ButtSearch->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(form->SpTBXTabItem2->text(), QString("  Search Results "));
    QCOMPARE(form->SpTBXTabItem1->text(), QString("  Options "));
    QCOMPARE(form->SpTBXTabItem3->text(), QString("About"));
    QCOMPARE(form->LblStatusBar->text(), QString("Ready to grab."));
    QCOMPARE(form->LblAppVersion->text(), QString(" Orvane v0.0.1.22"));
    QVERIFY(form->PanelSearchingStatus->isHidden());
    QCOMPARE(form->PanelSearchingStatus->size(), QSize(506, 107));
    QCOMPARE(form->LbStatus->geometry(), QRect(3, 2, 500, 68));
    QCOMPARE(form->ProgressBar1->geometry(), QRect(21, 82, 425, 17));
    QCOMPARE(form->ButtAbort->text(), QString("Abort"));
    QVERIFY(form->PanelSaveSubs->isHidden());
    QCOMPARE(form->TimerSearchTime->interval(), 1500);
    QCOMPARE(form->TimerHideStatus->interval(), 5000);
    QVERIFY(!form->TimerSearchTime->isActive());
    QVERIFY(!form->ButtGrab->isEnabled());
    // 53 language entries, with Romanian chosen at start.
    QCOMPARE(form->CmbLang->count(), 53);
    QCOMPARE(form->CmbLang->currentText(), QString("Romanian"));
    QVERIFY(!form->GrpIntegration->isHidden());
    QVERIFY(form->GrpGrabMore->isHidden());
    // The two option groups share one position, and only one of them is shown at a time.
    QCOMPARE(form->GrpGrabMore->pos(), form->GrpIntegration->pos());
    for (QAction* hidden : {form->MnuUseSubTit, form->MnuUseDivxSubs, form->MnuUseAnySubs})
      QVERIFY(!hidden->isVisible());
    QCOMPARE(form->SiteMask(), uint8_t(126));
  }

  void listsHaveTheirColumns() {
    const QStringList movies = {"", "movie", "details", "server"};
    const QList<int> movieWidths = {57, 230, 345, 160};
    for (int column = 0; column < 4; ++column) {
      QCOMPARE(form->LVMovies->headerItem()->text(column), movies[column]);
      QCOMPARE(form->LVMovies->columnWidth(column), movieWidths[column]);
    }
    const QStringList subs = {"subtitle", "details", "downloads"};
    const QList<int> subWidths = {170, 420, 120};
    for (int column = 0; column < 3; ++column) {
      QCOMPARE(form->LVSubs->headerItem()->text(column), subs[column]);
      QCOMPARE(form->LVSubs->columnWidth(column), subWidths[column]);
    }
    // The first movie column keeps a fixed width, and clicking a header does nothing.
    QCOMPARE(form->LVMovies->header()->sectionResizeMode(0), QHeaderView::Fixed);
    QVERIFY(!form->LVMovies->header()->sectionsClickable());
    QCOMPARE(form->SubsSortColumn, 0);
  }

  void treeSwitchesTheOptionGroup() {
    form->TreeSettings->setCurrentItem(form->TreeSettings->topLevelItem(1));
    QVERIFY(form->GrpIntegration->isHidden());
    QVERIFY(!form->GrpGrabMore->isHidden());
    // Calling the handler directly with 0 has the same effect as selecting the first item.
    form->TreeSettingsChange(0);
    QVERIFY(!form->GrpIntegration->isHidden());
    QVERIFY(form->GrpGrabMore->isHidden());
  }

  void tabsSwitchPages() {
    form->SpTBXTabItem1->click();
    QCOMPARE(form->MainTabs->ActiveTabIndex(), TForm1::kOptionsTab);
    form->SpTBXTabItem3->click();
    QCOMPARE(form->MainTabs->ActiveTabIndex(), TForm1::kAboutTab);
    form->MainTabs->SetActiveTabIndex(2);  // not a tab
    QCOMPARE(form->MainTabs->ActiveTabIndex(), TForm1::kAboutTab);
  }

  void resizeKeepsTheMinimumAndCentresThePanel() {
    int width = 100;
    int height = 700;
    // FormCanResize corrects the proposed size in place: a width below 588 is raised to the
    // minimum, while an allowed height is left alone.
    QVERIFY(form->FormCanResize(width, height));
    QCOMPARE(width, 588);
    QCOMPARE(height, 700);
    form->show();
    form->resize(900, 800);
    // The 506 by 107 panel is centred: 450 - 253 = 197 and 400 - 53 = 347, where 53 is 107 / 2
    // rounded down. QTRY waits for the resize to be handled.
    QTRY_COMPARE(form->PanelSearchingStatus->pos(), QPoint(450 - 253, 400 - 53));
  }

  void formatElapsed_data() {
    QTest::addColumn<uint>("ms");
    QTest::addColumn<QString>("text");
    // 75400 ms is 1 min 15.4 s, and the fraction of a second is dropped.
    QTest::newRow("75400 ms") << 75400u << "  [1min 15sec ]";
    QTest::newRow("two seconds") << 2000u << "  [0min 2sec ]";
    // Only the minutes within the hour are shown, so 1 h 2 min 5 s reads as 2min 5sec.
    QTest::newRow("the hour is dropped") << uint(3600000 + 2 * 60000 + 5000) << "  [2min 5sec ]";
    // 86400000 ms is a whole day, so only the extra 61000 ms shows, as 1min 1sec.
    QTest::newRow("a day wraps") << uint(86400000 + 61000) << "  [1min 1sec ]";
  }

  void formatElapsed() {
    QFETCH(uint, ms);
    QFETCH(QString, text);
    QCOMPARE(TForm1::FormatElapsed(ms), text);
  }

  void logKeepsFourLinesWithoutDirectRepeats() {
    // Six lines with one direct repeat leave five distinct entries, and only the last four of
    // those are kept.
    for (const char* line : {"one", "two", "two", "three", "four", "five"}) SendLine(line);
    QCOMPARE(LogLines(), QStringList({"two", "three", "four", "five"}));
    // A line equal to the last one shown is not added again.
    SendLine("five");
    QCOMPARE(LogLines(), QStringList({"two", "three", "four", "five"}));
    QFont font;
    QColor color;
    // Index 3, the newest line, is drawn bold in green; older lines are not.
    form->LbStatusDrawItemBackground(3, font, color);
    QVERIFY(font.bold());
    QCOMPARE(color, QColor(0, 128, 0));
    form->LbStatusDrawItemBackground(2, font, color);
    QVERIFY(!font.bold());
    QVERIFY(color != QColor(0, 128, 0));
  }

  void progressReportsMoveTheBarAndShowTheCurrentText() {
    // The message carries a pointer to the status, and the text changes before the pump. The
    // window reads the text when it handles the message, so the newer text appears. A progress of
    // -1 fills the bar to 100.
    form->Session->status.text = "older";
    form->Target->Post(WM_SUBS_STATUS, ProgressWParam(-1),
                       reinterpret_cast<intptr_t>(&form->Session->status));
    form->Session->status.text = "newer";
    form->Target->Pump();
    QCOMPARE(form->ProgressBar1->value(), 100);
    QCOMPARE(LogLines(), QStringList({"newer"}));
    // With lParam 0 the message moves the bar but adds no line.
    form->Target->Post(WM_SUBS_STATUS, ProgressWParam(50), 0);
    form->Target->Pump();
    QCOMPARE(form->ProgressBar1->value(), 50);
    QCOMPARE(LogLines(), QStringList({"newer"}));
  }

  void postsFromAWorkerThreadArrive() {
    // Post runs on another thread; WaitForMessage blocks until the message is queued, then Pump
    // handles it on this thread.
    std::thread worker([this] { form->Target->Post(WM_SUBS_STATUS, ProgressWParam(42), 0); });
    worker.join();
    form->Target->WaitForMessage(std::chrono::seconds(10));
    form->Target->Pump();
    QCOMPARE(form->ProgressBar1->value(), 42);
  }

  void abortReportsOnceThenAsksForPatience() {
    // The first click sets aborted and logs Aborting...; the second only asks for patience. Either
    // way the bar is filled to 100.
    form->ButtAbortClick();
    QVERIFY(form->Session->aborted);
    form->ButtAbortClick();
    QCOMPARE(LogLines(), QStringList({"Aborting...", "Abort in progress. Please be patient..."}));
    QCOMPARE(form->ProgressBar1->value(), 100);
  }

  void countMessagesUpdateTheRightText() {
    // The first value given to CountLParam is the number that appears in the text.
    form->Target->Post(WM_SUBS_COUNT, 0, CountLParam(7, 2));
    form->Target->Pump();
    QVERIFY(form->LblStatusBarRight->text().startsWith("7 subtitles  ["));
    form->TimerSearchTimeTimer();  // refreshes the time, keeps the count
    QVERIFY(form->LblStatusBarRight->text().startsWith("7 subtitles  ["));
    form->Target->Post(WM_SUBS_COUNT, 0, CountLParam(1, 1));
    form->Target->Pump();
    // A count of 1 takes the singular form and is also stored in FoundSubtitles.
    QVERIFY(form->LblStatusBarRight->text().startsWith("1 subtitle  ["));
    QCOMPARE(FoundSubtitles, 1);
  }

  void prefetchFillsTheTitleAndHistory() {
    // The switch and a file path fill the search box with the file's base name, put the parent
    // folder's name second in the history, and store the folder to save into. The extra argument
    // is ignored, and the next slot shows that the switch matches in lower case too.
    form->FormShow(
        {"orvane", "/PREFETCH", "/films/Some.Movie.2008/some.movie.2008.dvdrip.avi", "extra"});
    QCOMPARE(form->CmbSearch->currentText(), QString("some.movie.2008.dvdrip"));
    QCOMPARE(History(), QStringList({"some.movie.2008.dvdrip", "Some.Movie.2008"}));
    QCOMPARE(form->SaveSubtitleFolder, QString("/films/Some.Movie.2008"));
  }

  void prefetchInTheRootKeepsAnEmptyHistoryEntry() {
    form->FormShow({"orvane", "/prefetch", "/movie.avi"});
    // A file in the root has no parent name, so the second history entry is empty and the folder
    // is /.
    QCOMPARE(History(), QStringList({"movie", ""}));
    QCOMPARE(form->SaveSubtitleFolder, QString("/"));
  }

  void otherCommandLinesAreIgnored_data() {
    QTest::addColumn<QStringList>("arguments");
    // A switch without a path, a different switch, or no arguments at all each leave the search
    // box empty.
    QTest::newRow("switch alone") << QStringList({"orvane", "/prefetch"});
    QTest::newRow("other switch") << QStringList({"orvane", "/fetch", "/a/b.avi"});
    QTest::newRow("nothing") << QStringList({"orvane"});
  }

  void otherCommandLinesAreIgnored() {
    QFETCH(QStringList, arguments);
    form->FormShow(arguments);
    QCOMPARE(form->CmbSearch->count(), 0);
    QCOMPARE(form->CmbSearch->currentText(), QString());
  }

  void pathParts_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("folder");
    // base is the name before the last dot, parent is the last folder's name, and folder is the
    // path up to the last slash, or / for the root. A path without a slash gives three empty
    // strings.
    QTest::newRow("several dots") << "/a/b.c.d.avi"
                                  << "b.c.d"
                                  << "a"
                                  << "/a";
    QTest::newRow("root") << "/movie.avi"
                          << "movie"
                          << ""
                          << "/";
    QTest::newRow("no dot") << "/x/README"
                            << "README"
                            << "x"
                            << "/x";
    QTest::newRow("no slash") << "movie.avi"
                              << ""
                              << ""
                              << "";
  }

  void pathParts() {
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, parent);
    QFETCH(QString, folder);
    QCOMPARE(ExtractBaseName(path), base);
    QCOMPARE(ExtractParentName(path), parent);
    QCOMPARE(ExtractFolder(path), folder);
  }

  void checkedSitesGetAMarkAfterTheirCaption() {
    // The caption area must stay untouched; only the strip to its right may receive a mark.
    const QRect caption(10, 4, 80, 16);
    const QRect beside(caption.right() + 1, 0, 40, 24);
    const auto any = [](QColor c) { return c.alpha() > 0; };
    const auto black = [](QColor c) { return c.alpha() > 0 && c.lightness() < 40; };
    // A checked site draws a reddish mark beside its caption and nothing over the caption itself.
    QImage canvas = DrawCaption(form->MnuUseSP, caption);
    QVERIFY(test::CountPixels(canvas, beside, test::IsReddish) > 10);
    QCOMPARE(test::CountPixels(canvas, QRect(0, 0, caption.right() + 1, 24), any), 0);
    form->CmbLang->setCurrentIndex(form->CmbLang->findText("English"));  // SP serves no English
    canvas = DrawCaption(form->MnuUseSP, caption);
    QCOMPARE(test::CountPixels(canvas, beside, test::IsReddish), 0);
    // With English chosen, the mark beside the caption is drawn dark instead of red.
    QVERIFY(test::CountPixels(canvas, beside, black) > 10);
    // An unchecked site, or an item that is not a site such as check-all, draws nothing at all.
    form->MnuUseSP->setChecked(false);
    QCOMPARE(test::CountPixels(DrawCaption(form->MnuUseSP, caption), canvas.rect(), any), 0);
    QCOMPARE(test::CountPixels(DrawCaption(form->MnuCheckAllServers, caption), canvas.rect(), any),
             0);
  }

  void languageBoxPictures() {
    const auto same = [](const QIcon& icon, int row) {
      return icon.pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32) ==
             art::LanguageFlag(row).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Item 14's icon is the same picture as flag row 14.
    QVERIFY(same(form->CmbLang->itemIcon(14), 14));
    // While the box is closed, picture 40 is shown.
    QCOMPARE(form->CmbLang->ClosedImageIndex(), 40);
    form->CmbLang->setCurrentIndex(14);
    int proposed = 3;
    // For -1 the proposed index is left as it was, for -2 it becomes -1, and for any other index
    // it becomes that index.
    form->CmbLangAdjustImageIndex(-1, proposed);
    QCOMPARE(proposed, 3);
    form->CmbLangAdjustImageIndex(-2, proposed);
    QCOMPARE(proposed, -1);
    form->CmbLangAdjustImageIndex(7, proposed);
    QCOMPARE(proposed, 7);
  }

 private:
  void SendLine(const char* line) { SendStatusLine(*form->Target, line); }

  QStringList LogLines() const {
    QStringList lines;
    for (int i = 0; i < form->LbStatus->count(); ++i) lines << form->LbStatus->item(i)->text();
    return lines;
  }

  QStringList History() const {
    QStringList entries;
    for (int i = 0; i < form->CmbSearch->count(); ++i) entries << form->CmbSearch->itemText(i);
    return entries;
  }

  QImage DrawCaption(QAction* item, const QRect& caption) {
    // The canvas starts fully transparent, so any pixel with alpha above zero was painted by the
    // caption routine.
    QImage canvas(160, 24, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    form->MnuUseSPDrawCaption(painter, item, caption);
    // The painter is ended before the image is returned.
    painter.end();
    return canvas;
  }

  test::TempConfig config;
  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowBasicsTest)
#include "WindowBasicsTest.moc"
