/*
 * Keeps one per-user desktop entry whose MimeType= list offers the program's "/prefetch" verb.
 * ApplyShellIntegration first reads the types already in the entry, then splits the typed list
 * with SplitTypeList, maps each extension to a MIME type and merges or drops it. Because existing
 * types are read back before writing, separate calls add up. Afterwards the entry is rewritten
 * atomically, or deleted once the list is empty, and the desktop database of its folder is
 * refreshed.
 */
#include "desktop/ShellIntegration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopEntry.h"
#include "platform/MimeTypes.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

// The process environment, handed to posix_spawn so the tool runs with the same variables.
extern char** environ;

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryFileName = "orvane-search-subtitles.desktop";
constexpr const char* kEntrySection = "Desktop Entry";

// The cast keeps bytes above 0x7f, which are negative as plain char, from counting as controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::string TrimControls(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsControl(text[start])) ++start;
  while (end > start && IsControl(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// A missing or unreadable file gives "", so the entry then starts with no types.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty items are dropped, so "a;;b;" gives two items.
std::vector<std::string> SplitSemicolons(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream in(list);
  for (std::string item; std::getline(in, item, ';');) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::vector<std::string> RegisteredTypes(const std::string& entryPath) {
  std::string types;
  FindProfileValue(ParseProfile(ReadText(entryPath)), kEntrySection, "MimeType", types);
  return SplitSemicolons(types);
}

// Each type is followed by ";", so {"video/mpeg", "video/x-msvideo"} becomes
// "video/mpeg;video/x-msvideo;".
std::string EntryText(const std::vector<std::string>& types, const std::string& programPath) {
  std::string mimeTypes;
  for (const std::string& type : types) mimeTypes += type + ";";
  return std::string("[") + kEntrySection + "]\n" +
         "Type=Application\n"
         "Name=Search for subtitles...\n"
         "Comment=Find subtitles for this movie with Orvane\n"
         "Exec=" +
         ExecArgument(programPath) +
         " /prefetch %f\n"
         "Icon=orvane\n"
         "NoDisplay=true\n"
         "Terminal=false\n"
         "MimeType=" +
         mimeTypes + "\n";
}

// Refreshes the MIME-type cache of the folder, when the tool for it is installed.
void UpdateDesktopDatabase(const std::string& folder) {
  const std::string tool = FindOnPath("update-desktop-database");
  if (tool.empty()) return;
  // The tool's output and errors go to /dev/null so nothing reaches the program's terminal.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{tool, folder};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    // Waits for the tool to finish, retrying when a signal interrupts the wait; no wait happens if
    // the spawn failed.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::vector<std::string> SplitTypeList(const std::string& text) {
  std::string lines;
  for (char c : text) {
    // Both separators become line breaks so one split handles them, CR and LF alike; "avi; .mpg"
    // becomes "avi\nmpg".
    if (c == ';' || c == ',') {
      lines += '\n';
    } else if (c != '.' && c != ' ') {
      lines += c;
    }
  }
  std::vector<std::string> entries;
  size_t start = 0;
  // A trailing break ends the loop with start equal to the size, so it adds no entry; empty text
  // gives none.
  while (start < lines.size()) {
    size_t end = lines.find_first_of("\r\n", start);
    if (end == std::string::npos) end = lines.size();
    entries.push_back(TrimControls(lines.substr(start, end - start)));
    // "\r\n" is one line break.
    start = end + (lines.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return entries;
}

std::string ShellEntryPath() { return DataHome() + "/applications/" + kEntryFileName; }

bool ApplyShellIntegration(const std::string& typeListText, bool remove,
                           const std::string& programPath) {
  const std::string path = ShellEntryPath();
  std::vector<std::string> types = RegisteredTypes(path);
  for (const std::string& entry : SplitTypeList(typeListText)) {
    // Empty entries are skipped without a lookup.
    const std::string type = entry.empty() ? "" : MimeTypeOfExtension(entry);
    if (type.empty()) continue;
    // Checking presence first keeps duplicates out and removes only a type that is listed.
    const auto found = std::find(types.begin(), types.end(), type);
    if (remove && found != types.end()) types.erase(found);
    if (!remove && found == types.end()) types.push_back(type);
  }
  // The error_code overloads keep filesystem failures from throwing; the outcome is carried by
  // done.
  std::error_code error;
  const std::string folder = fs::path(path).parent_path().string();
  bool done;
  if (types.empty()) {
    // Nothing to delete counts as success, and the database is then left untouched.
    if (!fs::exists(path, error)) return true;
    done = fs::remove(path, error);
  } else {
    fs::create_directories(folder, error);
    std::string ignored;
    done = ReplaceFileAtomically(path, EntryText(types, programPath), ignored);
  }
  // Runs after either a rewrite or a deletion, whether or not it succeeded.
  UpdateDesktopDatabase(folder);
  return done;
}

}  // namespace orvane
