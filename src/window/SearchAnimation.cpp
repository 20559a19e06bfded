/*
 * Draws the 16-pixel searching mark: a fixed page with a magnifier whose centre goes round a
 * circle in 12 steps. While the widget is shown, the timer advances the frame every 90 ms, and
 * each paint places the glass for the current frame.
 */
#include "window/SearchAnimation.h"

#include <QPainter>
#include <QtMath>

namespace orvane {

namespace {

constexpr int kFrameMs = 90;

void DrawPage(QPainter& painter) {
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(1.5, 0.5, 10, 13));
  painter.setPen(QColor(0xa8, 0xb4, 0xc4));
  for (int y = 3; y <= 11; y += 2) painter.drawLine(QPointF(3.5, y + 0.5), QPointF(9.5, y + 0.5));
}

void DrawGlass(QPainter& painter, QPointF centre) {
  painter.setPen(QPen(QColor(0x5a, 0x3a, 0x1a), 2.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre + QPointF(2.2, 2.2), centre + QPointF(5.0, 5.0));
  painter.setPen(QPen(QColor(0x30, 0x30, 0x40), 1.2));
  painter.setBrush(QColor(0xbf, 0xe0, 0xff, 200));
  painter.drawEllipse(centre, 3.0, 3.0);
}

}  // namespace

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent) {
  setObjectName("Animate1");
  setFixedSize(kSize, kSize);
  timer_.setInterval(kFrameMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // Wraps from frame 11 back to 0, so the loop never ends.
    frame_ = (frame_ + 1) % kFrames;
    update();
  });
}

void SearchAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawPage(painter);
  // Frame 3 of 12 is a quarter turn, which puts the glass centre at (7, 9) on a 2.5-pixel circle
  // around (7, 6.5).
  const qreal angle = 2 * M_PI * frame_ / kFrames;
  DrawGlass(painter, QPointF(7.0 + 2.5 * qCos(angle), 6.5 + 2.5 * qSin(angle)));
}

void SearchAnimation::showEvent(QShowEvent* event) {
  timer_.start();
  QWidget::showEvent(event);
}

void SearchAnimation::hideEvent(QHideEvent* event) {
  timer_.stop();
  QWidget::hideEvent(event);
}

}  // namespace orvane
