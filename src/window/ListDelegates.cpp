/*
 * Paints the cells of the movie and subtitle lists and restyles the status log's lines.
 * ListCellDelegate holds what both lists share: a fixed row height, the highlight test, the
 * background choice and the text drawing. Each list's paint picks fonts, colours and the text
 * format by column. StatusLogDelegate lets the window's styler change each line before Qt's
 * default painting.
 */
#include "window/ListDelegates.h"

#include <QPainter>
#include <QTreeWidget>

namespace orvane {

namespace {

constexpr int kTextInset = 3;
const QColor kNavy(0, 0, 128);

}  // namespace

ListCellDelegate::ListCellDelegate(QTreeWidget* view, Color themeColor, int rowHeight)
    : QStyledItemDelegate(view),
      view_(view),
      themeColor_(std::move(themeColor)),
      rowHeight_(rowHeight) {}

QSize ListCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // Keeps the style's width but forces every row to the fixed height, for example 75 pixels for
  // movies.
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_);
}

bool ListCellDelegate::IsFocused(const QModelIndex& index) const {
  // Compares only rows, so every column of the current row counts as focused, and no row does when
  // the view has no current index.
  const QModelIndex current = view_->currentIndex();
  return current.isValid() && current.row() == index.row();
}

bool ListCellDelegate::IsHighlighted(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  return (option.state & QStyle::State_Selected) || IsFocused(index);
}

QColor ListCellDelegate::Background(const QStyleOptionViewItem& option, bool highlighted) const {
  // The theme colour is asked for on each paint, so a changed theme shows at the next repaint.
  return highlighted ? option.palette.color(QPalette::Active, QPalette::Light) : themeColor_();
}

// The rows keep their normal colours while the list is disabled during a search.
QColor ListCellDelegate::TextColor(const QStyleOptionViewItem& option) const {
  return option.palette.color(QPalette::Active, QPalette::Text);
}

void ListCellDelegate::DrawText(QPainter* painter, const QRect& cell, const QString& text,
                                CellText format) {
  if (format == CellText::Wrapped) {
    const QRect area = cell.adjusted(kTextInset, 2, -kTextInset, -2);
    // Wrapped text starts at the top-left, 2 pixels in from top and bottom; lines that don't fit
    // are cut at the cell's bottom.
    painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return;
  }
  const QRect area = cell.adjusted(kTextInset, 0, -kTextInset, 0);
  // Single-line text too wide for the inset area ends in an ellipsis and is then centred both
  // ways.
  const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width());
  painter->drawText(area, Qt::AlignCenter | Qt::TextSingleLine, shown);
}

MovieListDelegate::MovieListDelegate(QTreeWidget* view, Color themeColor, Picture picture)
    : ListCellDelegate(view, std::move(themeColor), kRowHeight), picture_(std::move(picture)) {}

void MovieListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  if (index.column() == 0) {
    PaintPicture(painter, option, index);
    return;
  }
  const bool highlighted = IsHighlighted(option, index);
  // Saving and restoring keeps the clip, font and pen changes from leaking into the next cell's
  // painting.
  painter->save();
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, Background(option, highlighted));
  QFont font = option.font;
  // Highlighted cells draw black text on the light background; column 1 is bold, and column 3 is
  // navy and underlined.
  QColor color = highlighted ? QColor(Qt::black) : TextColor(option);
  if (highlighted && index.column() == 1) font.setBold(true);
  if (highlighted && index.column() == 3) {
    font.setUnderline(true);
    color = kNavy;
  }
  painter->setFont(font);
  painter->setPen(color);
  DrawText(painter, option.rect, index.data().toString(),
           index.column() == 2 ? CellText::Wrapped : CellText::Centred);
  painter->restore();
}

// The picture fills the 57-pixel column but its first pixel; the focused row shows the
// picture made for focus instead of the stored one.
void MovieListDelegate::PaintPicture(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  painter->save();
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, Background(option, IsHighlighted(option, index)));
  // The picture callback learns whether this is the view's current row, so it can return a
  // different picture for focus.
  const QPixmap picture = picture_(index.row(), IsFocused(index));
  if (!picture.isNull()) painter->drawPixmap(option.rect.left() + 1, option.rect.top(), picture);
  painter->restore();
}

SubsListDelegate::SubsListDelegate(QTreeWidget* view, Color themeColor)
    : ListCellDelegate(view, std::move(themeColor), kRowHeight) {}

void SubsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool highlighted = IsHighlighted(option, index);
  painter->save();
  painter->setClipRect(option.rect);
  painter->fillRect(option.rect, Background(option, highlighted));
  QFont font = option.font;
  // Bold is set either way, so a bold font coming from the item is turned off outside a
  // highlighted column 0.
  font.setBold(highlighted && index.column() == 0);
  painter->setFont(font);
  // Unlike the movie list, highlighted text keeps the palette's text colour.
  painter->setPen(TextColor(option));
  DrawText(painter, option.rect, index.data().toString(),
           index.column() == 1 ? CellText::Wrapped : CellText::Centred);
  painter->restore();
}

StatusLogDelegate::StatusLogDelegate(QObject* parent, Styler styler)
    : QStyledItemDelegate(parent), styler_(std::move(styler)) {}

QSize StatusLogDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}

void StatusLogDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  QColor color = option->palette.color(QPalette::Text);
  // The styler starts from the palette's text colour and the item's font, and may change both for
  // this row.
  styler_(index.row(), option->font, color);
  option->palette.setColor(QPalette::Text, color);
  // Setting HighlightedText as well keeps a selected line in the styler's colour.
  option->palette.setColor(QPalette::HighlightedText, color);
}

}  // namespace orvane
