#include "window/ColorStrip.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOption>

#include "window/Themes.h"

namespace orvane {

ColorStrip::ColorStrip(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setFixedHeight(kHeight);
}

void ColorStrip::paintEvent(QPaintEvent*) {
  // Painted off screen first so that the colour can be read back from what the theme drew.
  QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(ThemeKit::StripColor());
  {
    QPainter painter(&canvas);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  }
  QPainter(this).drawImage(0, 0, canvas);
  emit Drawn(canvas);
}

void ColorStrip::changeEvent(QEvent* event) {
  // A theme switch restyles the strip; repainting it lets the window follow the new colour.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

}  // namespace orvane
