// The window's layout: every view element with its name, size, caption and start state.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "window/Artwork.h"
#include "window/ColorStrip.h"
#include "window/LangComboBox.h"
#include "window/ListDelegates.h"
#include "window/MoviePicture.h"
#include "window/Named.h"
#include "window/SearchAnimation.h"
#include "window/SiteMenu.h"
#include "window/SizedComboBox.h"
#include "window/TabControl.h"
#include "window/Unit1.h"

namespace orvane {

namespace {

// The title strip is held at exactly this height; with the row's top and bottom margins of 1 pixel
// each, 24 pixels are left for its contents.
constexpr int kTitleBarHeight = 26;
// Passed as the height argument to both search-strip combo boxes, so the movie box and the
// language box line up.
constexpr int kControlHeight = 24;
// Each hint set through SetHint stays up for 8000 milliseconds.
constexpr int kHintMs = 8000;

// A sunken vertical rule fixed at 18 pixels high, which keeps it shorter than the 24 pixels inside
// the title strip's row.
QFrame* VerticalLine(QWidget* parent, const char* name) {
  auto* line = Named(new QFrame(parent), name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setFixedHeight(18);
  return line;
}

// The button is created without a parent and goes to AddTab; a null picture, as the About tab
// passes, leaves it with no icon.
QToolButton* TabButton(const char* name, const QString& caption, const QPixmap& picture) {
  auto* tab = Named(new QToolButton, name);
  tab->setText(caption);
  if (!picture.isNull()) tab->setIcon(QIcon(picture));
  return tab;
}

// Sets the tooltip and its duration together, so every hinted control gets the same display time.
void SetHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hint);
  widget->setToolTipDuration(kHintMs);
}

// What both result lists share: a borderless report view with whole-row selection.
void ReportView(QTreeWidget* list, const QStringList& captions, const QList<int>& widths) {
  // With no root decoration and no expanding, the tree behaves as a flat list of rows.
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  // One whole row at a time; the grab handlers read only the first selected item, and single
  // selection makes that item the only one.
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setUniformRowHeights(true);
  list->setAllColumnsShowFocus(true);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setFrameShape(QFrame::NoFrame);
  // The captions fix the number of columns; the width loop runs over the widths list, so any
  // column it does not reach keeps its default width.
  list->setHeaderLabels(captions);
  // The last column is not stretched, so every column keeps the width given here when the view is
  // resized.
  list->header()->setStretchLastSection(false);
  list->header()->setSectionsMovable(false);
  for (int column = 0; column < widths.size(); ++column)
    list->setColumnWidth(column, widths[column]);
}

}  // namespace

// The title bar and the tabs go into the vertical layout, with the tabs taking all the remaining
// height. The status panel is created as a child of the window but not added to the layout, so it
// can be shown on top later. The timers come last, and they must exist before any grab starts or
// stops TimerHideStatus.
void TForm1::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildTitleBar();
  layout->addWidget(SpTBXTitleBar1);
  BuildMainTabs();
  layout->addWidget(MainTabs, 1);
  BuildStatusPanel();
  BuildSaveSubsPanel();
  BuildTimers();
}

// Icon and bold caption on the left, then a stretch that pushes the donate item, a separator and
// the theme submenu to the right. SpTBXSubmenuItem1 is added to the row only after BuildThemeMenu
// has run.
void TForm1::BuildTitleBar() {
  SpTBXTitleBar1 = Named(new QFrame(this), "SpTBXTitleBar1");
  SpTBXTitleBar1->setFixedHeight(kTitleBarHeight);
  auto* row = new QHBoxLayout(SpTBXTitleBar1);
  row->setContentsMargins(6, 1, 4, 1);
  row->setSpacing(5);
  auto* icon = Named(new QLabel(SpTBXTitleBar1), "SpTBXTitleBar1Icon");
  icon->setPixmap(art::AppIconPixmap(16));
  SpTBXTitleBar1Caption = Named(new QLabel("Orvane", SpTBXTitleBar1), "SpTBXTitleBar1Caption");
  QFont bold = SpTBXTitleBar1Caption->font();
  bold.setBold(true);
  SpTBXTitleBar1Caption->setFont(bold);
  SpTBXItem2 = Named(new QToolButton(SpTBXTitleBar1), "SpTBXItem2");
  SpTBXItem2->setText("paypal donate");
  SpTBXItem2->setIcon(QIcon(art::DonateButton()));
  // 100 by 20 is the same size the About tab gives the donate picture.
  SpTBXItem2->setIconSize(QSize(100, 20));
  SpTBXItem2->setAutoRaise(true);
  SpTBXItem2->setCursor(Qt::PointingHandCursor);
  SetHint(SpTBXItem2, "paypal donate");
  BuildThemeMenu();
  row->addWidget(icon);
  row->addWidget(SpTBXTitleBar1Caption);
  row->addStretch(1);
  row->addWidget(SpTBXItem2);
  row->addWidget(VerticalLine(SpTBXTitleBar1, "SpTBXSeparatorItem3"));
  row->addWidget(SpTBXSubmenuItem1);
}

