/*
 * Scores each listed subtitle against one parsed video release and orders the results.
 * ScoreSubtitle first rejects subtitles whose movie does not match (TitleKey, year, episode), then
 * appends one MatchedToken per shared feature in a fixed order and sums their points.
 * RankSubtitles builds SubtitleFacts for every subtitle of every movie through DescribeSubtitle,
 * keeps the ones that score, and sorts them. DescribeMatches turns the matched list back into text
 * for display.
 */
#include "search/Ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "session/SubsServer.h"

namespace orvane {

namespace {

// What each shared word is worth. The group weighs most, yet a group alone scores less than
// the same source, codec and CD count together: a group's release from another source (its
// DVDRip beside its BluRay) seldom fits the video.
struct Weight {
  std::string_view name;
  int points;
};
// Episode outweighs everything else together: 35 + 25 + 15 + 10 + 8 + 6 = 99 < 100, with source
// family counted only instead of source.
constexpr Weight kEpisode{"episode", 100};
constexpr Weight kGroup{"group", 35};
constexpr Weight kSource{"source", 25};
constexpr Weight kSourceFamily{"source family", 12};
constexpr Weight kResolution{"resolution", 15};
constexpr Weight kCodec{"codec", 10};
constexpr Weight kCds{"cds", 8};
constexpr Weight kFrameRate{"frame rate", 6};

// Compared after TitleKey has lower-cased the words.
constexpr std::string_view kArticles[] = {"the", "a", "an"};

bool IsArticle(std::string_view word) {
  return std::find(std::begin(kArticles), std::end(kArticles), word) != std::end(kArticles);
}

// Appends in call order, so the matched list follows the order of the calls in ScoreSubtitle.
void Add(std::vector<MatchedToken>& matched, const Weight& weight, std::string value) {
  matched.push_back({std::string(weight.name), std::move(value), weight.points});
}

// The first release word of a kind, or null.
const ReleaseToken* FirstOfKind(const ReleaseName& release, ReleaseTokenKind kind) {
  for (const ReleaseToken& token : release.tokens) {
    if (token.kind == kind) return &token;
  }
  return nullptr;
}

// A season of -1 means none: season 1, episode 2 gives "S01E02"; no season and episode 7 gives
// "E07"; wider numbers keep all their digits.
std::string EpisodeText(int season, int episode) {
  char text[32];
  if (season >= 0) {
    std::snprintf(text, sizeof text, "S%02dE%02d", season, episode);
  } else {
    std::snprintf(text, sizeof text, "E%02d", episode);
  }
  return text;
}

// An episode outside the subtitle's, or another season, means another film altogether.
bool SameEpisode(const ReleaseName& video, const SubtitleFacts& facts) {
  // A season of -1 on either side is unknown and never rejects.
  if (video.season >= 0 && facts.season >= 0 && video.season != facts.season) return false;
  if (!video.IsEpisode() || facts.episode < 0) return true;
  // lastEpisode may be -1 for a single episode, so max falls back to the episode itself. The
  // ranges are then tested for overlap: a video covering E02 to E03 matches a subtitle for E03
  // because 2 <= 3 and 3 <= 3.
  const int videoLast = std::max(video.episode, video.lastEpisode);
  const int subtitleLast = std::max(facts.episode, facts.lastEpisode);
  return video.episode <= subtitleLast && facts.episode <= videoLast;
}

bool SameMovie(const ReleaseName& video, const SubtitleFacts& facts) {
  const std::string key = TitleKey(video.title);
  // An empty key would equal the key of any untitled movie, so it never matches.
  if (key.empty()) return false;
  const bool titled = std::any_of(facts.movieTitles.begin(), facts.movieTitles.end(),
                                  [&](const std::string& title) { return TitleKey(title) == key; });
  if (!titled) return false;
  if (video.year > 0 && facts.movieYear > 0 && video.year != facts.movieYear) return false;
  return SameEpisode(video, facts);
}

// The video's own release word of a kind against every one of that kind in the subtitle's.
void MatchSource(const ReleaseName& video, const ReleaseName& subtitle,
                 std::vector<MatchedToken>& matched) {
  const ReleaseToken* mine = FirstOfKind(video, ReleaseTokenKind::kSource);
  if (!mine) return;
  // An exact value anywhere in the subtitle wins and returns at once; only when none exists does
  // the first token of the same family score the smaller weight, e.g. "BDRip/BluRay".
  const ReleaseToken* related = nullptr;
  for (const ReleaseToken& token : subtitle.tokens) {
    if (token.kind != ReleaseTokenKind::kSource) continue;
    if (token.value == mine->value) {
      Add(matched, kSource, mine->value);
      return;
    }
    if (!related && token.family == mine->family) related = &token;
  }
  if (related) Add(matched, kSourceFamily, mine->value + "/" + related->value);
}

void MatchSame(const ReleaseName& video, const ReleaseName& subtitle, ReleaseTokenKind kind,
               const Weight& weight, std::vector<MatchedToken>& matched) {
  const ReleaseToken* mine = FirstOfKind(video, kind);
  if (!mine) return;
  // The first subtitle token of the same kind and family scores, with a bare value when equal and
  // "video/subtitle" otherwise; later tokens are not looked at.
  for (const ReleaseToken& token : subtitle.tokens) {
    if (token.kind != kind || token.family != mine->family) continue;
    Add(matched, weight,
        token.value == mine->value ? mine->value : mine->value + "/" + token.value);
    return;
  }
}

// One file is one disc; "CD2" means a set of at least two.
int VideoCds(const ReleaseName& video) {
  // cdNumber 3 gives 3, cdNumber 1 gives 2, and no CD tag gives 1.
  if (video.cdCount > 0) return video.cdCount;
  return video.cdNumber > 0 ? std::max(video.cdNumber, 2) : 1;
}

std::string FrameRateText(double rate) {
  char text[32];
  // %g drops trailing zeros, so 25.0 prints "25" and 23.976 prints "23.976".
  std::snprintf(text, sizeof text, "%g", rate);
  return text;
}

std::string GroupKey(std::string_view group) { return ReleaseWordKey(group); }

}  // namespace

// Characters at or above 0x80 are copied byte by byte with no case folding, so only ASCII letters
// compare case-insensitively. Example: "Matrix, The" becomes "matrix, the"; "the" follows a comma
// and is dropped, giving "matrix".
std::string TitleKey(std::string_view title) {
  std::string spaced;
  for (char c : title) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '&') {
      spaced += " and ";
    } else if (c >= 'A' && c <= 'Z') {
      spaced += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || u >= 0x80) {
      spaced += c;
    } else if (c == '\'') {
      continue;  // "Ocean's" and "Oceans" meet
    } else {
      spaced += c == ',' ? ',' : ' ';
    }
  }
  // Words, remembering whether a comma came directly before each ("Matrix, The").
  std::vector<std::string> words;
  // lastAfterComma holds for the most recent word only, which is the one the trailing-article rule
  // looks at.
  bool lastAfterComma = false;
  bool comma = false;
  size_t i = 0;
  while (i < spaced.size()) {
    if (spaced[i] == ' ' || spaced[i] == ',') {
      comma = comma || spaced[i] == ',';
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < spaced.size() && spaced[i] != ' ' && spaced[i] != ',') ++i;
    words.push_back(spaced.substr(start, i - start));
    lastAfterComma = comma;
    comma = false;
  }
  // A title that is just an article ("A") keeps it, or its key would become empty.
  if (words.size() > 1 && IsArticle(words.front())) {
    words.erase(words.begin());
  } else if (words.size() > 1 && lastAfterComma && IsArticle(words.back())) {
    words.pop_back();
  }
  std::string key;
  for (const std::string& word : words) key += word;
  return key;
}

