// The About tab (the program's icon and version, the maker's site, the donate picture), the
// title strip's donate item, opening web pages, and the window-wide hint time.
#include <QApplication>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "desktop/Version.h"
#include "sites/SiteTable.h"
#include "window/Artwork.h"
#include "window/Named.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

constexpr int kHintMs = 8000;
constexpr int kHintTextWidth = 290;  // a hint is at most 300 pixels wide, its margins included
constexpr int kGlowMargin = 4;       // room for the halo; also keeps the text clear of the icon
const char* const kMakerWebName = "kellbrook.test";
const char* const kDonateHint =
    " Thanks for using Orvane. You can show your appreciation and support for future  development "
    "by donating! "
    "Click here :-)";

// One pass of a 3 x 3 box blur over a premultiplied image.
QImage Blurred(const QImage& image) {
  QImage result(image.size(), image.format());
  for (int y = 0; y < image.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const QRgb pixel = image.valid(x + dx, y + dy) ? image.pixel(x + dx, y + dy) : 0;
          sum[0] += qAlpha(pixel);
          sum[1] += qRed(pixel);
          sum[2] += qGreen(pixel);
          sum[3] += qBlue(pixel);
        }
      }
      out[x] = qRgba(sum[1] / 9, sum[2] / 9, sum[3] / 9, sum[0] / 9);
    }
  }
  return result;
}

// White text with a soft halo in its own colour, readable on any background.
class GlowLabel : public QLabel {
 public:
  GlowLabel(const QString& text, const QColor& glow, QWidget* parent)
      : QLabel(text, parent), glow_(glow) {
    setContentsMargins(kGlowMargin, 0, kGlowMargin, 0);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRect area = contentsRect();
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    QImage halo(size(), QImage::Format_ARGB32_Premultiplied);
    halo.fill(Qt::transparent);
    {
      QPainter painter(&halo);
      painter.setFont(font());
      painter.setPen(glow_);
      for (int dx = -kGlowMargin / 2; dx <= kGlowMargin / 2; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) painter.drawText(area.translated(dx, dy), flags, text());
      }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Blurred(Blurred(halo)));
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(area, flags, text());
  }

 private:
  QColor glow_;
};

// Runs an action when the left button is released over the watched widget.
class ClickHook : public QObject {
 public:
  ClickHook(QWidget* widget, std::function<void()> action)
      : QObject(widget), action_(std::move(action)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* widget = static_cast<QWidget*>(watched);
    if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
      action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

// Every tooltip of the program goes through the window's hint handler.
class HintHook : public QObject {
 public:
  HintHook(TForm1& form) : QObject(&form), form_(form) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    return form_.FlatHint1ShowHint(static_cast<QWidget*>(watched), static_cast<QHelpEvent*>(event));
  }

 private:
  TForm1& form_;
};

// At its place, grown to what its text needs.
void Place(QWidget* widget, int left, int top, int width, int height) {
  const QSize hint = widget->sizeHint();
  widget->setGeometry(left, top, std::max(width, hint.width()),
                      std::max(height, hint.height() + 2));
}

QString VersionCaption() {
  char version[kVersionBufferSize] = {};
  ReadFileVersion(version, sizeof version);
  return QString(" Orvane v") + QString::fromUtf8(version);
}

// Breaks a plain hint into lines that fit the hint's width; a word longer than that keeps a
// line of its own. Blanks inside a line stay as they are.
QString WrapHint(const QString& hint, const QFontMetrics& metrics) {
  if (Qt::mightBeRichText(hint)) return hint;
  const QStringList words = hint.split(' ');
  QString wrapped;
  QString line = words.front();
  for (qsizetype i = 1; i < words.size(); ++i) {
    const QString longer = line + ' ' + words[i];
    if (!line.trimmed().isEmpty() && metrics.horizontalAdvance(longer) > kHintTextWidth) {
      wrapped += line + '\n';
      line = words[i];
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

std::string DonationAddress() {
  return std::string("https://www.paypal.com/cgi-bin/webscr?cmd=_xclick&business=") +
         kDonationAccount + "&currency_code=&amount=&return=&item_name=Donation+for+Orvane";
}

}  // namespace

QWidget* TForm1::BuildAboutPage() {
  SpTBXTabSheet3 = Named(new QWidget, "SpTBXTabSheet3");
  Image1 = Named(new QLabel(SpTBXTabSheet3), "Image1");
  Image1->setPixmap(art::AppIconPixmap(32));
  Image1->setGeometry(347, 172, 32, 32);
  LblAppVersion = Named(new GlowLabel(VersionCaption(), QColor(0x40, 0x00, 0x80), SpTBXTabSheet3),
                        "LblAppVersion");
  Place(LblAppVersion, 372, 172, 103, 13);
  SpTBXLabel5 =
      Named(new GlowLabel(kMakerWebName, QColor(0x00, 0x40, 0x80), SpTBXTabSheet3), "SpTBXLabel5");
  Place(SpTBXLabel5, 407, 191, 68, 13);
  Image3 = Named(new QLabel(SpTBXTabSheet3), "Image3");
  Image3->setPixmap(art::DonateButton());
  Image3->setGeometry(347, 212, 100, 20);
  Image3->setToolTip(kDonateHint);
  for (QLabel* link : {Image1, LblAppVersion, SpTBXLabel5, Image3}) {
    link->setCursor(Qt::PointingHandCursor);
  }
  return SpTBXTabSheet3;
}

void TForm1::ConnectDesktopHandlers() {
  new ClickHook(Image1, [this] { Image1Click(); });
  new ClickHook(LblAppVersion, [this] { LblAppVersionClick(); });
  new ClickHook(SpTBXLabel5, [this] { LblAppVersionClick(); });
  new ClickHook(Image3, [this] { Image3Click(); });
  new HintHook(*this);
  ConnectDragOut();
}

void TForm1::OpenLink(const std::string& address) {
  const QString text = QString::fromUtf8(address);
  if (UrlOpener) {
    UrlOpener(text);
    return;
  }
  QDesktopServices::openUrl(QUrl(text));
}

void TForm1::Image1Click() { OpenLink(kMakerSiteUrl); }

void TForm1::LblAppVersionClick() { Image1Click(); }

void TForm1::Image3Click() { OpenLink(DonationAddress()); }

bool TForm1::FlatHint1ShowHint(QWidget* widget, QHelpEvent* event) {
  const QString hint = widget->toolTip();
  if (hint.isEmpty()) return false;
  QToolTip::showText(event->globalPos(), WrapHint(hint, QFontMetrics(QToolTip::font())), widget,
                     QRect(), kHintMs);
  return true;
}

}  // namespace orvane
