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

#include "Records.h"
#include "ScopedEnv.h"
#include "window/QtMessageTarget.h"
#include "window/Unit1.h"

namespace orvane::test {

// Keeps the window's settings folder, and the desktop entry it writes at every start, inside a
// temporary folder for the test program's run.
class TempConfig {
 public:
  QString Path() const { return dir_.path(); }
  // A search or a close saves the settings; the next test's window starts without them.
  void Fresh() const { QFile::remove(dir_.path() + "/Kellbrook/Orvane/settings.ini"); }

 private:
  QTemporaryDir dir_;
  ScopedEnv configHome_{"XDG_CONFIG_HOME", dir_.path().toStdString()};
  ScopedEnv dataHome_{"XDG_DATA_HOME", (dir_.path() + "/data").toStdString()};
};

// The whole file, or nothing when it cannot be read.
inline QByteArray FileContents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A movie shown in the window as a search shows it: the record filled, announced and
// committed, then the window's messages handled. False when the poster does not decode.
inline bool ShowMovie(TForm1& form, const MovieRecord& movie) {
  const bool decoded = AddMovie(*form.Session, movie);
  form.Target->Pump();
  return decoded;
}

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
