// Writes the window's own application icon as PNG files for the hicolor icon theme, so the
// installed icon is the very picture the window draws at each size (small sizes leave out
// detail on purpose).
// Usage: orvane-render-icons OUTDIR SIZE...  ->  OUTDIR/<SIZE>x<SIZE>/apps/orvane.png
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "window/Artwork.h"

namespace {

bool WriteIcon(const QString& outDir, int size) {
  const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
  const QString file = folder + QStringLiteral("/orvane.png");
  const QPixmap pixmap = orvane::art::AppIconPixmap(size);
  if (pixmap.isNull() || !QDir().mkpath(folder) || !pixmap.save(file, "PNG")) {
    std::fprintf(stderr, "orvane-render-icons: cannot write %s\n", qPrintable(file));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // No display is needed to draw into a pixmap.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: orvane-render-icons OUTDIR SIZE...\n");
    return 2;
  }
  for (qsizetype i = 2; i < args.size(); ++i) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    if (!ok || size <= 0) {
      std::fprintf(stderr, "orvane-render-icons: bad size \"%s\"\n", qPrintable(args[i]));
      return 2;
    }
    if (!WriteIcon(args[1], size)) return 1;
  }
  return 0;
}
