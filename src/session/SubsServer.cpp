/*
 * Keeps the session's movie table as committed records followed by one spare record that readers
 * fill before committing it. Clearing leaves a single empty spare, a zero count and a fresh
 * status.
 */
#include "session/SubsServer.h"

#include <algorithm>

namespace orvane {

namespace {

size_t ListedCount(const MOVIE_INFO& movie) {
  // A negative subtitleCount lists nothing, and a count above the stored entries is cut to them: a
  // count of 3 with 2 entries lists 2.
  return std::min(static_cast<size_t>(std::max(movie.subtitleCount, 0)), movie.subtitles.size());
}

}  // namespace

SUBTITLE_INFO& MOVIE_INFO::AppendSubtitle() { return subtitles.emplace_back(); }

std::span<SUBTITLE_INFO> MOVIE_INFO::ListedSubtitles() {
  return std::span(subtitles).first(ListedCount(*this));
}

std::span<const SUBTITLE_INFO> MOVIE_INFO::ListedSubtitles() const {
  return std::span(subtitles).first(ListedCount(*this));
}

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
