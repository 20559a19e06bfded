/*
 * Lets the window paint over each menu item's caption and recolour single items. After the style
 * paints the menu, paintEvent hands every visible non-separator action and its caption rectangle
 * to the painter callback. CaptionRect estimates that rectangle from the style's column rule, and
 * initStyleOption swaps in an item's own text colour.
 */
#include "window/SiteMenu.h"

#include <QPainter>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace orvane {

namespace {

// The menu style puts the caption right of a column as wide as the widest picture (at least
// 21 pixels or 79 % of the row height), with a few pixels of margin on both sides.
constexpr int kColumnOffset = 4;
constexpr int kTextMargin = 3;
constexpr int kMinimumColumn = 21;

int CaptionLeft(const QStyleOptionMenuItem& option) {
  // For a 24-pixel row with no wider icon, max(18, 21) gives 21, so the caption starts 28 pixels
  // right of the item's left edge.
  const int column = std::max(static_cast<int>(option.rect.height() * 0.79),
                              std::max(option.maxIconWidth, kMinimumColumn));
  return option.rect.x() + kColumnOffset + column + kTextMargin;
}

QString VisibleCaption(QString text) {
  const qsizetype tab = text.indexOf('\t');
  if (tab >= 0) text.truncate(tab);
  // Drops the shortcut after a tab and the mnemonic marks, keeping a literal "&&" as one "&", so
  // the measured width matches the drawn text.
  return text.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

}  // namespace

SiteMenu::SiteMenu(QWidget* parent) : QMenu(parent) {}

QRect SiteMenu::CaptionRect(QAction* action) const {
  QStyleOptionMenuItem option;
  initStyleOption(&option, action);
  option.rect = actionGeometry(action);
  const int width = QFontMetrics(option.font).horizontalAdvance(VisibleCaption(action->text()));
  return QRect(CaptionLeft(option), option.rect.top(), width, option.rect.height());
}

void SiteMenu::paintEvent(QPaintEvent* event) {
  QMenu::paintEvent(event);
  if (!painter_) return;
  QPainter painter(this);
  for (QAction* action : actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    painter_(painter, action, CaptionRect(action));
  }
}

void SiteMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  const auto color = colors_.constFind(action);
  if (color == colors_.constEnd()) return;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    option->palette.setColor(group, QPalette::Text, *color);
    option->palette.setColor(group, QPalette::WindowText, *color);
    option->palette.setColor(group, QPalette::ButtonText, *color);
  }
}

}  // namespace orvane
