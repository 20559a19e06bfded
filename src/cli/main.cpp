// orvane-cli: argument parsing and dispatch to the commands.

#include <charconv>
#include <chrono>
#include <clocale>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CliTarget.h"
#include "cli/Commands.h"
#include "sites/SiteTable.h"
#include "transfer/SendToServerThread.h"

namespace {

using namespace orvane::cli;

// The text of --help; the site list comes from the site table (SiteKeyList).
const char* const kHelpHead = R"(Usage:
  orvane-cli search   [OPTIONS] TITLE
  orvane-cli download [OPTIONS] TITLE
  orvane-cli languages [--json]
  orvane-cli sites     [--json]
  orvane-cli --help | --version

Finds movie subtitles on the subtitle sites (search) and saves them (download).
TITLE is searched without its leading and trailing blanks; it needs at least 2 characters.
Status lines and the progress bar go to standard error; the results to standard output.

Options of search and download:
  --lang NAME          subtitle language, a name listed by 'orvane-cli languages' (default Romanian)
  --sites LIST         comma-separated among )";
const char* const kHelpTail = R"(
  --imdb-posters       take the SP movies' posters from the movie database first
  --max-movies N       read at most N movies from each site (default 80)
  --json               print one JSON document instead of the listing
Options of download only:
  --movie N            the movie to take, by its number in the listing, from 0 (default 0)
  --subtitle NAME      the movie's subtitle with exactly this name (the first if several)
  --all                every subtitle of the movie (without --subtitle or --all: its first subtitle)
  --dir DIR            the folder to save into (default: the current folder)
  --unpacker PATH      run this unpacker on each saved archive (needs --unpack-cmd)
  --unpack-cmd TEMPLATE  the unpacker's arguments; $file stands for the archive, $path for its folder
  --keep               keep the archive after unpacking (default: delete it)
Other:
  --help               show this text
  --version            show the version

Only the chosen sites that serve the language are asked. Ctrl-C aborts like the window's Abort
button: the search ends with what was found so far, which is still printed, and a download batch
stops, losing at most the file in progress; a third Ctrl-C exits at once with status 130.

Exit status:
  0    search: the search ran (also when nothing was found or it was aborted);
       download: at least one file was saved
  1    download: no file was saved, or the movie number or the subtitle name does not exist
  2    usage error, or none of the chosen sites serves the language
  130  stopped at once by a third Ctrl-C

Environment:
  http_proxy, no_proxy   every request goes through the system's proxy settings, as in the window
)";

// Thrown by any parsing step; Dispatch catches it and reports it through UsageError.
struct UsageProblem : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Thrown when --help or -h appears among a command's arguments; parsing stops there and Dispatch
// prints the help with status 0.
struct HelpRequested {};

// option is set for any argument of two or more characters that starts with '-' and comes before
// "--"; value is set only for the "--name=value" form.
struct Arg {
  std::string text;
  bool option = false;
  std::optional<std::string> value;  // of "--name=value"
};

// Walks a command's arguments; after "--" every argument is positional.
class ArgCursor {
 public:
  explicit ArgCursor(std::vector<std::string> args) : args_(std::move(args)) {}

  // Examples: "x" and "-" are positional; "--lang=French" becomes text "--lang" with value
  // "French"; "-x=1" is not split, because only arguments starting with "--" are. A bare "--" is
  // swallowed and makes every later argument positional.
  std::optional<Arg> Next() {
    while (at_ < args_.size()) {
      const std::string& text = args_[at_++];
      if (optionsEnded_ || text.size() < 2 || text[0] != '-') return Arg{text, false, std::nullopt};
      if (text == "--") {
        optionsEnded_ = true;
        continue;
      }
      const size_t equals = text.find('=');
      if (text.starts_with("--") && equals != std::string::npos) {
        return Arg{text.substr(0, equals), true, text.substr(equals + 1)};
      }
      return Arg{text, true, std::nullopt};
    }
    return std::nullopt;
  }

  // The option's "=value" part, or else the next argument as it stands.
  std::string ValueOf(const Arg& arg) {
    if (arg.value) return *arg.value;
    if (at_ >= args_.size()) throw UsageProblem(arg.text + " needs a value");
    // The next argument is taken even if it looks like an option, so "--lang --json" sets the
    // language to "--json".
    return args_[at_++];
  }

  void NoValue(const Arg& arg) const {
    // Only rejects the "=value" form; a following separate argument is left for Next to read.
    if (arg.value) throw UsageProblem(arg.text + " takes no value");
  }

 private:
  std::vector<std::string> args_;
  size_t at_ = 0;
  bool optionsEnded_ = false;
};

