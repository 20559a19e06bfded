// The drawn pictures and the theme kit, checked on the offscreen platform.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "window/Artwork.h"
#include "window/Themes.h"

using orvane::ThemeKit;
namespace art = orvane::art;

namespace {

bool HasOpaquePixel(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) == 255) return true;
    }
  }
  return false;
}

// WCAG contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CentrePixel(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

class ArtworkThemesTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { ThemeKit::Apply(ThemeKit::DefaultName()); }

  void everyFlagIsTwentyByTwenty() {
    for (int row = 0; row < art::kLanguageFlagCount; ++row) {
      const QPixmap flag = art::LanguageFlag(row);
      QVERIFY2(!flag.isNull(), qPrintable(QString("row %1").arg(row)));
      QCOMPARE(flag.size(), QSize(20, 20));
      QVERIFY2(HasOpaquePixel(flag.toImage()), qPrintable(QString("row %1 is empty").arg(row)));
    }
  }

  // Every row has a picture of its own; the hearing-impaired and paired rows differ from the
  // flags they are made of.
  void noTwoFlagsAreAlike() {
    std::vector<QImage> images;
    for (int row = 0; row < art::kLanguageFlagCount; ++row) {
      images.push_back(art::LanguageFlag(row).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    for (size_t a = 0; a < images.size(); ++a) {
      for (size_t b = a + 1; b < images.size(); ++b) {
        QVERIFY2(images[a] != images[b],
                 qPrintable(QString("rows %1 and %2 look the same").arg(a).arg(b)));
      }
    }
  }

  void flagRowsOutsideTheTableHaveNoPicture() {
    QVERIFY(art::LanguageFlag(-1).isNull());
    QVERIFY(art::LanguageFlag(art::kLanguageFlagCount).isNull());
  }

  void flagsAreCached() {
    QCOMPARE(art::LanguageFlag(40).cacheKey(), art::LanguageFlag(40).cacheKey());
  }

  void smallPicturesAreSixteenBySixteen() {
    for (int i = 0; i < art::kSmallPictureCount; ++i) {
      const QPixmap picture = art::SmallPicture(i);
      QCOMPARE(picture.size(), QSize(16, 16));
      QVERIFY2(HasOpaquePixel(picture.toImage()),
               qPrintable(QString("picture %1 is empty").arg(i)));
    }
    QVERIFY(art::SmallPicture(art::kSmallPictureCount).isNull());
  }

  // The check mark is painted beside menu captions, so only the tick itself may cover them.
  void checkMarkIsARedTickOnTransparency() {
    const QImage tick = art::SmallPicture(6).toImage();
    QCOMPARE(qAlpha(tick.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(tick.pixel(15, 15)), 0);
    const QColor stroke = tick.pixelColor(6, 12);
    QCOMPARE(stroke.alpha(), 255);
    QVERIFY(stroke.red() > 150 && stroke.green() < 80 && stroke.blue() < 80);
  }

  void otherPicturesHaveTheirSizes() {
    for (int i = 0; i < art::kLargePictureCount; ++i)
      QCOMPARE(art::LargePicture(i).size(), QSize(32, 32));
    QCOMPARE(art::DonateButton().size(), QSize(100, 20));
    QCOMPARE(art::AppIconPixmap(48).size(), QSize(48, 48));
    const QList<QSize> sizes = art::AppIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(256, 256)));
  }

  void themeNamesBeginWithTheDefault() {
    const QStringList names = ThemeKit::Names();
    QVERIFY(names.size() >= 4);
    QCOMPARE(names.first(), QString("Miranda"));
    QCOMPARE(ThemeKit::DefaultName(), QString("Miranda"));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const QString& name : names) QVERIFY(ThemeKit::Exists(name));
    QVERIFY(!ThemeKit::Exists("miranda"));
  }

  void applyingEachThemeChangesThePalette() {
    const QStringList names = ThemeKit::Names();
    ThemeKit::Apply(names.last());
    for (const QString& name : names) {
      const QPalette before = qApp->palette();
      QCOMPARE(ThemeKit::Apply(name), name);
      QCOMPARE(ThemeKit::Current(), name);
      QVERIFY2(qApp->palette() != before, qPrintable(name));
      QVERIFY(!qApp->styleSheet().isEmpty());
    }
  }

  // Without its style sheet the application shows the style the sheets are written over.
  void themesAreBuiltOnFusion() {
    ThemeKit::Apply("Olive");
    qApp->setStyleSheet(QString());
    QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
  }

  void unknownThemeFallsBackToTheDefault() {
    ThemeKit::Apply("Midnight");
    QCOMPARE(ThemeKit::Apply("No Such Theme"), QString("Miranda"));
    QCOMPARE(ThemeKit::Current(), QString("Miranda"));
    QCOMPARE(qApp->palette().color(QPalette::Window), [] {
      ThemeKit::Apply("Miranda");
      return qApp->palette().color(QPalette::Window);
    }());
  }

  void stripColourFollowsTheTheme() {
    ThemeKit::Apply("Miranda");
    const QColor light = ThemeKit::StripColor();
    ThemeKit::Apply("Midnight");
    QVERIFY(ThemeKit::StripColor() != light);
  }

  void textIsReadableInEveryTheme() {
    for (const QString& name : ThemeKit::Names()) {
      ThemeKit::Apply(name);
      const QPalette p = qApp->palette();
      QVERIFY2(Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)) >= 4.5,
               qPrintable(name));
      QVERIFY2(Contrast(p.color(QPalette::Text), ThemeKit::StripColor()) >= 4.5, qPrintable(name));
      QVERIFY2(Contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)) >= 3.0,
               qPrintable(name));
    }
  }

  // Fusion shades a control from its button and base colours; a container's gradient
  // handed down to them would paint the control black.
  void controlsInStyledContainersKeepPlainColours() {
    for (const QString& theme : ThemeKit::Names()) {
      ThemeKit::Apply(theme);
      for (const char* container : {"MainTabsRow", "PanelSearchingStatus"}) {
        QFrame frame;
        frame.setObjectName(container);
        auto* edit = new QLineEdit(&frame);
        auto* box = new QComboBox(&frame);
        frame.ensurePolished();
        for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(box)}) {
          const QString where = theme + " / " + container;
          QVERIFY2(control->palette().button().style() == Qt::SolidPattern, qPrintable(where));
          QVERIFY2(control->palette().base().style() == Qt::SolidPattern, qPrintable(where));
        }
        // The search box in the tab row still looks like a field to type in.
        if (QString(container) == "MainTabsRow") {
          QCOMPARE(edit->palette().color(QPalette::Base), qApp->palette().color(QPalette::Base));
        }
      }
      QFrame title;
      title.setObjectName("SpTBXTitleBar1");
      auto* item = new QToolButton(&title);
      title.ensurePolished();
      QVERIFY2(item->palette().button().style() == Qt::SolidPattern, qPrintable(theme));
    }
  }

  // The window reads its list colour from the middle of a strip and paints the lists with it,
  // after they have been styled and again after every theme switch: the style sheet must
  // neither hide the one nor keep the other from reaching the list's viewport.
  void stripsAndListsShowTheStripColour() {
    QTreeWidget list;
    list.setHeaderHidden(true);
    list.resize(120, 80);
    list.grab();
    for (const QString& name : ThemeKit::Names()) {
      ThemeKit::Apply(name);
      QLabel strip(" ");
      strip.setObjectName("SpTBXLabel4");
      strip.resize(200, 13);
      QCOMPARE(CentrePixel(strip), ThemeKit::StripColor());

      QPalette palette = list.palette();
      palette.setColor(QPalette::Base, ThemeKit::StripColor());
      list.setPalette(palette);
      QCOMPARE(CentrePixel(list), ThemeKit::StripColor());
    }
  }
};

QTEST_MAIN(ArtworkThemesTest)
#include "ArtworkThemesTest.moc"
