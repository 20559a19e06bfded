/*
 * Stands in for the window on the command line: status messages from the queue go to stderr, a
 * progress bar is redrawn in place, and SIGINT presses become Abort commands. The signal handler
 * only bumps an atomic counter. Pump and WaitForMessage compare it with handledInterrupts_, and
 * RunPendingAborts turns each unhandled press into one Abort once a session is attached. The bar
 * is erased before any other line is written.
 */
#include "cli/CliTarget.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "cli/Output.h"
#include "session/SubsServer.h"

namespace orvane::cli {

namespace {

// Written by the signal handler, read on the main thread at each pump.
std::atomic<int> interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free,
              "the SIGINT handler needs a lock-free counter");

constexpr int kExitAtOnce = 3;  // the press that does not wait for the abort any more
constexpr int kBarWidth = 30;
constexpr std::chrono::milliseconds kInterruptCheck{20};

extern "C" void OnInterrupt(int) {
  // fetch_add returns the old count, so the third press (old 2, plus 1 makes 3) exits with 130 at
  // once, using only write and _exit inside the handler.
  if (interrupts.fetch_add(1) + 1 >= kExitAtOnce) {
    const char newline = '\n';
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, &newline, 1);
    _exit(130);
  }
}

void WriteStderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

CliTarget::CliTarget(bool progressBar)
    : progressBar_(progressBar), handledInterrupts_(interrupts.load()) {
  SetHandler([this](const Message& message) { Handle(message); });
}

CliTarget::~CliTarget() { EraseProgress(); }

void CliTarget::InstallInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes blocking calls cut short by a press instead of letting them fail with
  // EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
}

void CliTarget::Pump() {
  RunPendingAborts();
  MessageQueue::Pump();
}

void CliTarget::WaitForMessage(std::chrono::milliseconds limit) {
  // A signal cannot wake the queue's condition variable, so the wait looks at the counter
  // between short slices.
  const auto until = std::chrono::steady_clock::now() + limit;
  // Stops as soon as a message is pending or a press is still unhandled.
  while (Pending() == 0 && interrupts.load() == handledInterrupts_) {
    const auto remaining = until - std::chrono::steady_clock::now();
    if (remaining <= std::chrono::steady_clock::duration::zero()) return;
    // Rounded up: a last fraction of a millisecond is waited for, not spun through.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(remaining);
    // Waits in slices of at most 20 ms, so a press is seen within about that long.
    MessageQueue::WaitForMessage(std::min(left, kInterruptCheck));
  }
}

void CliTarget::RunPendingAborts() {
  // ReportStatus pumps again and would re-enter here, which aborting_ blocks; with no server
  // attached, presses wait for a later pump.
  if (aborting_ || server_ == nullptr) return;
  aborting_ = true;
  while (handledInterrupts_ < interrupts.load()) {
    ++handledInterrupts_;
    Abort();
  }
  aborting_ = false;
}

// What the window's Abort button does.
void CliTarget::Abort() {
  // Further presses only repeat the notice.
  if (server_->aborted) {
    ReportStatus(*server_, "Abort in progress. Please be patient...", 100);
  } else {
    server_->aborted = true;
    ReportStatus(*server_, "Aborting...", 100);
  }
}

void CliTarget::Handle(const Message& message) {
  if (message.msg != WM_SUBS_STATUS) return;
  // Add returns false for a direct repeat, so the repeat is not printed.
  if (const auto line = StatusLineOf(message); line && log_.Add(*line)) {
    EraseProgress();
    WriteStderr(PrintableLine(*line) + "\n");
  }
  if (IsProgressWParam(message.wParam))
    ShowProgress(std::clamp(ProgressPercent(message.wParam), 0, 100));
}

void CliTarget::ShowProgress(int percent) {
  // Skips the redraw when the shown percent is unchanged.
  if (!progressBar_ || (barShown_ && percent == barPercent_)) return;
  barPercent_ = percent;
  barShown_ = true;
  // For example, 50% gives 15 '#' and 15 blanks. "\r" returns to the line start and "\033[K"
  // clears what was left after it.
  const int filled = percent * kBarWidth / 100;
  WriteStderr("\r[" + std::string(static_cast<size_t>(filled), '#') +
              std::string(static_cast<size_t>(kBarWidth - filled), ' ') + "] " +
              std::to_string(percent) + "%\033[K");
}

void CliTarget::EraseProgress() {
  if (!barShown_) return;
  barShown_ = false;
  WriteStderr("\r\033[K");
}

void CliTarget::PrintError(const std::string& line) {
  EraseProgress();
  WriteStderr(PrintableLine(line) + "\n");
}

}  // namespace orvane::cli
