// One HTTP exchange on a worker thread: takes a request value, fills in the answer, and keeps
// the answer body in memory. It knows nothing of the session that asked.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "transfer/Exchange.h"

namespace orvane {

// Fixed texts of every exchange.
extern const char* const kAgentString;
extern const char* const kUserAgentValue;

// The message for a status other than 200.
std::string HttpStatusMessage(int status);

// The Content-Disposition rule: everything after the first "name=", with every double quote
// and apostrophe removed; nullopt when "name=" does not occur.
std::optional<std::string> ContentDispositionFileName(const std::string& value);

// The answer fields (failed, response, body, gzipped, fileName, cookies, status) are the
// thread's own and valid once IsDone() is true.
class SendToServerThread : public ExchangeAnswer {
 public:
  // Starts the worker at once. progress, if given, hears about every received chunk until the
  // worker is done or abandoned.
  explicit SendToServerThread(ExchangeRequest request, ProgressSink progress = {});
  // Waits for the worker unless it was abandoned.
  ~SendToServerThread();
  SendToServerThread(const SendToServerThread&) = delete;
  SendToServerThread& operator=(const SendToServerThread&) = delete;

  bool IsDone() const { return done.load(std::memory_order_acquire); }
  // Asks the body-reading loop to stop at its next check.
  void Terminate();
  // Blocks up to the limit until the worker is done; true when it is.
  bool WaitDone(std::chrono::milliseconds limit);
  // Blocks until the worker is done.
  void Join();
  // Gives the worker up and closes its exchange: from now on it writes nothing into this
  // object and reports no progress. The destructor then no longer waits for it.
  void Abandon();
  bool IsAbandoned() const;

  // Workers still running, abandoned ones included, and a wait until none is left (for a
  // clean exit and for tests). True when none is left.
  static int RunningWorkers();
  static bool WaitForNoWorkers(std::chrono::milliseconds limit);

  std::atomic<bool> done{false};

  // Internal: shared between this object and the worker; outlives an abandoned object.
  struct Control;

 private:
  std::shared_ptr<Control> control_;
  std::thread worker_;
};

}  // namespace orvane
