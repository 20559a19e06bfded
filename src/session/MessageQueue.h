// A MessageTarget over a plain thread-safe queue, for the CLI and the tests.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "session/Messages.h"

namespace orvane {

class MessageQueue : public MessageTarget {
 public:
  using Handler = std::function<void(const Message&)>;

  explicit MessageQueue(Handler handler = {});
  void SetHandler(Handler handler);

  void Post(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
  void Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
  void Pump() override;
  void WaitForMessage(std::chrono::milliseconds limit) override;

  // Messages posted but not yet pumped.
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Message> queue_;
  Handler handler_;
};

// The status line a WM_SUBS_STATUS message adds to the log, read at the time it is handled:
// the status record's text for a progress report with a record, the text itself for the text
// form, nothing for a bare progress report or another message.
std::optional<std::string> StatusLineOf(const Message& message);

// The status log's rule: a line equal to the last one is dropped; at most `limit` lines kept
// (0: unlimited).
class StatusLog {
 public:
  explicit StatusLog(size_t limit = 0) : limit_(limit) {}
  // True when the line was added.
  bool Add(const std::string& line);
  const std::deque<std::string>& Lines() const { return lines_; }
  void Clear() {
    lines_.clear();
    last_.reset();
  }

 private:
  size_t limit_;
  std::deque<std::string> lines_;
  std::optional<std::string> last_;
};

}  // namespace orvane
