// The session's messages carried as Qt events: posted from any thread, handled on the window's
// thread by TForm1::event() and by the application-wide filter ApplicationEvents1.
#pragma once

#include <QEvent>
#include <QObject>

#include "session/Messages.h"

namespace orvane {

// One window message as a Qt event.
class SubsEvent : public QEvent {
 public:
  explicit SubsEvent(const Message& message) : QEvent(Kind()), message(message) {}
  static QEvent::Type Kind();
  Message message;
};

class QtMessageTarget : public MessageTarget {
 public:
  // The receiver must outlive every message posted to it.
  explicit QtMessageTarget(QObject* receiver) : receiver_(receiver) {}

  void Post(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
  void Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
  void Pump() override;
  void WaitForMessage(std::chrono::milliseconds limit) override;

 private:
  QObject* receiver_;
};

}  // namespace orvane
