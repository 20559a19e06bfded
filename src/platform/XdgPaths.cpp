/*
 * Resolves the XDG base folders from the environment with built-in defaults, and finds programs on
 * disk. Home() feeds the per-user folders, SplitAbsolute feeds every folder list and the PATH
 * search, and IsExecutableFile decides what a look-up may return. Each call reads the environment
 * afresh; nothing is cached or shared between calls.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace orvane {

namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// An empty HOME counts as unset. When the account entry has no home either, "/" is returned, so
// callers always get an absolute path.
std::string Home() {
  std::string home = Variable("HOME");
  if (!home.empty()) return home;
  // A service started without HOME still has an account entry.
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir ? account->pw_dir : "/";
}

// A value not starting with "/" falls back as well, so XDG_CONFIG_HOME="conf" yields
// $HOME/.config.
std::string AbsoluteOr(const char* variable, const std::string& fallback) {
  const std::string value = Variable(variable);
  return !value.empty() && value.front() == '/' ? value : fallback;
}

// Empty and relative entries are dropped: "/a::b:/c:" gives {"/a", "/c"}. The loop runs once past
// the last ":" so the final entry is read; an empty list yields nothing.
std::vector<std::string> SplitAbsolute(const std::string& list) {
  std::vector<std::string> dirs;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    if (!dir.empty() && dir.front() == '/') dirs.push_back(std::move(dir));
    start = end + 1;
  }
  return dirs;
}

// The fallback applies when no absolute entry survives, e.g. XDG_DATA_DIRS="share" gives
// /usr/local/share and /usr/share.
std::vector<std::string> DirList(const char* variable, const std::string& fallback) {
  std::vector<std::string> dirs = SplitAbsolute(Variable(variable));
  return dirs.empty() ? SplitAbsolute(fallback) : dirs;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  // S_ISREG rules out directories, which usually pass the X_OK check; stat follows symbolic links,
  // so a link to an executable file counts.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string ConfigHome() { return AbsoluteOr("XDG_CONFIG_HOME", Home() + "/.config"); }

std::string DataHome() { return AbsoluteOr("XDG_DATA_HOME", Home() + "/.local/share"); }

std::vector<std::string> DataDirs() {
  return DirList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> ConfigDirs() { return DirList("XDG_CONFIG_DIRS", "/etc/xdg"); }

std::string SettingsFilePath() { return ConfigHome() + "/Kellbrook/Orvane/settings.ini"; }

// Errors from create_directories are ignored; only the final is_directory check decides, so an
// existing folder gives true.
bool EnsureSettingsFolder() {
  const fs::path folder = fs::path(SettingsFilePath()).parent_path();
  std::error_code error;
  fs::create_directories(folder, error);
  return fs::is_directory(folder, error);
}

std::string FindOnPath(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) {
    if (!IsExecutableFile(name)) return "";
    std::error_code error;
    return fs::absolute(name, error).string();
  }
  // An unset PATH uses the built-in list below, but a PATH set to "" has no absolute entries and
  // finds nothing.
  const char* path = std::getenv("PATH");
  // An empty entry would mean the current folder; a program found there is not trusted.
  for (const std::string& dir : SplitAbsolute(path ? path : "/usr/local/bin:/usr/bin:/bin")) {
    std::string candidate = dir + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}

std::string ProgramPath() {
  std::error_code error;
  // Reads the Linux /proc link; any error, including a system without /proc, gives "".
  fs::path target = fs::read_symlink("/proc/self/exe", error);
  return error ? "" : target.string();
}

}  // namespace orvane
