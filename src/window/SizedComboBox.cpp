/*
 * Fixes the combo box's height and lets its width range from the minimum to the preferred width.
 */
#include "window/SizedComboBox.h"

namespace orvane {

SizedComboBox::SizedComboBox(QWidget* parent, int preferredWidth, int minimumWidth, int height)
    : QComboBox(parent), preferred_(preferredWidth), minimum_(minimumWidth) {
  setFixedHeight(height);
  setMinimumWidth(minimumWidth);
  setMaximumWidth(preferredWidth);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

}  // namespace orvane
