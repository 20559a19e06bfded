/*
 * Installed as a filter on the application object, this passes to the hook only SubsEvent-type
 * events aimed at the receiver; the hook's handled flag, false unless set, decides whether
 * delivery stops.
 */
#include "window/ApplicationEvents.h"

#include <QCoreApplication>

#include "window/QtMessageTarget.h"

namespace orvane {

ApplicationEvents::ApplicationEvents(QObject* receiver, Hook hook, QObject* parent)
    : QObject(parent), receiver_(receiver), hook_(std::move(hook)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool ApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  if (watched != receiver_ || event->type() != SubsEvent::Kind()) return false;
  bool handled = false;
  hook_(static_cast<SubsEvent*>(event)->message, handled);
  return handled;
}

}  // namespace orvane
