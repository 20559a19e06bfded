// The harness the hostile cases run the CLI with: what it catches of a child, its guard, and
// the peak memory it reports being the child's own.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HostileRun.h"

namespace orvane {
namespace {

using test::ChildResult;
using test::ChildSpec;
using test::RunChild;

ChildResult Shell(const std::string& script, ChildSpec spec = {}) {
  spec.args = {"-c", script};
  return RunChild("/bin/sh", spec);
}

TEST(ChildProcess, CatchesOutputStatusAndEnvironment) {
  ChildSpec spec;
  spec.setEnv = {{"ORVANE_PROBE", "set"}};
  spec.unsetEnv = {"HOME"};
  spec.input = "typed\n";
  const ChildResult run = Shell(
      "read line; echo \"$line $ORVANE_PROBE ${HOME-unset}\"; echo oops >&2; printf 'x\\ny' >&2;"
      "exit 3",
      spec);
  EXPECT_TRUE(run.Exited(3)) << run.Describe();
  EXPECT_EQ(run.out, "typed set unset\n");
  EXPECT_EQ(run.ErrLines(), (std::vector<std::string>{"oops", "x", "y"}));
  EXPECT_FALSE(run.timedOut);
}

TEST(ChildProcess, ReportsTheSignalThatEndedIt) {
  const ChildResult run = Shell("kill -SEGV $$");
  EXPECT_EQ(run.signal, SIGSEGV);
  EXPECT_FALSE(run.Exited(0));

  ChildSpec spec;
  spec.whileRunning = [](pid_t pid) { kill(pid, SIGTERM); };
  const ChildResult stopped = Shell("exec sleep 60", spec);
  EXPECT_EQ(stopped.signal, SIGTERM);
  EXPECT_FALSE(stopped.timedOut);
}

// The guard ends a child that never ends, and what a child leaves behind does not keep the run
// waiting for its pipes.
TEST(ChildProcess, GuardKillsAHungChildAndItsGroup) {
  ChildSpec spec;
  spec.timeout = std::chrono::milliseconds(200);
  const ChildResult hung = Shell("sleep 60 & sleep 60", spec);
  EXPECT_TRUE(hung.timedOut);
  EXPECT_EQ(hung.signal, SIGKILL);

  const ChildResult left = Shell("sleep 60 & echo done");
  EXPECT_TRUE(left.Exited(0)) << left.Describe();
  EXPECT_EQ(left.out, "done\n");
}

TEST(ChildProcess, KeepsAtMostTheBytesAsked) {
  ChildSpec spec;
  spec.keepBytes = 1000;
  const ChildResult run = Shell("head -c 300000 /dev/zero", spec);
  EXPECT_TRUE(run.Exited(0)) << run.Describe();
  EXPECT_EQ(run.out, std::string(1000, '\0'));
}

// A capped child fails its allocation instead of taking the memory.
TEST(ChildProcess, AddressSpaceCapFailsALargeAllocation) {
  ChildSpec spec;
  // An anonymous mapping reserves address space without touching memory.
  spec.args = {"-c",
               "import mmap, sys\ntry:\n  mmap.mmap(-1, 1 << 30)\nexcept OSError:\n  sys.exit(7)"};
  EXPECT_TRUE(RunChild("/usr/bin/python3", spec).Exited(0));
  spec.addressSpaceMiB = 512;
  const ChildResult capped = RunChild("/usr/bin/python3", spec);
  EXPECT_TRUE(capped.Exited(7)) << capped.Describe();
}

// The memory guard ends a child that keeps growing; its peak shows how far it got.
TEST(ChildProcess, MemoryGuardKillsAGrowingChild) {
  ChildSpec spec;
  spec.killAboveMiB = 100;
  spec.args = {"-c", "import time\nblock = b'x' * (300 << 20)\ntime.sleep(60)"};
  const ChildResult run = RunChild("/usr/bin/python3", spec);
  EXPECT_TRUE(run.killedForMemory) << run.Describe();
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_FALSE(run.timedOut);
  EXPECT_GT(run.peakKiB, 100 * 1024);
}

// What a child touches shows in its peak; a small program's peak is not the test's.
TEST(ChildProcess, PeakIsTheChildsOwn) {
  constexpr size_t kTouched = size_t{96} << 20;
  const ChildResult big = test::RunForked(
      [] {
        std::vector<char> block(kTouched);
        std::memset(block.data(), 1, block.size());
        return block[kTouched / 2] == 1 ? 0 : 1;
      },
      {});
  EXPECT_TRUE(big.Exited(0)) << big.Describe();
  EXPECT_GE(big.peakKiB, static_cast<long>(kTouched / 1024));

  // The test itself now has a high-water mark of at least that, after the allocation below.
  std::vector<char> ours(kTouched);
  std::memset(ours.data(), 2, ours.size());
  ChildSpec spec;
  spec.args = {"--version"};
  const ChildResult cli = RunChild(ORVANE_CLI_BIN, spec);
  EXPECT_TRUE(cli.Exited(0)) << cli.Describe();
  EXPECT_GT(cli.peakKiB, 0);
  EXPECT_LT(cli.peakKiB, test::kHostilePeakBoundMiB * 1024) << ours[kTouched / 3];
}

}  // namespace
}  // namespace orvane
