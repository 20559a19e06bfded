// The settings file from the window: defaults and unpacker detection on a first start, the
// complete file written by the first search, hand-written files, values out of range, a file
// that cannot be written; the file-manager verb the Options tab switches; and the road from
// the verb's command line to a window ready to search.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "PrivateHome.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "desktop/ShellIntegration.h"
#include "platform/DesktopEntry.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"
#include "window/LangComboBox.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

namespace {

// The [Others] section as the window writes it on a first search when no file exists, in the same
// order. The unpacker and unpack-cmd entries are left blank here because their values come from
// detection, and the first-search test puts the detected values in their place. Lang=40 is the row
// the window falls back to, shown as Romanian.
const QStringList kDefaultOthers = {
    "[Others]",
    "Theme=Miranda",
    "unpack=0",
    "unpackKeep=0",
    "unpacker=",
    "unpack-cmd=",
    "WW=834",
    "WH=745",
    "ColMov=230",
    "ColDet=345",
    "ColServ=160",
    "ColSub=170",
    "ColDeta=420",
    "ColDld=120",
    "shellintegrate=1",
    "shellfiletypes=asf;asx;avi;mov;mp4;mpg;qt;rm;wmv;divx;mpeg;mpg;rv;xvid;iso;",
    "Lang=40"};

// Lets the tests pass a QString path and QByteArray contents to test::WriteWhole, which takes
// std::string for both.
void WriteText(const QString& path, const QByteArray& text) {
  test::WriteWhole(path.toStdString(), text.toStdString());
}

// Reads the desktop entry that shell integration writes and returns the MimeType value of its
// "Desktop Entry" group. The found flag from FindProfileValue is not checked, so the tests compare
// only the text they get back.
std::string MimeTypesOfEntry() {
  std::string types;
  FindProfileValue(
      ParseProfile(test::FileContents(QString::fromStdString(ShellEntryPath())).toStdString()),
      "Desktop Entry", "MimeType", types);
  return types;
}

}  // namespace

