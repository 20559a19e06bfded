#include "session/WaitForTransfer.h"

#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "transfer/GZBuffer.h"
#include "transfer/SendToServerThread.h"

namespace orvane {

namespace {

void PumpWindow(SubsServer& server) {
  if (server.window) server.window->Pump();
}

// The worker was asked to stop; wait for it, but not longer than the limit.
bool AbortTransfer(SubsServer& server, SendToServerThread& thread,
                   std::chrono::milliseconds limit) {
  thread.Terminate();
  const auto start = std::chrono::steady_clock::now();
  while (!thread.IsDone()) {
    PumpWindow(server);
    thread.WaitDone(kPollPeriod);
    if (thread.IsDone()) break;
    if (std::chrono::steady_clock::now() - start > limit) {
      // From here on the worker writes nothing back, and its exchange is closed so it ends.
      thread.Abandon();
      ReportStatus(server, "The server timed out waiting for the request...", 100);
      PumpWindow(server);
      return false;
    }
  }
  LearnFromAnswer(server, thread);
  return false;
}

}  // namespace

bool WaitForTransfer(SubsServer& server, SendToServerThread* thread,
                     std::optional<std::chrono::milliseconds> abortLimit) {
  if (thread == nullptr) return false;
  while (!thread->IsDone()) {
    PumpWindow(server);
    thread->WaitDone(kPollPeriod);  // wakes at once when the worker finishes
    if (server.aborted)
      return AbortTransfer(server, *thread, abortLimit.value_or(server.abortLimit));
  }
  LearnFromAnswer(server, *thread);
  if (thread->gzipped && !thread->failed) {
    GZBuffer inflated;
    inflated.Inflate(thread->body.data(), thread->body.size());
    thread->response = inflated.Text();
  }
  return !thread->failed;
}

}  // namespace orvane
