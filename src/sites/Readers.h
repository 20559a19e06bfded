// The site readers: each builds its site's search request and turns the site's answer into
// movie and subtitle records. The site table (SiteTable.cpp) names them per row.
#pragma once

#include <string>

#include "sites/SiteTable.h"

namespace orvane {

struct SubsServer;
struct MOVIE_INFO;

SiteRequest PodnapisiSearchRequest(const std::string& host, const std::string& encodedTitle,
                                   const std::string& language);
bool ReadPodnapisiAnswer(SubsServer& server, const std::string& text);

SiteRequest SpSearchRequest(const std::string& host, const std::string& encodedTitle,
                            const std::string& language);
bool ReadSpResults(SubsServer& server, const std::string& text);
bool FetchSpMoviePage(SubsServer& server, MOVIE_INFO& movie);
bool ReadSpMoviePage(SubsServer& server, MOVIE_INFO& movie, const std::string& page);

SiteRequest SubsRoSearchRequest(const std::string& host, const std::string& encodedTitle,
                                const std::string& language);
bool ReadSubsRoAnswer(SubsServer& server, const std::string& text);

}  // namespace orvane
