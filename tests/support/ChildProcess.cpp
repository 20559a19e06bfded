/*
 * Runs a test's child, either an external program started through a launcher binary or a function
 * run in a forked copy of the test, with given stdin, environment, working directory, deadline and
 * memory cap, and collects its output, exit status, peak memory and CPU time. Pipes makes the
 * stdin memory file and the output pipes, plus a report pipe on descriptor 3 for the launcher, and
 * SetUpChild wires them in after fork. Supervisor then polls the pipes and a pidfd until both
 * output streams have closed and the child has ended, killing the process group on timeout, on too
 * much memory or once the child ends, and then reaps it. The launcher sends the program's id and
 * its end status and usage as text lines; without that report the end stays unknown.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace orvane::test {

namespace {

using Clock = std::chrono::steady_clock;

// Past the guard, at most this long for the killed processes to let go of the pipes.
constexpr auto kGiveUp = std::chrono::seconds(5);

// Copies the test's environment into a sorted map, drops the unsetEnv names, then applies setEnv,
// so a name that is both unset and set ends up set; entries without '=' are dropped.
std::vector<std::string> ChildEnvironment(const ChildSpec& spec) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const std::string& name : spec.unsetEnv) variables.erase(name);
  for (const auto& [name, value] : spec.setEnv) variables[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into words, so words must outlive them and must not be resized meanwhile; the
// trailing null ends the array as execve expects.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child's stdin: a memory file holding the input, read from its start.
int InputFile(const std::string& input) {
  // Close-on-exec, so only the copy placed on descriptor 0 survives exec; a failed write leaves
  // the child with the input written so far.
  const int fd = static_cast<int>(::syscall(SYS_memfd_create, "child-input", MFD_CLOEXEC));
  if (fd < 0) return -1;
  for (size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(fd, input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// Each pair is [read, write]: the parent reads [0] and the child gets [1]. All are close-on-exec,
// so only descriptors 0 to 3 cross exec. The destructor closes whatever is still open.
struct Pipes {
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  int report[2] = {-1, -1};  // the launcher's descriptor 3
  int input = -1;
  // Stops at the first failure; the destructor then closes whatever was already opened.
  bool Open(const std::string& text, bool withReport) {
    input = InputFile(text);
    return input >= 0 && ::pipe2(out, O_CLOEXEC) == 0 && ::pipe2(err, O_CLOEXEC) == 0 &&
           (!withReport || ::pipe2(report, O_CLOEXEC) == 0);
  }
  // In the parent, once the child has its copies.
  void CloseChildEnds() {
    for (int* fd : {&out[1], &err[1], &report[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }
  ~Pipes() {
    CloseChildEnds();
    for (int fd : {out[0], err[0], report[0], input})
      if (fd >= 0) ::close(fd);
  }
};

// After fork, in the child: only async-signal-safe calls until exec (the test has threads).
void SetUpChild(const Pipes& pipes, pid_t parent, const char* workDir) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // a test that dies takes its child along
  // The death signal only takes effect from prctl on; if the parent died before that, the child
  // has already been reparented and quits instead.
  if (::getppid() != parent) ::_exit(127);
  ::dup2(pipes.input, 0);
  ::dup2(pipes.out[1], 1);
  ::dup2(pipes.err[1], 2);
  // Only RunChild opens the report pipe, so a forked function gets no descriptor 3.
  if (pipes.report[1] >= 0) ::dup2(pipes.report[1], 3);
  // A bad working directory ends the child with 127, the same code as a failed exec.
  if (workDir != nullptr && ::chdir(workDir) != 0) ::_exit(127);
}

// Appends what a pipe holds to into (up to keep bytes); false at the end of the stream.
bool Drain(int fd, std::string& into, size_t keep) {
  // One read per call. Bytes past keep are still read and thrown away, so a chatty child never
  // blocks on a full pipe. For example, with keep 10, 8 bytes kept and 100 read, only 2 are
  // appended.
  char chunk[65536];
  const ssize_t n = ::read(fd, chunk, sizeof chunk);
  // Counted as still open; only 0 or another error ends the stream.
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  const size_t room = keep > into.size() ? keep - into.size() : 0;
  into.append(chunk, std::min(room, static_cast<size_t>(n)));
  return true;
}

// For example, 1500000 gives 1.5.
double Seconds(long long microseconds) { return static_cast<double>(microseconds) / 1e6; }

// VmRSS of a running process, 0 when it cannot be read.
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // atol skips the spaces after the label and reads the number in kB; a process that is gone
    // yields 0, which never passes the cap.
    if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Watches one started child until it and its output have ended. `child` is the process this
// test forked: the launcher (which reports the program's id and usage on its descriptor 3), or
// the forked function itself.
class Supervisor {
 public:
  // Via the launcher the program's id is unknown (0) until the report names it; a forked function
  // is itself the program.
  Supervisor(pid_t child, bool viaLauncher, Pipes& pipes, const ChildSpec& spec,
             ChildResult& result)
      : child_(child),
        viaLauncher_(viaLauncher),
        pipes_(pipes),
        spec_(spec),
        result_(result),
        program_(viaLauncher ? 0 : child) {}

  // The parent's copies of the write ends are closed first; otherwise the pipes would never reach
  // end of stream. The loop ends once stdout, stderr and the report are closed and the child has
  // ended, or kGiveUp after the deadline.
  void Run() {
    pipes_.CloseChildEnds();
    // Fails on older kernels, leaving -1; Poll then checks with waitid instead.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, child_, 0));
    deadline_ = Clock::now() + spec_.timeout;
    if (!viaLauncher_) StartWatcher();
    while (outOpen_ || errOpen_ || reportOpen_ || !childEnded_) {
      if (Clock::now() > deadline_ + kGiveUp) {
        ::kill(child_, SIGKILL);  // so that reaping it cannot block
        break;
      }
      GuardDeadline();
      GuardMemory();
      Poll();
    }
    if (watcher_.joinable()) watcher_.join();
    Reap();
  }

 private:
  // Called at the start for a forked function and on the report's pid line for the launcher; the
  // callback runs on its own thread and is joined before Reap.
  void StartWatcher() {
    if (spec_.whileRunning && program_ > 0)
      watcher_ = std::thread([this] { spec_.whileRunning(program_); });
  }

  // Acts once. Kills the program's group if its id is known, else the child's own group.
  void GuardDeadline() {
    if (result_.timedOut || Clock::now() < deadline_) return;
    result_.timedOut = true;
    ::killpg(program_ > 0 ? program_ : child_, SIGKILL);
  }

  bool WatchingMemory() const {
    return spec_.killAboveMiB > 0 && program_ > 0 && !childEnded_ && !result_.killedForMemory &&
           !result_.timedOut;
  }

  void GuardMemory() {
    // The cap is in MiB and VmRSS in KiB: a cap of 512 compares against 524288.
    if (!WatchingMemory() || ResidentKiB(program_) <= spec_.killAboveMiB * 1024) return;
    result_.killedForMemory = true;
    ::killpg(program_, SIGKILL);
  }

  void Poll() {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    // Before the timeout it waits up to the deadline; after it, in 100 ms steps while the killed
    // processes let go of the pipes.
    int waitMs = result_.timedOut ? 100 : static_cast<int>(std::max<long>(0, left.count()));
    if (pidfd_ < 0) waitMs = std::min(waitMs, 20);  // before Linux 5.3: look now and then
    if (WatchingMemory()) waitMs = std::min(waitMs, 50);
    // A negative descriptor makes poll skip that entry, so closed streams and an ended child are
    // no longer watched.
    pollfd fds[4] = {{outOpen_ ? pipes_.out[0] : -1, POLLIN, 0},
                     {errOpen_ ? pipes_.err[0] : -1, POLLIN, 0},
                     {reportOpen_ ? pipes_.report[0] : -1, POLLIN, 0},
                     {childEnded_ ? -1 : pidfd_, POLLIN, 0}};
    // On a real poll failure everything is marked ended so the loop can stop.
    if (::poll(fds, 4, waitMs) < 0 && errno != EINTR) {
      outOpen_ = errOpen_ = reportOpen_ = false;
      childEnded_ = true;
      return;
    }
    if (fds[0].revents != 0) outOpen_ = Drain(pipes_.out[0], result_.out, spec_.keepBytes);
    if (fds[1].revents != 0) errOpen_ = Drain(pipes_.err[0], result_.err, spec_.keepBytes);
    if (fds[2].revents != 0) ReadReport();
    if (!childEnded_ && (fds[3].revents != 0 || (pidfd_ < 0 && HasEnded()))) {
      childEnded_ = true;
      // Whatever the program left running (an unpacker) would hold the pipes open: end it too.
      ::killpg(program_ > 0 ? program_ : child_, SIGKILL);
    }
  }

  // WNOWAIT leaves the child waitable, so Reap can still collect its status and usage.
  bool HasEnded() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child_;
  }

  // Lines are "pid <id>" and "end <status> <peakKiB> <user µs> <system µs>"; a partial line waits
  // in report_ for its newline. For example, "end 0 2048 1500000 500000" gives 2.0 s of CPU.
  void ReadReport() {
    reportOpen_ = Drain(pipes_.report[0], report_, 4096);
    for (size_t end = report_.find('\n'); end != std::string::npos; end = report_.find('\n')) {
      std::istringstream line(report_.substr(0, end));
      report_.erase(0, end + 1);
      std::string word;
      line >> word;
      if (word == "pid" && line >> program_) {
        StartWatcher();
      } else if (word == "end") {
        long long user = 0;
        long long system = 0;
        if (line >> endStatus_ >> result_.peakKiB >> user >> system) {
          reported_ = true;
          result_.cpuSeconds = Seconds(user) + Seconds(system);
          ::killpg(program_, SIGKILL);  // what it left behind
        }
      }
    }
  }

  // Blocks until the child is reaped, retrying on EINTR. For a forked function, wait4's usage
  // gives peak (ru_maxrss, in KiB on Linux) and CPU; via the launcher the reported wait status
  // replaces the launcher's own.
  void Reap() {
    int status = 0;
    rusage usage{};
    while (::wait4(child_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (pidfd_ >= 0) ::close(pidfd_);
    if (viaLauncher_) {
      if (!reported_) return;  // the launcher itself was killed: nothing is known
      status = endStatus_;
    } else {
      result_.peakKiB = usage.ru_maxrss;
      result_.cpuSeconds =
          Seconds(static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 +
                  usage.ru_utime.tv_usec) +
          Seconds(static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec);
    }
    // Only one of the two is set, depending on how the child ended.
    if (WIFEXITED(status)) result_.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  }

  const pid_t child_;
  const bool viaLauncher_;
  Pipes& pipes_;
  const ChildSpec& spec_;
  ChildResult& result_;
  pid_t program_;
  int pidfd_ = -1;
  Clock::time_point deadline_;
  std::thread watcher_;
  bool outOpen_ = true;
  bool errOpen_ = true;
  // Safe to read viaLauncher_ here because it is declared, and so initialised, earlier.
  bool reportOpen_ = viaLauncher_;
  bool childEnded_ = false;
  std::string report_;
  bool reported_ = false;
  int endStatus_ = 0;
};

}  // namespace

// A last line without a newline is still returned.
std::vector<std::string> ChildResult::ErrLines() const {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Shows how the child ended, its usage and the last five lines of stderr.
std::string ChildResult::Describe() const {
  std::ostringstream text;
  if (!started) return "the child did not start";
  if (signal != 0)
    text << "ended by signal " << signal << (timedOut ? " (timed out)" : "")
         << (killedForMemory ? " (killed for its memory)" : "");
  else if (exitStatus >= 0)
    text << "exit status " << exitStatus;
  else
    text << "end unknown" << (timedOut ? " (timed out)" : "");
  text << ", peak " << PeakMiB() << " MiB, " << cpuSeconds << " s of CPU";
  const auto lines = ErrLines();
  const size_t from = lines.size() > 5 ? lines.size() - 5 : 0;
  for (size_t i = from; i < lines.size(); ++i) text << "\n  stderr: " << lines[i];
  return text.str();
}

// argv is the launcher, optionally "--address-space N", then the program and its arguments. The
// environment is built before fork and passed to execve, since the child may only make
// async-signal-safe calls.
ChildResult RunChild(const std::string& program, const ChildSpec& spec) {
  ChildResult result;
  Pipes pipes;
  if (!pipes.Open(spec.input, true)) return result;
  std::vector<std::string> words = {ORVANE_MEASURED_RUN_BIN};
  if (spec.addressSpaceMiB > 0) {
    words.push_back("--address-space");
    words.push_back(std::to_string(spec.addressSpaceMiB));
  }
  words.push_back(program);
  words.insert(words.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv = Pointers(words);
  std::vector<std::string> environment = ChildEnvironment(spec);
  std::vector<char*> envp = Pointers(environment);
  const char* workDir = spec.workDir.empty() ? nullptr : spec.workDir.c_str();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    SetUpChild(pipes, parent, workDir);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  result.started = true;
  Supervisor(pid, true, pipes, spec, result).Run();
  return result;
}

// The function's return value becomes the exit status; _exit skips destructors and atexit handlers
// in the copy.
ChildResult RunForked(const std::function<int()>& body, const ChildSpec& spec) {
  ChildResult result;
  Pipes pipes;
  if (!pipes.Open(spec.input, false)) return result;
  const char* workDir = spec.workDir.empty() ? nullptr : spec.workDir.c_str();
  const pid_t parent = ::getpid();
  std::fflush(nullptr);  // or the child would write the test's buffered output again
  const pid_t pid = ::fork();
  if (pid < 0) return result;
  if (pid == 0) {
    SetUpChild(pipes, parent, workDir);
    // Changed in the child only, so the test's own environment is untouched.
    for (const std::string& name : spec.unsetEnv) ::unsetenv(name.c_str());
    for (const auto& [name, value] : spec.setEnv) ::setenv(name.c_str(), value.c_str(), 1);
    const int status = body();
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::setpgid(pid, pid);
  result.started = true;
  Supervisor(pid, false, pipes, spec, result).Run();
  return result;
}

}  // namespace orvane::test
