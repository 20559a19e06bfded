// Every message box of the window goes through here, so a test can answer the next one in
// advance instead of racing a modal dialog.
#pragma once

#include <QMessageBox>
#include <QString>
#include <optional>

namespace orvane {

class MessageBoxes {
 public:
  struct Shown {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  };

  // The next box is not shown: it is recorded and answered with this button.
  void setNextAnswer(QMessageBox::StandardButton answer) { nextAnswer_ = answer; }
  // A box owned by owner, always on top; returns the button pressed.
  QMessageBox::StandardButton Show(QWidget* owner, const QString& text, const QString& title,
                                   QMessageBox::Icon icon,
                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok);
  const std::optional<Shown>& lastMessage() const { return last_; }
  int shownCount() const { return count_; }

 private:
  std::optional<QMessageBox::StandardButton> nextAnswer_;
  std::optional<Shown> last_;
  int count_ = 0;
};

}  // namespace orvane
