/*
 * Implements MessageTarget over a mutex-guarded deque. Post appends from any thread and wakes
 * waiters. Pump drains a snapshot on the calling thread, and Send calls the handler directly.
 * Handlers run outside the lock, so they can post without deadlocking.
 */
#include "session/MessageQueue.h"

#include "session/Records.h"

namespace orvane {

MessageQueue::MessageQueue(Handler handler) : handler_(std::move(handler)) {}

void MessageQueue::SetHandler(Handler handler) { handler_ = std::move(handler); }

void MessageQueue::Post(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Message{msg, wParam, lParam});
  }
  posted_.notify_all();
}

void MessageQueue::Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  if (handler_) handler_(Message{msg, wParam, lParam});
}

void MessageQueue::Pump() {
  // Only what is pending now: messages posted by the handlers wait for the next pump.
  std::deque<Message> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping under the lock leaves the queue empty, so posters on other threads are not blocked
    // while the batch runs.
    batch.swap(queue_);
  }
  for (const Message& message : batch) {
    if (handler_) handler_(message);
  }
}

void MessageQueue::WaitForMessage(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Returns at once when messages are already pending. The predicate also guards against spurious
  // wakeups.
  posted_.wait_for(lock, limit, [this] { return !queue_.empty(); });
}

size_t MessageQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::optional<std::string> StatusLineOf(const Message& message) {
  if (message.msg != WM_SUBS_STATUS || message.lParam == 0) return std::nullopt;
  if (IsProgressWParam(message.wParam)) {
    return reinterpret_cast<const SEARCHING_STATUS*>(message.lParam)->text;
  }
  return std::string(reinterpret_cast<const char*>(message.lParam));
}

bool StatusLog::Add(const std::string& line) {
  // Compares with the last line added, even after the limit has dropped it; Clear resets this.
  // With limit 2, adding a, b, c keeps b and c.
  if (last_ && *last_ == line) return false;
  last_ = line;
  if (limit_ != 0 && lines_.size() >= limit_) lines_.pop_front();
  lines_.push_back(line);
  return true;
}

}  // namespace orvane
