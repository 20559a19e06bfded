// One search across the chosen sites.
#pragma once

#include <cstdint>
#include <string>

#include "sites/SiteTable.h"

namespace orvane {

struct SubsServer;

// Asks the searched sites whose bit is in the mask, in the site table's order (SP, SubsRo,
// Podnapisi), and fills the session's result table. Never raises; true when the table holds at
// least one movie.
bool SearchSubtitles(SubsServer& server, const std::string& title, int32_t maxMovies,
                     SiteMask sites, const std::string& language);

}  // namespace orvane
