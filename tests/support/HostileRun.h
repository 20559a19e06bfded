// The hostile-server group's harness: the real orvane-cli run as a child process against the
// site simulator, with its peak memory checked against a bound.
//
//   class MyCase : public test::HostileCliTest {};
//   TEST_F(MyCase, ...) {
//     sim.AddRoute(...);                                  // good answers plus one fault
//     const auto run = RunCli({"search", "--json", "Heat"});
//     EXPECT_TRUE(run.Exited(0)) << run.Describe();
//     ExpectPeakUnder(run, kHostilePeakBoundMiB, "my-case");
//   }
//
// The CLI reaches the simulator as its HTTP proxy through its own environment only: the test's
// environment is left alone, so these tests may share a program with ones that set http_proxy.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "SiteSim.h"
#include "TempFolder.h"

namespace orvane::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

// A run of the CLI must stay under this peak resident memory whatever a server sends. A search
// of the usual pages peaks at about 16 MiB (most of it the shared libraries); 64 MiB leaves room
// for the libraries' caches and a few answers in flight, and is far below what an unbounded
// body, bomb or flood costs (hundreds of MiB to GiB). Sanitizer builds carry shadow memory and
// ASan's quarantine of freed blocks (up to 256 MiB), so they get a larger bound.
constexpr long kHostilePeakBoundMiB = kSanitizedBuild ? 512 : 64;

// A hostile run of the CLI is killed once its resident memory passes this (ChildSpec's
// killAboveMiB): far over the bound, so the case still fails on its peak, but before a runaway
// body or bomb takes gigabytes of the machine shared with other builds.
constexpr long kHostileKillAboveMiB = kSanitizedBuild ? 4096 : 1024;

// The environment that sends a child's requests to the simulator and keeps it away from the
// user's files: http_proxy at the simulator, no other proxy setting, HOME and the XDG folders
// inside root, laid out as PrivateHome lays them out for the test itself.
ChildSpec SimulatorChild(const sitesim::SiteSim& sim, const std::filesystem::path& root);

// Records the peak as a test property "<label>PeakKiB", prints it, and fails the test when it
// reached boundMiB.
void ExpectPeakUnder(const ChildResult& run, long boundMiB, const std::string& label);

// The child's stdout as one JSON document; fails the test (and gives null) when it is not one.
nlohmann::json JsonOut(const ChildResult& run);

// Every file under folder (relative path -> contents), to show that nothing was lost or replaced.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder);

// The requests the simulator logged for host.
std::vector<sitesim::LoggedRequest> RequestsTo(const sitesim::SiteSim& sim,
                                               const std::string& host);

// A started simulator, a private home and an empty download folder for each test. RunCli runs
// the binary given to the constructor (tests pass ORVANE_CLI_BIN) in dir, with the environment
// of SimulatorChild; the spec's own settings come on top.
class HostileCliTest : public testing::Test {
 protected:
  explicit HostileCliTest(std::string cli);
  ~HostileCliTest() override;

  ChildResult RunCli(const std::vector<std::string>& args, ChildSpec spec) const;
  ChildResult RunCli(const std::vector<std::string>& args) const { return RunCli(args, {}); }

  // The memory guard of every run (see ChildSpec), unless the run's spec gives its own.
  long killAboveMiB = kHostileKillAboveMiB;
  TempFolder root;  // the child's HOME and XDG folders are inside
  std::filesystem::path dir = root.path() / "downloads";
  sitesim::SiteSim sim;

 private:
  std::string cli_;
};

}  // namespace orvane::test