// Each slot starts a fresh TForm1 inside a private home. Start builds the window, and tests that
// need a second window reset form first, so only one window exists at a time.
class WindowSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // A private home: settings, desktop entries, MIME globs and PATH all inside it.
  void init() {
    // A new home for every test, so no test can see settings, desktop entries or programs left by
    // the test before it.
    home = std::make_unique<test::PrivateHome>(test::PrivateHome::Path::kPrivate);
    // FakeProgram puts its programs in bin, where the window's unpacker detection finds them.
    QDir().mkpath(Under("bin"));
    // Three MIME types for four extensions. mpg and mpeg share video/mpeg, which the "two
    // extensions of one type" and removal cases depend on. iso has no glob, which is why the
    // "unknown extension skipped" case drops it.
    WriteText(Under("sys1/mime/globs2"),
              "50:video/x-msvideo:*.avi\n50:video/mpeg:*.mpg\n50:video/mpeg:*.mpeg\n50:video/"
              "x-matroska:*.mkv\n");
    proxy = std::make_unique<test::SimProxy>();
    // ThemeKit::Apply is called without an object, and one test switches to another theme, so each
    // test puts the default back first.
    ThemeKit::Apply(ThemeKit::DefaultName());
  }

  void cleanup() {
    // The window goes first, so anything it does while it is destroyed still happens while the
    // proxy and the private home exist.
    form.reset();
    proxy.reset();
    home.reset();
  }

  void missingFileKeepsTheLayoutAndTheFirstSearchWritesEverything() {
    const QString unrar = FakeProgram("unrar");
    // No settings file and a fake unrar on PATH. Starting reads only defaults and writes nothing,
    // and detection fills in the unpacker.
    Start();
    QVERIFY(!QFile::exists(SettingsPath()));
    QCOMPARE(form->size(), QSize(834, 745));
    QCOMPARE(form->CmbLang->currentText(), QString("Romanian"));
    QCOMPARE(form->EditUnpacker->text(), unrar);
    QCOMPARE(form->EditUnpackerCmdLine->text(), QString("e \"$file\" \"$path\""));

    form->CmbSearch->setEditText("Matrix");
    form->ButtSearchClick();
    // The status bar changes once the search has actually run, which is also what triggers the
    // save.
    QVERIFY(form->LblStatusBar->text() != "Ready to grab.");  // the search ran

    const QStringList lines =
        QString::fromUtf8(test::FileContents(SettingsPath())).split('\n', Qt::SkipEmptyParts);
    // The 17 [Others] lines plus a [Servers] header and three site keys, so 21 non-empty lines.
    QCOMPARE(lines.size(), kDefaultOthers.size() + 4);
    for (int i = 0; i < kDefaultOthers.size(); ++i) {
      if (kDefaultOthers[i] == "unpacker=") {
        QCOMPARE(lines[i], "unpacker=" + unrar);
      } else if (kDefaultOthers[i] == "unpack-cmd=") {
        QCOMPARE(lines[i], QString("unpack-cmd=e \"$file\" \"$path\""));
      } else {
        QCOMPARE(lines[i], kDefaultOthers[i]);
      }
    }
    // Only three sites are written on a first search, each keyed by the text of its menu item.
    const QStringList servers = lines.mid(kDefaultOthers.size());
    QCOMPARE(servers, QStringList({"[Servers]", form->MnuUseSP->text() + "=1",
                                   form->MnuUseSubsRo->text() + "=1",
                                   form->MnuUsePodnapisi->text() + "=1"}));
  }

  void storedUnpackerNeedsNoDetection() {
    // unrar is on PATH, but the stored path wins even though no file exists there. The command
    // line stays empty because nothing stored it and detection did not run.
    FakeProgram("unrar");
    WriteSettings("[Others]\nunpacker=/opt/gone/unpack-it\n");
    Start();
    QCOMPARE(form->EditUnpacker->text(), QString("/opt/gone/unpack-it"));
    QCOMPARE(form->EditUnpackerCmdLine->text(), QString());
  }

  void tinyStoredSizeGivesTheMinimum() {
    // A stored 100 by 100 is raised to the window's minimum of 588 by 576.
    WriteSettings("[Others]\nWW=100\nWH=100\n");
    Start();
    QCOMPARE(form->size(), QSize(588, 576));
  }

  // The file holds the outer size; the window gets it back once its frame is known.
  void outerSizeSurvivesARestart() {
    Start();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->resize(700, 620);
    QTRY_COMPARE(form->size(), QSize(700, 620));
    // frameGeometry includes the window frame, so it is larger than size(). That difference is
    // what this test depends on.
    const QSize outer = form->frameGeometry().size();
    QVERIFY2(outer.width() > 700 && outer.height() > 620, "the window has a frame");
    QVERIFY(form->SaveSettings());
    form.reset();
    // WW and WH hold the frame size, not the inner size the test set.
    QCOMPARE(Stored("WW"), outer.width());
    QCOMPARE(Stored("WH"), outer.height());

    Start();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // After a restart the stored outer size gives back the same inner size, once the frame is
    // known.
    QTRY_COMPARE(form->size(), QSize(700, 620));
    QCOMPARE(form->frameGeometry().size(), outer);
  }

  void languageRowFromTheFile_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("row");
    // -1 means no language selected and is kept. Lower numbers clamp to -1, numbers past the table
    // clamp to row 52, and text that is not a number falls back to the default row 40.
    QTest::newRow("English") << QByteArray("14") << 14;
    QTest::newRow("none") << QByteArray("-1") << -1;
    QTest::newRow("below the table") << QByteArray("-7") << -1;
    QTest::newRow("past the table") << QByteArray("99") << 52;
    QTest::newRow("not a number") << QByteArray("x") << 40;
  }

  void languageRowFromTheFile() {
    QFETCH(QByteArray, stored);
    QFETCH(int, row);
    WriteSettings("[Others]\nLang=" + stored + "\n");
    Start();
    QCOMPARE(form->CmbLang->currentIndex(), row);
  }

  void englishDisablesTwoSites() {
    WriteSettings("[Others]\nLang=14\n");
    Start();
    // Row 14 is English. Choosing it disables the SP and SubsRo sites but leaves Podnapisi
    // enabled.
    QCOMPARE(form->CmbLang->currentText(), QString("English"));
    QVERIFY(!form->MnuUseSP->isEnabled());
    QVERIFY(!form->MnuUseSubsRo->isEnabled());
    QVERIFY(form->MnuUsePodnapisi->isEnabled());
  }

  void siteKeyZeroLeavesThatSiteUnchecked() {
    Start();
    // The key is the menu text, so it is read from a first window before the file is written.
    const QByteArray subsRo = form->MnuUseSubsRo->text().toUtf8();
    form.reset();
    WriteSettings("[Servers]\n" + subsRo + "=0\n");
    Start();
    // Only the site set to 0 is unchecked. Sites with no key in the file stay checked.
    QVERIFY(!form->MnuUseSubsRo->isChecked());
    for (QAction* site : {form->MnuUseSP, form->MnuUsePodnapisi, form->MnuUseSubTit,
                          form->MnuUseDivxSubs, form->MnuUseAnySubs}) {
      QVERIFY2(site->isChecked(), qPrintable(site->objectName()));
    }
  }

  void handWrittenFileWithQuotesAndOtherCase() {
    FakeProgram("unrar");
    // The second theme, so that a successful load can be told apart from the default that init
    // applied.
    const QString theme = ThemeKit::Names().at(1);
    Start();
    const QByteArray sp = form->MnuUseSP->text().toUpper().toUtf8();
    form.reset();
    // Covers a comment line, section and key names in any case, blanks around '=', single and
    // double quotes around values, a theme name in upper case and an upper-case site key.
    WriteSettings(
        "; kept by hand\n[OTHERS]\ntheme = \"" + theme.toUpper().toUtf8() +
        "\"\nww='700'\nWh = 650\ncolmov=\"99\"\nCOLDLD=-20\nUnpacker=\"/opt/x/my unrar\"\n"
        "UNPACK-CMD = 'x \"$file\"'\nUNPACK=1\nshellIntegrate=0\nLANG = \"14\"\n[servers]\n" +
        sp + "=0\n");
    Start();
    QCOMPARE(ThemeKit::Current(), theme);
    QVERIFY(form->SpTBXThemeGroupItem2->checkedAction() != nullptr);
    QCOMPARE(form->SpTBXThemeGroupItem2->checkedAction()->text(), theme);
    QCOMPARE(form->size(), QSize(700, 650));
    QCOMPARE(form->LVMovies->columnWidth(1), 99);
    // COLDLD is the width of column 2 of LVSubs.
    QCOMPARE(form->LVSubs->columnWidth(2), 0);  // a negative width counts as 0
    QCOMPARE(form->EditUnpacker->text(), QString("/opt/x/my unrar"));
    QCOMPARE(form->EditUnpackerCmdLine->text(), QString("x \"$file\""));
    QVERIFY(form->CheckUnpackSub->isChecked());
    // UNPACK=1 checks the box and also runs its click handler, which enables the unpacker edit.
    QVERIFY(form->EditUnpacker->isEnabled());  // the click handler ran
    QVERIFY(!form->CheckUnpackKeep->isChecked());
    QVERIFY(!form->CheckAddShellintegration->isChecked());
    QCOMPARE(form->CmbLang->currentText(), QString("English"));
    QVERIFY(!form->MnuUseSP->isChecked());
    QVERIFY(form->MnuUseSubsRo->isChecked());
  }

  void unknownLinesSurviveASave() {
    // The file holds a comment, a key the window does not know, a section the window does not
    // know, and a blank line.
    WriteSettings("; mine\n[Others]\nExtra = keep me\nLang=14\n\n[Custom]\na=b\n");
    Start();
    QVERIFY(form->SaveSettings());
    const QString text = QString::fromUtf8(test::FileContents(SettingsPath()));
    for (const char* line :
         {"; mine\n", "Extra = keep me\n", "[Custom]\na=b\n", "Lang=14\n", "Theme=Miranda\n"}) {
      // Known keys the file lacked, such as Theme, are added on save. Lines the window does not
      // own are kept.
      QVERIFY2(text.contains(line), line);
    }
    // The window's own keys stay in [Others], ahead of the foreign section.
    QVERIFY(text.indexOf("ColDld=") < text.indexOf("[Custom]"));
  }

  void unwritableFileStopsTheSearch_data() {
    QTest::addColumn<bool>("folderIsFile");
    // false turns the settings file path into a folder. true makes config a plain file, so the
    // folder under it cannot be created.
    QTest::newRow("settings path is a folder") << false;
    QTest::newRow("settings folder cannot be made") << true;
  }

  void unwritableFileStopsTheSearch() {
    QFETCH(bool, folderIsFile);
    if (folderIsFile) {
      WriteText(Under("config"), "not a folder");
    } else {
      QVERIFY(QDir().mkpath(SettingsPath()));
    }
    Start();
    form->CmbSearch->setEditText("Matrix");
    // Queues the answer for the error box that the failed save is expected to show.
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    form->ButtSearchClick();

    // Exactly one box, with the path and a non-empty reason after the prefix. The search never
    // runs, so the status bar is unchanged and no history entry is added.
    QCOMPARE(form->Boxes.shownCount(), 1);
    const QString text = form->Boxes.lastMessage()->text;
    const QString prefix =
        "Cannot save the settings to " + QString::fromStdString(SettingsFilePath()) + ": ";
    QVERIFY2(text.startsWith(prefix) && text.size() > prefix.size(), qPrintable(text));
    QCOMPARE(form->LblStatusBar->text(), QString("Ready to grab."));
    QCOMPARE(form->CmbSearch->count(), 0);

    // Closing saves too, so it shows a second box. The window closes anyway.
    form->show();
    form->Boxes.setNextAnswer(QMessageBox::Ok);
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(form->Boxes.shownCount(), 2);
  }

  void optionsTabLabels() {
    Start();
    QCOMPARE(form->LblIntegration1->text(), QString("* File types:"));
    QCOMPARE(form->LblIntegration2->text(),
             QString("* For example, you may enter: avi;mpg to add Orvane for avi and mpg files"));
    QCOMPARE(form->LblIntegration1->objectName(), QString("LblIntegration1"));
    QCOMPARE(form->LblIntegration2->parentWidget(), form->GrpIntegration);
    QVERIFY(form->LblIntegration1->isEnabledTo(form->GrpIntegration));
    // Unchecking the box disables both labels, but the file types edit stays enabled.
    form->CheckAddShellintegration->click();
    QVERIFY(!form->LblIntegration1->isEnabledTo(form->GrpIntegration));
    QVERIFY(!form->LblIntegration2->isEnabledTo(form->GrpIntegration));
    QVERIFY(form->EditShellFileTypes->isEnabledTo(form->GrpIntegration));
  }

  // Unchecked in the file: the handler removes over the layout's list (avi) when the box is
  // cleared, and again over the stored list (mkv) once that is loaded.
  void uncheckedInTheFileRemovesTwice() {
    // Registers both types before the window starts, so the entry exists for the start-up handler
    // to remove from.
    QVERIFY(ApplyShellIntegration("avi;mkv", false, "/opt/orvane/orvane"));
    QCOMPARE(MimeTypesOfEntry(), std::string("video/x-msvideo;video/x-matroska;"));
    WriteSettings("[Others]\nshellintegrate=0\nshellfiletypes=mkv\n");
    Start();
    // The two removals together cover both registered types, so the entry file itself is deleted.
    QVERIFY(!QFile::exists(QString::fromStdString(ShellEntryPath())));
    QVERIFY(!form->LblIntegration1->isEnabledTo(form->GrpIntegration));
  }

  void clickRegistersTheListedTypes_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("types");
    // Entries are split on commas as well as semicolons. Blanks and a leading dot are dropped and
    // case is folded.
    QTest::newRow("blank, dot, AVI, blank, comma, blank, mpg") << " .AVI , mpg"
                                                               << "video/x-msvideo;video/mpeg;";
    QTest::newRow("unknown extension skipped") << "iso;avi"
                                               << "video/x-msvideo;";
    QTest::newRow("two extensions of one type") << "mpg;mpeg"
                                                << "video/mpeg;";
  }

  void clickRegistersTheListedTypes() {
    QFETCH(QString, list);
    QFETCH(QString, types);
    // With integration off in the file, the first click checks the box and registers the list, and
    // the second click removes it again.
    WriteSettings("[Others]\nshellintegrate=0\n");
    Start();
    form->EditShellFileTypes->setText(list);
    form->CheckAddShellintegration->click();
    QCOMPARE(QString::fromStdString(MimeTypesOfEntry()), types);
    form->CheckAddShellintegration->click();
    QVERIFY(!QFile::exists(QString::fromStdString(ShellEntryPath())));
  }

  void removingThroughOneExtensionRemovesItsWholeType() {
    // shellintegrate defaults to on, so the stored list is registered as the window starts.
    WriteSettings("[Others]\nshellfiletypes=mpg;avi\n");
    Start();
    QCOMPARE(MimeTypesOfEntry(), std::string("video/mpeg;video/x-msvideo;"));
    // mpeg is not in the registered list, but it maps to video/mpeg. Unchecking therefore removes
    // that whole type, including mpg.
    form->EditShellFileTypes->setText("mpeg");
    form->CheckAddShellintegration->click();
    QCOMPARE(MimeTypesOfEntry(), std::string("video/x-msvideo;"));
  }

  // Registered at start, the verb's command line, run by hand on a video, opens a window
  // ready to search for it.
  void verbCommandLineReachesTheWindow() {
    // The default settings register the verb when the window starts.
    Start();
    std::string exec;
    const Profile entry =
        ParseProfile(test::FileContents(QString::fromStdString(ShellEntryPath())).toStdString());
    QVERIFY(FindProfileValue(entry, "Desktop Entry", "Exec", exec));
    QVERIFY(MimeTypesOfEntry().find("video/x-msvideo;") != std::string::npos);
    const size_t field = exec.find(" /prefetch %f");
    QVERIFY(field != std::string::npos);

    const QString video = Under("Films/Some.Movie 2008/some.movie.2008.dvdrip.avi");
    WriteText(video, "RIFF");
    // " /prefetch " is 11 characters, so %f starts at field + 11. Its two characters are replaced
    // by the quoted video path.
    exec.replace(field + 11, 2, ExecArgument(video.toStdString()));
    QStringList arguments;
    for (const std::string& argument : ParseDesktopExec(exec))
      arguments << QString::fromStdString(argument);
    // The blank inside the folder name must survive quoting and parsing as a single argument.
    QCOMPARE(arguments, QStringList({QString::fromStdString(ProgramPath()), "/prefetch", video}));
    QVERIFY(QFileInfo(arguments[0]).isAbsolute());

    form.reset();
    Start();
    // Handing over the verb's arguments sets the search text to the file name without its
    // extension, and the subtitle folder to the video's folder.
    form->FormShow(arguments);
    QCOMPARE(form->CmbSearch->currentText(), QString("some.movie.2008.dvdrip"));
    QCOMPARE(form->SaveSubtitleFolder, Under("Films/Some.Movie 2008"));
  }

 private:
  QString Under(const QString& name) const {
    return QString::fromStdString(home->Under(name.toStdString()));
  }
  // The file the window reads and writes, inside the private home. The unwritable-file test blocks
  // it through the config part of this path.
  QString SettingsPath() const { return Under("config/Kellbrook/Orvane/settings.ini"); }
  void WriteSettings(const QByteArray& text) { WriteText(SettingsPath(), text); }
  void Start() { form = std::make_unique<TForm1>(); }

  int Stored(const char* key) const {
    // Returns -1 when the key or the file is missing.
    return ProfileFile(SettingsPath().toStdString()).GetInt("Others", key, -1);
  }

  QString FakeProgram(const QString& name) const {
    // Creates a program under the home's bin folder and returns its full path, which is what
    // detection is expected to report.
    return QString::fromStdString(home->Program("bin/" + name.toStdString()));
  }

  std::unique_ptr<test::PrivateHome> home;
  std::unique_ptr<test::SimProxy> proxy;
  std::unique_ptr<TForm1> form;
};

QTEST_MAIN(WindowSettingsTest)
#include "WindowSettingsTest.moc"
