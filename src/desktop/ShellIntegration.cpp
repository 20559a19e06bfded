#include "desktop/ShellIntegration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/MimeTypes.h"
#include "platform/ProfileFile.h"
#include "platform/XdgPaths.h"

extern char** environ;

namespace orvane {

namespace {

namespace fs = std::filesystem;

constexpr const char* kEntryFileName = "orvane-search-subtitles.desktop";
constexpr const char* kEntrySection = "Desktop Entry";

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::string TrimControls(const std::string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && IsControl(text[start])) ++start;
  while (end > start && IsControl(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args{tool, folder};
  char* argv[] = {args[0].data(), args[1].data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, tool.c_str(), &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

bool NeedsQuoting(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

std::string QuoteArgument(const std::string& argument) {
  if (!NeedsQuoting(argument)) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    if (std::strchr("\"`$\\", c)) quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EscapeStringValue(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

char Unescaped(char code) {
  switch (code) {
    case 's':
      return ' ';
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case '\\':
      return '\\';
    default:
      return 0;
  }
}

// An unknown escape stays as it is, backslash and all.
std::string UnescapeStringValue(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    const char unescaped = text[i] == '\\' && i + 1 < text.size() ? Unescaped(text[i + 1]) : 0;
    if (unescaped) {
      plain += unescaped;
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

// Splits the unescaped command line, one character at a time.
class ExecSplitter {
 public:
  std::vector<std::string> Split(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '%' && i + 1 < line.size()) {
        TakeFieldCode(line[++i]);
      } else if (quoted_) {
        i = TakeQuoted(line, i);
      } else if (line[i] == ' ' || line[i] == '\t' || line[i] == '\n') {
        EndArgument();
      } else {
        started_ = true;
        if (line[i] == '"') {
          quoted_ = hadQuotes_ = true;
        } else {
          current_ += line[i];
        }
      }
    }
    EndArgument();
    return std::move(args_);
  }

 private:
  void TakeFieldCode(char code) {
    started_ = true;
    if (code == '%') {
      current_ += '%';
    } else if (std::strchr("fFuUickdDnNvm", code)) {
      hadCode_ = true;
    } else {
      current_ += '%';
      current_ += code;
    }
  }

  size_t TakeQuoted(const std::string& line, size_t i) {
    if (line[i] == '\\' && i + 1 < line.size() && std::strchr("\"`$\\", line[i + 1])) {
      current_ += line[++i];
    } else if (line[i] == '"') {
      quoted_ = false;
    } else {
      current_ += line[i];
    }
    return i;
  }

  // An argument that was nothing but field codes goes away with them.
  void EndArgument() {
    if (started_ && !(current_.empty() && hadCode_ && !hadQuotes_)) args_.push_back(current_);
    current_.clear();
    started_ = quoted_ = hadQuotes_ = hadCode_ = false;
  }

  std::vector<std::string> args_;
  std::string current_;
  bool started_ = false;
  bool quoted_ = false;
  bool hadQuotes_ = false;
  bool hadCode_ = false;
};

}  // namespace

std::vector<std::string> SplitTypeList(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c == ';' || c == ',') {
      lines += '\n';
    } else if (c != '.' && c != ' ') {
      lines += c;
    }
  }
  std::vector<std::string> entries;
  size_t start = 0;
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
    const std::string type = entry.empty() ? "" : MimeTypeOfExtension(entry);
    if (type.empty()) continue;
    const auto found = std::find(types.begin(), types.end(), type);
    if (remove && found != types.end()) types.erase(found);
    if (!remove && found == types.end()) types.push_back(type);
  }
  std::error_code error;
  const std::string folder = fs::path(path).parent_path().string();
  bool done;
  if (types.empty()) {
    if (!fs::exists(path, error)) return true;
    done = fs::remove(path, error);
  } else {
    fs::create_directories(folder, error);
    std::string ignored;
    done = ReplaceFileAtomically(path, EntryText(types, programPath), ignored);
  }
  UpdateDesktopDatabase(folder);
  return done;
}

std::string ExecArgument(const std::string& argument) {
  std::string code;
  for (char c : QuoteArgument(argument)) {
    code += c;
    if (c == '%') code += '%';
  }
  return EscapeStringValue(code);
}

std::vector<std::string> ParseDesktopExec(const std::string& execLine) {
  return ExecSplitter().Split(UnescapeStringValue(execLine));
}

}  // namespace orvane
