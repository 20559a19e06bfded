/*
 * Builds the environment that aims a CLI child at the site simulator, runs the CLI under it, and
 * checks what comes back. HostileCliTest makes root's home and downloads folders and starts the
 * simulator in its constructor. RunCli then lays each case's ChildSpec over SimulatorChild's
 * environment and passes the result to RunChild. ExpectPeakUnder, JsonOut, FolderContents and
 * RequestsTo read a finished run's peak and stdout, a folder's files or the simulator's request
 * log.
 */
#include "HostileRun.h"

#include <iostream>

namespace orvane::test {

namespace fs = std::filesystem;

ChildSpec SimulatorChild(const sitesim::SiteSim& sim, const fs::path& root) {
  // Each named folder is a path directly under root, e.g. root/"config".
  const auto under = [&root](const char* name) { return (root / name).string(); };
  ChildSpec spec;
  spec.setEnv = {
      {"http_proxy", sim.ProxyUrl()},       {"HOME", under("home")},
      {"XDG_CONFIG_HOME", under("config")}, {"XDG_CONFIG_DIRS", under("etcxdg")},
      {"XDG_DATA_HOME", under("data")},     {"XDG_DATA_DIRS", under("sys1") + ":" + under("sys2")},
      {"XDG_CACHE_HOME", under("cache")}};
  // Listed for removal so that the child inherits none of these from the test's environment and
  // http_proxy is its only proxy setting.
  spec.unsetEnv = {"no_proxy",    "NO_PROXY",  "HTTP_PROXY", "https_proxy",
                   "HTTPS_PROXY", "ALL_PROXY", "all_proxy"};
  return spec;
}

void ExpectPeakUnder(const ChildResult& run, long boundMiB, const std::string& label) {
  testing::Test::RecordProperty(label + "PeakKiB", std::to_string(run.peakKiB));
  std::cout << "[ peak     ] " << label << ": " << run.PeakMiB() << " MiB (bound " << boundMiB
            << " MiB), " << run.cpuSeconds << " s of CPU" << std::endl;
  EXPECT_TRUE(run.started);
  // Strictly below the bound: with 64 MiB the limit is 65536 KiB, and a peak of exactly 65536 KiB
  // fails.
  EXPECT_LT(run.peakKiB, boundMiB * 1024) << label << ": " << run.Describe();
}

nlohmann::json JsonOut(const ChildResult& run) {
  // With exceptions off, input that does not parse gives a discarded value rather than throwing.
  nlohmann::json document = nlohmann::json::parse(run.out, nullptr, false);
  if (document.is_discarded()) {
    ADD_FAILURE() << "stdout is not one JSON document: " << run.out.substr(0, 400);
    return nullptr;
  }
  return document;
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = ReadWhole(entry.path());
  }
  return files;
}

std::vector<sitesim::LoggedRequest> RequestsTo(const sitesim::SiteSim& sim,
                                               const std::string& host) {
  std::vector<sitesim::LoggedRequest> requests;
  for (auto& request : sim.Requests()) {
    // Only an exact match on the host counts.
    if (request.host == host) requests.push_back(std::move(request));
  }
  return requests;
}

HostileCliTest::HostileCliTest(std::string cli) : cli_(std::move(cli)) {
  fs::create_directories(root.path() / "home");
  fs::create_directories(dir);
  // Port 0 starts it on a free port; it must run before any RunCli, which reads its ProxyUrl.
  sim.Start(0);
}

HostileCliTest::~HostileCliTest() { sim.Stop(); }

ChildResult HostileCliTest::RunCli(const std::vector<std::string>& args, ChildSpec spec) const {
  ChildSpec base = SimulatorChild(sim, root.path());
  base.args = args;
  // The case's own settings come on top.
  for (const std::string& name : spec.unsetEnv) {
    // A case's unset must beat SimulatorChild's set of the same name, so the name leaves setEnv as
    // well.
    base.setEnv.erase(name);
    base.unsetEnv.push_back(name);
  }
  // A case's value replaces SimulatorChild's for the same name.
  for (const auto& [name, value] : spec.setEnv) base.setEnv[name] = value;
  // An empty workDir runs the CLI in the downloads folder.
  base.workDir = spec.workDir.empty() ? dir.string() : spec.workDir;
  base.input = spec.input;
  base.timeout = spec.timeout;
  base.whileRunning = spec.whileRunning;
  base.keepBytes = spec.keepBytes;
  // A spec's 0 means the fixture's guard, which is kHostileKillAboveMiB unless the test changed
  // it.
  base.killAboveMiB = spec.killAboveMiB != 0 ? spec.killAboveMiB : killAboveMiB;
  base.addressSpaceMiB = spec.addressSpaceMiB;
  return RunChild(cli_, base);
}

}  // namespace orvane::test
