// The site readers: each turns one site's answer into movie and subtitle records.
#pragma once

#include <string>

namespace orvane {

struct SubsServer;
struct MOVIE_INFO;

bool ReadPodnapisiAnswer(SubsServer& server, const std::string& text);

bool ReadSpResults(SubsServer& server, const std::string& text);
bool FetchSpMoviePage(SubsServer& server, MOVIE_INFO& movie);
bool ReadSpMoviePage(SubsServer& server, MOVIE_INFO& movie, const std::string& page);

bool ReadSubsRoAnswer(SubsServer& server, const std::string& text);

}  // namespace orvane
