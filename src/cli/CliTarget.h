// The command line's stand-in for the window: prints the status log on stderr, draws a
// progress bar on a terminal, and turns Ctrl-C into the Abort command.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "session/MessageQueue.h"

namespace orvane {
struct SubsServer;
}

namespace orvane::cli {

class CliTarget : public MessageQueue {
 public:
  // progressBar: draw the one-line bar (only sensible when stderr is a terminal).
  explicit CliTarget(bool progressBar);
  ~CliTarget() override;
  CliTarget(const CliTarget&) = delete;
  CliTarget& operator=(const CliTarget&) = delete;

  // Installs the SIGINT handler: it only counts presses; a third press exits at once (130).
  static void InstallInterruptHandler();

  // The session that Ctrl-C aborts.
  void Attach(SubsServer& server) { server_ = &server; }

  void Pump() override;
  void WaitForMessage(std::chrono::milliseconds limit) override;

  // A line of the program's own (not a status line) on stderr, clear of the bar.
  void PrintError(const std::string& line);
  // Takes the bar off the screen.
  void EraseProgress();
  // The status log so far, without direct repeats.
  const std::deque<std::string>& StatusLines() const { return log_.Lines(); }

 private:
  void Handle(const Message& message);
  void RunPendingAborts();
  void Abort();
  void ShowProgress(int percent);

  SubsServer* server_ = nullptr;
  StatusLog log_;
  bool progressBar_;
  bool barShown_ = false;
  int barPercent_ = 0;
  bool aborting_ = false;  // ReportStatus pumps again from inside the abort
  int handledInterrupts_;
};

}  // namespace orvane::cli
