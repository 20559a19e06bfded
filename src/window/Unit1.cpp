#include "window/Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/XdgPaths.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "window/ApplicationEvents.h"
#include "window/Artwork.h"
#include "window/LangComboBox.h"
#include "window/PrefetchPath.h"
#include "window/QtMessageTarget.h"
#include "window/TabControl.h"
#include "window/Themes.h"

namespace orvane {

namespace {

constexpr int kClientWidth = 834;
constexpr int kClientHeight = 745;
constexpr int kMinimumWidth = 588;
constexpr int kMinimumHeight = 576;
constexpr qreal kFontPoints = 8;

// The desktop's own sans-serif face at the small size the window's layout was made for.
QFont WindowFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(kFontPoints);
  return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Form1");
  setWindowTitle("Orvane");
  setWindowIcon(art::AppIcon());
  // The window manager's own frame, without a maximize button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  ThemeColor = ThemeKit::StripColor();
  BuildLayout();
  // The stored window size, read by SetUp, replaces the layout's.
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  SetUp();
  ConnectHandlers();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
}

TForm1::~TForm1() {
  delete ApplicationEvents1;  // no message may reach the handlers once the session is gone
  ApplicationEvents1 = nullptr;
  Session.reset();
}

void TForm1::SetUp() {
  // A folder that cannot be made is reported by the first save.
  EnsureSettingsFolder();
  SettingsFile = SettingsFilePath();
  // Sites that are never searched keep their (hidden) items, as the language table names them.
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (!Sites()[row].searchRequest) SiteItems[row]->setVisible(false);
  }
  Target = std::make_unique<QtMessageTarget>(this);
  Session = std::make_unique<SubsServer>(Target.get());
  ApplicationEvents1 = new ApplicationEvents(
      this,
      [this](const Message& message, bool& handled) {
        ApplicationEvents1Message(message, handled);
      },
      this);
  LVMovies->clear();
  LVSubs->clear();
  SubsSortColumn = 0;
  GrpGrabMore->move(GrpIntegration->pos());
  TreeSettings->expandItem(TreeSettings->topLevelItem(0));
  MainTabs->SetActiveTabIndex(kResultsTab);
  TreeSettings->setCurrentItem(TreeSettings->topLevelItem(0));
  TreeSettingsChange(0);
  FillCmbLang();
  CmbLang->setCurrentIndex(kDefaultLanguageRow);
  CmbLangChange();
  LoadSettings();
  PanelSaveSubs->lower();
  DownloadBuffer.clear();
}

void TForm1::ConnectHandlers() {
  connect(SpTBXItem2, &QToolButton::clicked, this, &TForm1::Image3Click);
  connect(TreeSettings, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    TreeSettingsChange(TreeSettings->indexOfTopLevelItem(item));
  });
  ConnectSearchHandlers();
  ConnectListHandlers();
  ConnectMenuHandlers();
  ConnectShellHandlers();
  ConnectDownloadHandlers();
  ConnectDesktopHandlers();
}

void TForm1::FormShow(const QStringList& arguments) {
  if (arguments.size() < 3) return;
  if (arguments[1].toLower() != "/prefetch") return;
  const QString& path = arguments[2];
  const QString base = ExtractBaseName(path);
  CmbSearch->addItem(base);
  CmbSearch->addItem(ExtractParentName(path));
  CmbSearch->setEditText(base);
  SaveSubtitleFolder = ExtractFolder(path);
}

// A save that fails has shown its one message; the window closes all the same.
void TForm1::FormClose() { SaveSettings(); }

bool TForm1::FormCanResize(int& newWidth, int& newHeight) {
  newWidth = std::max(newWidth, kMinimumWidth);
  newHeight = std::max(newHeight, kMinimumHeight);
  CentreStatusPanel();
  return true;
}

void TForm1::CentreStatusPanel() {
  PanelSearchingStatus->move(width() / 2 - PanelSearchingStatus->width() / 2,
                             height() / 2 - PanelSearchingStatus->height() / 2);
}

void TForm1::TreeSettingsChange(int node) {
  if (node < 0) return;
  GrpIntegration->setVisible(node == 0);
  GrpGrabMore->setVisible(node == 1);
}

bool TForm1::event(QEvent* event) {
  if (event->type() != SubsEvent::Kind()) return QWidget::event(event);
  const Message& message = static_cast<SubsEvent*>(event)->message;
  if (message.msg == WM_SUBS_STATUS) HandleSubsStatus(message);
  return true;  // the counter message reaches the window too and is ignored here
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  FormShow(QCoreApplication::arguments());
}

void TForm1::closeEvent(QCloseEvent* event) {
  FormClose();
  // A search still running on this thread ends at its next check instead of finishing.
  if (Searching) Session->aborted = true;
  event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  int newWidth = width();
  int newHeight = height();
  FormCanResize(newWidth, newHeight);
  LVMovies->setMaximumHeight(MoviesHeightLimit());
}

}  // namespace orvane
