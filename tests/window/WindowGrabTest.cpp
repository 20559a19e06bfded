// The grab commands from the window against the in-process site simulator: the names the
// save dialog proposes, the files written, cancel, abort, the unpacker, the batch, the save
// dialog's panel and close check, and the movie list's menu. Dialogs and message boxes are
// answered through the window's seams.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>
#include <vector>

#include "TempFolder.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

namespace {

// Binary body with a zero byte inside it; each piece is built with an explicit length so
// std::string keeps the zero and the bytes after it, and any copy that stops at a zero would fail
// the compares.
const std::string kZip =
    std::string("PK\x03\x04", 4) + "archive bytes" + std::string("\0\x01\x02", 3);

// Joins host and path into a plain http URL; the host carries no scheme.
std::string Url(const std::string& host, const std::string& path) {
  return "http://" + host + path;
}

std::pair<std::string, std::string> ZipType() { return {"Content-Type", "application/zip"}; }

// Finds the accept-role button in the file dialog's "buttonBox" child and returns its label; it
// returns an empty string when there is no such child or button.
QString AcceptButtonText(QFileDialog& dialog) {
  const auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
  if (box == nullptr) return {};
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) return button->text();
  }
  return {};
}

}  // namespace

class WindowGrabTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { ThemeKit::Apply(ThemeKit::DefaultName()); }

  // The proxy owns the site simulator and sim only points into it, so sim is valid until cleanup
  // resets the proxy. The form is built last, after the simulator and the output folder exist.
  void init() {
    proxy = std::make_unique<test::SimProxy>();
    sim = &proxy->sim;
    out = std::make_unique<QTemporaryDir>();
    form = std::make_unique<TForm1>();
    form->show();
  }

  // Tears down in reverse order: the form goes first, so it stops using the output folder and the
  // simulator before they are destroyed.
  void cleanup() {
    form.reset();
    out.reset();
    proxy.reset();
  }

  // Each row gives a site, a download path, the subtitle caption, the Content-Disposition name
  // (empty means no header at all) and the file name the save dialog should propose. The last row
  // offers only the final part of a name that carries folders.
  void grabOneOffersTheSettledName_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QString>("offered");
    QTest::newRow("Podnapisi zip without a name")
        << QString::fromStdString(PodnapisiHost()) << "/ppodnapisi/download/i/31"
        << "Gamma Rel.31"
        << ""
        << "Gamma Rel.31.zip";
    QTest::newRow("SP names it") << QString::fromStdString(SpHost()) << "/download/sub-1/"
                                 << "Subtitrare Alpha DVDRip"
                                 << "alpha-dvdrip.zip"
                                 << "alpha-dvdrip.zip";
    QTest::newRow("SubsRo sends no name")
        << QString::fromStdString(SubsRoHost()) << "/subtitrari/download-501.html"
        << "Beta Harbour (1999)"
        << ""
        << "Beta Harbour (1999)";
    QTest::newRow("a folder part is dropped")
        << QString::fromStdString(SpHost()) << "/download/sub-2/"
        << "x"
        << "../../evil.zip"
        << "evil.zip";
  }

  // Serves the archive, shows one movie with one subtitle and answers the save dialog with a step.
  // The step records the status and whether the save panel sits visibly inside that dialog with
  // tag -1, then accepts into saved.zip. Afterwards the test checks the file, the log order, the
  // buffered bytes and the first idle stage.
  void grabOneOffersTheSettledName() {
    QFETCH(QString, host);
    QFETCH(QString, path);
    QFETCH(QString, caption);
    QFETCH(QString, disposition);
    QFETCH(QString, offered);
    std::vector<std::pair<std::string, std::string>> headers = {ZipType()};
    // Only a non-empty name adds the header; the case of a header whose name is empty is covered
    // by emptyNameCountsAsFailedDownload.
    if (!disposition.isEmpty()) headers.push_back(test::Named(disposition.toStdString()));
    sim->AddRoute(test::Answer(host.toStdString(), path.toStdString(), kZip, headers));
    QVERIFY(test::ShowMovie(
        *form,
        {"Movie",
         host.toStdString(),
         {test::Subtitle(caption.toStdString(), Url(host.toStdString(), path.toStdString()))}}));
    SelectMovieAndSubtitle(0, caption);
    const QString target = out->filePath("saved.zip");
    QString statusInDialog;
    bool panelInDialog = false;
    form->Dialogs.addNextStep([&](CheckedFileDialog& dialog) {
      statusInDialog = form->LblStatusBar->text();
      panelInDialog = form->PanelSaveSubs->parentWidget() == &dialog &&
                      form->PanelSaveSubs->isVisible() && form->PanelSaveSubsTag == -1;
      dialog.selectFile(target);
      dialog.accept();
    });

    form->ButtGrab->click();

    QCOMPARE(form->Dialogs.lastProposedName(), offered);
    QCOMPARE(form->Dialogs.lastDialogName(), QString("SaveSubtitle"));
    QCOMPARE(statusInDialog, "Saving " + offered + "...");
    QVERIFY(panelInDialog);
    QCOMPARE(test::FileContents(target), QByteArray::fromStdString(kZip));
    QCOMPARE(form->LblStatusBar->text(), "Done. " + caption + " grabbed. Enjoy it! ;-)");
    QCOMPARE(Log(),
             QStringList({"Grabbing subtitle from " + host + "...", "Saving " + offered + "...",
                          "Done. " + caption + " grabbed. Enjoy it! ;-)"}));
    QCOMPARE(form->DownloadBuffer, kZip);
    ExpectFirstStageOfIdle();
    ExpectPanelAtHome();
    // Calling the hide timer's handler directly runs the second idle stage at once: the tabs and
    // the search button come back and the searching panel hides.
    form->TimerHideStatusTimer();
    QVERIFY(form->MainTabs->isEnabled());
    QVERIFY(form->ButtSearch->isEnabled());
    QVERIFY(!form->PanelSearchingStatus->isVisible());
  }

  // No dialog step is needed here: setNextFileName answers the save dialog with the given path.
  void doubleClickGrabsToo() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->Dialogs.setNextFileName(out->filePath("one.zip"));
    QTreeWidgetItem* row = form->LVSubs->topLevelItem(0);
    const QPoint at = form->LVSubs->visualItemRect(row).center();
    QTest::mouseClick(form->LVSubs->viewport(), Qt::LeftButton, {},
                      at);  // the press a double click begins with
    QTest::mouseDClick(form->LVSubs->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(test::FileContents(out->filePath("one.zip")), QByteArray::fromStdString(kZip));
    QCOMPARE(form->LblStatusBar->text(), QString("Done. One grabbed. Enjoy it! ;-)"));
  }

  // The status stays at "Grabbing Gone...", no dialog appears and nothing is written, yet the
  // controls still go back to the first idle stage.
  void failedDownloadShowsNoDialog() {
    QVERIFY(test::ShowMovie(
        *form, {"Movie",
                SpHost(),
                {test::Subtitle("Gone", Url(SpHost(), "/download/sub-404/"))}}));  // no route: 404
    SelectMovieAndSubtitle(0, "Gone");
    form->ButtGrab->click();
    QCOMPARE(form->Dialogs.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text(), QString("Grabbing Gone..."));
    QCOMPARE(Log().front(), "Grabbing subtitle from " + QString::fromStdString(SpHost()) + "...");
    QVERIFY(QDir(out->path()).isEmpty());
    ExpectFirstStageOfIdle();
  }

  // A header that names an empty file is treated like a failed download, so no save dialog is
  // shown.
  void emptyNameCountsAsFailedDownload() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip,
                               {{"Content-Disposition", "attachment; filename=\"\""}}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->ButtGrab->click();
    QCOMPARE(form->Dialogs.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text(), QString("Grabbing One..."));
    ExpectFirstStageOfIdle();
  }

  // Cancel leaves the bytes in DownloadBuffer but writes nothing. After the hide timer, a second
  // grab of the same row makes a second request, so the buffer is not reused for it.
  void cancelKeepsTheArchiveUnsaved() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->Dialogs.setNextCancel();
    form->ButtGrab->click();
    QCOMPARE(form->LblStatusBar->text(), QString("Ready."));
    QCOMPARE(Log().back(), QString("Aborted..."));
    QCOMPARE(form->DownloadBuffer, kZip);
    QVERIFY(QDir(out->path()).isEmpty());
    ExpectFirstStageOfIdle();
    ExpectPanelAtHome();
    // a second grab of the same row downloads again
    form->TimerHideStatusTimer();
    form->Dialogs.setNextCancel();
    form->ButtGrab->click();
    QCOMPARE(sim->Requests().size(), size_t(2));
  }

  // A 400-byte body with dripMs set to 20 keeps the download going long enough for the progress
  // bar to move, so Abort lands in the middle of it. No dialog follows and the controls go back to
  // idle.
  void abortDuringTheDownloadDiscardsIt() {
    sitesim::Route slow =
        test::Answer(SpHost(), "/download/sub-1/", std::string(400, 'z'), {test::Named("one.zip")});
    slow.dripMs = 20;
    sim->AddRoute(slow);
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    AbortOnFirstProgressAfter("Grabbing subtitle from " + QString::fromStdString(SpHost()) + "...");
    form->ButtGrab->click();
    QVERIFY(Logged("Aborting..."));
    QCOMPARE(form->Dialogs.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text(), QString("Grabbing One..."));
    ExpectFirstStageOfIdle();
  }

  // Runs once with "keep package on disk" off and once with it on.
  void unpackerGetsTheTemplate_data() {
    QTest::addColumn<bool>("keep");
    QTest::newRow("package removed") << false;
    QTest::newRow("keep package on disk") << true;
  }

  // The template "x $FILE $Path" shows that both placeholders are replaced whatever their case.
  // The fake unpacker writes x, the archive path and the output folder with a trailing slash; the
  // archive stays only when keep is set. With unpacking on, the accept button reads "&Unpack".
  void unpackerGetsTheTemplate() {
    QFETCH(bool, keep);
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("a.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    const QString unpacker = FakeUnpacker();
    form->CheckUnpackSub->setChecked(true);
    form->EditUnpacker->setText(unpacker);
    form->EditUnpackerCmdLine->setText("x $FILE $Path");
    form->CheckUnpackKeep->setChecked(keep);
    QString buttonText;
    const QString archive = out->filePath("a.zip");
    form->Dialogs.addNextStep([&](CheckedFileDialog& dialog) {
      buttonText = AcceptButtonText(dialog);
      dialog.selectFile(archive);
      dialog.accept();
    });

    form->ButtGrab->click();

    QCOMPARE(buttonText, QString("&Unpack"));
    QCOMPARE(test::FileContents(out->filePath("args.txt")),
             QString("x\n" + archive + "\n" + out->path() + "/\n").toUtf8());
    QCOMPARE(QFile::exists(archive), keep);
    QCOMPARE(form->LblStatusBar->text(), QString("Done. One grabbed. Enjoy it! ;-)"));
  }

  // The script exits with 3 and the log must report that exact status.
  void unpackerExitStatusIsReported() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("a.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->CheckUnpackSub->setChecked(true);
    form->EditUnpacker->setText(Script("fails.sh", "exit 3\n"));
    form->Dialogs.setNextFileName(out->filePath("a.zip"));
    form->ButtGrab->click();
    QVERIFY(Logged("The unpacker ended with exit status 3."));
  }

  // Grab all shows a single dialog proposing "<movie> subtitles" and uses only the folder of the
  // chosen path. Each file keeps its served name, so the typed name is ignored. Abort during the
  // slow second download leaves only one.zip and two requests, and the third is never asked for.
  void grabAllWritesIntoTheFolderUntilAbort() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    sitesim::Route slow =
        test::Answer(SpHost(), "/download/sub-2/", std::string(400, 'z'), {test::Named("two.zip")});
    slow.dripMs = 20;
    sim->AddRoute(slow);
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-3/", kZip, {test::Named("three.zip")}));
    QVERIFY(test::ShowMovie(*form, {"Alpha Station",
                                    SpHost(),
                                    {test::Subtitle("One", Url(SpHost(), "/download/sub-1/")),
                                     test::Subtitle("Two", Url(SpHost(), "/download/sub-2/")),
                                     test::Subtitle("Three", Url(SpHost(), "/download/sub-3/"))}}));
    SelectMovieAndSubtitle(0, "Three");
    form->Dialogs.setNextFileName(out->filePath("typed name, not used"));
    AbortOnFirstProgressAfter("Grabbing Two from " + QString::fromStdString(SpHost()) + "...");

    form->ButtGrabAll->click();

    QCOMPARE(form->Dialogs.shownCount(), 1);
    QCOMPARE(form->Dialogs.lastProposedName(), QString("Alpha Station subtitles"));
    QCOMPARE(QDir(out->path()).entryList(QDir::Files), QStringList({"one.zip"}));
    QCOMPARE(test::FileContents(out->filePath("one.zip")), QByteArray::fromStdString(kZip));
    QCOMPARE(sim->Requests().size(), size_t(2));
    QVERIFY(Logged("Aborting..."));
    // The closing message still reports 3, the number of rows, even though only one file was
    // written.
    QCOMPARE(form->LblStatusBar->text(), QString("Done. 3 subtitle(s) grabbed. Enjoy! ;-)"));
    QCOMPARE(Log().back(), QString("Done. 3 subtitle(s) grabbed. Enjoy! ;-)"));
    ExpectFirstStageOfIdle();
  }

  // A directory named two.zip blocks that one write, and the error is logged while the batch goes
  // on. The third answer has no name header, so it is saved under its caption, "Three".
  void grabAllReportsAFileItCannotWriteAndGoesOn() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", "first", {test::Named("one.zip")}));
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-2/", "second", {test::Named("two.zip")}));
    sim->AddRoute(
        test::Answer(SpHost(), "/download/sub-3/", "third"));  // no name: the subtitle's name
    QVERIFY(QDir(out->path()).mkdir("two.zip"));
    QVERIFY(test::ShowMovie(*form, {"Movie",
                                    SpHost(),
                                    {test::Subtitle("One", Url(SpHost(), "/download/sub-1/")),
                                     test::Subtitle("Two", Url(SpHost(), "/download/sub-2/")),
                                     test::Subtitle("Three", Url(SpHost(), "/download/sub-3/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->Dialogs.setNextFileName(out->filePath("x"));
    form->ButtGrabAll->click();
    QCOMPARE(test::FileContents(out->filePath("one.zip")), QByteArray("first"));
    QCOMPARE(test::FileContents(out->filePath("Three")), QByteArray("third"));
    QVERIFY(Logged("Cannot write two.zip: Is a directory"));
    QCOMPARE(form->LblStatusBar->text(), QString("Done. 3 subtitle(s) grabbed. Enjoy! ;-)"));
  }

  // Cancelling the folder dialog sends no request at all. Unlike after a grab, the tabs stay
  // enabled while the hide timer runs.
  void grabAllCancelledStartsNothing() {
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->Dialogs.setNextCancel();
    form->ButtGrabAll->click();
    QCOMPARE(form->LblStatusBar->text(), QString("Ready."));
    QCOMPARE(Log().back(), QString("Aborted..."));
    QVERIFY(sim->Requests().empty());
    QVERIFY(form->TimerHideStatus->isActive());
    QVERIFY(form->MainTabs->isEnabled());
  }

  // With unpacking on and no unpacker at the given path, the close check shows a warning box,
  // answered Ok, and the dialog stays open with the panel inside it. The step then unchecks
  // unpacking, the accept button turns back to "&Save", and accepting writes the archive.
  void closeCheckKeepsTheDialogOpenWithoutUnpacker() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->CheckUnpackSub->setChecked(true);
    form->EditUnpacker->setText(out->filePath("no-such-unpacker"));
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    const QString target = out->filePath("one.zip");
    bool stayedOpen = false;
    QString buttonAfterUncheck;
    form->Dialogs.setNextFileName(target);
    form->Dialogs.addNextStep([&](CheckedFileDialog& dialog) {
      stayedOpen = dialog.isVisible() && form->PanelSaveSubs->parentWidget() == &dialog;
      form->CheckUnpackSub->click();
      buttonAfterUncheck = AcceptButtonText(dialog);
      dialog.selectFile(target);
      dialog.accept();
    });

    form->ButtGrab->click();

    QVERIFY(stayedOpen);
    QCOMPARE(form->Boxes.shownCount(), 1);
    QCOMPARE(form->Boxes.lastMessage()->title, QString("No unpacker"));
    QCOMPARE(form->Boxes.lastMessage()->text,
             QString("Unpacker not found\nPlease set your correct unpacker path, hit the browse "
                     "button and pick your "
                     "unpacker exe name path..."));
    QCOMPARE(form->Boxes.lastMessage()->icon, QMessageBox::Warning);
    QCOMPARE(buttonAfterUncheck, QString("&Save"));
    QCOMPARE(test::FileContents(target), QByteArray::fromStdString(kZip));
    ExpectPanelAtHome();
  }

  // Cancelling skips the close check, so no box appears even though unpacking is checked and no
  // unpacker was set.
  void cancelSkipsTheCloseCheck() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    form->CheckUnpackSub->setChecked(true);
    form->Dialogs.setNextCancel();
    form->ButtGrab->click();
    QCOMPARE(form->Boxes.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text(), QString("Ready."));
  }

  // A target inside a folder that does not exist brings a critical box with the system's error
  // text; nothing is written, no success line is logged and the controls go back to idle.
  void writeIntoAMissingFolderSaysSoAndReturnsToIdle() {
    sim->AddRoute(test::Answer(SpHost(), "/download/sub-1/", kZip, {test::Named("one.zip")}));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {test::Subtitle("One", Url(SpHost(), "/download/sub-1/"))}}));
    SelectMovieAndSubtitle(0, "One");
    const QString target = out->filePath("missing/one.zip");
    form->Dialogs.setNextFileName(target);
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    form->ButtGrab->click();
    QCOMPARE(form->Boxes.shownCount(), 1);
    QCOMPARE(form->Boxes.lastMessage()->icon, QMessageBox::Critical);
    QCOMPARE(form->Boxes.lastMessage()->text,
             "Cannot write " + target + ": No such file or directory");
    QVERIFY(!QFile::exists(target));
    QVERIFY(!Logged("Done. One grabbed. Enjoy it! ;-)"));
    ExpectFirstStageOfIdle();
  }

  // Pins the save panel as built: 94 pixels high, parented to the form, tag 0. The edit fields
  // share one column at 164 or further right, with the labels and the check box ending left of it.
  // Unpacking starts unchecked with its dependent controls disabled; checking it enables them.
  void panelStartsAsLaidOut() {
    QCOMPARE(form->PanelSaveSubs->height(), 94);
    QVERIFY(form->PanelSaveSubs->width() >= 572);
    QCOMPARE(form->PanelSaveSubs->parentWidget(), form.get());
    QCOMPARE(form->PanelSaveSubsTag, 0);
    QCOMPARE(form->CheckUnpackSub->text(), QString("Unpack with:"));
    QCOMPARE(form->LblUnpack->text(), QString("Cmd Line:"));
    QCOMPARE(form->CheckUnpackKeep->text(), QString("keep package on disk"));
    QCOMPARE(form->EditUnpackerButton->text(), QString("..."));
    QCOMPARE(form->EditUnpackerCmdLineButton->text(), QString("??"));
    QCOMPARE(form->EditUnpackerButton->parentWidget(), form->EditUnpacker);
    QCOMPARE(form->Bevel1->geometry(), QRect(9, 1, 525, 7));
    QCOMPARE(form->Image2->geometry(), QRect(21, 22, 32, 32));
    // the column of the edit fields: at 164, or further right when the texts need the room
    const int column = form->EditUnpacker->x();
    QVERIFY(column >= 164);
    QCOMPARE(form->EditUnpackerCmdLine->x(), column);
    QCOMPARE(form->CheckUnpackKeep->x(), column);
    QCOMPARE(form->CheckUnpackSub->x(), 78);
    QVERIFY(form->CheckUnpackSub->x() + form->CheckUnpackSub->sizeHint().width() < column);
    QVERIFY(form->LblUnpack->geometry().right() < column);
    QVERIFY(form->LblUnpack->width() >= form->LblUnpack->sizeHint().width());
    QVERIFY(form->EditUnpackerButton->geometry().right() < form->EditUnpacker->width());
    QVERIFY(form->EditUnpacker->y() < form->EditUnpackerCmdLine->y());
    QVERIFY(form->EditUnpackerCmdLine->geometry().bottom() <
            form->CheckUnpackKeep->geometry().bottom());
    QVERIFY(!form->CheckUnpackSub->isChecked());
    QVERIFY(!form->CheckUnpackKeep->isChecked());
    for (QWidget* off :
         {static_cast<QWidget*>(form->LblUnpack), static_cast<QWidget*>(form->EditUnpacker),
          static_cast<QWidget*>(form->EditUnpackerButton),
          static_cast<QWidget*>(form->EditUnpackerCmdLine),
          static_cast<QWidget*>(form->EditUnpackerCmdLineButton),
          static_cast<QWidget*>(form->CheckUnpackKeep)}) {
      QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    }
    form->CheckUnpackSub->click();
    QVERIFY(form->EditUnpackerButton->isEnabled());
    QVERIFY(form->CheckUnpackKeep->isEnabled());
    form->CheckUnpackKeep->click();  // runs the same handler: the states stay
    QVERIFY(form->EditUnpackerCmdLine->isEnabled());
    form->CheckUnpackSub->click();
    QVERIFY(!form->LblUnpack->isEnabled());
    QVERIFY(form->CheckUnpackSub->isEnabled());
  }

  // The dialog lives on the stack and is wired to the form's show and close handlers by hand.
  // Leaving the scope destroys it, and the panel must then be back on the form, hidden, with tag
  // 0.
  void panelComesHomeWhenTheDialogIsDestroyed() {
    {
      CheckedFileDialog dialog(form.get(), QString());
      dialog.shown = [&] { form->SaveSubtitleShow(dialog); };
      dialog.closing = [&] { form->SaveSubtitleClose(); };
      dialog.show();
      QCOMPARE(form->PanelSaveSubs->parentWidget(), &dialog);
      QCOMPARE(form->PanelSaveSubsTag, -1);
    }
    ExpectPanelAtHome();
  }

  // Two names are queued for one showing of the dialog: the plain text file is refused with one
  // box, and the executable script that follows is taken. The filter text is read from the
  // dialog's "fileTypeCombo" child.
  void browseTakesAProgramOnly() {
    const QString program = Script("unrar", "exit 0\n");
    const QString text = out->filePath("readme.txt");
    QFile plain(text);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    form->CheckUnpackSub->setChecked(true);
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    QString filterShown;
    form->Dialogs.addNextStep([&filterShown](CheckedFileDialog& dialog) {
      filterShown = dialog.findChild<QComboBox*>("fileTypeCombo")->currentText();
    });
    form->Dialogs.setNextFileName(text);     // refused: not a program
    form->Dialogs.setNextFileName(program);  // taken
    form->EditUnpackerButton->click();
    QCOMPARE(form->EditUnpacker->text(), program);
    QCOMPARE(filterShown, QString("Applications (any executable file)"));
    QCOMPARE(form->Dialogs.lastDialogName(), QString("OpenDialog1"));
    QCOMPARE(form->Boxes.shownCount(), 1);
    QCOMPARE(form->Dialogs.shownCount(), 1);
  }

  // The help text splits into exactly five lines; the second keeps its trailing blank and the
  // fourth is empty.
  void commandLineHelpHasFiveLines() {
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    form->CheckUnpackSub->setChecked(true);
    form->EditUnpackerCmdLineButton->click();
    QCOMPARE(form->Boxes.lastMessage()->title, QString("Unpacker Command line"));
    QCOMPARE(form->Boxes.lastMessage()->icon, QMessageBox::Information);
    QCOMPARE(
        form->Boxes.lastMessage()->text.split('\n'),
        QStringList(
            {"This is the command line sent to your above unpacker in order to process files from "
             "this "
             "archive.",
             "Use the $file variable to pass current file to unpacker and $path for the unpack "
             "destination ",
             "selected in this save dialog.", "", "Example for winrar: e \"$file\" \"$path\""}));
  }

  // With no movie row selected, Movie Info opens nothing. With a row selected, both search pages
  // get the title percent-encoded from UTF-8 with the blank as +, and the link label's "#" opens
  // the site's root.
  void movieMenuOpensTheInfoPages() {
    QVERIFY(test::ShowMovie(*form, {"Amélie 2", SpHost(), {}}));
    QStringList opened;
    form->UrlOpener = [&opened](const QString& address) { opened << address; };
    form->SpTBXItem1->trigger();  // no row selected: nothing
    QVERIFY(opened.isEmpty());
    form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(0));
    form->SpTBXItem1->trigger();
    form->SpTBXItem3->trigger();
    emit form->LblImdbLink->linkActivated("#");
    QCOMPARE(opened, QStringList({"http://www.moviedb.test/find?q=Am%C3%A9lie+%32",
                                  "http://movies.ymovies.test/mv/search?p=Am%C3%A9lie+%32",
                                  "http://www.moviedb.test/"}));
    QCOMPARE(form->SpTBXPopupMenu1->actions(),
             QList<QAction*>({form->SpTBXItem1, form->SpTBXItem3, form->SpTBXItem4}));
    QCOMPARE(form->SpTBXItem4->text(), QString("Grab cover to..."));
    QCOMPARE(form->SpTBXItem1->toolTip(), QString("Get Movie Info..."));
    QCOMPARE(form->LVMovies->contextMenuPolicy(), Qt::CustomContextMenu);
  }

  // The proposed name is the last path segment of the poster URL, and the file gets the poster
  // bytes exactly as served.
  void grabCoverSavesThePosterBytes() {
    const std::string jpeg = test::SolidJpeg(QColor(200, 30, 30));
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {}, jpeg, "http://www.subsplus.test/files/pics/7.jpg"}));
    form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(0));
    const QString target = out->filePath("cover.jpg");
    form->Dialogs.setNextFileName(target);
    form->SpTBXItem4->trigger();
    QCOMPARE(form->Dialogs.lastProposedName(), QString("7.jpg"));
    QCOMPARE(form->Dialogs.lastDialogName(), QString("SaveDialog1"));
    QCOMPARE(test::FileContents(target), QByteArray::fromStdString(jpeg));
    QCOMPARE(form->LblStatusBar->text(), QString("Done. Poster grabbed."));
  }

  // When there are no poster bytes but a URL is present, the command shows no dialog and only sets
  // the status.
  void grabCoverWithoutPosterSaysSorry() {
    QVERIFY(test::ShowMovie(
        *form, {"Movie", SpHost(), {}, {}, "http://www.subsplus.test/files/pics/7.jpg"}));
    form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(0));
    form->SpTBXItem4->trigger();
    QCOMPARE(form->Dialogs.shownCount(), 0);
    QCOMPARE(form->LblStatusBar->text(), QString("No poster available. Sorry..."));
  }

  // Each click on the option flips imdbPosters in the session, starting from off.
  void imdbPosterOptionSetsTheSession() {
    QVERIFY(!form->Session->imdbPosters);
    form->CheckIMDBPoster->click();
    QVERIFY(form->Session->imdbPosters);
    form->CheckIMDBPoster->click();
    QVERIFY(!form->Session->imdbPosters);
  }

 private:
  // Selects the movie row, then the subtitle row whose column 0 matches the caption exactly; the
  // Grab button must then be enabled.
  void SelectMovieAndSubtitle(int movie, const QString& caption) {
    form->LVMovies->setCurrentItem(form->LVMovies->topLevelItem(movie));
    const QList<QTreeWidgetItem*> rows = form->LVSubs->findItems(caption, Qt::MatchExactly, 0);
    QVERIFY(!rows.isEmpty());
    form->LVSubs->setCurrentItem(rows.front());
    QVERIFY(form->ButtGrab->isEnabled());
  }

  // Presses Abort (from the event loop, as a click would come) once the download after that
  // log line has moved the progress bar.
  void AbortOnFirstProgressAfter(const QString& line) {
    // valueChanged fires many times during a download, and the shared flag makes only the first
    // one that comes after the log line press Abort. The connection is made on the form's bar, so
    // it goes away with each test's form.
    auto pressed = std::make_shared<bool>(false);
    connect(form->ProgressBar1, &QProgressBar::valueChanged, this, [this, line, pressed] {
      if (*pressed || !Logged(line)) return;
      *pressed = true;
      QTimer::singleShot(0, form.get(), [this] { form->ButtAbort->click(); });
    });
  }

  // Writes an executable script into the output folder and returns its path.
  QString Script(const QString& name, const QString& body) {
    const QString path = out->filePath(name);
    test::WriteProgram(path.toStdString(), body.toStdString());
    return path;
  }

  // Writes its arguments, one a line, next to itself.
  QString FakeUnpacker() {
    return Script(
        "unpacker.sh",
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
  }

  // The log is the status list box LbStatus, read from top to bottom.
  QStringList Log() const {
    QStringList lines;
    for (int i = 0; i < form->LbStatus->count(); ++i) lines << form->LbStatus->item(i)->text();
    return lines;
  }

  bool Logged(const QString& line) const { return Log().contains(line); }

  // The end of a grab: the grab buttons back, the search controls waiting for the hide timer.
  void ExpectFirstStageOfIdle() {
    // isEnabledTo(MainTabs) tests the buttons' own state while MainTabs itself is still disabled.
    QVERIFY(form->ButtGrab->isEnabledTo(form->MainTabs));
    QVERIFY(form->ButtGrabAll->isEnabledTo(form->MainTabs));
    QVERIFY(!form->MainTabs->isEnabled());
    QVERIFY(!form->ButtSearch->isEnabled());
    QVERIFY(!form->CmbSearch->isEnabled());
    QVERIFY(form->PanelSearchingStatus->isVisible());
    QVERIFY(form->TimerHideStatus->isActive());
  }

  // The panel is home when it is parented to the form, hidden and tagged 0, and the form no longer
  // holds a SaveSubtitle dialog.
  void ExpectPanelAtHome() {
    QCOMPARE(form->PanelSaveSubs->parentWidget(), form.get());
    QVERIFY(form->PanelSaveSubs->isHidden());
    QCOMPARE(form->PanelSaveSubsTag, 0);
    QVERIFY(form->SaveSubtitle == nullptr);
  }

  test::TempConfig config;
  std::unique_ptr<test::SimProxy> proxy;
  // Set in init from the proxy and left dangling after cleanup; no test uses it after that.
  sitesim::SiteSim* sim = nullptr;
  std::unique_ptr<QTemporaryDir> out;
  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowGrabTest)
#include "WindowGrabTest.moc"
