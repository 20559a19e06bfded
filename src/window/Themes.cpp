/*
 * Builds five named looks, each a full set of colours, and turns the chosen one into an
 * application-wide QPalette and a style sheet. Apply resolves a name (falling back to the
 * default), records it in g_current, installs the Fusion style once, then sets both the palette
 * and the sheet. Current and StripColor read g_current back. The sheet is put together from small
 * rule builders keyed on object names such as #SpTBXTitleBar1, #MainTabs and #StatusBar, so a
 * renamed widget silently loses its styling. The look table is built once on first use, and
 * FindLook hands out pointers into it that stay valid for the rest of the run.
 */
#include "window/Themes.h"

#include <QApplication>
#include <QPalette>
#include <vector>

namespace orvane {

namespace {

// Everything that makes one look: the palette colours plus the few extra colours the style
// sheet needs for the title strip, the tab row, the panels and the buttons.
struct Look {
  // Compared exactly and case-sensitively by FindLook, so Apply and Exists accept only these
  // strings as written.
  QString name;
  // These fields map one-to-one onto QPalette roles in MakePalette. Midlight, Shadow, LinkVisited,
  // PlaceholderText and the disabled text colour are derived from them rather than stored.
  QColor window, windowText, base, alternateBase, text;
  QColor button, buttonText, highlight, highlightedText, link;
  QColor light, mid, dark;
  QColor strip;  // list rows, settings tree, the two colour strips
  // The title strip's gradient runs from titleTop at the top edge to titleBottom at the bottom
  // edge.
  QColor titleTop, titleBottom, titleText;
  QColor tabRow, tabChecked, tabHover, tabText;
  QColor frame;  // borders of panels, group boxes and buttons
  QColor panel;  // the floating status panel
  // These pairs are also gradient stops, top first. ButtonRules swaps buttonTop and buttonBottom
  // for the pressed state.
  QColor statusTop, statusBottom;
  QColor buttonTop, buttonBottom, buttonHover;
  QColor groupTitle;
};

// The default look, and also StripColor's fallback when the current name matches no look.
Look MirandaLook() {
  Look l;
  l.name = "Miranda";
  l.window = QColor(0xe8, 0xed, 0xf3);
  l.windowText = QColor(0x1f, 0x2b, 0x38);
  l.base = QColor(0xff, 0xff, 0xff);
  l.alternateBase = QColor(0xf1, 0xf5, 0xf9);
  // This is a copy of the colour value, not a link, so windowText must be assigned first, and a
  // later change to windowText does not reach text, buttonText or tabText.
  l.text = l.windowText;
  l.button = QColor(0xe1, 0xe8, 0xf0);
  l.buttonText = l.windowText;
  l.highlight = QColor(0x5b, 0x84, 0xb1);
  l.highlightedText = Qt::white;
  l.link = QColor(0x2a, 0x5d, 0x9a);
  l.light = QColor(0xf8, 0xfa, 0xfc);
  l.mid = QColor(0xb4, 0xc0, 0xcd);
  l.dark = QColor(0x8a, 0x99, 0xaa);
  l.strip = QColor(0xf2, 0xf5, 0xf9);
  l.titleTop = QColor(0xf4, 0xf7, 0xfa);
  l.titleBottom = QColor(0xcf, 0xda, 0xe6);
  l.titleText = QColor(0x2c, 0x3e, 0x52);
  l.tabRow = QColor(0xdd, 0xe5, 0xee);
  l.tabChecked = QColor(0xfb, 0xfc, 0xfe);
  l.tabHover = QColor(0xec, 0xf1, 0xf7);
  l.tabText = l.windowText;
  l.frame = QColor(0x9f, 0xb0, 0xc3);
  l.panel = QColor(0xf6, 0xf8, 0xfb);
  l.statusTop = QColor(0xe4, 0xea, 0xf1);
  l.statusBottom = QColor(0xd2, 0xdc, 0xe7);
  l.buttonTop = QColor(0xfa, 0xfb, 0xfd);
  l.buttonBottom = QColor(0xd9, 0xe2, 0xec);
  l.buttonHover = QColor(0xe9, 0xf0, 0xf8);
  l.groupTitle = QColor(0x3b, 0x5b, 0x80);
  return l;
}

Look AluminumLook() {
  Look l;
  l.name = "Aluminum";
  l.window = QColor(0xe3, 0xe3, 0xe3);
  l.windowText = QColor(0x22, 0x22, 0x22);
  l.base = QColor(0xfc, 0xfc, 0xfc);
  l.alternateBase = QColor(0xf2, 0xf2, 0xf2);
  l.text = l.windowText;
  l.button = QColor(0xdc, 0xdc, 0xdc);
  l.buttonText = l.windowText;
  l.highlight = QColor(0x6e, 0x7b, 0x88);
  l.highlightedText = Qt::white;
  l.link = QColor(0x30, 0x55, 0x80);
  l.light = QColor(0xf7, 0xf7, 0xf7);
  l.mid = QColor(0xb0, 0xb0, 0xb0);
  l.dark = QColor(0x86, 0x86, 0x86);
  l.strip = QColor(0xf0, 0xf0, 0xf0);
  l.titleTop = QColor(0xf5, 0xf5, 0xf5);
  l.titleBottom = QColor(0xc4, 0xc4, 0xc6);
  l.titleText = QColor(0x30, 0x30, 0x30);
  l.tabRow = QColor(0xd6, 0xd6, 0xd7);
  l.tabChecked = QColor(0xf7, 0xf7, 0xf7);
  l.tabHover = QColor(0xe8, 0xe8, 0xe8);
  l.tabText = l.windowText;
  l.frame = QColor(0x9a, 0x9a, 0x9c);
  l.panel = QColor(0xf4, 0xf4, 0xf4);
  l.statusTop = QColor(0xe6, 0xe6, 0xe6);
  l.statusBottom = QColor(0xcc, 0xcc, 0xcd);
  l.buttonTop = QColor(0xfb, 0xfb, 0xfb);
  l.buttonBottom = QColor(0xd2, 0xd2, 0xd3);
  l.buttonHover = QColor(0xec, 0xec, 0xec);
  l.groupTitle = QColor(0x40, 0x40, 0x44);
  return l;
}

// Unlike most looks, text and highlightedText get their own colours here instead of copying
// windowText or using white.
Look OfficeBlueLook() {
  Look l;
  l.name = "Office Blue";
  l.window = QColor(0xd7, 0xe4, 0xf4);
  l.windowText = QColor(0x15, 0x3e, 0x7e);
  l.base = QColor(0xff, 0xff, 0xff);
  l.alternateBase = QColor(0xee, 0xf4, 0xfc);
  l.text = QColor(0x10, 0x10, 0x10);
  l.button = QColor(0xdb, 0xe8, 0xf8);
  l.buttonText = l.windowText;
  l.highlight = QColor(0xff, 0xd0, 0x6e);
  l.highlightedText = QColor(0x10, 0x10, 0x10);
  l.link = QColor(0x1c, 0x4f, 0xa8);
  l.light = QColor(0xf5, 0xf9, 0xff);
  l.mid = QColor(0x9e, 0xbb, 0xe0);
  l.dark = QColor(0x6d, 0x8f, 0xc0);
  l.strip = QColor(0xee, 0xf4, 0xfc);
  l.titleTop = QColor(0xe4, 0xef, 0xfd);
  l.titleBottom = QColor(0xa9, 0xc8, 0xef);
  l.titleText = QColor(0x15, 0x3e, 0x7e);
  l.tabRow = QColor(0xc4, 0xd9, 0xf3);
  l.tabChecked = QColor(0xff, 0xff, 0xff);
  l.tabHover = QColor(0xff, 0xe8, 0xa8);
  l.tabText = l.windowText;
  l.frame = QColor(0x8d, 0xb2, 0xe3);
  l.panel = QColor(0xf0, 0xf6, 0xfe);
  l.statusTop = QColor(0xd9, 0xe7, 0xf8);
  l.statusBottom = QColor(0xb9, 0xd1, 0xf1);
  l.buttonTop = QColor(0xfb, 0xfd, 0xff);
  l.buttonBottom = QColor(0xc9, 0xdd, 0xf6);
  l.buttonHover = QColor(0xff, 0xec, 0xb5);
  l.groupTitle = QColor(0x15, 0x42, 0x8b);
  return l;
}

Look OliveLook() {
  Look l;
  l.name = "Olive";
  l.window = QColor(0xe6, 0xea, 0xd3);
  l.windowText = QColor(0x2f, 0x38, 0x1a);
  l.base = QColor(0xff, 0xff, 0xfb);
  l.alternateBase = QColor(0xf4, 0xf6, 0xe8);
  l.text = QColor(0x22, 0x26, 0x18);
  l.button = QColor(0xe0, 0xe6, 0xc8);
  l.buttonText = l.windowText;
  l.highlight = QColor(0x7d, 0x8f, 0x3e);
  l.highlightedText = Qt::white;
  l.link = QColor(0x4a, 0x5e, 0x12);
  l.light = QColor(0xf8, 0xfa, 0xef);
  l.mid = QColor(0xb7, 0xc0, 0x92);
  l.dark = QColor(0x8c, 0x97, 0x62);
  l.strip = QColor(0xf5, 0xf7, 0xea);
  l.titleTop = QColor(0xf3, 0xf6, 0xe4);
  l.titleBottom = QColor(0xc6, 0xd0, 0x9e);
  l.titleText = QColor(0x3a, 0x46, 0x1c);
  l.tabRow = QColor(0xd8, 0xdf, 0xb9);
  l.tabChecked = QColor(0xfb, 0xfc, 0xf4);
  l.tabHover = QColor(0xee, 0xf2, 0xda);
  l.tabText = l.windowText;
  l.frame = QColor(0xa4, 0xb0, 0x78);
  l.panel = QColor(0xf6, 0xf8, 0xec);
  l.statusTop = QColor(0xe4, 0xe9, 0xcd);
  l.statusBottom = QColor(0xcf, 0xd7, 0xac);
  l.buttonTop = QColor(0xfc, 0xfd, 0xf6);
  l.buttonBottom = QColor(0xd5, 0xdd, 0xb6);
  l.buttonHover = QColor(0xed, 0xf1, 0xd9);
  l.groupTitle = QColor(0x4f, 0x5f, 0x1e);
  return l;
}

// MakePalette and the rule builders treat this look exactly like the others; only the stored
// values differ.
Look MidnightLook() {
  Look l;
  l.name = "Midnight";
  l.window = QColor(0x2b, 0x30, 0x38);
  l.windowText = QColor(0xe4, 0xe8, 0xee);
  l.base = QColor(0x1e, 0x22, 0x28);
  l.alternateBase = QColor(0x26, 0x2b, 0x33);
  l.text = QColor(0xe4, 0xe8, 0xee);
  l.button = QColor(0x36, 0x3c, 0x46);
  l.buttonText = l.windowText;
  l.highlight = QColor(0x3f, 0x7c, 0xd0);
  l.highlightedText = Qt::white;
  l.link = QColor(0x7a, 0xb4, 0xff);
  l.light = QColor(0x4a, 0x51, 0x5d);
  l.mid = QColor(0x3a, 0x40, 0x4a);
  l.dark = QColor(0x15, 0x18, 0x1c);
  l.strip = QColor(0x24, 0x29, 0x30);
  l.titleTop = QColor(0x3a, 0x41, 0x4c);
  l.titleBottom = QColor(0x23, 0x28, 0x2f);
  l.titleText = QColor(0xd6, 0xde, 0xea);
  l.tabRow = QColor(0x30, 0x36, 0x3f);
  l.tabChecked = QColor(0x44, 0x4c, 0x58);
  l.tabHover = QColor(0x3b, 0x42, 0x4d);
  l.tabText = l.windowText;
  l.frame = QColor(0x55, 0x5e, 0x6b);
  l.panel = QColor(0x33, 0x39, 0x42);
  l.statusTop = QColor(0x32, 0x38, 0x41);
  l.statusBottom = QColor(0x25, 0x2a, 0x31);
  l.buttonTop = QColor(0x4a, 0x52, 0x5e);
  l.buttonBottom = QColor(0x36, 0x3c, 0x46);
  l.buttonHover = QColor(0x55, 0x5e, 0x6c);
  l.groupTitle = QColor(0x9c, 0xc3, 0xf2);
  return l;
}

// Menu order; the first is the default.
const std::vector<Look>& Looks() {
  // This function-local static is built on the first call and never changed afterwards. That keeps
  // FindLook's pointers valid, and its order is the order Names reports.
  static const std::vector<Look> looks = {MirandaLook(), AluminumLook(), OfficeBlueLook(),
                                          OliveLook(), MidnightLook()};
  return looks;
}

// A linear scan over the table; an unknown or empty name gives nullptr.
const Look* FindLook(const QString& name) {
  for (const Look& look : Looks()) {
    if (look.name == name) return &look;
  }
  return nullptr;
}

// The theme in force; the kit is used from the window's thread only.
QString g_current = ThemeKit::DefaultName();
// Once a style sheet is set, the application's style is a wrapper that no longer tells which
// style it wraps, so the kit remembers that it has installed Fusion.
bool g_fusionInstalled = false;

// Blends each channel linearly: 0 returns a, 1 returns b. For example, x=31, y=225 and
// towardsB=0.55 give qRound(31 + 194*0.55) = qRound(137.7) = 138. Alpha is not carried over, so
// the result is opaque.
QColor Mix(const QColor& a, const QColor& b, qreal towardsB) {
  auto channel = [towardsB](int x, int y) { return qRound(x + (y - x) * towardsB); };
  return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                channel(a.blue(), b.blue()));
}

// setColor without a group sets the colour for every group. The Disabled overrides at the end must
// therefore come after these calls, or these calls would overwrite them.
QPalette MakePalette(const Look& l) {
  QPalette p;
  p.setColor(QPalette::Window, l.window);
  p.setColor(QPalette::WindowText, l.windowText);
  p.setColor(QPalette::Base, l.base);
  p.setColor(QPalette::AlternateBase, l.alternateBase);
  p.setColor(QPalette::Text, l.text);
  p.setColor(QPalette::Button, l.button);
  p.setColor(QPalette::ButtonText, l.buttonText);
  // The same fixed red in every look; it does not come from Look.
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, l.highlight);
  p.setColor(QPalette::HighlightedText, l.highlightedText);
  p.setColor(QPalette::Link, l.link);
  // darker(120) divides the colour's value by 1.2, so a value of 154 becomes about 128.
  p.setColor(QPalette::LinkVisited, l.link.darker(120));
  p.setColor(QPalette::Light, l.light);
  p.setColor(QPalette::Midlight, l.light.darker(105));
  p.setColor(QPalette::Mid, l.mid);
  p.setColor(QPalette::Dark, l.dark);
  p.setColor(QPalette::Shadow, l.dark.darker(160));
  // Hints keep the classic pale yellow in every theme.
  p.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xd6));
  // These are kept equal to the literal QToolTip colours in SundryRules; change both together.
  p.setColor(QPalette::ToolTipText, QColor(0x20, 0x20, 0x20));
  p.setColor(QPalette::PlaceholderText, l.mid.darker(130));
  // Greyed text lies between the text and its background, in light and dark themes alike.
  const QColor muted = Mix(l.windowText, l.button, 0.55);
  // Only these three text roles get the muted colour. Other roles keep the colours set above in
  // the Disabled group.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, muted);
  }
  // A disabled selection is drawn in the look's mid colour instead of its highlight.
  p.setColor(QPalette::Disabled, QPalette::Highlight, l.mid);
  return p;
}

