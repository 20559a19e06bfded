#include "cli/Commands.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <span>
#include <vector>

#include "cli/CliTarget.h"
#include "cli/Output.h"
#include "download/DownloadSubtitle.h"
#include "download/GrabFlow.h"
#include "search/SearchSubtitles.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"

namespace orvane::cli {

namespace fs = std::filesystem;

namespace {

// The language of the search and the sites asked, as the window's language box and site menu
// would give them.
struct Plan {
  std::string language;  // spelled as in the table
  SiteMask mask;
};

// What stands in for the window (status log, progress bar, Abort) bound to one session.
struct Session {
  explicit Session(const SearchOptions& options)
      : target(isatty(STDERR_FILENO) != 0), server(&target) {
    target.Attach(server);
    server.imdbPosters = options.imdbPosters;
  }
  CliTarget target;
  SubsServer server;
};

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
size_t CharacterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

std::string TrimTitle(const std::string& title) {
  const auto first = std::find_if_not(title.begin(), title.end(), IsBlankOrControl);
  const auto last = std::find_if_not(title.rbegin(), title.rend(), IsBlankOrControl).base();
  return first < last ? std::string(first, last) : std::string();
}

// The row of the language: the exact name, else the name in another letter case; -1 if none.
int32_t FindLanguage(const Sub_Language& table, const std::string& name) {
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    if (name == table.GetName(row)) return row;
  }
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    if (strcasecmp(name.c_str(), table.GetName(row)) == 0) return row;
  }
  return -1;
}

// The keys of the searched sites among the bits, as the user would pass them to --sites.
std::string SearchedSiteKeys(SiteMask sites) {
  std::string keys;
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (!(sites & SearchedSites()).Has(SiteBit(static_cast<int>(row)))) continue;
    keys += (keys.empty() ? "" : ", ") + std::string(Sites()[row].key);
  }
  return keys.empty() ? "none" : keys;
}

int PlanSearch(const SearchOptions& options, Plan& plan) {
  if (CharacterCount(options.title) < 2) return UsageError("the title needs at least 2 characters");
  const Sub_Language table;
  const int32_t row = FindLanguage(table, options.language);
  if (row < 0) {
    return UsageError("unknown language \"" + options.language +
                      "\" (orvane-cli languages lists the names)");
  }
  plan.language = table.GetName(row);
  const uint32_t served = table.GetSiteBits(plan.language.c_str(), row);
  plan.mask = options.sites & served;
  if (!plan.mask.Empty()) return kExitOk;
  std::cerr << "orvane-cli: none of the chosen sites serves " << plan.language
            << " (sites serving it: " << SearchedSiteKeys(served) << ")\n";
  return kExitUsage;
}

bool Search(Session& session, const SearchOptions& options, const Plan& plan) {
  return SearchSubtitles(session.server, TrimTitle(options.title), options.maxMovies, plan.mask,
                         plan.language);
}

void PrintReport(Session& session, const Report& report, bool json) {
  session.target.EraseProgress();
  if (json) {
    std::cout << ReportJson(report).dump(2) << "\n";
  } else {
    PrintListing(std::cout, report);
  }
  std::cout.flush();
}

// The absolute folder to save into; false when it is not a folder.
bool ResolveDir(const fs::path& requested, fs::path& dir) {
  std::error_code error;
  dir = requested.empty() ? fs::current_path(error) : fs::absolute(requested, error);
  if (error) return false;
  dir = dir.lexically_normal();
  if (!dir.has_filename() && dir.has_relative_path()) dir = dir.parent_path();  // no trailing "/"
  return fs::is_directory(dir, error);
}

