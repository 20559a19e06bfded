// One search across the chosen sites.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

struct SubsServer;

// Asks SP, SubsRo and Podnapisi (in this order, those whose bit is in the mask) and fills the
// session's result table. Never raises; true when the table holds at least one movie.
bool SearchSubtitles(SubsServer& server, const std::string& title, int32_t maxMovies,
                     uint8_t siteMask, const std::string& language);

}  // namespace orvane
