// The movie list's context menu (the movie's pages on IMDB and YMovies, saving its poster),
// the "Grab poster from IMDB" option and the IMDB link beside it.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QTreeWidget>

#include "download/SafeFileName.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "transfer/UrlEncode.h"
#include "window/Artwork.h"
#include "window/Unit1.h"
#include "window/Utf8.h"

namespace orvane {

namespace {

constexpr const char* kInfoHint = "Get Movie Info...";
constexpr int kMenuIconSize = 32;

// The menu's pictures at their own size rather than the small one menus use.
class LargeMenuIcons : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    // Menus draw icons at the small icon size, so answering 32 here shows the large pictures at
    // full size.
    if (metric == PM_SmallIconSize) return kMenuIconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                     const QPixmap& picture) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  // The cover item gets an empty pixmap and so no icon.
  if (!picture.isNull()) item->setIcon(QIcon(picture));
  return item;
}

// The last part of a poster's address, whichever separator ends its folder part.
QString PosterFileName(const std::string& posterUrl) {
  QString name = QString::fromUtf8(posterUrl);
  // Slashes become backslashes so one search finds the last folder separator.
  name.replace('/', '\\');
  const qsizetype cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf(':'));
  return name.mid(cut + 1);
}

}  // namespace

void TForm1::BuildMovieMenu() {
  SpTBXPopupMenu1 = new QMenu(LVMovies);
  SpTBXPopupMenu1->setObjectName("SpTBXPopupMenu1");
  auto* style = new LargeMenuIcons;
  // QWidget::setStyle does not take ownership, so the style is parented to the menu and deleted
  // with it.
  style->setParent(SpTBXPopupMenu1);
  SpTBXPopupMenu1->setStyle(style);
  SpTBXPopupMenu1->setToolTipsVisible(true);
  SpTBXItem1 = AddMenuItem(SpTBXPopupMenu1, "SpTBXItem1", "IMDB info...", art::LargePicture(0));
  SpTBXItem3 = AddMenuItem(SpTBXPopupMenu1, "SpTBXItem3", "YMovies info...", art::LargePicture(1));
  SpTBXItem4 = AddMenuItem(SpTBXPopupMenu1, "SpTBXItem4", "Grab cover to...", QPixmap());
  for (QAction* info : {SpTBXItem1, SpTBXItem3}) {
    info->setToolTip(kInfoHint);
    info->setStatusTip(kInfoHint);
  }
  LVMovies->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LVMovies, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The request position is in viewport coordinates, so it is mapped from the viewport, not from
    // the list.
    SpTBXPopupMenu1->popup(LVMovies->viewport()->mapToGlobal(at));
  });
  connect(SpTBXItem1, &QAction::triggered, this, &TForm1::SpTBXItem1Click);
  connect(SpTBXItem3, &QAction::triggered, this, &TForm1::SpTBXItem3Click);
  connect(SpTBXItem4, &QAction::triggered, this, &TForm1::SpTBXItem4Click);
  connect(CheckIMDBPoster, &QCheckBox::toggled, this, &TForm1::CheckIMDBPosterClick);
  connect(LblImdbLink, &QLabel::linkActivated, this, &TForm1::LblImdbLinkClick);
}

void TForm1::SpTBXItem1Click() {
  const QTreeWidgetItem* row = LVMovies->selectedItems().value(0);
  if (row == nullptr) return;
  // Searches by the title in column 1, sent as URL-encoded bytes.
  OpenLink("http://" + MovieDatabaseHost() + "/find?q=" + UrlEncode(Bytes(row->text(1))));
}

void TForm1::SpTBXItem3Click() {
  const QTreeWidgetItem* row = LVMovies->selectedItems().value(0);
  if (row == nullptr) return;
  OpenLink("http://" + YMoviesHost() + "/mv/search?p=" + UrlEncode(Bytes(row->text(1))));
}

void TForm1::SpTBXItem4Click() {
  QTreeWidgetItem* row = LVMovies->selectedItems().value(0);
  if (row == nullptr) return;
  // The row's position in the list is used as the movie index.
  const MOVIE_INFO& movie = *Session->GetMovie(LVMovies->indexOfTopLevelItem(row));
  if (movie.poster == nullptr || movie.poster->IsEmpty()) {
    LblStatusBar->setText("No poster available. Sorry...");
    return;
  }
  CheckedFileDialog dialog(this, QString());
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The suggested name is the poster address's file name passed through SafeFileName.
  dialog.selectFile(QString::fromUtf8(SafeFileName(Bytes(PosterFileName(movie.posterUrl)))));
  const std::optional<QString> chosen = Dialogs.Run(dialog);
  if (!chosen) return;
  // The poster is saved as the JPEG file it came as.
  std::string errorText;
  // The bytes are written unchanged; on failure the error text is shown and the status bar keeps
  // its old text.
  if (!WriteFileAtomically(std::filesystem::path(Bytes(*chosen)), movie.poster->Bytes(),
                           errorText)) {
    Boxes.Show(this, QString::fromUtf8(errorText), "Poster not saved", QMessageBox::Critical);
    return;
  }
  LblStatusBar->setText("Done. Poster grabbed.");
}

// Affects the searches started from now on.
void TForm1::CheckIMDBPosterClick() { Session->imdbPosters = CheckIMDBPoster->isChecked(); }

// Always opens the movie database's front page, whatever link the label holds.
void TForm1::LblImdbLinkClick() { OpenLink("http://" + MovieDatabaseHost() + "/"); }

}  // namespace orvane