// Opaque colours become #rrggbb. Others become rgba() with alpha as an integer from 0 to 255.
// Every colour built in this file is opaque, so each one takes the first branch.
QString Css(const QColor& c) {
  if (c.alpha() == 255) return c.name();
  return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// A vertical gradient across the whole box: the top colour at y=0 and the bottom colour at y=1.
QString Gradient(const QColor& top, const QColor& bottom) {
  return QString("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
      .arg(Css(top), Css(bottom));
}

// With style sheet propagation on, a container's background becomes its children's button,
// base and window colour. Fusion shades controls from those colours, so containers holding
// controls get a plain colour or none, and gradients stay on containers of labels and on
// controls styled here.

QString TitleRules(const Look& l) {
  // The title strip may carry a gradient under the note above because its tool buttons get their
  // own transparent background here.
  QString rules;
  rules += QString("#SpTBXTitleBar1 { background: %1; border-bottom: 1px solid %2; }\n")
               .arg(Gradient(l.titleTop, l.titleBottom), Css(l.frame));
  rules += QString("#SpTBXTitleBar1Caption { color: %1; }\n").arg(Css(l.titleText));
  rules += QString(
               "#SpTBXTitleBar1 QToolButton { color: %1; background: transparent;"
               " border: 1px solid transparent; border-radius: 3px; padding: 1px; }\n")
               .arg(Css(l.titleText));
  // Hovered title buttons reuse the tab hover colour, so title and tab hover feedback stay
  // consistent.
  rules += QString("#SpTBXTitleBar1 QToolButton:hover { background: %1; border-color: %2; }\n")
               .arg(Css(l.tabHover), Css(l.frame));
  return rules;
}

// The tab row: the search controls and the checkable tab buttons above the pages.
QString TabRules(const Look& l) {
  // Matches only checkable tool buttons inside #MainTabs; non-checkable buttons in the row keep
  // Fusion's look.
  const QString tab = "#MainTabs QToolButton[checkable=\"true\"]";
  QString rules;
  rules += QString("#MainTabsRow { border-bottom: 1px solid %1; }\n").arg(Css(l.frame));
  rules += QString(
               "%1 { color: %2; background: transparent; border: 1px solid transparent;"
               " border-radius: 3px; padding: 2px 6px; }\n")
               .arg(tab, Css(l.tabText));
  rules += QString("%1:hover { background: %2; border-color: %3; }\n")
               .arg(tab, Css(l.tabHover), Css(l.frame));
  rules += QString("%1:checked { background: %2; border-color: %3; }\n")
               .arg(tab, Gradient(l.tabChecked, l.tabChecked.darker(104)), Css(l.frame));
  // The pressed state is derived from tabRow, not stored in Look.
  rules += QString("%1:pressed { background: %2; }\n").arg(tab, Css(l.tabRow.darker(108)));
  return rules;
}

// The floating status panel gets a plain colour and a border slightly darker than frame. The
// status bar gets a gradient.
QString PanelRules(const Look& l) {
  QString rules;
  rules += QString(
               "#PanelSearchingStatus { background: %1; border: 1px solid %2;"
               " border-radius: 3px; }\n")
               .arg(Css(l.panel), Css(l.frame.darker(115)));
  rules += QString("#StatusBar { background: %1; border-top: 1px solid %2; }\n")
               .arg(Gradient(l.statusTop, l.statusBottom), Css(l.frame));
  return rules;
}

// Equal min-height and max-height pin both strips at exactly 13 pixels whatever their content.
QString StripRules(const Look& l) {
  return QString(
             "#SpTBXLabel2, #SpTBXLabel4 { background: %1; border: none;"
             " min-height: 13px; max-height: 13px; }\n")
      .arg(Css(l.strip));
}

// The title sits a little below the box's top edge, so a box placed flush with (or slightly
// above) its parent's top keeps its whole caption visible.
QString GroupRules(const Look& l) {
  // margin-top reserves 12 pixels above the border, and the title is placed in that margin 4
  // pixels down. The caption therefore straddles the border and never rises above the box's own
  // top.
  QString rules;
  rules += QString(
               "QGroupBox { border: 1px solid %1; border-radius: 5px; margin-top: 12px;"
               " padding-top: 4px; }\n")
               .arg(Css(l.frame));
  rules += QString(
               "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
               " left: 8px; top: 4px; padding: 0 4px; color: %1; }\n")
               .arg(Css(l.groupTitle));
  return rules;
}

// Hover and focus borders both use the highlight colour. Pressed reverses the normal gradient.
QString ButtonRules(const Look& l) {
  QString rules;
  rules += QString(
               "QPushButton { color: %1; background: %2; border: 1px solid %3;"
               " border-radius: 4px; padding: 2px 4px; min-height: 17px; }\n")
               .arg(Css(l.buttonText), Gradient(l.buttonTop, l.buttonBottom), Css(l.frame));
  rules += QString("QPushButton:hover { background: %1; border-color: %2; }\n")
               .arg(Gradient(l.buttonHover.lighter(103), l.buttonHover), Css(l.highlight));
  rules += QString("QPushButton:pressed { background: %1; }\n")
               .arg(Gradient(l.buttonBottom, l.buttonTop));
  rules += QString("QPushButton:focus { border-color: %1; }\n").arg(Css(l.highlight));
  // The disabled text uses the same 0.55 blend as the palette's disabled text, so disabled buttons
  // match other greyed text.
  rules += QString("QPushButton:disabled { color: %1; background: %2; border-color: %3; }\n")
               .arg(Css(Mix(l.buttonText, l.button, 0.55)), Css(l.button), Css(l.mid));
  return rules;
}

// Header sections share the button gradient. The splitter handle fades from the tab row colour
// into the window colour.
QString SundryRules(const Look& l) {
  QString rules;
  rules += QString(
               "QHeaderView::section { color: %1; background: %2; border: none;"
               " border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 2px 6px; }\n")
               .arg(Css(l.windowText), Gradient(l.buttonTop, l.buttonBottom), Css(l.mid));
  rules += QString("QSplitter::handle { background: %1; }\n").arg(Gradient(l.tabRow, l.window));
  rules +=
      "QToolTip { color: #202020; background: #fffbd6; border: 1px solid #c9a800;"
      " padding: 2px; }\n";
  return rules;
}

// Item views get no rule here: the window paints their background with the strip colour.
QString MakeStyleSheet(const Look& l) {
  // A plain concatenation; where selectors of equal specificity collide, the rule appended later
  // wins.
  return TitleRules(l) + TabRules(l) + PanelRules(l) + StripRules(l) + GroupRules(l) +
         ButtonRules(l) + SundryRules(l);
}

}  // namespace

// The names come in Looks() order, so the first entry is DefaultName's look.
QStringList ThemeKit::Names() {
  QStringList names;
  for (const Look& look : Looks()) names << look.name;
  return names;
}

bool ThemeKit::Exists(const QString& name) { return FindLook(name) != nullptr; }

// The fallback assumes DefaultName is one of the table's names; if it were not, look would stay
// null and be dereferenced.
QString ThemeKit::Apply(const QString& name) {
  const Look* look = FindLook(name);
  if (look == nullptr) look = FindLook(DefaultName());
  g_current = look->name;
  // Without a QApplication (for example a QCoreApplication-only run, or none at all), only the
  // name is recorded and returned. No palette or sheet is set.
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) return g_current;
  if (!g_fusionInstalled) {
    // Under a style sheet Qt stops handing a widget's palette down to its children, and the
    // colour the window gives a list would never reach the list's viewport.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    // Done at most once, since g_fusionInstalled records it. A later Apply cannot confirm Fusion
    // through the wrapped style.
    QApplication::setStyle("Fusion");
    g_fusionInstalled = true;
  }
  // Both calls run on every Apply, so switching themes replaces the previous palette and sheet
  // together.
  QApplication::setPalette(MakePalette(*look));
  app->setStyleSheet(MakeStyleSheet(*look));
  return g_current;
}

// Holds the default name until the first Apply, even if Apply is never called.
QString ThemeKit::Current() { return g_current; }

// Looks the name up on each call instead of caching. If no look matches, a fresh default look is
// built just to read its strip colour.
QColor ThemeKit::StripColor() {
  const Look* look = FindLook(g_current);
  return look != nullptr ? look->strip : MirandaLook().strip;
}

}  // namespace orvane
