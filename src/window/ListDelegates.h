// The cell painters of the two result lists and of the status log. The lists paint every cell
// themselves: the theme colour for normal rows, the palette's light colour for the selected
// or focused row, and a text format per column (single line centred, or wrapped from the top).
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QTreeWidget;

namespace orvane {

enum class CellText { Centred, Wrapped };

class ListCellDelegate : public QStyledItemDelegate {
 public:
  using Color = std::function<QColor()>;
  ListCellDelegate(QTreeWidget* view, Color themeColor, int rowHeight);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool IsHighlighted(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  bool IsFocused(const QModelIndex& index) const;
  QColor Background(const QStyleOptionViewItem& option, bool highlighted) const;
  QColor TextColor(const QStyleOptionViewItem& option) const;
  static void DrawText(QPainter* painter, const QRect& cell, const QString& text, CellText format);

  QTreeWidget* view_;

 private:
  Color themeColor_;
  int rowHeight_;
};

// LVMovies: the row's picture in column 0; title (bold when highlighted), details, site
// (navy, underlined when highlighted).
class MovieListDelegate : public ListCellDelegate {
 public:
  static constexpr int kRowHeight = 75;
  // The picture of a row; focused asks for the focused row's own picture.
  using Picture = std::function<QPixmap(int row, bool focused)>;
  MovieListDelegate(QTreeWidget* view, Color themeColor, Picture picture);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  void PaintPicture(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
  Picture picture_;
};

// LVSubs: name (bold when highlighted), details wrapped, downloads centred.
class SubsListDelegate : public ListCellDelegate {
 public:
  static constexpr int kRowHeight = 60;
  SubsListDelegate(QTreeWidget* view, Color themeColor);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// LbStatus: the window chooses each line's font and colour before it is drawn.
class StatusLogDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kRowHeight = 16;
  using Styler = std::function<void(int row, QFont& font, QColor& color)>;
  StatusLogDelegate(QObject* parent, Styler styler);
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Styler styler_;
};

}  // namespace orvane
