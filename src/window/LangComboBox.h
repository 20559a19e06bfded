// CmbLang: a drop-down list with a picture beside each row and beside the closed box's text.
// The window decides which picture each place shows (the closed box passes row -1).
#pragma once

#include <QPixmap>
#include <QVector>
#include <functional>

#include "window/SizedComboBox.h"

namespace orvane {

class LangComboBox : public SizedComboBox {
  Q_OBJECT
 public:
  // Gets the proposed picture index and may change it; -1 means no picture.
  using ImageAdjuster = std::function<void(int row, int& imageIndex)>;

  LangComboBox(QWidget* parent, int preferredWidth, int minimumWidth, int height);
  void SetImages(QVector<QPixmap> images) { images_ = std::move(images); }
  void SetImageAdjuster(ImageAdjuster adjuster) { adjuster_ = std::move(adjuster); }
  // Replaces the rows; row n proposes picture n.
  void SetRows(const QStringList& names);
  // The picture index the closed box shows now.
  int ClosedImageIndex() const;

 protected:
  void initStyleOption(QStyleOptionComboBox* option) const override;

 private:
  QIcon Image(int index) const;
  QVector<QPixmap> images_;
  ImageAdjuster adjuster_;
};

}  // namespace orvane
