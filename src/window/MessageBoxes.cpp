/*
 * Shows or pre-answers the window's message boxes, recording each one's text, title and icon and
 * counting it either way.
 */
#include "window/MessageBoxes.h"

namespace orvane {

QMessageBox::StandardButton MessageBoxes::Show(QWidget* owner, const QString& text,
                                               const QString& title, QMessageBox::Icon icon,
                                               QMessageBox::StandardButtons buttons) {
  last_ = Shown{text, title, icon};
  ++count_;
  if (nextAnswer_) {
    const QMessageBox::StandardButton answer = *nextAnswer_;
    // A pre-set answer serves only one box.
    nextAnswer_.reset();
    return answer;
  }
  QMessageBox box(icon, title, text, buttons, owner);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace orvane
