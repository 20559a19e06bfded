// The drop-down menu of the "GO!" button: site items and the two commands. The window paints
// a check mark after the caption of each checked site, and the commands show their caption in
// a colour of their own.
#pragma once

#include <QHash>
#include <QMenu>
#include <functional>

namespace orvane {

class SiteMenu : public QMenu {
  Q_OBJECT
 public:
  // Runs after an item has been painted; caption is where its caption text stands.
  using CaptionPainter =
      std::function<void(QPainter& painter, QAction* action, const QRect& caption)>;

  explicit SiteMenu(QWidget* parent);
  void SetCaptionPainter(CaptionPainter painter) { painter_ = std::move(painter); }
  void SetCaptionColor(QAction* action, const QColor& color) { colors_.insert(action, color); }
  // The caption text's rectangle of a visible item, in menu coordinates.
  QRect CaptionRect(QAction* action) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  CaptionPainter painter_;
  QHash<const QAction*, QColor> colors_;
};

}  // namespace orvane
