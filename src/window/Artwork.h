// The window's pictures, drawn by the program itself (no image files): the application icon,
// the 20 x 20 language flags, the 16 x 16 pictures of menus, tabs and the settings tree, the
// 32 x 32 pictures of the movie list's context menu, and the donate button. Pictures are
// drawn once and cached; an index out of range gives a null pixmap.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace orvane::art {

// The application icon at any size (also the About tab's picture).
QIcon AppIcon();
QPixmap AppIconPixmap(int size);

// Flag of language row 0..52 of the language table, 20 x 20 (row order of the table).
constexpr int kLanguageFlagCount = 53;
QPixmap LanguageFlag(int row);

// TBImageList16x16, 10 pictures of 16 x 16:
//   0 SP site, 1 SubTit site, 2 (spare: search), 3 options / "check all", 4 DivxSubs site,
//   5 "Things to grab", 6 the red check mark, 7 search results tab / AnySubs site,
//   8 Podnapisi site, 9 SubsRo site.
constexpr int kSmallPictureCount = 10;
QPixmap SmallPicture(int index);

// TBImageList32x32: 0 "IMDB info...", 1 "YMovies info...", 2 cover.
constexpr int kLargePictureCount = 3;
QPixmap LargePicture(int index);

// The 100 x 20 "paypal donate" button picture.
QPixmap DonateButton();

}  // namespace orvane::art