// The search controls go in before the spacer and the tab buttons.
void TForm1::BuildMainTabs() {
  MainTabs = Named(new TabControl(this), "MainTabs");
  BuildSearchItems();
  BuildTabItems();
}

void TForm1::BuildSearchItems() {
  ButtEngine = Named(new QToolButton(MainTabs), "ButtEngine");
  MainTabs->AddItem(ButtEngine);
  // ButtEngine is added to the strip and then hidden at once.
  ButtEngine->hide();
  SpTBXLabelItem1 = Named(new QLabel("Movie:", MainTabs), "SpTBXLabelItem1");
  MainTabs->AddItem(SpTBXLabelItem1);
  CmbSearch = Named(new SizedComboBox(MainTabs, 180, 100, kControlHeight), "CmbSearch");
  // Editable, but with NoInsert, so text typed and confirmed in the box is not added to its list.
  CmbSearch->setEditable(true);
  CmbSearch->setInsertPolicy(QComboBox::NoInsert);
  // The drop-down list is at least 260 pixels wide even when the box itself is narrower.
  CmbSearch->view()->setMinimumWidth(260);
  MainTabs->AddItem(CmbSearch);
  MainTabs->AddSeparator("SpTBXSeparatorItem4");
  SpTBXLabelItem2 = Named(new QLabel(" Lang:", MainTabs), "SpTBXLabelItem2");
  MainTabs->AddItem(SpTBXLabelItem2);
  CmbLang = Named(new LangComboBox(MainTabs, 140, 100, kControlHeight), "CmbLang");
  CmbLang->setStyleSheet(
      "QComboBox { combobox-popup: 0; }");  // a scrolling list, not a full-height popup
  CmbLang->setIconSize(QSize(20, 20));
  CmbLang->setMaxVisibleItems(30);
  CmbLang->view()->setMinimumWidth(260);
  MainTabs->AddItem(CmbLang);
  MainTabs->AddSeparator("SpTBXSeparatorItem1");
  BuildButtSearch();
}

// BuildSiteMenu runs first because ButtSearchMenu is attached here; with MenuButtonPopup, the
// button's main part acts as the button and its arrow opens that menu.
void TForm1::BuildButtSearch() {
  BuildSiteMenu();
  ButtSearch = Named(new QToolButton(MainTabs), "ButtSearch");
  ButtSearch->setText("GO!");
  ButtSearch->setIcon(QIcon(art::SmallPicture(2)));
  ButtSearch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ButtSearch->setPopupMode(QToolButton::MenuButtonPopup);
  ButtSearch->setMenu(ButtSearchMenu);
  QFont bold = ButtSearch->font();
  bold.setBold(true);
  ButtSearch->setFont(bold);
  MainTabs->AddItem(ButtSearch);
}

void TForm1::BuildTabItems() {
  // The spacer comes before the three tab buttons, and a separator stands between Options and
  // About.
  MainTabs->AddSpacer("SpTBXRightAlignSpacerItem1");
  SpTBXTabItem2 = TabButton("SpTBXTabItem2", "  Search Results ", art::SmallPicture(7));
  MainTabs->AddTab(SpTBXTabItem2, BuildResultsPage());
  SpTBXTabItem1 = TabButton("SpTBXTabItem1", "  Options ", art::SmallPicture(3));
  MainTabs->AddTab(SpTBXTabItem1, BuildOptionsPage());
  MainTabs->AddSeparator("SpTBXSeparatorItem2");
  SpTBXTabItem3 = TabButton("SpTBXTabItem3", "About", QPixmap());
  MainTabs->AddTab(SpTBXTabItem3, BuildAboutPage());
}

