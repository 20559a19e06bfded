// A private home for one test: HOME and the XDG folders point into a temporary folder, so that
// settings, desktop entries, MIME globs and default applications are only what the test puts
// there. The system folders are sys1 and sys2 for data and etcxdg for configuration.
#pragma once

#include <optional>
#include <string>

#include "ScopedEnv.h"
#include "TempFolder.h"

namespace orvane::test {

class PrivateHome {
 public:
  enum class Path { kKept, kPrivate };  // kPrivate: PATH is the home's "bin" folder alone

  explicit PrivateHome(Path path = Path::kKept) {
    if (path == Path::kPrivate) path_.emplace("PATH", Under("bin"));
  }

  // The path of name inside the home's root.
  std::string Under(const std::string& name) const { return (root_.path() / name).string(); }
  // Writes a file inside the root, creating its folders.
  void Put(const std::string& name, const std::string& text) const { root_.Put(name, text); }
  // A shell script inside the root, marked executable; its path.
  std::string Program(const std::string& name, const std::string& body = "exit 0") const {
    return root_.Program(name, body).string();
  }

 private:
  TempFolder root_;
  ScopedEnv home_{"HOME", Under("home")};
  ScopedEnv configHome_{"XDG_CONFIG_HOME", Under("config")};
  ScopedEnv configDirs_{"XDG_CONFIG_DIRS", Under("etcxdg")};
  ScopedEnv dataHome_{"XDG_DATA_HOME", Under("data")};
  ScopedEnv dataDirs_{"XDG_DATA_DIRS", Under("sys1") + ":" + Under("sys2")};
  std::optional<ScopedEnv> path_;
};

}  // namespace orvane::test
