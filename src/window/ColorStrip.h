// The 13-pixel colour strips at the top of the result and option pages. The theme paints
// them; every paint hands the painted canvas to the window, which reads the theme's colour
// from it.
#pragma once

#include <QImage>
#include <QWidget>

namespace orvane {

class ColorStrip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 13;
  ColorStrip(const QString& name, QWidget* parent);

 signals:
  void Drawn(const QImage& canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
};

}  // namespace orvane
