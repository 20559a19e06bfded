// The sitesim program: serves scenario files on 127.0.0.1 until SIGINT or SIGTERM.
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "SiteSim.h"

namespace {

// Printed to stdout with exit 0 for --help, and to stderr with exit 2 after usage errors.
constexpr const char* kUsage =
    "usage: sitesim [--port N] [--quiet] SCENARIO...\n"
    "  SCENARIO  a JSON scenario file, or a folder whose *.json files are loaded in name order\n"
    "  --port N  listen on 127.0.0.1:N (default: a free port chosen by the system)\n"
    "  --quiet   do not echo the requests\n"
    "Clients reach the simulator as their HTTP proxy, e.g. http_proxy=http://127.0.0.1:N\n";

// Accepts only a whole decimal number from 0 to 65535, so "80x" fails the end check; empty text is
// tested separately. On failure port keeps its previous value.
bool ParsePort(const std::string& text, int& port) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 65535) return false;
  port = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  bool quiet = false;
  std::vector<std::string> scenarios;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--port") {
      // The pre-increment consumes the next argument as the value, so a trailing --port with
      // nothing after it fails here.
      if (++i == argc || !ParsePort(argv[i], port)) {
        std::cerr << "sitesim: --port needs a number from 0 to 65535\n";
        return 2;
      }
    } else if (arg.starts_with("-")) {
      std::cerr << "sitesim: bad option " << arg << "\n" << kUsage;
      return 2;
    } else {
      scenarios.push_back(arg);
    }
  }
  if (scenarios.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  // Blocked before any thread starts, so every thread inherits the mask and sigwait gets them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  sitesim::SiteSim sim;
  // On before Start(): a client that learns the port from the banner must see its request echoed.
  sim.SetVerbose(!quiet);
  // Load errors exit with 2 like usage errors, while a failed Start exits with 1.
  try {
    for (const std::string& scenario : scenarios) sim.LoadScenario(scenario);
  } catch (const std::exception& e) {
    std::cerr << "sitesim: " << e.what() << "\n";
    return 2;
  }
  try {
    sim.Start(port);
  } catch (const std::exception& e) {
    std::cerr << "sitesim: " << e.what() << "\n";
    return 1;
  }
  // Prints sim.Port() rather than the requested port, which is 0 by default, and std::endl flushes
  // so a reader of the pipe sees the banner at once.
  std::cout << "sitesim listening on 127.0.0.1:" << sim.Port() << std::endl;

  int signal = 0;
  // The main thread sleeps here until SIGINT or SIGTERM, then stops the simulator and exits 0.
  sigwait(&signals, &signal);
  sim.Stop();
  return 0;
}
