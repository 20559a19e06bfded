// Ranks the subtitles of a search against the release of one video file, and says why.
//
// A subtitle takes part when its movie matches the video:
// - the titles match once both are reduced by TitleKey (letter case, punctuation and blanks
//   ignored, "&" read as "and", a leading or trailing-after-comma "The", "A" or "An"
//   dropped) against any title the movie is known by (SubtitleFacts::movieTitles);
// - the years are equal when both are known;
// - for an episode, season and episode agree when the subtitle states them (a subtitle that
//   states neither takes part without the episode's points).
// Each taking part scores the points of what its release shares with the video's:
//
//   episode 100 | group 35 | source 25 (or "source family" 12: BluRay, BDRip and BRRip; or
//   WEB-DL, WEBRip and WEB; or DVDRip and DVD ...) | resolution 15 | codec 10 (x264 meets
//   H.264, x265 meets H.265) | cds 8 | frame rate 6
//
// A group alone thus scores less than the same source, codec and CD count together, since a
// group's release from another source seldom fits. The video's CD count is its "2CD" tag, else at
// least 2 for a "CD1"/"CD2" tag, else 1 (one file); a subtitle's is what its site states (0,
// unknown, scores nothing). Frame rates meet within 0.01 ("23.976" and "23.98"). Higher scores come
// first, then more downloads, then the order of the input (movie by movie, subtitle by subtitle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "search/ReleaseName.h"
#include "search/SubtitleFacts.h"
#include "session/Records.h"

namespace orvane {

struct SubsServer;

// One thing a subtitle's release shares with the video's, and what it scored.
struct MatchedToken {
  std::string name;   // "episode", "group", "source", "source family", "resolution",
                      // "codec", "cds", "frame rate"
  std::string value;  // the video's value; "BDRip/BluRay" (video/subtitle) where they differ
  int points = 0;
};

struct RankedSubtitle {
  size_t movie = 0;     // index of the movie in the input (the session's movie index)
  size_t subtitle = 0;  // index of the subtitle in that movie's subtitles
  int score = 0;        // the sum of the matched points
  int32_t downloads = 0;
  std::string releaseText;            // what the release was read from (may be empty)
  std::vector<MatchedToken> matched;  // in the order of the table above
};

// The subtitles (the first subtitleCount of each movie) of the movies that match the video,
// best first; empty when none matches or the video has no title.
std::vector<RankedSubtitle> RankSubtitles(const ReleaseName& video,
                                          const std::vector<const MOVIE_INFO*>& movies);
// The same over a session's committed movies (the spare record is left out).
std::vector<RankedSubtitle> RankSubtitles(const ReleaseName& video, const SubsServer& server);

// The points one subtitle scores against the video, or false when its movie does not match.
bool ScoreSubtitle(const ReleaseName& video, const SubtitleFacts& facts,
                   std::vector<MatchedToken>& matched, int& score);

// A title reduced for comparison: "The Fast & the Furious" gives "fastandthefurious".
std::string TitleKey(std::string_view title);

// "group NORDIC, source BluRay, resolution 720p"; empty when nothing matched.
std::string DescribeMatches(const std::vector<MatchedToken>& matched);

}  // namespace orvane
