// The picture of a movie row: the poster stretched over 56 x 75 pixels, or, without a poster,
// the application icon on the theme colour with a "?" in the given colour.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace orvane {

struct MOVIE_INFO;
class JpegPicture;

constexpr QSize kCoverSize(56, 75);

// The decoded poster, or a null image when it cannot be decoded.
QImage PosterImage(const JpegPicture& poster);
QPixmap MakeMoviePicture(const MOVIE_INFO& movie, const QColor& background, const QColor& mark);

}  // namespace orvane
