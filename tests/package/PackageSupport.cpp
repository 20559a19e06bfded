/*
 * Runs shell commands and captures their exit status and merged output, quotes text for the shell,
 * reads files whole and splits text into lines. InstalledTree uses these to make a fresh temporary
 * folder and run cmake --install into it with DESTDIR. A failed install is kept in installRun()
 * rather than thrown, so callers must check it before trusting usr(). The folder is removed in the
 * destructor.
 */
#include "PackageSupport.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvane::package {

namespace fs = std::filesystem;

CommandResult RunCommand(const std::string& commandLine) {
  CommandResult result;
  // Adding 2>&1 merges standard error into the captured output.
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  // status stays -1 when popen or pclose fails or the command ends by a signal.
  if (status != -1 && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  // Each quote becomes '\'' (close, escaped quote, reopen); for example, it's becomes 'it'\''s'.
  for (const char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

InstalledTree::InstalledTree() {
  std::string pattern = (fs::temp_directory_path() / "orvane-install-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a mutable string passed through
  // data().
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  scratch_ = pattern;
  install_ = RunCommand("DESTDIR=" + ShellQuote(scratch_.string()) + " " +
                        ShellQuote(ORVANE_CMAKE_COMMAND) + " --install " +
                        ShellQuote(ORVANE_BUILD_DIR) + " --prefix /usr");
}

InstalledTree::~InstalledTree() {
  std::error_code ignored;
  fs::remove_all(scratch_, ignored);
}

std::vector<std::string> InstalledTree::Files() const {
  std::vector<std::string> files;
  std::error_code error;
  // The error_code overload gives an empty list instead of throwing when usr does not exist.
  for (const auto& entry : fs::recursive_directory_iterator(usr(), error)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), usr()).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace orvane::package
