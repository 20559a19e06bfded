/*
 * Ranks the subtitle files of an archive listing for one video. RankSubtitleEntries keeps only
 * entries marked as files with a subtitle extension. Score then reads each path once: ReadName
 * cuts it into words and takes the first episode and first part number found, ScoreEpisode and
 * ScoreCd weigh those against the hints, and the hints' own scorer adds its points last. Each
 * addition also leaves a reason text, and the sort puts the highest score first.
 */
#include "download/SubtitleInArchive.h"

#include <algorithm>

namespace orvane {

namespace {

constexpr std::string_view kSubtitleExtensions[] = {"srt", "sub", "ass", "ssa", "smi", "vtt"};

struct Episode {
  int season = 0;
  int number = 0;
};

// What an entry's path says about the video it belongs to.
struct NameFacts {
  std::optional<Episode> episode;
  std::optional<int> cd;
};

// ASCII only: entry names are raw bytes, whatever the locale says of the upper half.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z'); }

// The path cut into lower-case runs of letters and digits: "Show.S01E02 CD-2" gives
// "show", "s01e02", "cd", "2".
std::vector<std::string> Words(std::string_view path) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : path) {
    if (IsAlnum(c)) {
      word += Lower(c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Reads minDigits to maxDigits digits at `at`; false when there are fewer or more.
bool ReadNumber(std::string_view text, size_t& at, size_t minDigits, size_t maxDigits,
                int& number) {
  size_t end = at;
  while (end < text.size() && IsDigit(text[end])) ++end;
  // Digits are counted up to the first non-digit, so "s123e4" with a season limit of 2 fails
  // rather than reading "12"; zero digits fail too.
  if (end - at < minDigits || end - at > maxDigits) return false;
  number = std::stoi(std::string(text.substr(at, end - at)));
  at = end;
  return true;
}

// "s01e02" (also "s1e2", "s01e02e03": the first episode) or "1x02".
std::optional<Episode> EpisodeIn(std::string_view word) {
  Episode episode;
  size_t at = 0;
  // A word starting with 's' is only read the s01e02 way and never falls through to the 1x02 form,
  // so "s1x02" gives no episode.
  if (word.starts_with('s')) {
    at = 1;
    if (ReadNumber(word, at, 1, 2, episode.season) && at < word.size() && word[at] == 'e' &&
        ReadNumber(word, ++at, 1, 3, episode.number) && (at == word.size() || word[at] == 'e')) {
      return episode;
    }
    return std::nullopt;
  }
  // The episode has two or three digits here, so "2x4" in a name is not read as one.
  if (ReadNumber(word, at, 1, 2, episode.season) && at < word.size() && word[at] == 'x' &&
      ReadNumber(word, ++at, 2, 3, episode.number) && at == word.size()) {
    return episode;
  }
  return std::nullopt;
}

// "cd2", "disc2", "disk2", or one of those words followed by the number as its own word.
std::optional<int> CdIn(const std::vector<std::string>& words, size_t index) {
  const std::string& word = words[index];
  // A word such as "cdrom" matches the "cd" prefix but fails the digit read, and the other
  // prefixes do not match, so it gives none.
  for (const std::string_view prefix : {"cd", "disc", "disk"}) {
    if (!word.starts_with(prefix)) continue;
    int number = 0;
    size_t at = prefix.size();
    // A bare prefix word takes the whole next word as its number: "cd", "2" gives 2, but "cd",
    // "2a" gives none. A bare prefix as the last word falls to the else branch, where zero digits
    // fail.
    if (at == word.size() && index + 1 < words.size()) {
      at = 0;
      if (ReadNumber(words[index + 1], at, 1, 2, number) && at == words[index + 1].size())
        return number;
    } else if (ReadNumber(word, at, 1, 2, number) && at == word.size()) {
      return number;
    }
  }
  return std::nullopt;
}

NameFacts ReadName(std::string_view path) {
  NameFacts facts;
  const std::vector<std::string> words = Words(path);
  // Only the first episode and the first part in the path count: assigning none leaves the search
  // open, and a found value closes it.
  for (size_t i = 0; i < words.size(); ++i) {
    if (!facts.episode) facts.episode = EpisodeIn(words[i]);
    if (!facts.cd) facts.cd = CdIn(words, i);
  }
  return facts;
}

std::string EpisodeText(const Episode& episode) {
  // Pads below 10 only: season 1, episode 2 gives "S01E02"; episode 123 stays "E123".
  const auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  return "S" + twoDigits(episode.season) + "E" + twoDigits(episode.number);
}

void Add(SubtitleCandidate& candidate, int points, const std::string& why) {
  candidate.score += points;
  // Positive points get a plus sign; negative ones keep their own minus, as in "other part CD1
  // -50".
  candidate.reasons.push_back(why + (points > 0 ? " +" : " ") + std::to_string(points));
}

void ScoreEpisode(const NameFacts& facts, const VideoHints& hints, SubtitleCandidate& candidate) {
  if (!facts.episode) return;
  const Episode& shown = *facts.episode;
  const std::string text = EpisodeText(shown);
  // Without a season hint no season counts as other. Example: hints season 1, episode 2 and entry
  // "s02e02": the numbers match but the season differs, so the entry gets -100 as "other episode
  // S02E02".
  const bool otherSeason = hints.season && *hints.season != shown.season;
  if (hints.episode) {
    if (*hints.episode == shown.number && !otherSeason) {
      Add(candidate, kSameEpisodeScore, "episode " + text);
    } else {
      Add(candidate, kOtherEpisodeScore, "other episode " + text);
    }
  } else if (hints.season) {
    // Only a season is known, so the episode number in the name is ignored and the season alone
    // decides.
    if (otherSeason) {
      Add(candidate, kOtherSeasonScore, "other season " + text);
    } else {
      Add(candidate, kSameSeasonScore, "season " + text);
    }
  }
}

void ScoreCd(const NameFacts& facts, const VideoHints& hints, SubtitleCandidate& candidate) {
  // A part in the name means nothing without a part hint, and a hint without a part in the name
  // gives no points either.
  if (!facts.cd || !hints.cd) return;
  const std::string text = "CD" + std::to_string(*facts.cd);
  if (*facts.cd == *hints.cd) {
    Add(candidate, kSameCdScore, "part " + text);
  } else {
    Add(candidate, kOtherCdScore, "other part " + text);
  }
}

SubtitleCandidate Score(const ArchiveEntry& entry, const VideoHints& hints) {
  SubtitleCandidate candidate{entry.path, entry.size, 0, {}};
  const NameFacts facts = ReadName(entry.path);
  ScoreEpisode(facts, hints, candidate);
  ScoreCd(facts, hints, candidate);
  // A zero from the scorer adds neither points nor a reason line.
  if (hints.score) {
    const int points = hints.score(entry.path);
    if (points != 0) Add(candidate, points, hints.scoreReason);
  }
  return candidate;
}

}  // namespace

bool IsSubtitleFileName(std::string_view name) {
  // Finds the last dot, slash or backslash. When a separator comes last, the final path component
  // has no extension, so "subs.d/readme" is rejected; a trailing dot gives an empty extension,
  // which matches nothing.
  const size_t dot = name.find_last_of("./\\");
  if (dot == std::string_view::npos || name[dot] != '.') return false;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(), Lower);
  return std::find(std::begin(kSubtitleExtensions), std::end(kSubtitleExtensions), extension) !=
         std::end(kSubtitleExtensions);
}

std::vector<SubtitleCandidate> RankSubtitleEntries(const std::vector<ArchiveEntry>& entries,
                                                   const VideoHints& hints) {
  std::vector<SubtitleCandidate> candidates;
  for (const ArchiveEntry& entry : entries) {
    // Folders and entries with other verdicts are dropped before scoring, so they never appear in
    // the result.
    if (entry.verdict == EntryVerdict::kFile && IsSubtitleFileName(entry.path))
      candidates.push_back(Score(entry, hints));
  }
  // Stable: among equals the archive's order stands.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const SubtitleCandidate& a, const SubtitleCandidate& b) {
                     // An entry that is equal on both score and size compares false both ways,
                     // which lets stable_sort keep archive order.
                     if (a.score != b.score) return a.score > b.score;
                     return a.size > b.size;
                   });
  return candidates;
}

}  // namespace orvane
