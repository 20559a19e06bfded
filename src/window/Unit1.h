// TForm1, the program's one window: the title strip, the tab row with the search controls,
// the result lists, the options, the status panel that floats over the tabs during a search,
// and the handlers of all of them. The handlers are grouped by subject in Unit1*.cpp.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QTemporaryDir>
#include <QVector>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/Unpacker.h"
#include "sites/Sub_Language.h"
#include "window/FileDialogs.h"
#include "window/MessageBoxes.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDrag;
class QHelpEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane {

struct Message;
struct SubsServer;
class ApplicationEvents;
class ColorStrip;
class LangComboBox;
class QtMessageTarget;
class SearchAnimation;
class SiteMenu;
class TabControl;

// The last running subtitle count reported during a search; a new search shows the previous
// count until its own first report arrives.
extern int32_t FoundSubtitles;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // Item indexes of MainTabs that are tabs.
  static constexpr int kResultsTab = 9;
  static constexpr int kOptionsTab = 10;
  static constexpr int kAboutTab = 12;
  static constexpr int kMaxMovies = 80;
  static constexpr int kDefaultLanguageRow = 40;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Title strip.
  QFrame* SpTBXTitleBar1 = nullptr;
  QLabel* SpTBXTitleBar1Caption = nullptr;
  QToolButton* SpTBXItem2 = nullptr;
  QToolButton* SpTBXSubmenuItem1 = nullptr;
  QMenu* SpTBXSubmenuItem1Menu = nullptr;
  QActionGroup* SpTBXThemeGroupItem2 = nullptr;

  // The tab row and its items.
  TabControl* MainTabs = nullptr;
  QToolButton* ButtEngine = nullptr;
  QLabel* SpTBXLabelItem1 = nullptr;
  QComboBox* CmbSearch = nullptr;
  QLabel* SpTBXLabelItem2 = nullptr;
  LangComboBox* CmbLang = nullptr;
  QToolButton* ButtSearch = nullptr;
  QToolButton* SpTBXTabItem2 = nullptr;
  QToolButton* SpTBXTabItem1 = nullptr;
  QToolButton* SpTBXTabItem3 = nullptr;

  // The site menu of ButtSearch: one item per row of the site table (SiteItems, in row order),
  // the ones of today also under their own names.
  SiteMenu* ButtSearchMenu = nullptr;
  std::vector<QAction*> SiteItems;
  QAction* MnuUseSP = nullptr;
  QAction* MnuUseSubTit = nullptr;
  QAction* MnuUseDivxSubs = nullptr;
  QAction* MnuUseAnySubs = nullptr;
  QAction* MnuUseSubsRo = nullptr;
  QAction* MnuUsePodnapisi = nullptr;
  QAction* MnuServersSeparator = nullptr;
  QAction* MnuCheckAllServers = nullptr;
  QAction* MnuUnCheckAllServers = nullptr;

  // "Search Results" tab.
  QWidget* TabSrcResults = nullptr;
  ColorStrip* SpTBXLabel2 = nullptr;
  QSplitter* SpTBXSplitter1 = nullptr;
  QTreeWidget* LVMovies = nullptr;
  QTreeWidget* LVSubs = nullptr;
  QFrame* SpTBXPanel1 = nullptr;
  QPushButton* ButtGrab = nullptr;
  QPushButton* ButtGrabAll = nullptr;
  QFrame* StatusBar = nullptr;
  QLabel* LblStatusBar = nullptr;
  QLabel* LblStatusBarRight = nullptr;

  // "Options" tab.
  QWidget* SpTBXTabSheet1 = nullptr;
  ColorStrip* SpTBXLabel4 = nullptr;
  QTreeWidget* TreeSettings = nullptr;
  QGroupBox* GrpIntegration = nullptr;
  QCheckBox* CheckAddShellintegration = nullptr;
  QLineEdit* EditShellFileTypes = nullptr;
  QGroupBox* GrpGrabMore = nullptr;
  QCheckBox* CheckIMDBPoster = nullptr;
  QLabel* LblImdbLink = nullptr;

  // "About" tab.
  QWidget* SpTBXTabSheet3 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* LblAppVersion = nullptr;

