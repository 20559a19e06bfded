// The result records of a search and the session's status record.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/JpegPicture.h"

namespace orvane {

struct SEARCHING_STATUS {
  std::string text;  // the current status line
  int32_t moviesFound = 0;
  int32_t subtitlesFound = 0;
};

struct SUBTITLE_INFO {
  std::string name;  // row caption; the grab finds the record by it
  std::string downloadUrl;
  bool usePost = false;
  std::string details;
  int32_t downloads = 0;
  std::string postData;
};

struct MOVIE_INFO {
  std::string title;
  std::string pageUrl;  // SP only
  int32_t subtitleCount = 0;
  // Holds at least subtitleCount records; a reader may keep one empty spare behind them.
  std::vector<SUBTITLE_INFO> subtitles;
  std::string details;
  std::string posterUrl;
  std::unique_ptr<JpegPicture> poster;  // decoded poster, or none
  std::string imdbId;
  std::string site;

  // Appends one empty record and returns it (subtitleCount is the caller's business).
  SUBTITLE_INFO& AppendSubtitle();
  // The subtitles the movie lists: its first subtitleCount records, without the spare.
  std::span<SUBTITLE_INFO> ListedSubtitles();
  std::span<const SUBTITLE_INFO> ListedSubtitles() const;
};

}  // namespace orvane
