#include "session/SubsServer.h"

namespace orvane {

SUBTITLE_INFO& MOVIE_INFO::AppendSubtitle() { return subtitles.emplace_back(); }

SubsServer::SubsServer(MessageTarget* target) : window(target) { movies.emplace_back(); }

SubsServer::~SubsServer() { ClearResults(); }

void SubsServer::CommitSpare() {
  ++movieCount;
  movies.emplace_back();
}

void SubsServer::ClearSpare() { movies[static_cast<size_t>(movieCount)] = MOVIE_INFO{}; }

void SubsServer::ClearResults() {
  movies.clear();
  movies.emplace_back();
  movieCount = 0;
  status = SEARCHING_STATUS{};
}

}  // namespace orvane