int32_t ParseNumber(const std::string& option, const std::string& text, int32_t least) {
  int32_t number = 0;
  // from_chars must consume the whole text, so "12abc", " 12" and "+12" are rejected, as is
  // anything outside int32_t. Example: "--max-movies 0" fails the least of 1, while "--movie 0"
  // passes its least of 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < least) {
    throw UsageProblem(option + " needs a whole number of at least " + std::to_string(least) +
                       ", not \"" + text + "\"");
  }
  return number;
}

// The keys of the sites in the mask, in row order, joined by separator.
std::string SiteKeyList(orvane::SiteMask sites, const char* separator) {
  std::string list;
  for (size_t row = 0; row < orvane::Sites().size(); ++row) {
    if (!sites.Has(orvane::SiteBit(static_cast<int>(row)))) continue;
    list += (list.empty() ? "" : separator) + std::string(orvane::Sites()[row].key);
  }
  return list;
}

std::string HelpText() {
  // kHelpHead ends with "comma-separated among ", so the site keys, then the default list in
  // parentheses, complete that help line before kHelpTail goes on.
  return kHelpHead + SiteKeyList(orvane::AllSites(), ", ") + " (default " +
         SiteKeyList(orvane::SearchedSites(), ",") + ")" + kHelpTail;
}

orvane::SiteMask SiteBitOfKey(const std::string& key) {
  const int row = orvane::SiteRow(key);
  // SiteRow reports an unknown key with a negative row; the error then lists every valid key.
  if (row >= 0) return orvane::SiteBit(row);
  throw UsageProblem("unknown site \"" + key +
                     "\" (the sites: " + SiteKeyList(orvane::AllSites(), ", ") + ")");
}

orvane::SiteMask ParseSites(const std::string& list) {
  orvane::SiteMask bits;
  size_t start = 0;
  // Using <= also parses the piece after the last comma. Example: for "a,b" the first pass takes
  // "a" (comma at 1), the second finds no comma, takes "b" up to the end and sets start to 4,
  // which ends the loop. An empty piece, as in "a," or "a,,b", goes to SiteBitOfKey like any other
  // key.
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    bits |= SiteBitOfKey(list.substr(start, comma - start));
    start = comma + 1;
  }
  return bits;
}

// Returns false for an option it does not know, so the caller can report it as unknown for its
// command.
bool ApplySearchOption(const Arg& arg, ArgCursor& cursor, SearchOptions& options) {
  if (arg.text == "--lang") {
    options.language = cursor.ValueOf(arg);
  } else if (arg.text == "--sites") {
    // The parsed mask replaces the default sites instead of adding to them; a repeated --sites
    // keeps only the last list.
    options.sites = ParseSites(cursor.ValueOf(arg));
  } else if (arg.text == "--imdb-posters") {
    cursor.NoValue(arg);
    options.imdbPosters = true;
  } else if (arg.text == "--max-movies") {
    options.maxMovies = ParseNumber(arg.text, cursor.ValueOf(arg), 1);
  } else if (arg.text == "--json") {
    cursor.NoValue(arg);
    options.json = true;
  } else {
    return false;
  }
  return true;
}

// The unpacker options are checked together once all are read.
struct UnpackerParts {
  // Collected loose and checked in CheckUnpacker, so --unpacker, --unpack-cmd and --keep may come
  // in any order.
  std::optional<std::string> program;
  std::optional<std::string> commandLine;
  bool keep = false;
};

bool ApplyDownloadOption(const Arg& arg, ArgCursor& cursor, DownloadOptions& options,
                         UnpackerParts& unpacker) {
  if (arg.text == "--movie") {
    options.movie = ParseNumber(arg.text, cursor.ValueOf(arg), 0);
  } else if (arg.text == "--subtitle") {
    options.subtitle = cursor.ValueOf(arg);
  } else if (arg.text == "--all") {
    cursor.NoValue(arg);
    options.all = true;
  } else if (arg.text == "--dir") {
    options.dir = cursor.ValueOf(arg);
  } else if (arg.text == "--unpacker") {
    unpacker.program = cursor.ValueOf(arg);
  } else if (arg.text == "--unpack-cmd") {
    unpacker.commandLine = cursor.ValueOf(arg);
  } else if (arg.text == "--keep") {
    cursor.NoValue(arg);
    unpacker.keep = true;
  } else {
    // Whatever is not a download option falls through to the search options, so download accepts
    // every search option as well.
    return ApplySearchOption(arg, cursor, options.search);
  }
  return true;
}

using OptionHandler = std::function<bool(const Arg&, ArgCursor&)>;

