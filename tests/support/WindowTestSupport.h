// Helpers shared by the window's QtTest programs.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <string>

namespace orvane::test {

// Keeps the window's settings folder, and the desktop entry it writes at every start, inside a
// temporary folder for the program's run.
class TempConfig {
 public:
  TempConfig() {
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    qputenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8());
  }
  QString Path() const { return dir_.path(); }
  // A search or a close saves the settings; the next test's window starts without them.
  void Fresh() const { QFile::remove(dir_.path() + "/Kellbrook/Orvane/settings.ini"); }

 private:
  QTemporaryDir dir_;
};

// A JPEG of one colour, as a poster host would serve it.
inline std::string SolidJpeg(const QColor& color, int width = 12, int height = 16) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 95);
  return bytes.toStdString();
}

// Pixels of the image inside area that satisfy the test.
inline int CountPixels(const QImage& image, const QRect& area,
                       const std::function<bool(QColor)>& test) {
  int count = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      if (test(image.pixelColor(x, y))) ++count;
    }
  }
  return count;
}

inline bool IsReddish(QColor c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
inline bool IsBluish(QColor c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }

// Colours compared with the tolerance a JPEG round trip needs.
inline bool Near(QColor a, QColor b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace orvane::test
