// What the command line prints on stdout: the readable listing, the JSON documents, and the
// tables of sites and languages.
#pragma once

#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "download/GrabFlow.h"
#include "sites/SiteTable.h"

namespace orvane {
struct SubsServer;
}

namespace orvane::cli {

// Everything one search (and download) command reports.
struct Report {
  const SubsServer& server;
  bool found = false;
  SiteMask sites;  // the mask actually searched
  std::string language;
  const std::deque<std::string>& status;
  const BatchOutcome* grabs = nullptr;  // download only: what came of the picked subtitles
};

// Text for one terminal line: valid UTF-8, control characters and runs of white space made one
// blank, trimmed. Site texts may carry CR LF and tabs.
std::string PrintableLine(const std::string& text);

nlohmann::ordered_json ReportJson(const Report& report);
void PrintListing(std::ostream& out, const Report& report);

nlohmann::ordered_json SitesJson();
void PrintSites(std::ostream& out);

nlohmann::ordered_json LanguagesJson();
void PrintLanguages(std::ostream& out);

}  // namespace orvane::cli
