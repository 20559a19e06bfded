// Dragging a subtitle out of the list (the placeholder file, its URL and the move action, with
// the drag itself answered through the window's seam) and the About tab: version, pictures,
// links, the title strip's donate item and the hints.
#include <QDrag>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "WindowTestSupport.h"
#include "desktop/DataObject.h"
#include "window/Themes.h"
#include "window/Unit1.h"

using namespace orvane;

namespace {

// Record of one call to the drag seam: the URLs and MIME formats of the drag, the actions offered,
// the count LiveComObjectCount reports while the drag runs, and the bytes of the first URL's file
// read at that moment.
struct DragSeen {
  QList<QUrl> urls;
  QStringList formats;
  QByteArray contents;
  Qt::DropActions actions;
  int comObjects = 0;
};

// Both the donate picture and the title strip's item must open exactly this address, so it is
// compared as one whole string.
const QString kDonationPage =
    "https://www.paypal.com/cgi-bin/"
    "webscr?cmd=_xclick&business=donate@kellbrook.test&currency_code=&amount=&return=&"
    "item_name=Donation+for+Orvane";

}  // namespace

class WindowDragAboutTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before any test, so every form built in init is drawn with the default theme and the
  // glow colours below are checked against it.
  void initTestCase() { ThemeKit::Apply(ThemeKit::DefaultName()); }

  // Each test gets a new shown form with both seams replaced: drags are recorded and answered at
  // once, and every opened address is appended to opened.
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    drags.clear();
    // The file is read inside the seam, while the drag is still running, so the contents checked
    // are the ones offered at drop time; returning MoveAction answers as a drop that accepted a
    // move.
    form->DragExec = [this](QDrag& drag, Qt::DropActions actions) {
      DragSeen seen;
      seen.urls = drag.mimeData()->urls();
      seen.formats = drag.mimeData()->formats();
      seen.actions = actions;
      seen.comObjects = LiveComObjectCount();
      // value(0) gives an empty URL when the drag carried none, so the open fails and contents
      // stay empty instead of reading past the list.
      QFile file(seen.urls.value(0).toLocalFile());
      if (file.open(QIODevice::ReadOnly)) seen.contents = file.readAll();
      drags.append(seen);
      return Qt::MoveAction;
    };
    opened.clear();
    form->UrlOpener = [this](const QString& address) { opened << address; };
  }

  // Destroying the form after each test is what makes the folder check in
  // nextDragReplacesTheFolderAndClosingRemovesIt meaningful, and it gives the next init a fresh
  // form.
  void cleanup() { form.reset(); }

  // Either button held at the first move must start the same drag.
  void firstMoveWithAButtonHeldDragsThePlaceholder_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
  }

  // Press at (20,20) arms the drag and the first move starts it. While it runs two more objects
  // are alive than before; once it ends the count is back, the armed flag is off and the
  // placeholder file is still on disk.
  void firstMoveWithAButtonHeldDragsThePlaceholder() {
    QFETCH(Qt::MouseButton, button);
    const int objectsBefore = LiveComObjectCount();
    Press(button);
    QVERIFY(form->DragArmed);
    Move(button, QPoint(21, 20));  // one pixel is enough
    QCOMPARE(drags.size(), 1);
    const DragSeen& seen = drags.front();
    QCOMPARE(seen.urls.size(), 1);
    QVERIFY(seen.urls.front().isLocalFile());
    QCOMPARE(QFileInfo(seen.urls.front().toLocalFile()).fileName(), QString("filename.txt"));
    QCOMPARE(seen.contents, QByteArray("contents not available yet!"));
    // 27 is the byte length of the placeholder text, checked apart from the content so a trailing
    // terminator or newline would also fail.
    QCOMPARE(seen.contents.size(), 27);
    QVERIFY(seen.formats.contains("text/uri-list"));
    QCOMPARE(seen.actions, Qt::DropActions(Qt::MoveAction));
    QCOMPARE(seen.comObjects,
             objectsBefore + 2);  // the data object and the drop source, during the drag
    QCOMPARE(LiveComObjectCount(), objectsBefore);
    QVERIFY(!form->DragArmed);
    QVERIFY(QFile::exists(seen.urls.front().toLocalFile()));  // kept for the file manager
  }

  // A release disarms the drag, so a later move with no button held must start nothing.
  void plainClickDoesNotDrag() {
    Press(Qt::LeftButton);
    Release(Qt::LeftButton);
    QVERIFY(!form->DragArmed);
    Move(Qt::NoButton, QPoint(40, 40));
    QVERIFY(drags.isEmpty());
  }

  // Each new drag makes a folder with a different path and deletes the previous one; the latest
  // folder is deleted only when the form is destroyed.
  void nextDragReplacesTheFolderAndClosingRemovesIt() {
    Press(Qt::LeftButton);
    Move(Qt::LeftButton, QPoint(22, 20));
    Press(Qt::LeftButton);
    Move(Qt::LeftButton, QPoint(23, 20));
    QCOMPARE(drags.size(), 2);
    const QString first = drags[0].urls.front().toLocalFile();
    const QString second = drags[1].urls.front().toLocalFile();
    QVERIFY(first != second);
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(second));
    form.reset();
    QVERIFY(!QFile::exists(second));
  }

  // Pins the About tab in pixels: the 32 by 32 icon at (347,172), the version label to its right
  // at x 372 on the same row, the maker label below at y 191. All four link widgets must show the
  // pointing hand.
  void versionLabelReadsTheProgramsVersion() {
    QCOMPARE(form->LblAppVersion->text(), QString(" Orvane v0.0.1.22"));
    QCOMPARE(form->Image1->geometry(), QRect(347, 172, 32, 32));
    QCOMPARE(form->Image1->pixmap().size(), QSize(32, 32));
    QCOMPARE(form->Image3->size(), QSize(100, 20));
    QCOMPARE(form->LblAppVersion->pos(), QPoint(372, 172));
    QCOMPARE(form->SpTBXLabel5->pos(), QPoint(407, 191));
    QVERIFY(!form->SpTBXLabel5->text().isEmpty());
    for (QWidget* link :
         {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->LblAppVersion),
          static_cast<QWidget*>(form->SpTBXLabel5), static_cast<QWidget*>(form->Image3)}) {
      QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    }
  }

  // Each row gives a label's object name and its glow colour, matched within 12 by test::Near.
  void labelsAreWhiteWithAGlow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("glow");
    QTest::newRow("version") << "LblAppVersion" << QColor(0x40, 0x00, 0x80);
    QTest::newRow("maker") << "SpTBXLabel5" << QColor(0x00, 0x40, 0x80);
  }

  void labelsAreWhiteWithAGlow() {
    QFETCH(QString, name);
    QFETCH(QColor, glow);
    auto* label = form->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    // The label is drawn onto mid-grey, so neither the white text nor the glow colour matches the
    // fill; more than ten pixels of each must appear.
    QImage image(label->size(), QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto white = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    const auto halo = [glow](QColor c) { return test::Near(c, glow, 12); };
    QVERIFY(test::CountPixels(image, image.rect(), white) > 10);
    QVERIFY(test::CountPixels(image, image.rect(), halo) > 10);
  }

  // The opens come in click order: the first three widgets go to the maker's site, then the donate
  // picture and SpTBXItem2 both go to the donation page.
  void linksOpenTheMakersSiteAndTheDonationPage() {
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    QTest::mouseClick(form->LblAppVersion, Qt::LeftButton);
    QTest::mouseClick(form->SpTBXLabel5, Qt::LeftButton);
    QTest::mouseClick(form->Image3, Qt::LeftButton);
    form->SpTBXItem2->click();
    QCOMPARE(opened, QStringList({"http://www.kellbrook.test/", "http://www.kellbrook.test/",
                                  "http://www.kellbrook.test/", kDonationPage, kDonationPage}));
  }

  // The two blanks before "development" belong to the expected text, so whatever sets or shows the
  // hint must not collapse spaces.
  void donateHintKeepsItsTwoBlanks() {
    QCOMPARE(form->Image3->toolTip(), QString(" Thanks for using Orvane. You can show your "
                                              "appreciation and support for future  development by "
                                              "donating! Click here :-)"));
  }

  // Calls the form's hint handler directly. A true result means it showed its own tooltip; every
  // line fits in 300 pixels, and putting a space back at each break gives the original text, so
  // each break replaced exactly one blank.
  void hintsGoThroughTheWindowHintHandler() {
    QHelpEvent onDonate(QEvent::ToolTip, QPoint(5, 5), form->Image3->mapToGlobal(QPoint(5, 5)));
    QVERIFY(form->FlatHint1ShowHint(form->Image3, &onDonate));
    QVERIFY(QToolTip::isVisible());
    // wrapped to the hint's width, every blank kept
    QVERIFY(QToolTip::text().contains('\n'));
    QCOMPARE(QString(QToolTip::text()).replace('\n', ' '), form->Image3->toolTip());
    for (const QString& line : QToolTip::text().split('\n')) {
      QVERIFY(QFontMetrics(QToolTip::font()).horizontalAdvance(line) <= 300);
    }
    QToolTip::hideText();
    QHelpEvent onIcon(QEvent::ToolTip, QPoint(5, 5), form->Image1->mapToGlobal(QPoint(5, 5)));
    QVERIFY(!form->FlatHint1ShowHint(form->Image1, &onIcon));  // no hint of its own: Qt's way
  }

 private:
  // All synthetic mouse events go to the subtitle list's viewport, which is where a tree widget
  // takes its mouse input.
  QWidget* Viewport() const { return form->LVSubs->viewport(); }

  // The press is at (20,20) in viewport coordinates, and the pressed button is also the only held
  // button.
  void Press(Qt::MouseButton button) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20),
                      Viewport()->mapToGlobal(QPointF(20, 20)), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &press);
  }

  void Release(Qt::MouseButton button) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20),
                        Viewport()->mapToGlobal(QPointF(20, 20)), button, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &release);
  }

  // A move event has no button of its own; held is passed as the held set, and NoButton means a
  // plain hover.
  void Move(Qt::MouseButton held, QPoint to) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Viewport()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::MouseButtons(held), Qt::NoModifier);
    QCoreApplication::sendEvent(Viewport(), &move);
  }

  // Declared before form, so it is built before every form this object makes and destroyed after
  // it.
  test::TempConfig config;
  std::unique_ptr<TForm1> form;
  // drags and opened are cleared in init, so each test sees only its own entries.
  QList<DragSeen> drags;
  QStringList opened;
};

QTEST_MAIN(WindowDragAboutTest)
#include "WindowDragAboutTest.moc"