// Reads the options through apply and returns the one TITLE.
std::string ParseTitleCommand(ArgCursor& cursor, const std::string& command,
                              const OptionHandler& apply) {
  std::optional<std::string> title;
  // Options and the single TITLE may be mixed in any order; a title that contains blanks has to
  // arrive as one argument.
  while (const auto arg = cursor.Next()) {
    if (!arg->option) {
      if (title) throw UsageProblem("more than one TITLE (put a title with blanks in quotes)");
      title = arg->text;
    } else if (arg->text == "--help" || arg->text == "-h") {
      throw HelpRequested{};
    } else if (!apply(*arg, cursor)) {
      throw UsageProblem("unknown option " + arg->text + " for " + command);
    }
  }
  if (!title) throw UsageProblem("missing TITLE");
  return *title;
}

SearchOptions ParseSearch(ArgCursor& cursor) {
  SearchOptions options;
  // The lambda fills the other fields while the arguments are read; the title is stored only once
  // ParseTitleCommand returns it.
  options.title = ParseTitleCommand(cursor, "search", [&options](const Arg& arg, ArgCursor& args) {
    return ApplySearchOption(arg, args, options);
  });
  return options;
}

std::optional<orvane::UnpackerSettings> CheckUnpacker(const UnpackerParts& parts) {
  // Without --unpacker and --unpack-cmd no unpacker runs, and a lone --keep is a usage error
  // instead of being ignored.
  if (!parts.program && !parts.commandLine) {
    if (parts.keep) throw UsageProblem("--keep needs --unpacker");
    return std::nullopt;
  }
  if (!parts.program || !parts.commandLine)
    throw UsageProblem("--unpacker and --unpack-cmd go together");
  return orvane::UnpackerSettings{*parts.program, *parts.commandLine, parts.keep};
}

DownloadOptions ParseDownload(ArgCursor& cursor) {
  DownloadOptions options;
  UnpackerParts unpacker;
  options.search.title =
      ParseTitleCommand(cursor, "download", [&](const Arg& arg, ArgCursor& args) {
        return ApplyDownloadOption(arg, args, options, unpacker);
      });
  // Checked after every argument has been read, so the conflict is found whatever the order of the
  // two options.
  if (options.subtitle && options.all)
    throw UsageProblem("--subtitle and --all exclude each other");
  options.unpacker = CheckUnpacker(unpacker);
  return options;
}

// languages and sites: --json is their only option.
bool ParseJsonOnly(ArgCursor& cursor, const std::string& command) {
  bool json = false;
  while (const auto arg = cursor.Next()) {
    if (arg->text == "--help" || arg->text == "-h") throw HelpRequested{};
    // Any positional argument is rejected as well; repeating --json is allowed.
    if (arg->text != "--json")
      throw UsageProblem("unexpected argument " + arg->text + " for " + command);
    cursor.NoValue(*arg);
    json = true;
  }
  return json;
}

int RunCommand(const std::string& command, ArgCursor& cursor) {
  // Parsing happens inside this call, so a UsageProblem or HelpRequested thrown by a parser
  // reaches the handlers in Dispatch.
  if (command == "search") return RunSearch(ParseSearch(cursor));
  if (command == "download") return RunDownload(ParseDownload(cursor));
  if (command == "languages") return RunLanguages(ParseJsonOnly(cursor, command));
  if (command == "sites") return RunSites(ParseJsonOnly(cursor, command));
  return UsageError("unknown command \"" + command + "\"");
}

int Dispatch(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("no command given");
  const std::string& command = args.front();
  // --help, -h and --version are recognized before a command only as the very first argument; any
  // other leading option is reported as an unknown command.
  if (command == "--help" || command == "-h") {
    std::cout << HelpText();
    return kExitOk;
  }
  if (command == "--version") {
    std::cout << "orvane-cli " ORVANE_VERSION "\n";
    return kExitOk;
  }
  // The cursor sees only the arguments after the command word.
  ArgCursor cursor({args.begin() + 1, args.end()});
  try {
    return RunCommand(command, cursor);
  } catch (const UsageProblem& problem) {
    return UsageError(problem.what());
  } catch (const HelpRequested&) {
    std::cout << HelpText();
    return kExitOk;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Dates in subtitle details follow the user's locale; numbers and texts stay as they are.
  std::setlocale(LC_TIME, "");
  // Installed before dispatch so that it covers both parsing and the command's run.
  CliTarget::InstallInterruptHandler();
  // Stays kExitFailed when an exception escapes Dispatch, so such a run ends with status 1 after
  // its message on stderr.
  int status = kExitFailed;
  try {
    status = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::cerr << "orvane-cli: " << error.what() << "\n";
  }
  // Results are flushed before the wait for workers, so they reach stdout even while that wait
  // runs.
  std::cout.flush();
  // Workers given up after an abort are left to finish; do not cut them off mid-write.
  orvane::SendToServerThread::WaitForNoWorkers(std::chrono::seconds(2));
  return status;
}