  // Floating over the tabs.
  QFrame* PanelSearchingStatus = nullptr;
  QListWidget* LbStatus = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  SearchAnimation* Animate1 = nullptr;
  QPushButton* ButtAbort = nullptr;
  QFrame* PanelSaveSubs = nullptr;

  QTimer* TimerSearchTime = nullptr;
  QTimer* TimerHideStatus = nullptr;
  ApplicationEvents* ApplicationEvents1 = nullptr;

  // State.
  std::string SettingsFile;
  std::unique_ptr<QtMessageTarget> Target;  // the session's window; outlives Session
  std::unique_ptr<SubsServer> Session;
  const Sub_Language Languages;  // the language box's rows and the sites serving each
  std::string DownloadBuffer;
  uint32_t SearchStartTick = 0;
  int32_t SubsSortColumn = 0;
  std::array<int32_t, 3> SubsSortFlags{};  // 1: ascending; anything else: descending
  QColor ThemeColor;
  QVector<QPixmap> ImgCovers;  // one picture per movie row, in row order
  QString SaveSubtitleFolder;  // where the save dialog opens
  MessageBoxes Boxes;
  bool Searching = false;

  // Start, end, layout (Unit1.cpp).
  void FormShow(const QStringList& arguments);
  void FormClose();
  bool FormCanResize(int& newWidth, int& newHeight);
  void TreeSettingsChange(int node);
  void Image3Click();

  // Search command, status panel, timers, abort (Unit1Search.cpp).
  void ButtSearchClick();
  void CmbSearchChange(const QString& text);
  void CmbSearchAcceptText();
  void HandleSubsStatus(const Message& message);
  void LbStatusDrawItemBackground(int index, QFont& font, QColor& color) const;
  void ApplicationEvents1Message(const Message& message, bool& handled);
  void ButtAbortClick();
  void TimerSearchTimeTimer();
  void TimerHideStatusTimer();
  static QString FormatElapsed(uint32_t milliseconds);
  // Drops entries equal to text (letter case ignored), appends text, then exchanges the
  // first and the last entries.
  static void UpdateSearchHistory(QStringList& entries, const QString& text);

  // Lists (Unit1Lists.cpp).
  void LVMoviesChange();
  void LVSubsChange();
  void LVSubsColumnClick(int column);
  int LVSubsCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;
  static int32_t TrailingNumber(const QString& text);
  QPixmap LVMoviesRowPicture(int row, bool focused) const;
  void SpTBXLabel2Draw(const QImage& canvas);
  bool SpTBXSplitter1Moving(int& newSize) const;
  void SpTBXSplitter1Moved();
  void ButtGrabClick();
  void ButtGrabAllClick();

  // Site menu, language box, themes (Unit1Menu.cpp).
  uint8_t SiteMask() const;
  void MnuCheckAllServersClick(QAction* sender);
  void MnuUseSPDrawCaption(QPainter& painter, QAction* item, const QRect& caption) const;
  void CmbLangChange();
  void CmbLangAdjustImageIndex(int index, int& imageIndex) const;
  void SpTBXThemeGroupItem2Click(QAction* item);

  // Grabbing subtitles (Unit1Grab.cpp).
  void ConnectDownloadHandlers();

  // Save dialog and its unpack panel (Unit1SavePanel.cpp).
  QFrame* Bevel1 = nullptr;
  QLabel* Image2 = nullptr;
  QCheckBox* CheckUnpackSub = nullptr;
  QLineEdit* EditUnpacker = nullptr;
  QToolButton* EditUnpackerButton = nullptr;  // "..." at the edit's right end
  QLabel* LblUnpack = nullptr;
  QLineEdit* EditUnpackerCmdLine = nullptr;
  QToolButton* EditUnpackerCmdLineButton = nullptr;  // "??"
  QCheckBox* CheckUnpackKeep = nullptr;
  int PanelSaveSubsTag = 0;                   // -1 while the panel sits in the open save dialog
  CheckedFileDialog* SaveSubtitle = nullptr;  // the save dialog while it is open
  FileDialogs Dialogs;
  void BuildSaveSubsPanel();
  // Runs the save dialog with the panel; the chosen path, or nothing when cancelled.
  std::optional<QString> SaveSubtitleExecute(const QString& fileName);
  void SaveSubtitleShow(CheckedFileDialog& dialog);
  void SaveSubtitleClose();
  void CheckUnpackSubClick();
  void SaveSubtitleCanClose(bool& canClose);
  void EditUnpackerSubEditButton0Click();
  void EditUnpackerCmdLineSubEditButton0Click();
  // The unpacker the panel names, or none when "Unpack with:" is clear.
  std::optional<UnpackerSettings> PanelUnpacker() const;

