// The search command from the window, against the in-process site simulator: rows and
// posters as they arrive, the final texts, the abort, the refusals, the site mask and the
// title history.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "window/LangComboBox.h"
#include "window/TabControl.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

namespace {

// Distinct solid poster colours, so each cover can be tied to its site by one centre pixel.
const QColor kRed(220, 20, 20);
const QColor kGreen(20, 200, 40);
const QColor kBlue(30, 40, 220);

std::string Url(const std::string& host, const std::string& path) {
  return "http://" + host + path;
}

// The sp search answer: one title cell linking to the movie page on the same host.
std::string SpSearchPage() {
  return "<table><tr><td class=\"celltext_title\"><a href=\"" +
         Url(SpHost(), "/subtitrari/7/alpha.html") +
         "\">Alpha Station (2001)</a></td></tr></table>";
}

// One sp subtitle block: the release name, the download count in bold and a download path carrying
// id.
std::string SpSubtitle(const std::string& release, int downloads, int id) {
  return "<div><a href=\"#\">Subtitrare Alpha " + release +
         "</a>\n<div><b>Format:</b> SubRip</div>\n"
         "<div>A fost descarcata de <b>" +
         std::to_string(downloads) +
         "</b> ori</div>\n"
         "<div><input type=\"button\" onclick=\"document.location='/download/sub-" +
         std::to_string(id) + "/'\" /></div></div>\n";
}

// The sp movie page: the poster at /files/pics/7.jpg (served red), a year cell, then two subtitles
// with 20 and 3 downloads.
std::string SpMoviePage() {
  return "<table><tr><td><img src=\"" + Url(SpHost(), "/files/pics/7.jpg") +
         "\" width=\"112\"></td>\n"
         "<td valign=\"middle\" class=\"celltext\"><b>An:</b> 2001<br /></td>\n<td "
         "width=\"180\">x</td></tr></table>\n" +
         SpSubtitle("DVDRip", 20, 1) + SpSubtitle("720p", 3, 2);
}

// One result block; its picture is not on the site, so the movie shows the placeholder.
const char* const kSubsRoAnswer =
    "<div class=\"suburi\"><table>\n"
    "<tr><td rowspan='3'><img src='../imagini/postere/9.jpg'></td>"
    "<td class='titlu'><a href='download.php?id=501'>Beta Harbour (1999)</a></td><td> Traducator: "
    "<b>x</b></td></tr>\n"
    "<tr><td colspan='2' class='date'>Data : <b>01.01.2009</b> | CD-uri : 1 <a "
    "href='../filme/9.html'>Info Film</a></td></tr>\n"
    "<tr><td colspan='2' class='coment'>Comentariu : <i>fine</i></td></tr>\n</table></div>\n";

// One podnapisi XML record. movieId groups records into movies: 31 and 32 share 11 ("Gamma") and
// 33 has 12 ("Delta"), so three records make two movies whose posters are 11.jpg and 12.jpg.
std::string PodnapisiSubtitle(int id, int movie, const std::string& title) {
  return "<subtitle><id>" + std::to_string(id) + "</id><movieId>" + std::to_string(movie) +
         "</movieId><title>" + title + "</title><year>2003</year><release>Rel." +
         std::to_string(id) +
         "</release><time>0</time><cds>1</cds>"
         "<uploaderName>u</uploaderName><format>SubRip</format><fps>25</fps></subtitle>\n";
}

std::string PodnapisiAnswer() {
  return "<?xml version=\"1.0\"?><results>\n" + PodnapisiSubtitle(31, 11, "Gamma") +
         PodnapisiSubtitle(32, 11, "Gamma") + PodnapisiSubtitle(33, 12, "Delta") + "</results>\n";
}

}  // namespace

class WindowSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ThemeKit::Apply(ThemeKit::DefaultName()); }

  void init() {
    // Fresh runs before the proxy and the form are built, in every test. sim borrows from proxy
    // and is valid only while proxy lives.
    config.Fresh();
    proxy = std::make_unique<test::SimProxy>();
    sim = &proxy->sim;
    form = std::make_unique<TForm1>();
    form->show();
  }

  void cleanup() {
    // The form goes before the proxy, so it never outlives the simulator it sends requests to.
    form.reset();
    proxy.reset();
  }

  void searchFillsRowsAndPostersInRecordOrder() {
    RouteAllSites();
    Search("Matrix");

    // Rows follow record order: sp, subsro, then the two podnapisi movies. Column 3 is the host
    // and column 1 must match the session's own title.
    const QStringList titles = {"Alpha Station (2001)", "Beta Harbour (1999)", "Gamma (2003)",
                                "Delta (2003)"};
    const QStringList sites = {QString::fromStdString(HostOf(SiteAt(SiteRow("sp")))),
                               QString::fromStdString(HostOf(SiteAt(SiteRow("subsro")))),
                               QString::fromStdString(HostOf(SiteAt(SiteRow("podnapisi")))),
                               QString::fromStdString(HostOf(SiteAt(SiteRow("podnapisi"))))};
    QCOMPARE(form->LVMovies->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
      QCOMPARE(form->LVMovies->topLevelItem(row)->text(1), titles[row]);
      QCOMPARE(form->LVMovies->topLevelItem(row)->text(3), sites[row]);
      QCOMPARE(form->LVMovies->topLevelItem(row)->text(1),
               QString::fromStdString(form->Session->GetMovie(row)->title));
    }
    QCOMPARE(form->ImgCovers.size(), 4);
    const auto centre = [this](int row) {
      return form->ImgCovers[row].toImage().pixelColor(28, 37);
    };
    QVERIFY(test::Near(centre(0), kRed));
    QVERIFY(test::Near(centre(2), kGreen));
    QVERIFY(test::Near(centre(3), kBlue));
    // the movie without a poster: theme colour in the corner, a red mark
    const QImage placeholder = form->ImgCovers[1].toImage();
    QCOMPARE(placeholder.size(), QSize(56, 75));
    QCOMPARE(placeholder.pixelColor(54, 73), form->ThemeColor);
    QVERIFY(test::CountPixels(placeholder, QRect(36, 14, 20, 25), test::IsReddish) > 5);

    QCOMPARE(form->LbStatus->item(form->LbStatus->count() - 1)->text(), QString("Done..."));
    // 4 movies (1 sp + 1 subsro + 2 podnapisi) and 6 subtitles (2 + 1 + 3).
    QCOMPARE(form->LblStatusBar->text(), QString("Done. Found 4 movie(s) and 6 subtitle(s)."));
    // Plural for 6; with 0 the text is the singular "0 subtitle  [".
    QVERIFY(form->LblStatusBarRight->text().startsWith("6 subtitles  ["));
    QCOMPARE(form->ProgressBar1->value(), 100);
  }

  void finishedSearchWaitsForTheHideTimer() {
    RouteAllSites();
    Search("Matrix");
    // After a finished search the controls stay disabled and the panel stays up until the hide
    // timer fires. The search-time timer is already stopped.
    QVERIFY(!form->ButtAbort->isEnabled());
    QVERIFY(!form->ButtSearch->isEnabled());
    QVERIFY(!form->MainTabs->isEnabled());
    QVERIFY(form->PanelSearchingStatus->isVisible());
    QVERIFY(form->TimerHideStatus->isActive());
    QVERIFY(!form->TimerSearchTime->isActive());
    // The slot is called directly so the test need not wait for the timer interval.
    form->TimerHideStatusTimer();
    QVERIFY(!form->PanelSearchingStatus->isVisible());
    for (QWidget* control :
         {static_cast<QWidget*>(form->ButtSearch), static_cast<QWidget*>(form->CmbSearch),
          static_cast<QWidget*>(form->CmbLang), static_cast<QWidget*>(form->MainTabs),
          static_cast<QWidget*>(form->ButtAbort)}) {
      QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }
    QVERIFY(!form->TimerHideStatus->isActive());
    QCOMPARE(form->LblStatusBar->text(), QString("Done. Found 4 movie(s) and 6 subtitle(s)."));
  }

  void selectingAMovieShowsItsSubtitles() {
    RouteAllSites();
    Search("Matrix");
    form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(0));
    QCOMPARE(form->LVSubs->topLevelItemCount(), 2);
    QStringList downloads;
    for (int row = 0; row < 2; ++row) downloads << form->LVSubs->topLevelItem(row)->text(2);
    // The download order is not fixed here, so it is sorted before comparing; as strings "20"
    // precedes "3".
    downloads.sort();
    QCOMPARE(downloads, QStringList({"20", "3"}));
    // The hide timer runs first so the controls are back. Even then, Grab waits for a selected
    // subtitle.
    form->TimerHideStatusTimer();
    QVERIFY(!form->ButtGrab->isEnabled());
    form->LVSubs->setCurrentItem(form->LVSubs->topLevelItem(0));
    QVERIFY(form->ButtGrab->isEnabled());
    QVERIFY(form->ButtGrabAll->isEnabled());
  }

  void abortDuringASlowSiteEndsTheSearch() {
    sitesim::Route slow =
        test::Answer(SpHost(), "/subtitleSearch/", std::string(4000, ' ') + SpSearchPage());
    slow.dripMs = 20;
    sim->AddRoute(slow);
    RouteSubsRoAndPodnapisi();
    // Both presses come while the slow answer is still arriving.
    connect(form->LbStatus->model(), &QAbstractItemModel::rowsInserted, this, [this] {
      // Waits until the log shows the connection to the sp host, so the search is known to be
      // inside the slow request.
      if (LastLine() != "Connecting to " + QString::fromStdString(HostOf(SiteAt(SiteRow("sp")))))
        return;
      // Deferred with a zero timer, so the presses run after the current row insertion returns.
      // The second press produces the "Abort in progress" line.
      QTimer::singleShot(0, this, [this] {
        form->ButtAbort->click();
        form->ButtAbort->click();
      });
    });
    Search("Matrix");
    QVERIFY(Logged("Aborting..."));
    QVERIFY(Logged("Abort in progress. Please be patient..."));
    QCOMPARE(LastLine(), QString("Done..."));
    QCOMPARE(form->LblStatusBar->text(), QString("Done. Nothing found."));
    // Every recorded request went to the sp host: after the abort, subsro and podnapisi were never
    // contacted.
    for (const auto& request : sim->Requests())
      QCOMPARE(QString::fromStdString(request.host), QString::fromStdString(SpHost()));
  }

  void oneCharacterDoesNothing() {
    form->CmbSearch->setEditText("x");
    form->ButtSearch->click();
    // One character starts nothing: no requests, no panel, and the idle status text stays.
    QCOMPARE(form->LblStatusBar->text(), QString("Ready to grab."));
    QVERIFY(!form->PanelSearchingStatus->isVisible());
    QVERIFY(form->ButtSearch->isEnabled());
    QVERIFY(sim->Requests().empty());
  }

  void twoBlanksSearchWithAnEmptyTitle() {
    sim->AddRoute(test::Answer(SpHost(), "/subtitleSearch/", "<html>nothing</html>"));
    form->MnuUseSubsRo->setChecked(false);
    form->MnuUsePodnapisi->setChecked(false);
    for (QAction* hidden : {form->MnuUseSubTit, form->MnuUseDivxSubs, form->MnuUseAnySubs})
      hidden->setChecked(false);
    // Two blanks pass the length check, yet the title sent is empty ("src="). Only sp is still
    // checked, so there is exactly one request.
    Search("  ");
    const auto requests = sim->Requests();
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(QString::fromStdString(requests[0].body), QString("src="));
    QCOMPARE(form->LblStatusBar->text(), QString("Done. Nothing found."));
    QVERIFY(form->LblStatusBarRight->text().startsWith("0 subtitle  ["));
  }

  void noSiteChosenAsksForOneEveryTime() {
    form->MnuUnCheckAllServers->trigger();
    QCOMPARE(form->SiteMask(), uint8_t(0));
    for (int press = 1; press <= 2; ++press) {
      // The preset answer keeps the critical box from blocking. shownCount grows by one per press,
      // so the refusal repeats rather than appearing once.
      form->Boxes.setNextAnswer(QMessageBox::Ok);
      Search("Matrix");
      QCOMPARE(form->Boxes.shownCount(), press);
    }
    const auto& shown = form->Boxes.lastMessage();
    QVERIFY(shown.has_value());
    QCOMPARE(shown->text,
             QString("Please select at least one subtitles server from the GO! drop-down list."));
    QCOMPARE(shown->title, QString("No server selected."));
    QCOMPARE(shown->icon, QMessageBox::Critical);
    QCOMPARE(form->LblStatusBar->text(), QString("Ready to grab."));
    QVERIFY(!form->PanelSearchingStatus->isVisible());
    QVERIFY(sim->Requests().empty());
  }

  void siteMaskFollowsTheLanguageAndTheChecks_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("uncheckVisible");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("spEnabled");
    QTest::addColumn<bool>("podnapisiEnabled");
    // Expected mask and menu states per language, taken as given by the table.
    QTest::newRow("English") << "English" << false << 92 << false << true;
    QTest::newRow("Big 5 code") << "Big 5 code" << false << 8 << false << false;
    QTest::newRow("Romanian") << "Romanian" << false << 126 << true << true;
    QTest::newRow("Romanian, visible sites unchecked") << "Romanian" << true << 28 << true << true;
  }

  void siteMaskFollowsTheLanguageAndTheChecks() {
    QFETCH(QString, language);
    QFETCH(bool, uncheckVisible);
    QFETCH(int, mask);
    QFETCH(bool, spEnabled);
    QFETCH(bool, podnapisiEnabled);
    // Selects the language by its visible text.
    form->CmbLang->setCurrentIndex(form->CmbLang->findText(language));
    if (uncheckVisible) {
      // trigger toggles each visible site item off.
      for (QAction* item : {form->MnuUseSP, form->MnuUseSubsRo, form->MnuUsePodnapisi})
        item->trigger();
    }
    QCOMPARE(int(form->SiteMask()), mask);
    QCOMPARE(form->MnuUseSP->isEnabled(), spEnabled);
    QCOMPARE(form->MnuUsePodnapisi->isEnabled(), podnapisiEnabled);
    QVERIFY(!form->MnuUseDivxSubs->isVisible());
    // MnuUseDivxSubs is hidden yet stays checked, so even with the visible items unchecked the
    // mask stays non-zero and the search runs without a message.
    QVERIFY(form->MnuUseDivxSubs->isChecked());
    // a mask of hidden sites only still searches: no message, nothing asked
    Search("Matrix");
    QCOMPARE(form->Boxes.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text().startsWith("Done."), true);
  }

  void checkAllRestoresEveryItem() {
    form->MnuUnCheckAllServers->trigger();
    for (QAction* item : SiteItems()) QVERIFY(!item->isChecked());
    form->CmbLang->setCurrentIndex(form->CmbLang->findText("English"));
    // Check-all sets every item, including ones English disables, and acts as a command: its own
    // item is not left checked.
    form->MnuCheckAllServers->trigger();
    for (QAction* item : SiteItems()) QVERIFY2(item->isChecked(), qPrintable(item->objectName()));
    QVERIFY(!form->MnuCheckAllServers->isChecked());
  }

  void historyExchangesFirstAndLast() {
    // With the visible sites off, the search goes only to the hidden ones; this test only checks
    // the history.
    for (QAction* item : {form->MnuUseSP, form->MnuUseSubsRo, form->MnuUsePodnapisi})
      item->setChecked(false);
    form->CmbSearch->addItems({"Blade", "Cube", "Dune"});
    Search("cube");
    // The new title takes first place, the old first entry moves to the end, and an entry equal
    // ignoring case is dropped. Blade, Cube, Dune plus "cube" gives cube, Dune, Blade; adding
    // "Equilibrium" then gives Equilibrium, Dune, Blade, cube.
    QCOMPARE(History(), QStringList({"cube", "Dune", "Blade"}));
    QCOMPARE(form->CmbSearch->currentText(), QString("cube"));
    // Re-enables the search controls, which stay off after a finished search until the hide timer
    // runs.
    form->TimerHideStatusTimer();
    Search("Equilibrium");
    QCOMPARE(History(), QStringList({"Equilibrium", "Dune", "Blade", "cube"}));
  }

 private:
  void RouteSubsRoAndPodnapisi() {
    sim->AddRoute(test::Answer(SubsRoHost(), "/subtitrari/search.php", kSubsRoAnswer));
    sim->AddRoute(test::Answer(PodnapisiHost(), "/ppodnapisi/search", PodnapisiAnswer()));
    // Podnapisi posters come from that site's poster host: green for movie 11 and blue for 12.
    sim->AddRoute(test::Answer(PosterHostOf(SiteByKey("podnapisi")), "/posters/active/11.jpg",
                               test::SolidJpeg(kGreen)));
    sim->AddRoute(test::Answer(PosterHostOf(SiteByKey("podnapisi")), "/posters/active/12.jpg",
                               test::SolidJpeg(kBlue)));
  }

  void RouteAllSites() {
    // The sp chain: search page, movie page, then the red poster.
    sim->AddRoute(test::Answer(SpHost(), "/subtitleSearch/", SpSearchPage()));
    sim->AddRoute(test::Answer(SpHost(), "/subtitrari/7/alpha.html", SpMoviePage()));
    sim->AddRoute(test::Answer(SpHost(), "/files/pics/7.jpg", test::SolidJpeg(kRed)));
    RouteSubsRoAndPodnapisi();
  }

  // The tests check results as soon as the click returns, so the whole search has run by then.
  void Search(const QString& title) {
    form->CmbSearch->setEditText(title);
    form->ButtSearch->click();
  }

  QString LastLine() const {
    const int count = form->LbStatus->count();
    // Empty when nothing has been logged yet.
    return count == 0 ? QString() : form->LbStatus->item(count - 1)->text();
  }

  bool Logged(const QString& line) const {
    // True if the exact line appears anywhere in the log.
    return !form->LbStatus->findItems(line, Qt::MatchExactly).isEmpty();
  }

  QStringList History() const {
    QStringList entries;
    for (int i = 0; i < form->CmbSearch->count(); ++i) entries << form->CmbSearch->itemText(i);
    return entries;
  }

  QList<QAction*> SiteItems() const {
    // All six site items, including the three other tests treat as hidden.
    return {form->MnuUseSP,      form->MnuUseSubTit, form->MnuUseDivxSubs,
            form->MnuUseAnySubs, form->MnuUseSubsRo, form->MnuUsePodnapisi};
  }

  test::TempConfig config;
  // proxy is declared before form, so the form is destroyed first.
  std::unique_ptr<test::SimProxy> proxy;
  sitesim::SiteSim* sim = nullptr;
  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowSearchTest)
#include "WindowSearchTest.moc"
