/*
 * Turns a movie's poster into its row picture by decoding the JPEG to RGBA and stretching it to
 * kCoverSize, and draws a placeholder when there is no poster or it fails to decode.
 */
#include "window/MoviePicture.h"

#include <QPainter>

#include "session/Records.h"
#include "window/Artwork.h"

namespace orvane {

namespace {

constexpr int kIconSize = 32;
constexpr int kMarkPoints = 14;

QPixmap Placeholder(const QColor& background, const QColor& mark) {
  QPixmap picture(kCoverSize);
  picture.fill(background);
  QPainter painter(&picture);
  const int width = kCoverSize.width();
  const int height = kCoverSize.height();
  painter.drawPixmap(2, height / 4, art::AppIconPixmap(kIconSize));
  QFont font = painter.font();
  font.setPointSize(kMarkPoints);
  painter.setFont(font);
  painter.setPen(mark);
  // For the 56 x 75 cover, the "?" starts at (36, 14).
  const QRect markBox(width / 2 + 8, height / 3 - 11, width, height);
  painter.drawText(markBox, Qt::AlignLeft | Qt::AlignTop, "?");
  return picture;
}

}  // namespace

QImage PosterImage(const JpegPicture& poster) {
  const std::vector<uint8_t> rgba = poster.DecodeRgba();
  // Empty pixels or a non-positive size give a null image, which MakeMoviePicture replaces with
  // the placeholder.
  if (rgba.empty() || poster.Width() <= 0 || poster.Height() <= 0) return QImage();
  const QImage view(rgba.data(), poster.Width(), poster.Height(), poster.Width() * 4,
                    QImage::Format_RGBA8888);
  // The QImage wraps the rgba buffer without owning it, so it is copied before rgba goes out of
  // scope.
  return view.copy();
}

QPixmap MakeMoviePicture(const MOVIE_INFO& movie, const QColor& background, const QColor& mark) {
  if (!movie.poster || movie.poster->IsEmpty()) return Placeholder(background, mark);
  const QImage poster = PosterImage(*movie.poster);
  if (poster.isNull()) return Placeholder(background, mark);
  // The proportions are not kept: every row shows a picture of the same size.
  return QPixmap::fromImage(
      poster.scaled(kCoverSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace orvane