QWidget* TForm1::BuildResultsPage() {
  TabSrcResults = Named(new QWidget, "TabSrcResults");
  auto* layout = new QVBoxLayout(TabSrcResults);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // ColorStrip takes its object name in its constructor instead of going through Named.
  SpTBXLabel2 = new ColorStrip("SpTBXLabel2", TabSrcResults);
  SpTBXSplitter1 = Named(new QSplitter(Qt::Vertical, TabSrcResults), "SpTBXSplitter1");
  SpTBXSplitter1->setHandleWidth(7);
  SpTBXSplitter1->setChildrenCollapsible(false);
  BuildMovieList();
  BuildSubsList();
  // On resize, the subtitle list gains or loses the height while the movie list keeps its own. The
  // lists start at 340 and 250 pixels, and since children cannot collapse, neither can be dragged
  // to nothing.
  SpTBXSplitter1->setStretchFactor(0, 0);
  SpTBXSplitter1->setStretchFactor(1, 1);
  SpTBXSplitter1->setSizes({340, 250});
  layout->addWidget(SpTBXLabel2);
  layout->addWidget(SpTBXSplitter1, 1);
  layout->addWidget(BuildGrabPanel());
  layout->addWidget(BuildStatusBar());
  return TabSrcResults;
}

void TForm1::BuildMovieList() {
  LVMovies = Named(new QTreeWidget(SpTBXSplitter1), "LVMovies");
  ReportView(LVMovies, {"", "movie", "details", "server"}, {57, 230, 345, 160});
  // Column 0 holds the cover and stays 57 pixels wide; the header cannot be clicked.
  LVMovies->header()->setSectionResizeMode(0, QHeaderView::Fixed);
  LVMovies->header()->setSectionsClickable(false);
  LVMovies->setIconSize(kCoverSize);
  LVMovies->setMinimumHeight(95);
  // The delegate calls these lambdas when it needs them, so it always gets the current ThemeColor
  // and the picture for the row being drawn.
  LVMovies->setItemDelegate(new MovieListDelegate(
      LVMovies, [this] { return ThemeColor; },
      [this](int row, bool focused) { return LVMoviesRowPicture(row, focused); }));
  SpTBXSplitter1->addWidget(LVMovies);
}

void TForm1::BuildSubsList() {
  LVSubs = Named(new QTreeWidget(SpTBXSplitter1), "LVSubs");
  ReportView(LVSubs, {"subtitle", "details", "downloads"}, {170, 420, 120});
  // The downloads caption is centred; the header is clickable and starts with its sort indicator
  // on the subtitle column, descending.
  LVSubs->headerItem()->setTextAlignment(2, Qt::AlignCenter);
  LVSubs->header()->setSectionsClickable(true);
  LVSubs->header()->setSortIndicatorShown(true);
  LVSubs->header()->setSortIndicator(0, Qt::DescendingOrder);
  LVSubs->setItemDelegate(new SubsListDelegate(LVSubs, [this] { return ThemeColor; }));
  SpTBXSplitter1->addWidget(LVSubs);
}

QFrame* TForm1::BuildGrabPanel() {
  SpTBXPanel1 = Named(new QFrame(TabSrcResults), "SpTBXPanel1");
  SpTBXPanel1->setFixedHeight(34);
  ButtGrab = Named(new QPushButton("Grab it!", SpTBXPanel1), "ButtGrab");
  ButtGrabAll = Named(new QPushButton("Grab them all!", SpTBXPanel1), "ButtGrabAll");
  // 91 pixels wide unless the theme's padding needs more for the caption.
  ButtGrab->setGeometry(3, 6, std::max(91, ButtGrab->sizeHint().width()), 25);
  // ButtGrabAll starts 7 pixels after ButtGrab's last pixel column. With ButtGrab at x 3 and 91
  // wide, right() is 93, so ButtGrabAll starts at x 100.
  ButtGrabAll->setGeometry(ButtGrab->geometry().right() + 7, 6,
                           std::max(91, ButtGrabAll->sizeHint().width()), 25);
  // Both grab buttons start disabled; LeaveGrabbing enables them again after a grab.
  ButtGrab->setEnabled(false);
  ButtGrabAll->setEnabled(false);
  return SpTBXPanel1;
}

QFrame* TForm1::BuildStatusBar() {
  StatusBar = Named(new QFrame(TabSrcResults), "StatusBar");
  StatusBar->setFixedHeight(23);
  auto* row = new QHBoxLayout(StatusBar);
  row->setContentsMargins(6, 0, 8, 0);
  LblStatusBar = Named(new QLabel("Ready to grab.", StatusBar), "LblStatusBar");
  LblStatusBarRight = Named(new QLabel(StatusBar), "LblStatusBarRight");
  LblStatusBarRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = LblStatusBarRight->font();
  bold.setBold(true);
  LblStatusBarRight->setFont(bold);
  // This can only run once both labels exist, because it changes both of their palettes.
  ColourStatusTexts();
  // The left text takes all the spare width, which keeps the bold count at the right end.
  row->addWidget(LblStatusBar, 1);
  row->addWidget(LblStatusBarRight);
  return StatusBar;
}

