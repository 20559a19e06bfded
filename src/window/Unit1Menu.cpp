// The site menu of the "GO!" button, the language box, and the theme menu of the title strip.
#include <QActionGroup>
#include <QPainter>
#include <QToolButton>

#include "session/SubsServer.h"
#include "sites/Hosts.h"
#include "window/Artwork.h"
#include "window/LangComboBox.h"
#include "window/SiteMenu.h"
#include "window/Themes.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

constexpr int kCheckMark = 6;
constexpr int kCommandPicture = 3;
constexpr int kFirstOwnClosedImage = 27;  // rows from here show their own flag in the closed box
const QColor kCommandColor(Qt::red);
const char* const kSubTitSecondHost = "subtitles.subtit.test";

// Black and white, the background left transparent: the mark of a site the language disables.
QPixmap MonochromeCopy(const QPixmap& picture) {
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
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
  return enabled.isValid() ? enabled.toBool() : item->isEnabled();
}

QString HostCaption(int row) {
  QString caption = kSiteHosts[row];
  if (row == kRowSubTit) caption += QString(" / ") + kSubTitSecondHost;
  return caption;
}

}  // namespace

void TForm1::BuildSiteMenu() {
  ButtSearchMenu = new SiteMenu(this);
  ButtSearchMenu->setObjectName("ButtSearchMenu");
  MnuUseSP = AddSiteItem("MnuUseSP", HostCaption(kRowSP), 0);
  MnuUseSubTit = AddSiteItem("MnuUseSubTit", HostCaption(kRowSubTit), 1);
  MnuUseDivxSubs = AddSiteItem("MnuUseDivxSubs", HostCaption(kRowDivxSubs), 4);
  MnuUseAnySubs = AddSiteItem("MnuUseAnySubs", HostCaption(kRowAnySubs), 7);
  MnuUseSubsRo = AddSiteItem("MnuUseSubsRo", HostCaption(kRowSubsRo), 9);
  MnuUsePodnapisi = AddSiteItem("MnuUsePodnapisi", HostCaption(kRowPodnapisi), 8);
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
  ButtSearchMenu->SetCaptionPainter([this](QPainter& painter, QAction* item, const QRect& caption) {
    MnuUseSPDrawCaption(painter, item, caption);
  });
}

QAction* TForm1::AddSiteItem(const QString& name, const QString& caption, int picture) {
  QAction* item = ButtSearchMenu->addAction(QIcon(art::SmallPicture(picture)), caption);
  item->setObjectName(name);
  item->setCheckable(true);
  item->setChecked(true);
  return item;
}

void TForm1::BuildThemeMenu() {
  SpTBXSubmenuItem1 = new QToolButton(SpTBXTitleBar1);
  SpTBXSubmenuItem1->setObjectName("SpTBXSubmenuItem1");
  SpTBXSubmenuItem1->setArrowType(Qt::DownArrow);
  SpTBXSubmenuItem1->setAutoRaise(true);
  SpTBXSubmenuItem1->setPopupMode(QToolButton::InstantPopup);
  SpTBXSubmenuItem1->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0px; }");
  SpTBXSubmenuItem1->setToolTip("Themes");
  SpTBXSubmenuItem1Menu = new QMenu(SpTBXSubmenuItem1);
  SpTBXSubmenuItem1Menu->setObjectName("SpTBXSubmenuItem1Menu");
  SpTBXThemeGroupItem2 = new QActionGroup(SpTBXSubmenuItem1Menu);
  SpTBXThemeGroupItem2->setObjectName("SpTBXThemeGroupItem2");
  SpTBXThemeGroupItem2->setExclusive(true);
  for (const QString& name : ThemeKit::Names()) {
    QAction* item = SpTBXSubmenuItem1Menu->addAction(name);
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
  const QAction* items[] = {MnuUseSP,      MnuUseSubTit, MnuUseDivxSubs,
                            MnuUseAnySubs, MnuUseSubsRo, MnuUsePodnapisi};
  uint8_t mask = 0;
  for (int row = 0; row < kSiteCount; ++row) {
    if (items[row]->isChecked() && IsSiteEnabled(items[row]))
      mask |= static_cast<uint8_t>(SiteBit(row));
  }
  return mask;
}

void TForm1::MnuCheckAllServersClick(QAction* sender) {
  for (QAction* item : ButtSearchMenu->actions()) {
    if (item == MnuServersSeparator || item == MnuCheckAllServers || item == MnuUnCheckAllServers)
      continue;
    item->setChecked(sender == MnuCheckAllServers);
  }
}

void TForm1::MnuUseSPDrawCaption(QPainter& painter, QAction* item, const QRect& caption) const {
  if (!item->isChecked()) return;
  const QPixmap mark = art::SmallPicture(kCheckMark);
  const QPoint at(caption.right() + 1 + 4, caption.top() + (caption.height() - mark.height()) / 2);
  painter.drawPixmap(at, IsSiteEnabled(item) ? mark : MonochromeCopy(mark));
}

void TForm1::FillCmbLang() {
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
  const uint32_t bits = Languages.GetSiteBits("", CmbLang->currentIndex());
  const std::pair<QAction*, uint32_t> items[] = {{MnuUseSP, SITE_SP},
                                                 {MnuUseSubTit, SITE_SUBTIT},
                                                 {MnuUseDivxSubs, SITE_DIVXSUBS},
                                                 {MnuUseAnySubs, SITE_ANYSUBS},
                                                 {MnuUseSubsRo, SITE_SUBSRO},
                                                 {MnuUsePodnapisi, SITE_PODNAPISI}};
  for (const auto& [item, bit] : items) {
    item->setProperty(kSiteEnabled, (bits & bit) != 0);
    item->setEnabled((bits & bit) != 0);
  }
}

void TForm1::CmbLangAdjustImageIndex(int index, int& imageIndex) const {
  if (index >= 0) {
    imageIndex = index;
  } else if (index == -1) {
    if (CmbLang->currentIndex() >= kFirstOwnClosedImage) imageIndex = CmbLang->currentIndex();
  } else {
    imageIndex = -1;
  }
}

void TForm1::SpTBXThemeGroupItem2Click(QAction* item) {
  ThemeKit::Apply(item->text());
  item->setChecked(true);
  ColourStatusTexts();
}

}  // namespace orvane
