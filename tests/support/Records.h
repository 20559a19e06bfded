// Search results built the way the readers leave them, for tests that begin after a search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/Messages.h"
#include "session/SubsServer.h"

namespace orvane::test {

inline SUBTITLE_INFO Subtitle(const std::string& name, const std::string& downloadUrl = {},
                              const std::string& details = {}, int32_t downloads = 0) {
  SUBTITLE_INFO subtitle;
  subtitle.name = name;
  subtitle.downloadUrl = downloadUrl;
  subtitle.details = details;
  subtitle.downloads = downloads;
  return subtitle;
}

struct MovieRecord {
  std::string title = {};
  std::string site = {};
  std::vector<SUBTITLE_INFO> subtitles = {};
  std::string posterJpeg = {};  // the poster's bytes; empty: no poster
  std::string posterUrl = {};
  std::string details = {};
};

// Fills the session's spare record with the movie, announces it to the session's window (as a
// reader does, by a posted message) and commits it. False when the poster does not decode.
inline bool AddMovie(SubsServer& server, const MovieRecord& record) {
  MOVIE_INFO& movie = server.Spare();
  movie.title = record.title;
  movie.site = record.site;
  movie.details = record.details;
  movie.posterUrl = record.posterUrl;
  bool decoded = true;
  if (!record.posterJpeg.empty()) {
    movie.poster = std::make_unique<JpegPicture>();
    decoded = movie.poster->LoadFromBytes(record.posterJpeg);
  }
  for (const SUBTITLE_INFO& subtitle : record.subtitles) {
    movie.AppendSubtitle() = subtitle;
    ++movie.subtitleCount;
  }
  AnnounceNewMovie(server);
  server.CommitSpare();
  return decoded;
}

}  // namespace orvane::test
