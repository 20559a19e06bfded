/*
 * Draws the program's pictures in code with QPainter: language flags, the application icon, 16-
 * and 32-pixel pictures and a donate button. Each public entry checks its range where it has one,
 * then calls Cached, which either returns the pixmap stored under a per-picture key or paints a
 * new transparent one. Flags come from a constexpr table of FlagSpec rows. PaintFlag clips to the
 * field, PaintFlagBody picks a painter by kind and adds the mark, and split and hearing-impaired
 * rows recurse into other rows. Flag geometry is written in 18 x 12 units that Unit scales.
 */
#include "window/Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>
#include <array>
#include <cmath>
#include <functional>

namespace orvane::art {

namespace {

// ---------------------------------------------------------------------------------------------
// Shared drawing helpers

// Draws a picture once and keeps it in the application's pixmap cache; an evicted picture is
// simply drawn again.
QPixmap Cached(const QString& key, int width, int height,
               const std::function<void(QPainter&)>& paint) {
  // Looks the key up first. A hit returns the stored picture without painting, so the paint
  // function runs only on a first request or after the cache has dropped the entry.
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = QPixmap(width, height);
  // Starts fully transparent, so anything the paint function leaves untouched stays see-through,
  // such as the rows above and below a flag.
  pixmap.fill(Qt::transparent);
  {
    // The painter lives in its own block, so it has finished with the pixmap before the pixmap is
    // stored and returned.
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    paint(painter);
  }
  // Keys carry the size or index, so each variant is stored and looked up separately.
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QColor Rgb(QRgb rgb) { return QColor::fromRgb(rgb); }

QPainterPath StarPath(QPointF centre, qreal outer, qreal inner, int points = 5,
                      qreal firstPointDegrees = -90) {
  // Walks 2 x points vertices, alternating outer and inner radius, each 180 / points degrees on
  // from the last. For the default five points that is 36 degrees, and -90 puts the first tip
  // straight up because y grows downward.
  QPolygonF polygon;
  for (int i = 0; i < points * 2; ++i) {
    const qreal radius = (i % 2 == 0) ? outer : inner;
    const qreal angle = qDegreesToRadians(firstPointDegrees + i * 180.0 / points);
    polygon << centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
  }
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

// A heraldic shield: straight top, straight sides down to the middle, a rounded point below.
QPainterPath ShieldPath(const QRectF& box) {
  QPainterPath path;
  path.moveTo(box.topLeft());
  path.lineTo(box.topRight());
  // The sides run straight to 55 % of the height. Each curve then bends towards a control point at
  // 90 % of the height on its side and meets the other at the bottom centre.
  path.lineTo(box.right(), box.top() + box.height() * 0.55);
  path.quadTo(box.right(), box.bottom() - box.height() * 0.1, box.center().x(), box.bottom());
  path.quadTo(box.left(), box.bottom() - box.height() * 0.1, box.left(),
              box.top() + box.height() * 0.55);
  path.closeSubpath();
  return path;
}

QFont PixelFont(int pixels, bool bold) {
  // The font is sized in pixels rather than points, so text keeps the same pixel size inside these
  // fixed-size pictures.
  QFont font(QStringLiteral("DejaVu Sans"));
  // The style hint lets Qt fall back to a sans-serif face when the named family is not installed.
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QPainterPath Circle(QPointF centre, qreal radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath RoundedBox(const QRectF& box, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(box, radius, radius);
  return path;
}

void FillPath(QPainter& p, const QPainterPath& path, const QBrush& brush,
              const QPen& pen = Qt::NoPen) {
  // Pen and brush stay set on the painter after the call, so later drawing that relies on either
  // sets its own first. The default no-pen fills without an outline.
  p.setPen(pen);
  p.setBrush(brush);
  p.drawPath(path);
}

QLinearGradient Vertical(qreal top, qreal bottom, const QColor& from, const QColor& to) {
  // The gradient uses the painter's own coordinates from top to bottom. x plays no part, so a fill
  // of any width gets the same vertical blend.
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

// ---------------------------------------------------------------------------------------------
// Language flags: one table row per language row, drawn into an 18 x 12 field (3:2) inside a
// 1-pixel border, centred vertically in the 20 x 20 picture.

enum class Kind : quint8 {
  Bands,    // horizontal or vertical bands by weight, optionally with a mark
  Nordic,   // off-centre cross, optionally bordered
  Stripes,  // alternating stripes of two colours
  UnionJack,
  Greece,
  Brazil,
  Esperanto,
  Split,     // two languages: upper-left and lower-right halves of two rows' flags
  Ear,       // a row's flag with the hearing-impaired badge
  Question,  // not a language of a country
  Big5,      // the traditional Chinese character set
};

// clang-format off
enum class Mark : quint8 {
  None, Disc, Star, ChinaStars, CrescentStar, PakistanBand, IsraelStripes, HoistTriangle,
  BosniaTriangle, Taeguk, Sun, Eagle, HoistShield, CornerShield, SmallShield, CheckShield,
  Tulip, Armillary, Script, HoistOrnament, Slash,
};
// clang-format on

struct FlagSpec {
  // Chooses which painter PaintFlagBody calls. Bands is the default, so the band helpers need not
  // set it.
  Kind kind = Kind::Bands;
  // When true, bands run left to right instead of top to bottom.
  bool vertical = false;
  // A zero entry ends the band list in PaintBands, so at most five bands fit and none of them can
  // be colour 0.
  std::array<QRgb, 5> colors{};  // bands; or field, cross, cross border
  // Relative band sizes, read in step with colors. Stripes reuses the first entry as its stripe
  // count.
  std::array<quint8, 5> weights{1, 1, 1, 1, 1};
  // The emblem that PaintMark draws over the body after the bands or cross.
  Mark mark = Mark::None;
  // The emblem's main colour. What ink and ink2 paint depends on the mark, for example a shield's
  // fill and its outline.
  QRgb ink = 0;
  QRgb ink2 = 0;
  int first = -1;   // Split: upper-left row; Ear: the base row
  int second = -1;  // Split: lower-right row

  // Returns a changed copy, so table rows can chain calls inside a constant expression without
  // touching the base value.
  constexpr FlagSpec With(Mark m, QRgb colour, QRgb colour2 = 0) const {
    FlagSpec f = *this;
    f.mark = m;
    f.ink = colour;
    f.ink2 = colour2;
    return f;
  }
  // Trailing weights default to 1. Only bands with a non-zero colour ever read them.
  constexpr FlagSpec Weights(quint8 a, quint8 b, quint8 c = 1, quint8 d = 1, quint8 e = 1) const {
    FlagSpec f = *this;
    f.weights = {a, b, c, d, e};
    return f;
  }
};

// Colours left at 0 end the list, so HBands(a, b) gives two bands and the remaining weights go
// unread.
constexpr FlagSpec HBands(QRgb a, QRgb b = 0, QRgb c = 0, QRgb d = 0, QRgb e = 0) {
  FlagSpec f;
  f.colors = {a, b, c, d, e};
  return f;
}
// Takes three colours at most. The rest stay 0 and so end the band list.
constexpr FlagSpec VBands(QRgb a, QRgb b = 0, QRgb c = 0) {
  FlagSpec f = HBands(a, b, c);
  f.vertical = true;
  return f;
}
// A single band that covers the whole field.
constexpr FlagSpec Field(QRgb colour) { return HBands(colour); }
// The three colours sit in the band slots as field, cross and cross border. A zero border means no
// border cross is drawn.
constexpr FlagSpec Nordic(QRgb field, QRgb cross, QRgb border = 0) {
  FlagSpec f = HBands(field, cross, border);
  f.kind = Kind::Nordic;
  return f;
}
// The stripe count borrows weights[0], so the quint8 type caps it at 255.
constexpr FlagSpec Stripes(QRgb a, QRgb b, quint8 count) {
  FlagSpec f = HBands(a, b);
  f.kind = Kind::Stripes;
  f.weights[0] = count;
  return f;
}
// Used for kinds whose painter takes no colours from the row.
constexpr FlagSpec Special(Kind kind) {
  FlagSpec f;
  f.kind = kind;
  return f;
}
// Stores two row indices into kFlags, which PaintPair paints in turn.
constexpr FlagSpec Pair(int upperLeft, int lowerRight) {
  FlagSpec f = Special(Kind::Split);
  f.first = upperLeft;
  f.second = lowerRight;
  return f;
}
// The base row is painted unchanged, and PaintFlag adds the ear badge afterwards.
constexpr FlagSpec HearingImpaired(int base) {
  FlagSpec f = Special(Kind::Ear);
  f.first = base;
  return f;
}
// PaintQuestion reads the mark itself, because PaintFlagBody returns for this kind before reaching
// PaintMark.
constexpr FlagSpec Question(QRgb field, Mark mark) {
  FlagSpec f = Special(Kind::Question);
  f.colors[0] = field;
  f.mark = mark;
  return f;
}

// The alpha byte is set in both, so neither equals the zero that ends a band list.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff151515;

// Row order of the language table.
// clang-format off
constexpr std::array<FlagSpec, kLanguageFlagCount> kFlags = {
    Field(0xffe41e20).With(Mark::Eagle, kBlack),                        // 0 Albanian
    Field(0xff006c35).With(Mark::Script, kWhite),                       // 1 Arabic
    HBands(0xffc8313e, 0xff4aa657).Weights(2, 1)                        // 2 Belarus
        .With(Mark::HoistOrnament, kWhite, 0xffc8313e),
    Special(Kind::Big5),                                                // 3 Big 5 code
    Field(0xff002395)                                                   // 4 Bosnian
        .With(Mark::BosniaTriangle, 0xfffecb00, kWhite),
    HBands(kWhite, 0xff00966e, 0xffd62612),                             // 5 Bulgarian
    Pair(5, 14),                                                        // 6 Bulgarian/English
    Stripes(0xfffcdd09, 0xffda121a, 9),                                 // 7 Catalan
    Field(0xffee1c25).With(Mark::ChinaStars, 0xffffde00),               // 8 Chinese
    HBands(0xffe0242b, kWhite, 0xff171796)                              // 9 Croatian
        .With(Mark::CheckShield, 0xffe0242b, kWhite),
    HBands(kWhite, 0xffd7141a)                                          // 10 Czech
        .With(Mark::HoistTriangle, 0xff11457e),
    Nordic(0xffc8102e, kWhite),                                         // 11 Danish
    HBands(0xffae1c28, kWhite, 0xff21468b),                             // 12 Dutch
    Pair(12, 14),                                                       // 13 Dutch/English
    Special(Kind::UnionJack),                                           // 14 English
    HearingImpaired(14),                                                // 15 English - Hearing Impaired
    Pair(14, 22),                                                       // 16 English/German
    Special(Kind::Esperanto),                                           // 17 Esperanto
    HBands(0xff0072ce, kBlack, kWhite),                                 // 18 Estonian
    HBands(0xff239f40, kWhite, 0xffda0000)                              // 19 Farsi (Persian)
        .With(Mark::Tulip, 0xffda0000),
    Nordic(kWhite, 0xff002f6c),                                         // 20 Finnish
    VBands(0xff0055a4, kWhite, 0xffef4135),                             // 21 French
    HBands(kBlack, 0xffdd0000, 0xffffce00),                             // 22 German
    HearingImpaired(22),                                                // 23 German - Hearing Impaired
    Special(Kind::Greece),                                              // 24 Greek
    Field(kWhite).With(Mark::IsraelStripes, 0xff0038b8),                // 25 Hebrew
    HBands(0xffce2939, kWhite, 0xff477050),                             // 26 Hungarian
    Pair(26, 14),                                                       // 27 Hungarian/English
    Nordic(0xff02529c, 0xffdc1e35, kWhite),                             // 28 Icelandic
    VBands(0xff009246, kWhite, 0xffce2b37),                             // 29 Italian
    Field(kWhite).With(Mark::Disc, 0xffbc002d),                         // 30 Japanese
    Field(kWhite).With(Mark::Taeguk, 0xffcd2e3a, 0xff0047a0),           // 31 Korean
    HBands(0xff9e3039, kWhite, 0xff9e3039).Weights(2, 1, 2),            // 32 Latvian
    HBands(0xfffdb913, 0xff006a44, 0xffc1272d),                         // 33 Lithuanian
    Field(0xffd20000).With(Mark::Sun, 0xffffe600),                      // 34 Macedonian (FYROM)
    Question(0xfff4f4f4, Mark::Slash),                                  // 35 N/A
    Nordic(0xffba0c2f, 0xff00205b, kWhite),                             // 36 Norwegian
    HBands(kWhite, 0xffdc143c),                                         // 37 Polish
    VBands(0xff046a38, 0xffda291c).Weights(2, 3)                        // 38 Portuguese
        .With(Mark::Armillary, 0xffffe000, 0xffda291c),
    Special(Kind::Brazil),                                              // 39 Portuguese Brazilian
    VBands(0xff002b7f, 0xfffcd116, 0xffce1126),                         // 40 Romanian
    HBands(kWhite, 0xff0039a6, 0xffd52b1e),                             // 41 Russian
    HBands(0xffc6363c, 0xff0c4076, kWhite)                              // 42 Serbian
        .With(Mark::SmallShield, 0xffc6363c, kWhite),
    HBands(kWhite, 0xff0b4ea2, 0xffee1c25)                              // 43 Slovak
        .With(Mark::HoistShield, 0xffee1c25, kWhite),
    HBands(kWhite, 0xff005da4, 0xffed1c24)                              // 44 Slovenian
        .With(Mark::CornerShield, 0xff005da4, 0xffed1c24),
    HBands(0xffaa151b, 0xfff1bf00, 0xffaa151b).Weights(1, 2, 1)         // 45 Spanish
        .With(Mark::SmallShield, 0xffad1519, 0xffc8a400),
    Nordic(0xff006aa7, 0xfffecc00),                                     // 46 Swedish
    HBands(0xffa51931, 0xfff4f5f8, 0xff2d2a4a, 0xfff4f5f8, 0xffa51931)  // 47 Thai
        .Weights(1, 1, 2, 1, 1),
    Field(0xffe30a17).With(Mark::CrescentStar, kWhite),                 // 48 Turkish
    HBands(0xff0057b7, 0xffffd700),                                     // 49 Ukrainian
    Field(0xff01411c).With(Mark::PakistanBand, kWhite),                 // 50 Urdu
    Field(0xffda251d).With(Mark::Star, 0xffffff00),                     // 51 Vietnamese
    Question(0xffdcdfe3, Mark::None),                                   // 52 Unknown
};
// clang-format on

const QRectF kFlagField(1, 4, 18, 12);
// The dark grey of the 1-pixel frame around each flag field, also used for the ear badge's tab
// outline.
const QColor kFlagBorder(64, 64, 64);

// Geometry inside the field is written for 18 x 12 units; u scales it to the field given.
qreal Unit(const QRectF& r) { return r.height() / 12.0; }

// A band edge snapped to whole pixels so that band borders stay crisp.
qreal Snap(qreal start, qreal length, qreal fraction) {
  // Only the length part is rounded, so with a whole-pixel start the edge lands on a whole pixel.
  // For example, a 12-pixel height and fraction 0.4 give round(4.8) = 5.
  return start + std::round(length * fraction);
}

void PaintBands(QPainter& p, const QRectF& r, const FlagSpec& f) {
  // Counts bands up to the first zero colour and sums their weights. For example, weights 2, 1, 2
  // give a total of 5.
  int count = 0;
  int total = 0;
  while (count < 5 && f.colors[count] != 0) total += f.weights[count++];
  int done = 0;
  for (int i = 0; i < count; ++i) {
    // Each band spans the running weight sum before and after it, as a fraction of the total. For
    // 2, 1, 2 in 12 pixels the edges snap to 0, 5, 7 and 12, giving bands 5, 2 and 5 pixels high.
    const qreal from = static_cast<qreal>(done) / total;
    done += f.weights[i];
    const qreal to = static_cast<qreal>(done) / total;
    QRectF band = r;
    // Vertical bands split the width instead. Three equal ones become 6 pixels each in the
    // 18-pixel field.
    if (f.vertical) {
      band.setLeft(Snap(r.left(), r.width(), from));
      band.setRight(Snap(r.left(), r.width(), to));
    } else {
      band.setTop(Snap(r.top(), r.height(), from));
      band.setBottom(Snap(r.top(), r.height(), to));
    }
    p.fillRect(band, Rgb(f.colors[i]));
  }
}

void PaintStripes(QPainter& p, const QRectF& r, QRgb a, QRgb b, int count) {
  for (int i = 0; i < count; ++i) {
    // Each stripe's edges are snapped on their own, which spreads the rounding. Nine stripes in 12
    // pixels give edges 0, 1, 3, 4, 5, 7, 8, 9, 11 and 12, so the heights are 1, 2, 1, 1, 2, 1, 1,
    // 2, 1.
    const qreal top = Snap(r.top(), r.height(), static_cast<qreal>(i) / count);
    const qreal bottom = Snap(r.top(), r.height(), static_cast<qreal>(i + 1) / count);
    // Even-numbered stripes take the first colour, so an odd count begins and ends with it.
    p.fillRect(QRectF(r.left(), top, r.width(), bottom - top), Rgb(i % 2 == 0 ? a : b));
  }
}

// The cross's upright sits towards the hoist, as on the northern flags.
void PaintNordic(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  p.fillRect(r, Rgb(f.colors[0]));
  // Draws an upright centred 7 units from the hoist and a full-width arm centred vertically, each
  // 2 x half wide.
  auto cross = [&](qreal half, QRgb colour) {
    p.fillRect(QRectF(r.left() + 7 * u - half, r.top(), 2 * half, r.height()), Rgb(colour));
    p.fillRect(QRectF(r.left(), r.center().y() - half, r.width(), 2 * half), Rgb(colour));
  };
  // The 4-unit border cross goes down first. The 2-unit cross drawn over it leaves 1 unit of
  // border showing on each side.
  if (f.colors[2] != 0) cross(2 * u, f.colors[2]);
  cross(1 * u, f.colors[1]);
}

void PaintUnionJack(QPainter& p, const QRectF& r) {
  const qreal u = Unit(r);
  const QColor blue = Rgb(0xff012169), red = Rgb(0xffc8102e);
  p.fillRect(r, blue);
  const QLineF down(r.topLeft(), r.bottomRight()), up(r.bottomLeft(), r.topRight());
  // Each diagonal is drawn white at 2.4 units, then red at 0.9 units on top, giving a red line
  // with white edges.
  p.setPen(QPen(Qt::white, 2.4 * u));
  p.drawLine(down);
  p.drawLine(up);
  p.setPen(QPen(red, 0.9 * u));
  p.drawLine(down);
  p.drawLine(up);
  const QPointF c = r.center();
  // The 4-unit white cross and then the 2-unit red cross are filled after the diagonals, so they
  // cover the diagonals where those pass the centre.
  p.fillRect(QRectF(c.x() - 2 * u, r.top(), 4 * u, r.height()), Qt::white);
  p.fillRect(QRectF(r.left(), c.y() - 2 * u, r.width(), 4 * u), Qt::white);
  p.fillRect(QRectF(c.x() - 1 * u, r.top(), 2 * u, r.height()), red);
  p.fillRect(QRectF(r.left(), c.y() - 1 * u, r.width(), 2 * u), red);
}

void PaintGreece(QPainter& p, const QRectF& r) {
  const QRgb blue = 0xff0d5eaf;
  // Nine stripes that start and end blue, snapped like the other stripe flags.
  PaintStripes(p, r, blue, kWhite, 9);
  // This is a length, not a position, because the start is 0: 12 x 5 / 9 = 6.67 rounds to a
  // 7-pixel square canton.
  const qreal side = Snap(0, r.height(), 5.0 / 9.0);
  const QRectF canton(r.left(), r.top(), side, side);
  p.fillRect(canton, Rgb(blue));
  // floor(7 / 2) = 3, so with u = 1 the 1-pixel white cross covers the canton's fourth column and
  // fourth row.
  const qreal mid = std::floor(side / 2);
  p.fillRect(QRectF(canton.left() + mid, canton.top(), 1 * Unit(r), side), Qt::white);
  p.fillRect(QRectF(canton.left(), canton.top() + mid, side, 1 * Unit(r)), Qt::white);
}

void PaintBrazil(QPainter& p, const QRectF& r) {
  const qreal u = Unit(r);
  const QPointF c = r.center();
  p.fillRect(r, Rgb(0xff009c3b));
  // The diamond is inset 1.6 units from the sides and 1.3 units from the top and bottom.
  const QPolygonF diamond{QPointF(r.left() + 1.6 * u, c.y()), QPointF(c.x(), r.top() + 1.3 * u),
                          QPointF(r.right() - 1.6 * u, c.y()),
                          QPointF(c.x(), r.bottom() - 1.3 * u)};
  p.setPen(Qt::NoPen);
  p.setBrush(Rgb(0xffffdf00));
  p.drawPolygon(diamond);
  const QPainterPath globe = Circle(c, 3.1 * u);
  FillPath(p, globe, Rgb(0xff002776));
  // save and restore bracket the globe clip, which is intersected with the clip already set. The
  // band cannot spill outside the globe, and later drawing is not clipped to it.
  p.save();
  p.setClipPath(globe, Qt::IntersectClip);
  QPainterPath band;
  // The band starts and ends beyond the globe on both sides, and the clip trims it to the circle.
  band.moveTo(c.x() - 3.5 * u, c.y() - 0.2 * u);
  band.quadTo(c.x(), c.y() - 1.6 * u, c.x() + 3.5 * u, c.y() + 1.0 * u);
  p.setPen(QPen(Qt::white, 0.9 * u));
  p.setBrush(Qt::NoBrush);
  p.drawPath(band);
  p.restore();
}

void PaintEsperanto(QPainter& p, const QRectF& r) {
  const qreal u = Unit(r);
  const QColor green = Rgb(0xff009900);
  p.fillRect(r, green);
  // A 6 x 6 unit white square at the top left, with the green star centred 0.3 units below its
  // middle.
  const QRectF canton(r.left(), r.top(), 6 * u, 6 * u);
  p.fillRect(canton, Qt::white);
  FillPath(p, StarPath(canton.center() + QPointF(0, 0.3 * u), 2.8 * u, 1.1 * u), green);
}

void PaintQuestion(QPainter& p, const QRectF& r, const FlagSpec& f) {
  p.fillRect(r, Rgb(f.colors[0]));
  // Only the Slash mark adds the diagonal; PaintMark draws nothing for it.
  if (f.mark == Mark::Slash) {
    p.setPen(QPen(QColor(0xc4, 0xc4, 0xc4), 1.4 * Unit(r)));
    p.drawLine(r.bottomLeft(), r.topRight());
  }
  p.setPen(QColor(0x6a, 0x6a, 0x6a));
  // The question mark is 11 units tall, which is 11 pixels in the standard 12-pixel field.
  p.setFont(PixelFont(qRound(11 * Unit(r)), true));
  p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

// The character for "middle" (as in the name of China) drawn with strokes, and a small 5.
void PaintBig5(QPainter& p, const QRectF& r) {
  const qreal u = Unit(r);
  p.fillRect(r, QColor(0xfd, 0xfb, 0xf4));
  const QColor red(0xc8, 0x10, 0x2e);
  p.setPen(QPen(red, 1.0 * u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  // An 8 x 4 unit box crossed by a full-height upright at 5.5 units. Square caps and mitred
  // corners make the strokes meet squarely.
  p.drawRect(QRectF(r.left() + 1.5 * u, r.top() + 3.5 * u, 8 * u, 4 * u));
  p.setPen(QPen(red, 1.0 * u, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(r.left() + 5.5 * u, r.top() + 1 * u),
             QPointF(r.left() + 5.5 * u, r.bottom() - 1 * u));
  p.setPen(Rgb(0xff1d3c8f));
  p.setFont(PixelFont(qRound(10 * u), true));
  // The digit is centred in the right-hand 8 units of the field.
  p.drawText(QRectF(r.left() + 10 * u, r.top(), 8 * u, r.height()), Qt::AlignCenter,
             QStringLiteral("5"));
}

// --- Marks: the emblems drawn over a flag's bands ---

void MarkCrescent(QPainter& p, QPointF centre, qreal outer, QPointF innerCentre, qreal inner,
                  const QColor& colour) {
  // The outer disc minus an offset disc leaves a crescent that opens towards the offset.
  FillPath(p, Circle(centre, outer).subtracted(Circle(innerCentre, inner)), colour);
}

void MarkTurkey(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF c(r.left() + 6.2 * u, r.center().y());
  // The inner disc is pushed 0.85 units right, so the crescent opens to the right.
  MarkCrescent(p, c, 3.2 * u, c + QPointF(0.85 * u, 0), 2.6 * u, ink);
  // A start angle of 180 degrees points the star's first tip to the left, towards the crescent.
  FillPath(p, StarPath(QPointF(r.left() + 10.6 * u, c.y()), 1.6 * u, 0.65 * u, 5, 180), ink);
}

void MarkPakistan(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  // A full-height band of ink 4.5 units wide at the hoist. The rest of the field keeps its colour.
  p.fillRect(QRectF(r.left(), r.top(), 4.5 * u, r.height()), ink);
  const QPointF c(r.left() + 11.3 * u, r.center().y() + 0.3 * u);
  // The inner disc is offset up and to the right, so the crescent opens towards the star. A start
  // angle of -60 tilts the star's first tip the same way.
  MarkCrescent(p, c, 3.4 * u, c + QPointF(0.9 * u, -0.8 * u), 2.8 * u, ink);
  FillPath(p, StarPath(c + QPointF(1.9 * u, -1.8 * u), 1.3 * u, 0.55 * u, 5, -60), ink);
}

void MarkChina(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF o = r.topLeft();
  // One large star centred 3.2 units in from the top-left corner.
  FillPath(p, StarPath(o + QPointF(3.2 * u, 3.2 * u), 2.4 * u, 0.95 * u), ink);
  for (QPointF small :
       {QPointF(6.4, 1.3), QPointF(7.7, 2.7), QPointF(7.7, 4.5), QPointF(6.4, 5.8)}) {
    // The offsets are in units and are scaled by u before being added to the corner.
    FillPath(p, StarPath(o + small * u, 0.85 * u, 0.4 * u), ink);
  }
}

void MarkIsrael(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  // Two ink stripes, each 1.5 units high and 1 unit in from the top and bottom edges. With u = 1
  // they cover rows 1 to 2.5 and 9.5 to 11.
  p.fillRect(QRectF(r.left(), r.top() + 1 * u, r.width(), 1.5 * u), ink);
  p.fillRect(QRectF(r.left(), r.bottom() - 2.5 * u, r.width(), 1.5 * u), ink);
  p.setPen(QPen(ink, 0.75 * u));
  p.setBrush(Qt::NoBrush);
  p.drawPath(StarPath(r.center(), 2.6 * u, 2.6 * u, 3, -90));
  p.drawPath(StarPath(r.center(), 2.6 * u, 2.6 * u, 3, 90));
}

void MarkTriangles(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  p.setPen(Qt::NoPen);
  p.setBrush(Rgb(f.ink));
  // A triangle from both hoist corners to a point 8 units in, at mid-height.
  if (f.mark == Mark::HoistTriangle) {
    p.drawPolygon(
        QPolygonF{r.topLeft(), QPointF(r.left() + 8 * u, r.center().y()), r.bottomLeft()});
    return;
  }
  // Otherwise a right triangle whose upright edge stands 13 units in and spans the full height.
  p.drawPolygon(QPolygonF{QPointF(r.left() + 5 * u, r.top()), QPointF(r.left() + 13 * u, r.top()),
                          QPointF(r.left() + 13 * u, r.bottom())});
  for (int i = 0; i < 5; ++i) {
    // Five stars at t = 0.1 to 0.9 in steps of 0.2. They walk a line parallel to the triangle's
    // slanted edge, 1.6 units to its left: with u = 1, from (4.2, 1.2) to (10.6, 10.8) inside the
    // field.
    const qreal t = 0.1 + 0.2 * i;
    const QPointF at(r.left() + 3.4 * u + t * 8 * u, r.top() + t * r.height());
    FillPath(p, StarPath(at, 1.0 * u, 0.45 * u), Rgb(f.ink2));
  }
}

void MarkTaeguk(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  const QPointF c = r.center();
  p.save();
  // Works in a frame centred on the field and turned by 33.7 degrees, so the circle's dividing
  // line follows that tilt.
  p.translate(c);
  p.rotate(33.7);
  const qreal big = 3.1 * u, half = big / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(Rgb(f.ink));
  // Qt pie angles are in sixteenths of a degree. One half disc is filled with ink and the other
  // with ink2.
  p.drawPie(QRectF(-big, -big, 2 * big, 2 * big), 0, 180 * 16);
  p.setBrush(Rgb(f.ink2));
  p.drawPie(QRectF(-big, -big, 2 * big, 2 * big), 180 * 16, 180 * 16);
  // Two half-size discs on the dividing line, ink2 on one side and ink on the other, turn the
  // straight split into an S-shaped one.
  p.drawEllipse(QPointF(half, 0), half, half);
  p.setBrush(Rgb(f.ink));
  p.drawEllipse(QPointF(-half, 0), half, half);
  p.restore();
  // The four trigrams, reduced to short black bars across each diagonal.
  for (int corner = 0; corner < 4; ++corner) {
    // Corners 0 to 3 are upper-left, upper-right, lower-left and lower-right. Each bar sits 6.2
    // units across and 3.9 units up or down from the centre.
    const qreal sx = (corner % 2 == 0) ? -1 : 1, sy = (corner < 2) ? -1 : 1;
    p.save();
    p.translate(c + QPointF(sx * 6.2 * u, sy * 3.9 * u));
    // The bar is turned to lie across its diagonal. The sign of sx x sy follows the diagonal's
    // direction.
    p.rotate(sx * sy * 33.7 + 90);
    p.fillRect(QRectF(-1.6 * u, -1.0 * u, 3.2 * u, 2.0 * u), Rgb(kBlack));
    p.restore();
  }
}

void MarkSun(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF c = r.center();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  // Eight triangular rays, 45 degrees apart and 16 degrees wide, reaching 12 units from the
  // centre. That is past the field's edge, where PaintFlag's clip to the field cuts them off.
  for (int ray = 0; ray < 8; ++ray) {
    const qreal angle = qDegreesToRadians(ray * 45.0);
    const qreal spread = qDegreesToRadians(8.0);
    const qreal reach = 12 * u;
    p.drawPolygon(
        QPolygonF{c, c + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * reach,
                  c + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * reach});
  }
  // The disc is drawn last, so it covers the point where the rays meet.
  p.drawEllipse(c, 2.3 * u, 2.3 * u);
}

// A double-headed eagle in silhouette: spread wings, two heads, a body and a tail.
void MarkEagle(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF c = r.center() + QPointF(0, 0.3 * u);
  QPainterPath bird;
  // Each side adds a six-point wing and a head disc, mirrored by the sign of side.
  for (qreal side : {-1.0, 1.0}) {
    QPolygonF wing{c + QPointF(side * 0.4 * u, -2 * u),   c + QPointF(side * 5.2 * u, -3.8 * u),
                   c + QPointF(side * 4.6 * u, -1.2 * u), c + QPointF(side * 5.0 * u, 0.4 * u),
                   c + QPointF(side * 3.4 * u, 2.0 * u),  c + QPointF(side * 0.4 * u, 2.0 * u)};
    bird.addPolygon(wing);
    bird.addEllipse(c + QPointF(side * 1.4 * u, -3.7 * u), 0.95 * u, 0.95 * u);
  }
  bird.addEllipse(c + QPointF(0, 0.3 * u), 1.3 * u, 3.0 * u);
  bird.addPolygon(QPolygonF{c + QPointF(-1.6 * u, 4.8 * u), c + QPointF(1.6 * u, 4.8 * u),
                            c + QPointF(0, 2 * u)});
  // Winding fill makes the overlapping parts fill as one solid area, and simplified() merges them
  // into a single outline before filling.
  bird.setFillRule(Qt::WindingFill);
  FillPath(p, bird.simplified(), ink);
}

void MarkShield(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  const QPointF o = r.topLeft();
  // The box depends on which of the three shield marks is set. PaintMark sends only those three
  // here.
  QRectF box;
  if (f.mark == Mark::HoistShield)
    box = QRectF(o + QPointF(3 * u, 2.4 * u), QSizeF(5 * u, 7.4 * u));
  if (f.mark == Mark::CornerShield)
    box = QRectF(o + QPointF(3.4 * u, 1.4 * u), QSizeF(3.8 * u, 4.8 * u));
  if (f.mark == Mark::SmallShield)
    box = QRectF(o + QPointF(3.6 * u, 3 * u), QSizeF(3.8 * u, 5.6 * u));
  const QPainterPath shield = ShieldPath(box);
  // The shield is filled with ink and outlined with ink2.
  FillPath(p, shield, Rgb(f.ink), QPen(Rgb(f.ink2), 0.7 * u));
  p.setPen(QPen(Qt::white, 0.8 * u, Qt::SolidLine, Qt::FlatCap));
  // HoistShield gets a white upright with two crossbars and CornerShield a white chevron.
  // SmallShield stays plain.
  if (f.mark == Mark::HoistShield) {
    const qreal x = box.center().x();
    p.drawLine(QPointF(x, box.top() + 1.0 * u), QPointF(x, box.bottom() - 1.6 * u));
    p.drawLine(QPointF(x - 1.2 * u, box.top() + 2.2 * u),
               QPointF(x + 1.2 * u, box.top() + 2.2 * u));
    p.drawLine(QPointF(x - 1.6 * u, box.top() + 3.7 * u),
               QPointF(x + 1.6 * u, box.top() + 3.7 * u));
  } else if (f.mark == Mark::CornerShield) {
    p.drawPolyline(QPolygonF{box.topLeft() + QPointF(0.6 * u, 3.2 * u),
                             box.topLeft() + QPointF(1.9 * u, 1.6 * u),
                             box.topLeft() + QPointF(3.2 * u, 3.2 * u)});
  }
}

void MarkCheckShield(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  // A 6 x 7 unit shield centred across the field, 3 units below its top.
  const QRectF box(r.center().x() - 3 * u, r.top() + 3 * u, 6 * u, 7 * u);
  const QPainterPath shield = ShieldPath(box);
  p.save();
  p.setClipPath(shield, Qt::IntersectClip);
  const qreal cell = 1.0 * u;
  // A 6 x 7 grid of one-unit cells, alternating ink and ink2 by the parity of row + col and
  // clipped to the shield outline.
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 6; ++col) {
      const QRgb colour = (row + col) % 2 == 0 ? f.ink : f.ink2;
      p.fillRect(QRectF(box.left() + col * cell, box.top() + row * cell, cell, cell), Rgb(colour));
    }
  }
  p.restore();
  // The outline is drawn after the clip is dropped, so its full width shows.
  FillPath(p, shield, Qt::NoBrush, QPen(Rgb(0xff9a1a1a), 0.5 * u));
}

void MarkTulip(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF c = r.center();
  p.setPen(QPen(ink, 0.8 * u, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // An open arc from 200 to 340 degrees forms the cup, with a stem line through the centre.
  p.drawArc(QRectF(c.x() - 1.6 * u, c.y() - 2.2 * u, 3.2 * u, 3.4 * u), 200 * 16, 140 * 16);
  p.drawLine(c + QPointF(0, -1.8 * u), c + QPointF(0, 1.6 * u));
}

void MarkArmillary(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  // Centred at the snapped 40 % of the width: round(18 x 0.4) = 7 pixels in from the field's left
  // edge.
  const QPointF c(Snap(r.left(), r.width(), 0.4), r.center().y());
  p.setPen(QPen(Rgb(f.ink), 1.0 * u));
  p.setBrush(Qt::NoBrush);
  // An unfilled ring in ink, with a small white shield in its middle outlined in ink2.
  p.drawEllipse(c, 3.1 * u, 3.1 * u);
  const QRectF box(c.x() - 1.4 * u, c.y() - 1.8 * u, 2.8 * u, 3.5 * u);
  FillPath(p, ShieldPath(box), Qt::white, QPen(Rgb(f.ink2), 0.7 * u));
}

// A line of script above a sword.
void MarkScript(QPainter& p, const QRectF& r, const QColor& ink) {
  const qreal u = Unit(r);
  const QPointF o = r.topLeft();
  QPainterPath script;
  // Two cubic waves across the upper half, with three short upright strokes added above them.
  script.moveTo(o + QPointF(4 * u, 5 * u));
  script.cubicTo(o + QPointF(6 * u, 2.4 * u), o + QPointF(7 * u, 6.6 * u),
                 o + QPointF(9 * u, 4.6 * u));
  script.cubicTo(o + QPointF(11 * u, 2.4 * u), o + QPointF(12 * u, 6.6 * u),
                 o + QPointF(14 * u, 4.4 * u));
  for (qreal x : {5.6, 8.4, 11.6}) {
    script.moveTo(o + QPointF(x * u, 2.6 * u));
    script.lineTo(o + QPointF(x * u, 4.4 * u));
  }
  p.setPen(QPen(ink, 0.8 * u, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(script);
  p.setPen(QPen(ink, 0.9 * u, Qt::SolidLine, Qt::RoundCap));
  // The sword is a 10-unit horizontal blade with a short crossguard 1.4 units from its right end.
  p.drawLine(o + QPointF(4 * u, 8.4 * u), o + QPointF(14 * u, 8.4 * u));
  p.drawLine(o + QPointF(12.6 * u, 7.4 * u), o + QPointF(12.6 * u, 9.4 * u));
}

void MarkHoistOrnament(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  const QRectF strip(r.left(), r.top(), 2.5 * u, r.height());
  p.fillRect(strip, Rgb(f.ink));
  p.setPen(Qt::NoPen);
  p.setBrush(Rgb(f.ink2));
  // Diamonds are placed every 3 units starting 1.5 units down. In a 12-unit field that is 1.5,
  // 4.5, 7.5 and 10.5, four in all.
  for (qreal y = r.top() + 1.5 * u; y < r.bottom(); y += 3 * u) {
    const QPointF c(strip.center().x(), y);
    p.drawPolygon(QPolygonF{c + QPointF(0, -1.1 * u), c + QPointF(0.9 * u, 0),
                            c + QPointF(0, 1.1 * u), c + QPointF(-0.9 * u, 0)});
  }
}

void PaintMark(QPainter& p, const QRectF& r, const FlagSpec& f) {
  const qreal u = Unit(r);
  const QColor ink = Rgb(f.ink);
  switch (f.mark) {
    // PaintQuestion draws Slash, so here it draws nothing, the same as None.
    case Mark::None:
    case Mark::Slash:
      return;
    case Mark::Disc:
      FillPath(p, Circle(r.center(), 3.6 * u), ink);
      return;
    case Mark::Star:
      // A five-point star nudged 0.4 units down from the centre.
      FillPath(p, StarPath(r.center() + QPointF(0, 0.4 * u), 4.4 * u, 1.75 * u), ink);
      return;
    case Mark::ChinaStars:
      MarkChina(p, r, ink);
      return;
    case Mark::CrescentStar:
      MarkTurkey(p, r, ink);
      return;
    case Mark::PakistanBand:
      MarkPakistan(p, r, ink);
      return;
    case Mark::IsraelStripes:
      MarkIsrael(p, r, ink);
      return;
    case Mark::HoistTriangle:
    case Mark::BosniaTriangle:
      MarkTriangles(p, r, f);
      return;
    case Mark::Taeguk:
      MarkTaeguk(p, r, f);
      return;
    case Mark::Sun:
      MarkSun(p, r, ink);
      return;
    case Mark::Eagle:
      MarkEagle(p, r, ink);
      return;
    case Mark::HoistShield:
    case Mark::CornerShield:
    case Mark::SmallShield:
      MarkShield(p, r, f);
      return;
    case Mark::CheckShield:
      MarkCheckShield(p, r, f);
      return;
    case Mark::Tulip:
      MarkTulip(p, r, ink);
      return;
    case Mark::Armillary:
      MarkArmillary(p, r, f);
      return;
    case Mark::Script:
      MarkScript(p, r, ink);
      return;
    case Mark::HoistOrnament:
      MarkHoistOrnament(p, r, f);
      return;
  }
}

// Declared ahead because PaintPair and PaintFlagBody call each other.
void PaintFlagBody(QPainter& p, const QRectF& r, int row);

// Two languages: the first flag's upper-left half, the second's lower-right half.
void PaintPair(QPainter& p, const QRectF& r, const FlagSpec& f) {
  QPainterPath upper, lower;
  // The two triangles on either side of the diagonal from bottom-left to top-right.
  upper.addPolygon(QPolygonF{r.topLeft(), r.topRight(), r.bottomLeft()});
  lower.addPolygon(QPolygonF{r.topRight(), r.bottomRight(), r.bottomLeft()});
  // Each half paints a whole flag clipped to its triangle. save and restore drop that clip before
  // the next half.
  for (const auto& [half, row] : {std::pair{upper, f.first}, std::pair{lower, f.second}}) {
    p.save();
    p.setClipPath(half, Qt::IntersectClip);
    PaintFlagBody(p, r, row);
    p.restore();
  }
  // A white line over the join hides the clipped edges where the two flags meet.
  p.setPen(QPen(Qt::white, 1.2 * Unit(r)));
  p.drawLine(r.bottomLeft(), r.topRight());
}

void PaintFlagBody(QPainter& p, const QRectF& r, int row) {
  // The row is used unchecked. LanguageFlag checks it against the table size, and the table's
  // split and ear rows all name rows inside the table.
  const FlagSpec& f = kFlags[static_cast<size_t>(row)];
  // Kinds that break add their mark through PaintMark below. The others return, because they draw
  // their own emblem or none.
  switch (f.kind) {
    case Kind::Bands:
      PaintBands(p, r, f);
      break;
    case Kind::Nordic:
      PaintNordic(p, r, f);
      break;
    case Kind::Stripes:
      PaintStripes(p, r, f.colors[0], f.colors[1], f.weights[0]);
      break;
    case Kind::UnionJack:
      PaintUnionJack(p, r);
      break;
    case Kind::Greece:
      PaintGreece(p, r);
      break;
    case Kind::Brazil:
      PaintBrazil(p, r);
      break;
    case Kind::Esperanto:
      PaintEsperanto(p, r);
      break;
    case Kind::Split:
      PaintPair(p, r, f);
      return;
    case Kind::Ear:
      // Paints the base row as it is, its own mark included. The badge comes later in PaintFlag,
      // outside the field clip.
      PaintFlagBody(p, r, f.first);
      return;
    case Kind::Question:
      PaintQuestion(p, r, f);
      return;
    case Kind::Big5:
      PaintBig5(p, r);
      return;
  }
  PaintMark(p, r, f);
}

// The hearing-impaired sign: an ear on a white tab over the flag's lower-right corner.
void PaintEarBadge(QPainter& p) {
  // Uses the 20 x 20 picture's own coordinates. The tab reaches from (10.5, 8.5) to (19.5, 19.5),
  // past the field's lower-right corner, which is why PaintFlag draws it after lifting the field
  // clip.
  const QRectF tab(10.5, 8.5, 9, 11);
  p.setPen(QPen(kFlagBorder, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(tab, 2, 2);
  const QPointF o = tab.topLeft();
  QPainterPath ear;
  ear.moveTo(o + QPointF(2.3, 4.6));
  // A negative sweep runs the arc clockwise on screen. The first arc traces the outer rim and the
  // second the inner fold.
  ear.arcTo(QRectF(o + QPointF(2.3, 1.6), QSizeF(4.6, 5.0)), 180, -200);
  ear.quadTo(o + QPointF(5.6, 7.0), o + QPointF(5.0, 8.2));
  ear.quadTo(o + QPointF(4.4, 9.6), o + QPointF(3.0, 9.0));
  ear.moveTo(o + QPointF(3.9, 4.8));
  ear.arcTo(QRectF(o + QPointF(3.9, 3.3), QSizeF(1.9, 2.2)), 180, -220);
  p.setPen(QPen(QColor(0x1a, 0x3a, 0x8a), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(ear);
  p.setPen(QPen(QColor(0x1a, 0x3a, 0x8a), 1.0, Qt::SolidLine, Qt::RoundCap));
  // A diagonal stroke across the ear from lower left to upper right.
  p.drawLine(o + QPointF(1.6, 9.4), o + QPointF(7.6, 1.6));
}

void PaintFlag(QPainter& p, int row) {
  p.save();
  // Clipped to the 18 x 12 field, so marks that reach past it, such as the sun's rays, are cut at
  // its edge.
  p.setClipRect(kFlagField);
  PaintFlagBody(p, kFlagField, row);
  p.restore();
  p.setPen(QPen(kFlagBorder, 1));
  p.setBrush(Qt::NoBrush);
  // Grown by half a pixel on each side, so the 1-pixel pen covers whole pixels just outside the
  // field: columns 0 and 19 and rows 3 and 16.
  p.drawRect(kFlagField.adjusted(-0.5, -0.5, 0.5, 0.5));
  // Only the row's own kind is checked, so only ear rows get the badge.
  if (kFlags[static_cast<size_t>(row)].kind == Kind::Ear) PaintEarBadge(p);
}

// ---------------------------------------------------------------------------------------------
// The application icon, drawn in a 64 x 64 design space: a film frame with a yellow subtitle
// bubble over its lower edge.

// Small sizes leave out the sprocket holes and the scenery, which would only blur.
void PaintFilmFrame(QPainter& p, bool withSprockets, bool withScenery) {
  // Coordinates are in the 64 x 64 design space; PaintAppIcon has already scaled the painter.
  const QRectF frame(3, 5, 58, 42);
  FillPath(
      p, RoundedBox(frame, 6),
      Vertical(frame.top(), frame.bottom(), QColor(0x4a, 0x56, 0x66), QColor(0x1d, 0x23, 0x2b)));
  if (withSprockets) {
    p.setBrush(QColor(0xdd, 0xe5, 0xee));
    // Seven holes 7.5 units apart along the top and bottom edges of the frame.
    for (int i = 0; i < 7; ++i) {
      p.drawRoundedRect(QRectF(7.5 + i * 7.5, 8, 4, 3.5), 1, 1);
      p.drawRoundedRect(QRectF(7.5 + i * 7.5, 40.5, 4, 3.5), 1, 1);
    }
  }
  const QRectF screen(8, 14, 48, 24);
  const QPainterPath picture = RoundedBox(screen, 2);
  FillPath(
      p, picture,
      Vertical(screen.top(), screen.bottom(), QColor(0x8c, 0xc8, 0xf7), QColor(0x2a, 0x66, 0xb0)));
  if (!withScenery) return;
  p.save();
  // The sun and hills are clipped to the rounded screen, so the hills can run to its edges without
  // overshooting the corners.
  p.setClipPath(picture);
  FillPath(p, Circle(QPointF(45, 21), 3.2), QColor(0xff, 0xf1, 0xb0));
  QPainterPath hills;
  hills.moveTo(8, 38);
  hills.lineTo(8, 31);
  hills.quadTo(18, 22, 28, 30);
  hills.quadTo(40, 21, 56, 29);
  hills.lineTo(56, 38);
  hills.closeSubpath();
  FillPath(p, hills, QColor(0x1f, 0x4f, 0x8c));
  p.restore();
}

void PaintSubtitleBubble(QPainter& p, qreal penWidth) {
  QPainterPath tail;
  tail.addPolygon(QPolygonF{QPointF(21, 50), QPointF(31, 50), QPointF(18, 60)});
  // The tail is merged with the rounded box before drawing, so one outline goes round both with no
  // seam where they join.
  const QPainterPath bubble = RoundedBox(QRectF(14, 33, 46, 19), 6).united(tail);
  FillPath(p, bubble, Vertical(33, 60, QColor(0xff, 0xe6, 0x75), QColor(0xf4, 0xb0, 0x00)),
           QPen(QColor(0x9c, 0x6a, 0x00), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5b, 0x3c, 0x00));
  // Two dark bars stand for lines of subtitle text, the second one shorter.
  p.drawRoundedRect(QRectF(20, 38.5, 34, 3.6), 1.8, 1.8);
  p.drawRoundedRect(QRectF(20, 44.5, 24, 3.6), 1.8, 1.8);
}

void PaintAppIcon(QPainter& p, int size) {
  // Everything is drawn in 64 units and then scaled. At size 16, the bubble pen's 64 / 16 = 4
  // units come to 1 pixel. From size 43 up the 1.5-unit floor takes over, for example 3 pixels at
  // 128.
  p.scale(size / 64.0, size / 64.0);
  // Sizes below 24 get neither extra, 24 to 31 get the scenery only, and 32 and up get both.
  PaintFilmFrame(p, size >= 32, size >= 24);
  // Keep the bubble's outline about a pixel wide at every size.
  PaintSubtitleBubble(p, std::max(1.5, 64.0 / size));
}

// ---------------------------------------------------------------------------------------------
// 16 x 16 pictures

void PaintBadge(QPainter& p, const QColor& colour, const QString& letter) {
  // A 13 x 13 box inset by 1.5, so its 1-pixel outline falls on whole pixels. The letter is
  // centred on the whole 16 x 16 picture.
  const QRectF box(1.5, 1.5, 13, 13);
  // The fill runs from a lighter to a slightly darker shade of the given colour, with a darker
  // still outline.
  FillPath(p, RoundedBox(box, 3.5),
           Vertical(box.top(), box.bottom(), colour.lighter(140), colour.darker(108)),
           QPen(colour.darker(160), 1));
  p.setFont(PixelFont(11, true));
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
}

void PaintGo(QPainter& p) {
  // A disc of radius 6.6 with a white play triangle pointing right.
  FillPath(p, Circle(QPointF(8, 8), 6.6),
           Vertical(1, 15, QColor(0x7c, 0xd3, 0x5a), QColor(0x2f, 0x8a, 0x1e)),
           QPen(QColor(0x23, 0x6b, 0x17), 1));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF{QPointF(6.2, 4.6), QPointF(11.4, 8), QPointF(6.2, 11.4)});
}

void PaintGear(QPainter& p) {
  const QPointF c(8, 8);
  QPainterPath gear;
  gear.addEllipse(c, 5.2, 5.2);
  for (int tooth = 0; tooth < 8; ++tooth) {
    QPainterPath t;
    t.addRect(QRectF(-1.4, -7.4, 2.8, 3.4));
    // Eight teeth 45 degrees apart, each a rectangle from 4 to 7.4 units out from the centre. Each
    // overlaps the 5.2-radius body, so the union joins them.
    gear = gear.united(QTransform().translate(c.x(), c.y()).rotate(tooth * 45.0).map(t));
  }
  // A 2.2-radius hole is cut from the middle.
  FillPath(p, gear.subtracted(Circle(c, 2.2)),
           Vertical(0.5, 15.5, QColor(0xa9, 0xb9, 0xcb), QColor(0x4d, 0x60, 0x77)),
           QPen(QColor(0x34, 0x42, 0x53), 0.9));
}

void PaintBasket(QPainter& p) {
  p.setPen(QPen(QColor(0x7a, 0x48, 0x14), 1.4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The handle is the upper half of an ellipse. It is drawn first so that the rim bar, drawn last,
  // covers its ends.
  p.drawArc(QRectF(4, 1.8, 8, 9), 0, 180 * 16);
  const QPolygonF body{QPointF(1.8, 7.5), QPointF(14.2, 7.5), QPointF(12.6, 14.5),
                       QPointF(3.4, 14.5)};
  QPainterPath basket;
  basket.addPolygon(body);
  basket.closeSubpath();
  FillPath(p, basket, Vertical(7, 15, QColor(0xec, 0xae, 0x5c), QColor(0xb8, 0x6a, 0x22)),
           QPen(QColor(0x7a, 0x48, 0x14), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setPen(QPen(QColor(0x8a, 0x52, 0x18), 0.8));
  // The weave: three uprights and one crossing line.
  for (qreal x : {5.4, 8.0, 10.6}) p.drawLine(QPointF(x, 8.6), QPointF(x, 13.6));
  p.drawLine(QPointF(2.8, 10.8), QPointF(13.2, 10.8));
  // The rim bar across the top of the body sits over both the handle and the body.
  p.fillRect(QRectF(1, 6.4, 14, 1.8), QColor(0x8a, 0x52, 0x18));
}

void PaintTick(QPainter& p) {
  // Round caps and a round join keep the thick stroke's ends and bend smooth at 16 pixels.
  p.setPen(QPen(QColor(0xd4, 0x1a, 0x1a), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF{QPointF(3, 8.6), QPointF(6.4, 12), QPointF(13, 4)});
}

void PaintMagnifier(QPainter& p) {
  // A dark rim around a lighter grip keeps the handle visible on dark themes too.
  p.setPen(QPen(QColor(0x3a, 0x2a, 0x1a), 3.4, Qt::SolidLine, Qt::RoundCap));
  // The handle goes first, so the lens drawn afterwards covers its inner end.
  p.drawLine(QPointF(10.4, 10.4), QPointF(13.8, 13.8));
  p.setPen(QPen(QColor(0xb0, 0x86, 0x58), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(10.6, 10.6), QPointF(13.8, 13.8));
  // The highlight gradient is centred up and to the left of the lens centre.
  QRadialGradient glass(QPointF(5.4, 5.2), 5.5);
  glass.setColorAt(0, QColor(0xf2, 0xf9, 0xff));
  glass.setColorAt(1, QColor(0x93, 0xc4, 0xec));
  FillPath(p, Circle(QPointF(6.6, 6.6), 4.6), glass, QPen(QColor(0x33, 0x50, 0x72), 1.6));
  p.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // A short white arc in the upper left of the lens serves as a glint.
  p.drawArc(QRectF(3.8, 3.8, 5.6, 5.6), 100 * 16, 70 * 16);
}

void PaintSmall(QPainter& p, int index) {
  // An index with no case paints nothing and stays transparent.
  switch (index) {
    case 0:
      PaintBadge(p, QColor(0xe8, 0x73, 0x1c), QStringLiteral("S"));
      return;
    case 1:
      PaintBadge(p, QColor(0x12, 0x96, 0x88), QStringLiteral("T"));
      return;
    case 2:
      PaintGo(p);
      return;
    case 3:
      PaintGear(p);
      return;
    case 4:
      PaintBadge(p, QColor(0x7b, 0x4f, 0xc4), QStringLiteral("D"));
      return;
    case 5:
      PaintBasket(p);
      return;
    case 6:
      PaintTick(p);
      return;
    case 7:
      PaintMagnifier(p);
      return;
    case 8:
      PaintBadge(p, QColor(0x3b, 0x96, 0x2f), QStringLiteral("P"));
      return;
    case 9:
      PaintBadge(p, QColor(0x2f, 0x6f, 0xc9), QStringLiteral("R"));
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// 32 x 32 pictures of the movie list's context menu

void PaintInfoGlyph(QPainter& p, QPointF top, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  // A dot above a rounded bar. top is the dot's top, and the bar starts 5.2 below it.
  p.drawEllipse(top + QPointF(0, 1.8), 2.0, 2.0);
  p.drawRoundedRect(QRectF(top.x() - 1.8, top.y() + 5.2, 3.6, 10), 1.2, 1.2);
}

void PaintDatabaseInfo(QPainter& p) {
  FillPath(p, RoundedBox(QRectF(2.5, 5.5, 27, 21), 4),
           Vertical(5, 27, QColor(0xff, 0xd8, 0x4d), QColor(0xe8, 0xb0, 0x0c)),
           QPen(QColor(0x8c, 0x6a, 0x00), 1));
  PaintInfoGlyph(p, QPointF(16, 7.5), QColor(0x1a, 0x1a, 0x1a));
}

void PaintOtherInfo(QPainter& p) {
  FillPath(p, Circle(QPointF(16, 16), 13.5),
           Vertical(2, 30, QColor(0x9a, 0x62, 0xe0), QColor(0x55, 0x1f, 0x9c)),
           QPen(QColor(0x3d, 0x14, 0x72), 1));
  PaintInfoGlyph(p, QPointF(16, 7), Qt::white);
}

void PaintCover(QPainter& p) {
  // A white poster sheet holds a picture panel with sun and hills, and two grey bars below it for
  // title text.
  const QRectF poster(6.5, 1.5, 19, 29);
  p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1));
  p.setBrush(QColor(0xfb, 0xfb, 0xf7));
  p.drawRect(poster);
  const QRectF art(8.5, 3.5, 15, 18);
  p.fillRect(art,
             Vertical(art.top(), art.bottom(), QColor(0xff, 0xc0, 0x70), QColor(0xc0, 0x46, 0x3a)));
  FillPath(p, Circle(QPointF(19, 8.5), 2.6), QColor(0xff, 0xf4, 0xb8));
  QPainterPath hills;
  hills.moveTo(art.bottomLeft());
  hills.lineTo(8.5, 16);
  hills.lineTo(13, 11.5);
  hills.lineTo(17, 15.5);
  hills.lineTo(20, 13);
  hills.lineTo(23.5, 16.5);
  hills.lineTo(art.bottomRight());
  hills.closeSubpath();
  FillPath(p, hills, QColor(0x3a, 0x2a, 0x4a));
  p.fillRect(QRectF(8.5, 23.5, 15, 2), QColor(0x55, 0x55, 0x55));
  p.fillRect(QRectF(10.5, 27, 11, 1.5), QColor(0x99, 0x99, 0x99));
}

// ---------------------------------------------------------------------------------------------

void PaintDonate(QPainter& p) {
  // The 0.5 inset puts the 1-pixel outline on whole pixels. A radius of 9.5, half the height,
  // makes both ends full semicircles.
  const QRectF pill(0.5, 0.5, 99, 19);
  const QPainterPath button = RoundedBox(pill, 9.5);
  FillPath(p, button, Vertical(0, 20, QColor(0xff, 0xe7, 0x8a), QColor(0xf7, 0xb5, 0x1e)),
           QPen(QColor(0xc4, 0x84, 0x08), 1));
  // A soft highlight over the upper half gives the button its gloss.
  p.save();
  // The highlight is clipped to the pill, so it follows the rounded ends.
  p.setClipPath(button);
  p.fillRect(QRectF(1, 1, 98, 8),
             Vertical(1, 9, QColor(255, 255, 255, 120), QColor(255, 255, 255, 20)));
  p.restore();
  QPainterPath heart;
  // Two cubic curves run from the bottom point up to a dip at 7.6 and back, forming the heart.
  heart.moveTo(14, 15);
  heart.cubicTo(6.5, 10, 8.5, 4.5, 14, 7.6);
  heart.cubicTo(19.5, 4.5, 21.5, 10, 14, 15);
  FillPath(p, heart, QColor(0xd9, 0x28, 0x32));
  p.setFont(PixelFont(12, true));
  p.setPen(QColor(0x1f, 0x3a, 0x73));
  // The text is centred in the area to the right of the heart.
  p.drawText(QRectF(22, 0, 70, 20), Qt::AlignCenter, QStringLiteral("Donate"));
}

}  // namespace

QIcon AppIcon() {
  // One pixmap per listed size, so the icon has a ready image at each of them. Each comes from the
  // cache.
  QIcon icon;
  for (int size : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) icon.addPixmap(AppIconPixmap(size));
  return icon;
}

QPixmap AppIconPixmap(int size) {
  // A zero or negative size returns a null pixmap and is never cached.
  if (size <= 0) return QPixmap();
  // The size is part of the key, so each size is painted and cached once.
  return Cached(QStringLiteral("orvane-icon-%1").arg(size), size, size,
                [size](QPainter& p) { PaintAppIcon(p, size); });
}

QPixmap LanguageFlag(int row) {
  // Rows outside the table return a null pixmap. PaintFlagBody depends on this check for its
  // unchecked index.
  if (row < 0 || row >= kLanguageFlagCount) return QPixmap();
  // Every flag is a 20 x 20 picture, with the field inside it set by kFlagField.
  return Cached(QStringLiteral("orvane-flag-%1").arg(row), 20, 20,
                [row](QPainter& p) { PaintFlag(p, row); });
}

QPixmap SmallPicture(int index) {
  // Indices out of range return a null pixmap before any cache look-up.
  if (index < 0 || index >= kSmallPictureCount) return QPixmap();
  return Cached(QStringLiteral("orvane-small-%1").arg(index), 16, 16,
                [index](QPainter& p) { PaintSmall(p, index); });
}

QPixmap LargePicture(int index) {
  // Indices out of range return a null pixmap before any cache look-up.
  if (index < 0 || index >= kLargePictureCount) return QPixmap();
  return Cached(QStringLiteral("orvane-large-%1").arg(index), 32, 32, [index](QPainter& p) {
    // Indices 0 to 2 each paint one picture. Any other index that passes the range check leaves
    // the transparent fill.
    if (index == 0) PaintDatabaseInfo(p);
    if (index == 1) PaintOtherInfo(p);
    if (index == 2) PaintCover(p);
  });
}

// One fixed key and size. The plain function converts to the std::function that Cached takes.
QPixmap DonateButton() { return Cached(QStringLiteral("orvane-donate"), 100, 20, PaintDonate); }

}  // namespace orvane::art