QWidget* TForm1::BuildOptionsPage() {
  SpTBXTabSheet1 = Named(new QWidget, "SpTBXTabSheet1");
  auto* layout = new QVBoxLayout(SpTBXTabSheet1);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  SpTBXLabel4 = new ColorStrip("SpTBXLabel4", SpTBXTabSheet1);
  auto* area = Named(new QWidget(SpTBXTabSheet1), "SpTBXTabSheet1Area");
  layout->addWidget(SpTBXLabel4);
  layout->addWidget(area, 1);
  // The tree stands 19 pixels below the sheet's top, the strip included.
  TreeSettings = Named(new QTreeWidget(area), "TreeSettings");
  TreeSettings->setGeometry(3, 19 - ColorStrip::kHeight, 247, 120);
  TreeSettings->setHeaderHidden(true);
  TreeSettings->setRootIsDecorated(false);
  TreeSettings->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The items are set up by index below, so Integration must stay item 0 and Things to grab item
  // 1.
  TreeSettings->addTopLevelItem(new QTreeWidgetItem({"Integration"}));
  TreeSettings->addTopLevelItem(new QTreeWidgetItem({"Things to grab"}));
  TreeSettings->topLevelItem(0)->setIcon(0, QIcon(art::SmallPicture(3)));
  TreeSettings->topLevelItem(1)->setIcon(0, QIcon(art::SmallPicture(5)));
  BuildOptionGroups(area);
  return SpTBXTabSheet1;
}

void TForm1::BuildOptionGroups(QWidget* area) {
  GrpIntegration = Named(new QGroupBox("[ shell integration ]", area), "GrpIntegration");
  // 258 is the tree's left edge of 3 plus its width of 247 plus 8, so the group starts 8 pixels
  // right of the tree and 8 pixels higher than it.
  GrpIntegration->setGeometry(258, 19 - ColorStrip::kHeight - 8, 560, 128);
  auto* shell = new QGridLayout(GrpIntegration);
  CheckAddShellintegration = Named(
      new QCheckBox("Add Orvane in Explorer context menu for this type of files:", GrpIntegration),
      "CheckAddShellintegration");
  CheckAddShellintegration->setChecked(true);
  EditShellFileTypes = Named(
      new QLineEdit("asf;asx;avi;mov;mp4;mpg;qt;rm;wmv;divx;mpeg;mpg;rv;xvid;iso;", GrpIntegration),
      "EditShellFileTypes");
  SetHint(EditShellFileTypes,
          "For example, you may enter: avi;mpg to add Orvane for avi and mpg files");
  // Row 0 is the checkbox across both columns, row 1 the label and the edit box, and row 2 the
  // example across both; the stretch on row 3 keeps them at the top.
  shell->addWidget(CheckAddShellintegration, 0, 0, 1, 2);
  LblIntegration1 = Named(new QLabel("* File types:", GrpIntegration), "LblIntegration1");
  LblIntegration2 =
      Named(new QLabel("* For example, you may enter: avi;mpg to add Orvane for avi and mpg files",
                       GrpIntegration),
            "LblIntegration2");
  QFont small = LblIntegration2->font();
  // The example line is one point smaller than the group's font.
  small.setPointSizeF(small.pointSizeF() - 1);
  LblIntegration2->setFont(small);
  shell->addWidget(LblIntegration1, 1, 0);
  shell->addWidget(EditShellFileTypes, 1, 1);
  shell->addWidget(LblIntegration2, 2, 0, 1, 2);
  shell->setRowStretch(3, 1);
  BuildGrabMoreGroup(area);
}

