// The site menu of the "GO!" button, the language box, and the theme menu of the title strip.
#include <QActionGroup>
#include <QPainter>
#include <QToolButton>

#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "window/Artwork.h"
#include "window/LangComboBox.h"
#include "window/SiteMenu.h"
#include "window/Themes.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

// Indices into art::SmallPicture used by the menu's marks and commands.
constexpr int kCheckMark = 6;
constexpr int kCommandPicture = 3;
constexpr int kFirstOwnClosedImage = 27;  // rows from here show their own flag in the closed box
const QColor kCommandColor(Qt::red);

// Black and white, the background left transparent: the mark of a site the language disables.
QPixmap MonochromeCopy(const QPixmap& picture) {
  // Converted so each scan line can be read as one QRgb per pixel, whatever the source format.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Mostly transparent pixels become fully transparent; the rest become black below gray 160
      // and white from 160 up.
      if (qAlpha(line[x]) < 128) {
        line[x] = qRgba(0, 0, 0, 0);
      } else {
        line[x] = qGray(line[x]) < 160 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      }
    }
  }
  return QPixmap::fromImage(image);
}

// A hidden action counts as disabled, but a hidden site keeps the state its language gives it.
constexpr const char* kSiteEnabled = "siteEnabled";

bool IsSiteEnabled(const QAction* item) {
  const QVariant enabled = item->property(kSiteEnabled);
  // Until CmbLangChange has set the property, the action's own enabled state decides.
  return enabled.isValid() ? enabled.toBool() : item->isEnabled();
}

QString HostCaption(const Site& site) {
  QString caption = QString::fromStdString(HostOf(site));
  // A site with a second host shows both, joined by " / ".
  if (site.secondHost) caption += QString(" / ") + site.secondHost;
  return caption;
}

}  // namespace

void TForm1::BuildSiteMenu() {
  ButtSearchMenu = new SiteMenu(this);
  ButtSearchMenu->setObjectName("ButtSearchMenu");
  SiteItems.clear();
  // One item per site in table order, so SiteItems[row] matches SiteRow and SiteBit for the same
  // row.
  for (const Site& site : Sites()) {
    SiteItems.push_back(
        AddSiteItem(QString("MnuUse") + site.name, HostCaption(site), site.menuPicture));
  }
  // The named items are found by SiteRow rather than by position, so they stay right if the table
  // order changes.
  MnuUseSP = SiteItems[SiteRow("sp")];
  MnuUseSubTit = SiteItems[SiteRow("subtit")];
  MnuUseDivxSubs = SiteItems[SiteRow("divxsubs")];
  MnuUseAnySubs = SiteItems[SiteRow("anysubs")];
  MnuUseSubsRo = SiteItems[SiteRow("subsro")];
  MnuUsePodnapisi = SiteItems[SiteRow("podnapisi")];
  MnuServersSeparator = ButtSearchMenu->addSeparator();
  MnuServersSeparator->setObjectName("MnuServersSeparator");
  MnuCheckAllServers =
      ButtSearchMenu->addAction(QIcon(art::SmallPicture(kCommandPicture)), "check all");
  MnuUnCheckAllServers =
      ButtSearchMenu->addAction(QIcon(art::SmallPicture(kCommandPicture)), "uncheck all");
  MnuCheckAllServers->setObjectName("MnuCheckAllServers");
  MnuUnCheckAllServers->setObjectName("MnuUnCheckAllServers");
  for (QAction* command : {MnuCheckAllServers, MnuUnCheckAllServers}) {
    QFont bold = command->font();
    bold.setBold(true);
    command->setFont(bold);
    ButtSearchMenu->SetCaptionColor(command, kCommandColor);
  }
  // The menu calls this painter for each caption so the check mark can be drawn beside it.
  ButtSearchMenu->SetCaptionPainter([this](QPainter& painter, QAction* item, const QRect& caption) {
    MnuUseSPDrawCaption(painter, item, caption);
  });
}

QAction* TForm1::AddSiteItem(const QString& name, const QString& caption, int picture) {
  QAction* item = ButtSearchMenu->addAction(QIcon(art::SmallPicture(picture)), caption);
  item->setObjectName(name);
  item->setCheckable(true);
  // Every site starts checked.
  item->setChecked(true);
  return item;
}

