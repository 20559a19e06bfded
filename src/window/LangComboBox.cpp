/*
 * Fills the language drop-down with pictured rows: each row, and the closed box as row -1, gets an
 * index into images_ that the window's adjuster may rewrite.
 */
#include "window/LangComboBox.h"

#include <QStyleOptionComboBox>

namespace orvane {

LangComboBox::LangComboBox(QWidget* parent, int preferredWidth, int minimumWidth, int height)
    : SizedComboBox(parent, preferredWidth, minimumWidth, height) {
  setEditable(false);
}

QIcon LangComboBox::Image(int index) const {
  // Any index outside images_, such as -1, gives an empty icon.
  return index >= 0 && index < images_.size() ? QIcon(images_[index]) : QIcon();
}

void LangComboBox::SetRows(const QStringList& names) {
  // Blocks signals so that clearing and refilling emits no index changes.
  const QSignalBlocker quiet(this);
  clear();
  for (int row = 0; row < names.size(); ++row) {
    int image = row;
    if (adjuster_) adjuster_(row, image);
    addItem(Image(image), names[row]);
  }
}

int LangComboBox::ClosedImageIndex() const {
  int image = currentIndex();
  if (adjuster_) adjuster_(-1, image);
  return image;
}

void LangComboBox::initStyleOption(QStyleOptionComboBox* option) const {
  SizedComboBox::initStyleOption(option);
  option->currentIcon = Image(ClosedImageIndex());
}

}  // namespace orvane
