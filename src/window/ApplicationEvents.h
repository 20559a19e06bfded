// The application-wide message hook: sees every session message bound for one receiver before
// it is delivered, and may take it (handled) so the receiver never gets it.
#pragma once

#include <QObject>
#include <functional>

#include "session/Messages.h"

namespace orvane {

class ApplicationEvents : public QObject {
  Q_OBJECT
 public:
  using Hook = std::function<void(const Message& message, bool& handled)>;
  // Installs itself on the application; removed again when destroyed.
  ApplicationEvents(QObject* receiver, Hook hook, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* receiver_;
  Hook hook_;
};

}  // namespace orvane
