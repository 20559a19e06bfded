// Animate1: a small endless "searching" animation of the status panel, a magnifying glass
// circling over a page. It runs only while it is visible.
#pragma once

#include <QTimer>
#include <QWidget>

namespace orvane {

class SearchAnimation : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSize = 16;
  static constexpr int kFrames = 12;
  explicit SearchAnimation(QWidget* parent);
  bool IsRunning() const { return timer_.isActive(); }
  int Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace orvane
