/*
 * Writes single arguments into a desktop entry's Exec key and reads an Exec value back into an
 * argument list. Writing an argument goes through three steps in order: double quoting when a
 * reserved character appears, then doubling each "%", then string-value escaping. Reading undoes
 * the string escapes first. ExecSplitter then walks the unescaped line one character at a time,
 * keeping track of quotes and field codes in its members until each argument ends.
 */
#include "platform/DesktopEntry.h"

#include <cstring>

namespace orvane {

namespace {

// An empty argument is quoted too, so that it survives as "" instead of vanishing between blanks.
bool NeedsQuoting(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
}

std::string QuoteArgument(const std::string& argument) {
  if (!NeedsQuoting(argument)) return argument;
  std::string quoted = "\"";
  for (char c : argument) {
    // Inside double quotes only these four characters keep a special meaning, so only they get a
    // backslash; e.g. a$b becomes "a\$b".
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

// Returns 0 for a code with no meaning, which UnescapeStringValue takes as "not an escape"; "\s"
// is read as a space here although EscapeStringValue never writes it.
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
    // A lone backslash at the very end has no next character and stays as written.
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
      // Field codes are checked before quoting, so a %f inside quotes is dropped as well; a lone
      // "%" at the end of the line falls through and is kept.
      if (line[i] == '%' && i + 1 < line.size()) {
        TakeFieldCode(line[++i]);
      } else if (quoted_) {
        i = TakeQuoted(line, i);
      } else if (line[i] == ' ' || line[i] == '\t' || line[i] == '\n') {
        EndArgument();
      } else {
        started_ = true;
        if (line[i] == '"') {
          // The quote mark itself is not kept; hadQuotes_ lets EndArgument keep "" as an empty
          // argument.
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
    // Returns the index of the last character used, so the caller's ++i steps past an escaped
    // pair.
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
    // E.g. %U alone gives no argument, x%U gives "x", and "%U" in quotes gives an empty argument.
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

std::string ExecArgument(const std::string& argument) {
  std::string code;
  for (char c : QuoteArgument(argument)) {
    code += c;
    // Doubling comes after quoting, so a "%" reaches the Exec line as "%%" and ParseDesktopExec
    // turns it back into one.
    if (c == '%') code += '%';
  }
  return EscapeStringValue(code);
}

std::vector<std::string> ParseDesktopExec(const std::string& execLine) {
  return ExecSplitter().Split(UnescapeStringValue(execLine));
}

}  // namespace orvane