void TForm1::BuildThemeMenu() {
  SpTBXSubmenuItem1 = new QToolButton(SpTBXTitleBar1);
  SpTBXSubmenuItem1->setObjectName("SpTBXSubmenuItem1");
  SpTBXSubmenuItem1->setArrowType(Qt::DownArrow);
  SpTBXSubmenuItem1->setAutoRaise(true);
  SpTBXSubmenuItem1->setPopupMode(QToolButton::InstantPopup);
  // The stylesheet hides the menu indicator; the down arrow set above is the button's only mark.
  SpTBXSubmenuItem1->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0px; }");
  SpTBXSubmenuItem1->setToolTip("Themes");
  SpTBXSubmenuItem1Menu = new QMenu(SpTBXSubmenuItem1);
  SpTBXSubmenuItem1Menu->setObjectName("SpTBXSubmenuItem1Menu");
  SpTBXThemeGroupItem2 = new QActionGroup(SpTBXSubmenuItem1Menu);
  SpTBXThemeGroupItem2->setObjectName("SpTBXThemeGroupItem2");
  // Exclusive, so checking one theme unchecks the one before.
  SpTBXThemeGroupItem2->setExclusive(true);
  for (const QString& name : ThemeKit::Names()) {
    QAction* item = SpTBXSubmenuItem1Menu->addAction(name);
    // Spaces are dropped from the object name, e.g. "Theme" plus the theme name without its
    // spaces.
    item->setObjectName("Theme" + QString(name).remove(' '));
    item->setCheckable(true);
    item->setChecked(name == ThemeKit::Current());
    SpTBXThemeGroupItem2->addAction(item);
  }
  SpTBXSubmenuItem1->setMenu(SpTBXSubmenuItem1Menu);
}

void TForm1::ConnectMenuHandlers() {
  connect(MnuCheckAllServers, &QAction::triggered, this,
          [this] { MnuCheckAllServersClick(MnuCheckAllServers); });
  connect(MnuUnCheckAllServers, &QAction::triggered, this,
          [this] { MnuCheckAllServersClick(MnuUnCheckAllServers); });
  connect(CmbLang, &QComboBox::currentIndexChanged, this, &TForm1::CmbLangChange);
  connect(SpTBXThemeGroupItem2, &QActionGroup::triggered, this, &TForm1::SpTBXThemeGroupItem2Click);
}

uint8_t TForm1::SiteMask() const {
  orvane::SiteMask mask;
  for (size_t row = 0; row < SiteItems.size(); ++row) {
    // A site counts only when checked and not disabled by the language; the cast below keeps only
    // the low eight bits.
    if (SiteItems[row]->isChecked() && IsSiteEnabled(SiteItems[row]))
      mask |= SiteBit(static_cast<int>(row));
  }
  return static_cast<uint8_t>(mask.Bits());
}

void TForm1::MnuCheckAllServersClick(QAction* sender) {
  for (QAction* item : ButtSearchMenu->actions()) {
    // Everything else in the menu is a site item, and all of them are set to the command's state.
    if (item == MnuServersSeparator || item == MnuCheckAllServers || item == MnuUnCheckAllServers)
      continue;
    item->setChecked(sender == MnuCheckAllServers);
  }
}

void TForm1::MnuUseSPDrawCaption(QPainter& painter, QAction* item, const QRect& caption) const {
  if (!item->isChecked()) return;
  const QPixmap mark = art::SmallPicture(kCheckMark);
  // The mark sits 4 pixels right of the caption, centred on its height; unchecked items get no
  // mark.
  const QPoint at(caption.right() + 1 + 4, caption.top() + (caption.height() - mark.height()) / 2);
  // A site the language disables shows a black-and-white copy of the mark.
  painter.drawPixmap(at, IsSiteEnabled(item) ? mark : MonochromeCopy(mark));
}

void TForm1::FillCmbLang() {
  // Flags and names are filled in the same loop, so flag n belongs to language row n.
  QVector<QPixmap> flags;
  QStringList names;
  for (int32_t row = 0; row < Languages.GetCount(); ++row) {
    flags.append(art::LanguageFlag(row));
    names.append(QString::fromUtf8(Languages.GetName(row)));
  }
  CmbLang->SetImages(flags);
  CmbLang->SetImageAdjuster([this](int row, int& image) { CmbLangAdjustImageIndex(row, image); });
  CmbLang->SetRows(names);
}

void TForm1::CmbLangChange() {
  // The bits of the sites that serve the chosen language; the empty first argument is passed as it
  // stands.
  const orvane::SiteMask served(Languages.GetSiteBits("", CmbLang->currentIndex()));
  for (size_t row = 0; row < SiteItems.size(); ++row) {
    const bool enabled = served.Has(SiteBit(static_cast<int>(row)));
    // The property is stored too, so IsSiteEnabled still gets the language's answer when the
    // action is hidden.
    SiteItems[row]->setProperty(kSiteEnabled, enabled);
    SiteItems[row]->setEnabled(enabled);
  }
}

void TForm1::CmbLangAdjustImageIndex(int index, int& imageIndex) const {
  if (index >= 0) {
    // A list row shows the flag with its own index.
    imageIndex = index;
  } else if (index == -1) {
    // In the closed box, current rows below kFirstOwnClosedImage keep the image index they were
    // given.
    if (CmbLang->currentIndex() >= kFirstOwnClosedImage) imageIndex = CmbLang->currentIndex();
  } else {
    // Any other negative index shows no image.
    imageIndex = -1;
  }
}

void TForm1::SpTBXThemeGroupItem2Click(QAction* item) {
  ThemeKit::Apply(item->text());
  // Checked explicitly after ThemeKit::Apply, before the status texts take the new theme's
  // colours.
  item->setChecked(true);
  ColourStatusTexts();
}

}  // namespace orvane
