#include "window/QtMessageTarget.h"

#include <QCoreApplication>
#include <QTimer>

namespace orvane {

QEvent::Type SubsEvent::Kind() {
  static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
  return kind;
}

void QtMessageTarget::Post(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  // postEvent is thread-safe and wakes the window thread's event dispatcher.
  QCoreApplication::postEvent(receiver_, new SubsEvent(Message{msg, wParam, lParam}));
}

void QtMessageTarget::Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  SubsEvent event(Message{msg, wParam, lParam});
  QCoreApplication::sendEvent(receiver_, &event);
}

void QtMessageTarget::Pump() { QCoreApplication::processEvents(); }

void QtMessageTarget::WaitForMessage(std::chrono::milliseconds limit) {
  // The timer bounds the wait; a posted event wakes the dispatcher earlier.
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(limit);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace orvane
