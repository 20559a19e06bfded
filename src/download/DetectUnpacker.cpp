/*
 * Proposes an installed archiver. First it tries the desktop's default application for a RAR type,
 * taken from the mimeapps.list files in XDG order and resolved to a program through its desktop
 * entry's Exec line. Failing that, it takes the first known command-line unpacker found on PATH. A
 * command-line template is attached only when the program's file name matches one in the known
 * table, so a default application of any other name comes back with an empty template.
 */
#include "download/DetectUnpacker.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/DesktopEntry.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

struct KnownUnpacker {
  const char* name;
  const char* commandLine;
};

// In the order they are looked for on PATH. 7z wants the folder glued to its -o switch.
constexpr KnownUnpacker kKnownUnpackers[] = {
    {"unrar", "e \"$file\" \"$path\""},
    {"7z", "x \"$file\" \"-o$path\""},
    {"unar", "\"$file\" -o \"$path\""},
    {"bsdtar", "-xf \"$file\" -C \"$path\""},
};

// The registered name and its older aliases.
constexpr const char* kRarTypes[] = {"application/vnd.rar", "application/x-rar",
                                     "application/x-rar-compressed"};

// A file that cannot be opened gives empty text, which parses to an empty profile, so a missing
// list or entry is simply passed over.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Earlier lists take precedence: the user's config folder, the system config folders, then the
// user's and the system data folders.
std::vector<std::string> MimeAppsLists() {
  std::vector<std::string> lists{ConfigHome() + "/mimeapps.list"};
  for (const std::string& dir : ConfigDirs()) lists.push_back(dir + "/mimeapps.list");
  lists.push_back(DataHome() + "/applications/mimeapps.list");
  for (const std::string& dir : DataDirs()) lists.push_back(dir + "/applications/mimeapps.list");
  return lists;
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::exists(path, error) && !fs::is_directory(path, error);
}

std::string FindDesktopFile(const std::string& id) {
  // An id containing '/' is refused so it cannot name a file outside the applications folders; an
  // empty piece left by a trailing ';' is refused here too.
  if (id.empty() || id.find('/') != std::string::npos) return "";
  std::vector<std::string> dirs{DataHome()};
  for (const std::string& dir : DataDirs()) dirs.push_back(dir);
  for (const std::string& dir : dirs) {
    const std::string path = dir + "/applications/" + id;
    if (IsFile(path)) return path;
  }
  return "";
}

// The first listed desktop entry for a RAR type that exists, the lists taken in order.
std::string DefaultRarApplication() {
  // The loops nest by list, then by type, then by each id listed for that type; the first id that
  // resolves to a file wins.
  for (const std::string& list : MimeAppsLists()) {
    const Profile profile = ParseProfile(ReadText(list));
    for (const char* type : kRarTypes) {
      std::string ids;
      if (!FindProfileValue(profile, "Default Applications", type, ids)) continue;
      std::istringstream in(ids);
      for (std::string id; std::getline(in, id, ';');) {
        const std::string path = FindDesktopFile(id);
        if (!path.empty()) return path;
      }
    }
  }
  return "";
}

std::string ExecProgram(const std::string& desktopFile) {
  std::string exec;
  if (!FindProfileValue(ParseProfile(ReadText(desktopFile)), "Desktop Entry", "Exec", exec))
    return "";
  const std::vector<std::string> argv = ParseDesktopExec(exec);
  if (argv.empty() || argv[0].empty()) return "";
  // A bare name is looked up on PATH; a name with '/' must exist and is made absolute, a relative
  // one against the working folder.
  if (argv[0].find('/') == std::string::npos) return FindOnPath(argv[0]);
  std::error_code error;
  return IsFile(argv[0]) ? fs::absolute(argv[0], error).string() : "";
}

}  // namespace

std::string UnpackerTemplateFor(const std::string& programName) {
  for (const KnownUnpacker& known : kKnownUnpackers) {
    // Only an exact match counts, so a file name such as "7za" gets no template.
    if (programName == known.name) return known.commandLine;
  }
  return "";
}

std::optional<DetectedUnpacker> DetectUnpacker() {
  const std::string desktopFile = DefaultRarApplication();
  const std::string program = desktopFile.empty() ? "" : ExecProgram(desktopFile);
  // A resolved default is returned even without a known template; the PATH search runs only when
  // no default application resolves.
  if (!program.empty()) {
    return DetectedUnpacker{program, UnpackerTemplateFor(fs::path(program).filename().string())};
  }
  for (const KnownUnpacker& known : kKnownUnpackers) {
    const std::string path = FindOnPath(known.name);
    if (!path.empty()) return DetectedUnpacker{path, known.commandLine};
  }
  return std::nullopt;
}

}  // namespace orvane
