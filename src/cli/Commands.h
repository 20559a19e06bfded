// The commands of orvane-cli. Each returns the process's exit status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "download/Unpacker.h"
#include "sites/SiteTable.h"

namespace orvane::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct SearchOptions {
  std::string title;  // as typed; trimmed before the search
  std::string language = "Romanian";
  SiteMask sites = SearchedSites();
  bool imdbPosters = false;
  int32_t maxMovies = 80;
  bool json = false;
};

struct DownloadOptions {
  SearchOptions search;
  int32_t movie = 0;
  std::optional<std::string> subtitle;  // exact name; neither this nor all: the first subtitle
  bool all = false;
  std::filesystem::path dir;  // empty: the current folder
  std::optional<UnpackerSettings> unpacker;
};

// Prints "orvane-cli: " + message and the hint to --help on stderr; returns kExitUsage.
int UsageError(const std::string& message);

int RunSearch(const SearchOptions& options);
int RunDownload(const DownloadOptions& options);
int RunLanguages(bool json);
int RunSites(bool json);

}  // namespace orvane::cli
