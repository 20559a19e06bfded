// Runs a child process the way a hostile-server case needs it: given arguments and environment,
// stdout and stderr caught, the exit status or the signal that ended it, and its peak resident
// memory (ru_maxrss), measured on that child alone. A timeout kills the child: it is a guard
// against a hung run, never a timing assertion; a memory guard may kill it as well.
//
// Where the peak comes from matters. A child forked from the test starts with a copy of the
// test's page tables, so its ru_maxrss counts the test's resident memory at the fork; a vfork or
// posix_spawn child even hands the test's own high-water mark to the program it execs. RunChild
// therefore starts the program from the small measured_run launcher (tests/support/launcher/),
// which forks it from a process of a few hundred KiB and reports its wait4 figures: the peak is
// the program's own. Prefer it, with the real CLI (tests get its path as ORVANE_CLI_BIN).
// RunForked runs a function in a forked copy of the test instead: its peak includes what the test
// held when it forked, and the copy must not rely on the test's other threads (the simulator
// keeps serving from the test, over its socket).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvane::test {

struct ChildSpec {
  std::vector<std::string> args;              // without the program itself
  std::map<std::string, std::string> setEnv;  // added to the test's environment, or replacing
  std::vector<std::string> unsetEnv;          // removed from it
  std::string workDir;                        // empty: the test's
  std::string input;                          // the child's stdin (then end of file)
  // The guard: past it the child and everything it started are killed (SIGKILL).
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};
  // Called on a thread of its own once the child runs, e.g. to wait for a request at the
  // simulator and then send SIGINT. The run waits for it to return.
  std::function<void(pid_t)> whileRunning;
  // At most this much of each of stdout and stderr is kept (the rest is read and dropped).
  std::size_t keepBytes = std::size_t{16} << 20;
  // A second guard: the program is killed once its resident memory passes this many MiB
  // (looked at every 50 ms); 0: never. It changes nothing below that, so a fault still shows as
  // a peak over the case's bound, without a runaway taking the machine's memory first.
  long killAboveMiB = 0;
  // RunChild only: the program's virtual memory cap (RLIMIT_AS) in MiB; 0: none. Past it an
  // allocation fails inside the program, which is what a test of running out of memory needs;
  // beware that it also turns a single oversized allocation into a clean failure that may hide
  // the fault. Sanitizer builds need terabytes of address space for their shadow memory.
  long addressSpaceMiB = 0;
};

struct ChildResult {
  bool started = false;
  int exitStatus = -1;           // when it exited
  int signal = 0;                // the signal that ended it, 0 when it exited
  bool timedOut = false;         // the guard killed it
  bool killedForMemory = false;  // the memory guard killed it
  std::string out;
  std::string err;
  long peakKiB = 0;       // ru_maxrss of the child
  double cpuSeconds = 0;  // user and system time of the child, a figure for reports only

  bool Exited(int status) const { return started && signal == 0 && exitStatus == status; }
  double PeakMiB() const { return static_cast<double>(peakKiB) / 1024.0; }
  std::vector<std::string> ErrLines() const;
  // One line for failure messages: how it ended, its peak and the end of its stderr.
  std::string Describe() const;
};

// Executes program with spec.args.
ChildResult RunChild(const std::string& program, const ChildSpec& spec);

// Runs body in a forked copy of the test; its return value is the exit status. See above for
// what the peak figure means here.
ChildResult RunForked(const std::function<int()>& body, const ChildSpec& spec);

}  // namespace orvane::test
