// Helpers of the package tests: commands run through the shell with their output caught, files
// read whole, and a scratch root that this build is installed into.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::package {

struct CommandResult {
  int status = -1;     // exit status, -1 when the command did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs a shell command line.
CommandResult RunCommand(const std::string& commandLine);

// The text in single quotes for the shell.
std::string ShellQuote(const std::string& text);

std::string ReadWholeFile(const std::filesystem::path& path);

std::vector<std::string> SplitLines(const std::string& text);

// `cmake --install` of the build into a fresh scratch folder with the prefix /usr, as the
// package is made; the folder goes when the object does.
class InstalledTree {
 public:
  InstalledTree();
  ~InstalledTree();
  InstalledTree(const InstalledTree&) = delete;
  InstalledTree& operator=(const InstalledTree&) = delete;

  const CommandResult& installRun() const { return install_; }
  // The installed /usr.
  std::filesystem::path usr() const { return scratch_ / "usr"; }
  // Every installed regular file, relative to usr(), sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path scratch_;
  CommandResult install_;
};

}  // namespace orvane::package