  // Movie list menu, cover and IMDB option (Unit1MovieMenu.cpp).
  QMenu* SpTBXPopupMenu1 = nullptr;
  QAction* SpTBXItem1 = nullptr;
  QAction* SpTBXItem3 = nullptr;
  QAction* SpTBXItem4 = nullptr;
  void BuildMovieMenu();
  void SpTBXItem1Click();
  void SpTBXItem3Click();
  void SpTBXItem4Click();
  void CheckIMDBPosterClick();
  void LblImdbLinkClick();

  // Dragging a subtitle out (Unit1DragOut.cpp).
  bool DragArmed = false;
  std::unique_ptr<QTemporaryDir> DragOutFolder;  // holds the placeholder file of the last drag
  // Runs the drag; null: QDrag::exec. Tests put their own here so no drag loop runs.
  std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> DragExec;
  void ConnectDragOut();
  void LVSubsMouseDown();
  void LVSubsMouseMove();
  void LVSubsMouseUp();
  void StartDragOut();

  // About tab, links and hints (Unit1About.cpp).
  QLabel* SpTBXLabel5 = nullptr;
  QLabel* Image3 = nullptr;
  // Opens a web page by its address; null: the desktop's browser. Tests put their own here.
  std::function<void(const QString& address)> UrlOpener;
  void ConnectDesktopHandlers();
  void OpenLink(const std::string& address);
  void Image1Click();
  void LblAppVersionClick();
  // Every hint of the program stays up for 8 seconds; false lets Qt show it its own way.
  bool FlatHint1ShowHint(QWidget* widget, QHelpEvent* event);

  // Settings file (Unit1Settings.cpp); the file-manager verb (Unit1Shell.cpp).
  void LoadSettings();
  // False when a key could not be written; the message has been shown then.
  bool SaveSettings();
  QLabel* LblIntegration1 = nullptr;  // "* File types:"
  QLabel* LblIntegration2 = nullptr;  // the example below the file types
  void CheckAddShellintegrationClick();
  void ConnectShellHandlers();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Layout (Unit1Layout.cpp).
  void BuildLayout();
  void BuildTitleBar();
  void BuildMainTabs();
  void BuildSearchItems();
  void BuildButtSearch();
  void BuildTabItems();
  QWidget* BuildResultsPage();
  void BuildMovieList();
  void BuildSubsList();
  QFrame* BuildGrabPanel();
  QFrame* BuildStatusBar();
  QWidget* BuildOptionsPage();
  void BuildOptionGroups(QWidget* area);
  void BuildGrabMoreGroup(QWidget* area);
  QWidget* BuildAboutPage();
  void BuildStatusPanel();
  void BuildStatusLog();
  void BuildTimers();
  // Site menu and themes (Unit1Menu.cpp).
  void BuildSiteMenu();
  QAction* AddSiteItem(const QString& name, const QString& caption, int picture);
  void BuildThemeMenu();
  void FillCmbLang();

  void SetUp();
  void ConnectHandlers();
  void ConnectSearchHandlers();
  void ConnectListHandlers();
  void ConnectMenuHandlers();
  void PrepareSearch();
  void FinishSearch(uint32_t elapsed);
  void AddStatusLine(const QString& line);
  void SetSearchControlsEnabled(bool enabled);
  void SubsCountMessage(const Message& message);
  void MovieAdded(int index, bool& handled);
  void SortSubs();
  void ApplyThemeColor(const QColor& color);
  int MoviesHeightLimit() const;
  void CentreStatusPanel();
  void ColourStatusTexts();

  bool shown_ = false;
};

}  // namespace orvane
