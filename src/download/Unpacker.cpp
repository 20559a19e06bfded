#include "download/Unpacker.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

extern char** environ;

namespace orvane {

namespace {

bool MatchesNoCase(const std::string& text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

// One left-to-right pass; inserted text is not searched again within the same pass.
std::string ReplaceNoCase(const std::string& text, std::string_view word, const std::string& with) {
  std::string result;
  result.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    if (MatchesNoCase(text, at, word)) {
      result += with;
      at += word.size();
    } else {
      result += text[at++];
    }
  }
  return result;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Handles a run of backslashes starting at `at`; returns the index after what it consumed.
// Only a double quote after the run makes the backslashes escapes.
size_t TakeBackslashes(const std::string& line, size_t at, std::string& current) {
  size_t count = 0;
  while (at + count < line.size() && line[at + count] == '\\') ++count;
  const size_t next = at + count;
  if (next >= line.size() || line[next] != '"') {
    current.append(count, '\\');
    return next;
  }
  current.append(count / 2, '\\');
  if (count % 2 == 1) {
    current += '"';
    return next + 1;
  }
  return next;  // the quote itself is left for the caller to toggle on
}

struct Splitter {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;  // an argument has begun, even if it is still empty ("")
  bool quoted = false;

  void EndArgument() {
    if (inArgument) args.push_back(std::move(current));
    current.clear();
    inArgument = false;
  }

  // A quote at `at`; returns the index after what it consumed.
  size_t TakeQuote(const std::string& line, size_t at) {
    inArgument = true;
    if (!quoted) {
      quoted = true;
      return at + 1;
    }
    quoted = false;
    // Inside quotes a doubled quote stands for itself, and quoting ends there.
    if (at + 1 < line.size() && line[at + 1] == '"') {
      current += '"';
      return at + 2;
    }
    return at + 1;
  }
};

int ExitStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Starts the program with the given arguments (argv[0] is its path) and waits for it.
int SpawnAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // The unpacker gets the standard streams only, none of our other descriptors.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitStatus(status);
}

}  // namespace

std::string ExpandUnpackerTemplate(const std::string& tmpl, const std::string& archive,
                                   const std::string& folder) {
  return ReplaceNoCase(ReplaceNoCase(tmpl, "$file", archive), "$path", folder);
}

std::string FolderWithSlash(const std::filesystem::path& archive) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(archive, ignored);
  if (absolute.empty()) absolute = archive;  // no current folder: the path as it is
  std::string folder = absolute.lexically_normal().parent_path().string();
  if (folder.empty()) folder = ".";
  return folder.ends_with('/') ? folder : folder + "/";
}

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
  Splitter split;
  size_t at = 0;
  while (at < commandLine.size()) {
    const char c = commandLine[at];
    if (c == '\\') {
      split.inArgument = true;
      at = TakeBackslashes(commandLine, at, split.current);
    } else if (c == '"') {
      at = split.TakeQuote(commandLine, at);
    } else if (IsBlank(c) && !split.quoted) {
      split.EndArgument();
      ++at;
    } else {
      split.inArgument = true;
      split.current += c;
      ++at;
    }
  }
  split.EndArgument();
  return split.args;
}

int RunUnpacker(const UnpackerSettings& settings, const std::string& archive,
                const std::string& folder) {
  const std::string commandLine = "\"" + settings.program + "\" " +
                                  ExpandUnpackerTemplate(settings.commandLine, archive, folder);
  const std::vector<std::string> args = SplitCommandLine(commandLine);
  if (args.empty() || args[0].empty()) return -1;
  const int status = SpawnAndWait(args);
  if (status == -1) return -1;  // never started: the archive stays
  // The archive goes even when the unpacker failed; the caller decides what to tell the user.
  if (!settings.keepArchive) {
    std::error_code ignored;
    std::filesystem::remove(archive, ignored);
  }
  return status;
}

}  // namespace orvane
