// Choosing the subtitle file inside an unpacked archive's listing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "download/ArchiveUnpacker.h"

namespace orvane {

// What is known of the video the subtitle is for. Every part is optional; a release-name
// parser fills what it finds.
struct VideoHints {
  std::optional<int> season;
  std::optional<int> episode;
  std::optional<int> cd;  // which part of a film cut into several (CD1, CD2)
  // Further points for an entry path, e.g. from matching it against the video's release
  // name; added to the entry's score. The text is the reason shown for a non-zero score.
  std::function<int(std::string_view entryPath)> score;
  std::string scoreReason = "release name";
};

// Points per finding. An entry naming another episode or part is pushed below every entry
// that names none, so a pack's other files never win over a neutral one.
inline constexpr int kSameEpisodeScore = 100;
inline constexpr int kOtherEpisodeScore = -100;
inline constexpr int kSameSeasonScore = 10;  // only when no episode is known on both sides
inline constexpr int kOtherSeasonScore = -100;
inline constexpr int kSameCdScore = 50;
inline constexpr int kOtherCdScore = -50;

struct SubtitleCandidate {
  std::string path;  // the entry's path, for ReadArchiveEntry and ExtractArchiveEntries
  uint64_t size = 0;
  int score = 0;
  std::vector<std::string> reasons;  // e.g. "episode S01E02 +100", "other part CD1 -50"
};

// True for the subtitle file extensions .srt, .sub, .ass, .ssa, .smi and .vtt, in any case.
bool IsSubtitleFileName(std::string_view name);

// Every extractable subtitle file of the listing, best first. Higher score wins; equal scores
// go to the larger file (a full subtitle outweighs a forced-only or sample one, and without
// hints this is the whole rule), then to the earlier entry in the archive. Empty when the
// archive holds no subtitle file.
//
// Names are read for an episode ("S01E02", "s1e2", "1x02"; the first one in the path) and a
// part ("CD2", "CD 2", "Disc2", "Disk 2"), anywhere in the entry's path, folders included.
std::vector<SubtitleCandidate> RankSubtitleEntries(const std::vector<ArchiveEntry>& entries,
                                                   const VideoHints& hints = {});

}  // namespace orvane