// The subtitles the options pick; empty with problem set when the movie or name is missing.
std::vector<SUBTITLE_INFO> PickSubtitles(SubsServer& server, const DownloadOptions& options,
                                         std::string& problem) {
  const std::string movieText = "movie " + std::to_string(options.movie);
  if (options.movie >= server.movieCount) {
    problem = "there is no " + movieText + " (the search found " +
              std::to_string(server.movieCount) + ")";
    return {};
  }
  if (options.subtitle) {
    const SUBTITLE_INFO* found = FindSubtitleByName(server, *options.subtitle, options.movie);
    if (found == nullptr)
      problem = movieText + " has no subtitle named \"" + *options.subtitle + "\"";
    return found ? std::vector<SUBTITLE_INFO>{*found} : std::vector<SUBTITLE_INFO>{};
  }
  const std::span<const SUBTITLE_INFO> listed = server.GetMovie(options.movie)->ListedSubtitles();
  if (options.all) return {listed.begin(), listed.end()};
  if (listed.empty()) problem = movieText + " has no subtitles";
  return {listed.begin(), listed.begin() + std::min<size_t>(listed.size(), 1)};
}

// The status log gets the grab's lines; a file that cannot be written is the program's own
// error line.
class CliReporter : public GrabReporter {
 public:
  explicit CliReporter(CliTarget& target) : GrabReporter(target), target_(target) {}
  void NotWritten(const std::string&, const SaveOutcome& outcome) override {
    target_.PrintError("orvane-cli: " + outcome.errorText);
  }

 private:
  CliTarget& target_;
};

// The picked subtitles into the folder; the batch stops at an abort.
BatchOutcome GrabFromMovie(Session& session, const DownloadOptions& options, const fs::path& dir,
                           std::string& problem) {
  const std::vector<SUBTITLE_INFO> picked = PickSubtitles(session.server, options, problem);
  if (!problem.empty()) return {};
  const MOVIE_INFO& movie = *session.server.GetMovie(options.movie);
  CliReporter reporter(session.target);
  BatchOutcome grabs =
      GrabIntoFolder(session.server, reporter, picked, movie.site, dir, options.unpacker);
  if (options.all) {
    ReportAllGrabbed(reporter, movie.subtitleCount);
  } else if (!grabs.saved.empty()) {
    ReportGrabbed(reporter, picked.front().name);
  }
  return grabs;
}

}  // namespace

int UsageError(const std::string& message) {
  std::cerr << "orvane-cli: " << message << "\nTry 'orvane-cli --help' for more information.\n";
  return kExitUsage;
}

int RunSearch(const SearchOptions& options) {
  Plan plan;
  if (const int status = PlanSearch(options, plan); status != kExitOk) return status;
  Session session(options);
  const bool found = Search(session, options, plan);
  PrintReport(session,
              Report{session.server, found, plan.mask, plan.language, session.target.StatusLines()},
              options.json);
  return kExitOk;
}

int RunDownload(const DownloadOptions& options) {
  Plan plan;
  if (const int status = PlanSearch(options.search, plan); status != kExitOk) return status;
  fs::path dir;
  if (!ResolveDir(options.dir, dir))
    return UsageError("--dir " + options.dir.string() + " is not a folder");
  Session session(options.search);
  const bool found = Search(session, options.search, plan);
  std::string problem;
  const BatchOutcome grabs = GrabFromMovie(session, options, dir, problem);
  if (!problem.empty()) session.target.PrintError("orvane-cli: " + problem);
  PrintReport(
      session,
      Report{session.server, found, plan.mask, plan.language, session.target.StatusLines(), &grabs},
      options.search.json);
  return grabs.saved.empty() ? kExitFailed : kExitOk;
}

int RunLanguages(bool json) {
  if (json) {
    std::cout << LanguagesJson().dump(2) << "\n";
  } else {
    PrintLanguages(std::cout);
  }
  return kExitOk;
}

int RunSites(bool json) {
  if (json) {
    std::cout << SitesJson().dump(2) << "\n";
  } else {
    PrintSites(std::cout);
  }
  return kExitOk;
}

}  // namespace orvane::cli