bool ScoreSubtitle(const ReleaseName& video, const SubtitleFacts& facts,
                   std::vector<MatchedToken>& matched, int& score) {
  // Cleared first, so a rejected subtitle leaves an empty list and a score of 0.
  matched.clear();
  score = 0;
  if (!SameMovie(video, facts)) return false;
  const ReleaseName& release = facts.release;
  // A subtitle that states no episode still takes part, but without these points.
  if (video.IsEpisode() && facts.episode >= 0) {
    Add(matched, kEpisode, EpisodeText(video.season, video.episode));
  }
  // Groups are compared through ReleaseWordKey, and a video without a group never scores one.
  if (!video.group.empty() && GroupKey(video.group) == GroupKey(release.group)) {
    Add(matched, kGroup, video.group);
  }
  MatchSource(video, release, matched);
  MatchSame(video, release, ReleaseTokenKind::kResolution, kResolution, matched);
  MatchSame(video, release, ReleaseTokenKind::kCodec, kCodec, matched);
  // A subtitle CD count of 0 means unknown and never scores.
  if (facts.cds > 0 && facts.cds == VideoCds(video)) {
    Add(matched, kCds, std::to_string(facts.cds));
  }
  if (video.frameRate > 0 && facts.frameRate > 0 &&
      std::fabs(video.frameRate - facts.frameRate) < 0.01) {
    Add(matched, kFrameRate, FrameRateText(video.frameRate));
  }
  for (const MatchedToken& token : matched) score += token.points;
  return true;
}

std::vector<RankedSubtitle> RankSubtitles(const ReleaseName& video,
                                          const std::vector<const MOVIE_INFO*>& movies) {
  std::vector<RankedSubtitle> ranked;
  // Checked once here so an untitled video skips building facts for every subtitle.
  if (TitleKey(video.title).empty()) return ranked;
  for (size_t m = 0; m < movies.size(); ++m) {
    const MOVIE_INFO& movie = *movies[m];
    const std::span<const SUBTITLE_INFO> listed = movie.ListedSubtitles();
    for (size_t s = 0; s < listed.size(); ++s) {
      const SubtitleFacts facts = DescribeSubtitle(movie, listed[s]);
      RankedSubtitle entry;
      if (!ScoreSubtitle(video, facts, entry.matched, entry.score)) continue;
      // The indices refer to the input vector and to ListedSubtitles, which lets callers find the
      // records again.
      entry.movie = m;
      entry.subtitle = s;
      entry.downloads = facts.downloads;
      entry.releaseText = facts.releaseText;
      ranked.push_back(std::move(entry));
    }
  }
  // Being stable, the sort leaves equal score and downloads in input order, movie by movie and
  // subtitle by subtitle.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const RankedSubtitle& a, const RankedSubtitle& b) {
                     if (a.score != b.score) return a.score > b.score;
                     return a.downloads > b.downloads;
                   });
  return ranked;
}

std::vector<RankedSubtitle> RankSubtitles(const ReleaseName& video, const SubsServer& server) {
  std::vector<const MOVIE_INFO*> movies;
  // Only the first movieCount records are taken.
  for (int32_t i = 0; i < server.movieCount; ++i) {
    movies.push_back(&server.movies[static_cast<size_t>(i)]);
  }
  return RankSubtitles(video, movies);
}

std::string DescribeMatches(const std::vector<MatchedToken>& matched) {
  std::string text;
  for (const MatchedToken& token : matched) {
    if (!text.empty()) text += ", ";
    // Each entry is written as name, a space and value, e.g. "source family BDRip/BluRay".
    text += token.name + " " + token.value;
  }
  return text;
}

}  // namespace orvane
