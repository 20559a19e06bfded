// measured_run [--address-space MIB] PROGRAM [ARG...]: runs PROGRAM as a child of this small
// process and reports on descriptor 3 "pid <id>" once it started, then "end <wait status>
// <ru_maxrss KiB> <user us> <system us>" once it ended. --address-space caps the program's
// virtual memory (RLIMIT_AS), so that a runaway allocation fails instead of taking the machine.
//
// A test process cannot measure the peak memory of a program it starts itself: a fork copies
// the test's page tables, so the child starts with the test's resident memory, and a vfork
// (posix_spawn) child hands the test's own high-water mark to the program at exec. Forked from
// this process instead, the program starts from a few hundred KiB, and its ru_maxrss is its own.
// The program gets a process group of its own, so that a guard can kill it and what it started.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kReport = 3;

long long Microseconds(const timeval& time) {
  return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  rlim_t addressSpace = RLIM_INFINITY;
  if (argc > 2 && std::strcmp(argv[1], "--address-space") == 0) {
    addressSpace = static_cast<rlim_t>(std::strtoull(argv[2], nullptr, 10)) << 20;
    argv += 2;
    argc -= 2;
  }
  if (argc < 2 || ::fcntl(kReport, F_SETFD, FD_CLOEXEC) != 0) return 125;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return 125;
  if (pid == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const rlimit limit{addressSpace, addressSpace};
    if (addressSpace != RLIM_INFINITY && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
    ::execv(argv[1], argv + 1);
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::dprintf(kReport, "pid %d\n", static_cast<int>(pid));
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 125;
  }
  ::dprintf(kReport, "end %d %ld %lld %lld\n", status, usage.ru_maxrss,
            Microseconds(usage.ru_utime), Microseconds(usage.ru_stime));
  return 0;
}
