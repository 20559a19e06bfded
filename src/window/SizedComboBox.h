// A combo box of the tab row: as wide as asked while the row has room, narrower down to its
// minimum when the window is narrow.
#pragma once

#include <QComboBox>

namespace orvane {

class SizedComboBox : public QComboBox {
  Q_OBJECT
 public:
  SizedComboBox(QWidget* parent, int preferredWidth, int minimumWidth, int height);
  QSize sizeHint() const override { return QSize(preferred_, minimumHeight()); }
  QSize minimumSizeHint() const override { return QSize(minimum_, minimumHeight()); }

 private:
  int preferred_;
  int minimum_;
};

}  // namespace orvane