void TForm1::BuildGrabMoreGroup(QWidget* area) {
  GrpGrabMore = Named(new QGroupBox("[ more things to grab ]", area), "GrpGrabMore");
  // Reads GrpIntegration's size, so it must run after BuildOptionGroups has sized that group,
  // which is why it is called from that method's end.
  GrpGrabMore->resize(GrpIntegration->size());
  auto* more = new QVBoxLayout(GrpGrabMore);
  CheckIMDBPoster = Named(new QCheckBox("Grab poster from IMDB", GrpGrabMore), "CheckIMDBPoster");
  SetHint(CheckIMDBPoster, "it will slow down the search but it will grab good quality posters");
  LblImdbLink = Named(new QLabel("<a href=\"#\">IMDB</a>", GrpGrabMore), "LblImdbLink");
  LblImdbLink->setCursor(Qt::PointingHandCursor);
  SetHint(LblImdbLink, "The Internet Movie Database");
  more->addWidget(CheckIMDBPoster);
  more->addWidget(LblImdbLink);
  more->addStretch(1);
}

void TForm1::BuildStatusPanel() {
  PanelSearchingStatus = Named(new QFrame(this), "PanelSearchingStatus");
  // A fixed-size panel that fills its own background, so it covers whatever lies beneath it;
  // EnterGrabbing shows and raises it.
  PanelSearchingStatus->setFixedSize(506, 107);
  PanelSearchingStatus->setFrameShape(QFrame::StyledPanel);
  PanelSearchingStatus->setAutoFillBackground(true);
  BuildStatusLog();
  ProgressBar1 = Named(new QProgressBar(PanelSearchingStatus), "ProgressBar1");
  // The bar runs from x 21 to 445, between the animation at x 3 and the Abort button at x 448.
  ProgressBar1->setGeometry(21, 82, 425, 17);
  // The range is 0 to 100 with no text drawn.
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  QPalette pink = ProgressBar1->palette();
  pink.setColor(QPalette::Base, QColor(255, 232, 232));
  pink.setColor(QPalette::Window, QColor(255, 232, 232));
  ProgressBar1->setPalette(pink);
  Animate1 = new SearchAnimation(PanelSearchingStatus);
  Animate1->move(3, 82);
  ButtAbort = Named(new QPushButton("Abort", PanelSearchingStatus), "ButtAbort");
  ButtAbort->setGeometry(448, 79, 55, 22);
  ButtAbort->setFlat(true);
  ButtAbort->setCursor(Qt::PointingHandCursor);
  // Hidden at start; it appears only when a command shows it.
  PanelSearchingStatus->hide();
}

// The status texts stay readable while the tabs are disabled during a search. The count is
// silver, or a darker silver on a light status bar where silver itself would hardly show.
void TForm1::ColourStatusTexts() {
  const QPalette theme = palette();
  QPalette left = LblStatusBar->palette();
  // The disabled text colour is set to the active one, so the status text does not grey out while
  // its tab is disabled.
  left.setColor(QPalette::Disabled, QPalette::WindowText,
                theme.color(QPalette::Active, QPalette::WindowText));
  LblStatusBar->setPalette(left);
  // For example, a window colour with lightness 240 counts as a light bar and picks the 128 grey;
  // lightness 160 or below picks the 192 silver.
  const bool lightBar = theme.color(QPalette::Window).lightness() > 160;
  QPalette silver = LblStatusBarRight->palette();
  silver.setColor(QPalette::WindowText, lightBar ? QColor(128, 128, 128) : QColor(192, 192, 192));
  LblStatusBarRight->setPalette(silver);
}

// Four lines of 16 pixels; the window picks each line's font and colour.
void TForm1::BuildStatusLog() {
  LbStatus = Named(new QListWidget(PanelSearchingStatus), "LbStatus");
  // Four 16-pixel lines take 64 pixels, which fits in the 68-pixel height with no scroll bars.
  LbStatus->setGeometry(3, 2, 500, 68);
  LbStatus->setSelectionMode(QAbstractItemView::NoSelection);
  LbStatus->setFocusPolicy(Qt::NoFocus);
  LbStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LbStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LbStatus->setUniformItemSizes(true);
  // The callback receives the font and the colour by reference, so LbStatusDrawItemBackground sets
  // them for each row as it is drawn.
  LbStatus->setItemDelegate(
      new StatusLogDelegate(LbStatus, [this](int row, QFont& font, QColor& color) {
        LbStatusDrawItemBackground(row, font, color);
      }));
}

void TForm1::BuildTimers() {
  // Neither timer is started here; LeaveGrabbing starts TimerHideStatus, and EnterGrabbing stops
  // it.
  TimerSearchTime = Named(new QTimer(this), "TimerSearchTime");
  TimerSearchTime->setInterval(1500);
  TimerHideStatus = Named(new QTimer(this), "TimerHideStatus");
  TimerHideStatus->setInterval(5000);
}

}  // namespace orvane
