/*
 * Tests RankSubtitleEntries, which keeps only subtitle files of an archive listing and orders them
 * by score, then by size, then by archive order. Entry, Episode and Cd build inputs with defaults.
 * Each RankCase states the full expected order and the reasons attached to the winner. From the
 * cases, a matching episode adds 100, another episode takes off 100, a matching season alone adds
 * 10, a matching CD adds 50 and another CD takes off 50. The score callback in VideoHints adds its
 * own amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/SubtitleInArchive.h"

namespace orvane {
namespace {

// Builds an entry with size 1000 and verdict kFile unless told otherwise.
ArchiveEntry Entry(std::string path, uint64_t size = 1000,
                   EntryVerdict verdict = EntryVerdict::kFile) {
  return {std::move(path), size, true, verdict};
}

// Hints carrying only season and episode, with the CD and the callback left at their defaults.
VideoHints Episode(int season, int episode) {
  VideoHints hints;
  hints.season = season;
  hints.episode = episode;
  return hints;
}

// Hints carrying only a CD number.
VideoHints Cd(int cd) {
  VideoHints hints;
  hints.cd = cd;
  return hints;
}

struct RankCase {
  std::string name;
  std::vector<ArchiveEntry> entries;
  VideoHints hints;
  std::vector<std::string> ranking;        // every candidate, best first
  std::vector<std::string> winnerReasons;  // why the first one scored what it did
};

// Lets gtest print a failing case by its name.
void PrintTo(const RankCase& c, std::ostream* out) { *out << c.name; }

class RankSubtitleEntriesTest : public testing::TestWithParam<RankCase> {};

// The whole path order is compared. Reasons are compared only for the first candidate, and only
// when one exists.
TEST_P(RankSubtitleEntriesTest, PutsTheBestMatchFirst) {
  const RankCase& c = GetParam();
  const std::vector<SubtitleCandidate> ranked = RankSubtitleEntries(c.entries, c.hints);
  std::vector<std::string> paths;
  for (const SubtitleCandidate& candidate : ranked) paths.push_back(candidate.path);
  EXPECT_EQ(paths, c.ranking);
  if (!ranked.empty()) {
    EXPECT_EQ(ranked.front().reasons, c.winnerReasons);
  }
}

// A callback worth 7 points for any path containing "NORDIC". It shows up among the reasons as
// "release name +7".
VideoHints FavourNordic() {
  VideoHints hints;
  hints.score = [](std::string_view path) {
    return path.find("NORDIC") != std::string_view::npos ? 7 : 0;
  };
  return hints;
}

// Extensions .srt, .sub, .ass, .ssa, .smi and .vtt are accepted in any case. Others are not: .idx,
// .txt, "i.srt.txt", a bare "srt" and a folder named "j.srt". Ties keep archive order. With
// episode hints, a neutral 1000-byte entry at 0 beats a 5000-byte entry for another episode at
// -100. Without a CD hint, CD names fall back to size order.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankSubtitleEntriesTest,
    testing::Values(
        // Without hints the largest file wins: a forced-only or sample subtitle is small.
        RankCase{"NoHintsLargestWins",
                 {Entry("Movie.forced.srt", 2000), Entry("Movie.srt", 90000),
                  Entry("Movie.nfo", 500000)},
                 {},
                 {"Movie.srt", "Movie.forced.srt"},
                 {}},
        RankCase{"NoHintsEqualSizesKeepArchiveOrder",
                 {Entry("b.srt"), Entry("a.srt"), Entry("c.srt")},
                 {},
                 {"b.srt", "a.srt", "c.srt"},
                 {}},
        RankCase{"EveryExtensionInAnyCase",
                 {Entry("a.SRT"), Entry("b.Sub"), Entry("c.ASS"), Entry("d.ssa"), Entry("e.smi"),
                  Entry("f.VTT"), Entry("g.idx"), Entry("h.txt"), Entry("i.srt.txt"), Entry("srt"),
                  Entry("j.srt/readme")},
                 {},
                 {"a.SRT", "b.Sub", "c.ASS", "d.ssa", "e.smi", "f.VTT"},
                 {}},
        RankCase{"RefusedEntriesAndFoldersNeverCount",
                 {Entry("link.srt", 99999, EntryVerdict::kSymbolicLink),
                  Entry("../up.srt", 99999, EntryVerdict::kParentFolder),
                  Entry("folder.srt/", 0, EntryVerdict::kFolder), Entry("real.srt", 10)},
                 {},
                 {"real.srt"},
                 {}},
        RankCase{"NoSubtitleAtAll", {Entry("Movie.nfo"), Entry("cover.jpg")}, {}, {}, {}},
        RankCase{"SeasonPackEpisodeTwo",
                 {Entry("Show.S01E01.720p.srt", 3000), Entry("Show.S01E02.720p.srt", 1000),
                  Entry("Show.S01E03.720p.srt", 2000)},
                 Episode(1, 2),
                 {"Show.S01E02.720p.srt", "Show.S01E01.720p.srt", "Show.S01E03.720p.srt"},
                 {"episode S01E02 +100"}},
        RankCase{"OtherSpellingsOfAnEpisode",
                 {Entry("show.1x01.srt"), Entry("show.1x02.srt"), Entry("show.s1e3.srt")},
                 Episode(1, 2),
                 {"show.1x02.srt", "show.1x01.srt", "show.s1e3.srt"},
                 {"episode S01E02 +100"}},
        RankCase{"EpisodeInTheFolderName",
                 {Entry("Show.S02E04/Show.srt"), Entry("Show.S02E05/Show.srt")},
                 Episode(2, 5),
                 {"Show.S02E05/Show.srt", "Show.S02E04/Show.srt"},
                 {"episode S02E05 +100"}},
        RankCase{"SameEpisodeNumberOtherSeasonLoses",
                 {Entry("Show.S02E02.srt", 5000), Entry("Show.S01E02.srt", 1000)},
                 Episode(1, 2),
                 {"Show.S01E02.srt", "Show.S02E02.srt"},
                 {"episode S01E02 +100"}},
        // An entry naming no episode stays above one naming another episode.
        RankCase{"NeutralBeatsOtherEpisode",
                 {Entry("Show.S01E03.srt", 5000), Entry("Show.1080p.x264.srt", 1000)},
                 Episode(1, 2),
                 {"Show.1080p.x264.srt", "Show.S01E03.srt"},
                 {}},
        RankCase{"SeasonOnly",
                 {Entry("Show.S02E01.srt", 5000), Entry("Show.S01E01.srt", 1000)},
                 [] {
                   // Only the season is set, so "S01E01" earns "season S01E01 +10" and S02 earns
                   // nothing.
                   VideoHints hints;
                   hints.season = 1;
                   return hints;
                 }(),
                 {"Show.S01E01.srt", "Show.S02E01.srt"},
                 {"season S01E01 +10"}},
        RankCase{"SecondCd",
                 {Entry("Movie.CD1.srt", 60000), Entry("Movie.CD2.srt", 50000)},
                 Cd(2),
                 {"Movie.CD2.srt", "Movie.CD1.srt"},
                 {"part CD2 +50"}},
        RankCase{"CdSpellingsAndFolders",
                 {Entry("Movie cd 1.srt"), Entry("Disc2/Movie.srt"), Entry("Movie-DISK3.srt")},
                 Cd(2),
                 {"Disc2/Movie.srt", "Movie cd 1.srt", "Movie-DISK3.srt"},
                 {"part CD2 +50"}},
        RankCase{"CdWithoutHintIsIgnored",
                 {Entry("Movie.CD1.srt", 1000), Entry("Movie.CD2.srt", 2000)},
                 Episode(1, 2),
                 {"Movie.CD2.srt", "Movie.CD1.srt"},
                 {}},
        RankCase{"ScoringCallbackAdds",
                 {Entry("Movie.720p.GRP.srt", 9000), Entry("Movie.1080p.NORDIC.srt", 1000)},
                 FavourNordic(),
                 {"Movie.1080p.NORDIC.srt", "Movie.720p.GRP.srt"},
                 {"release name +7"}}),
    [](const testing::TestParamInfo<RankCase>& info) { return info.param.name; });

// The hints ask for episode S01E02 on CD1. The first entry scores 100 - 50 = 50, which beats the
// -100 of S01E01. Both reasons are listed in order, episode first.
TEST(RankSubtitleEntriesTest, EveryCandidateCarriesItsScoreAndSize) {
  const std::vector<SubtitleCandidate> ranked =
      RankSubtitleEntries({Entry("Show.S01E01.srt", 10), Entry("Show.S01E02.CD2.srt", 20)}, [] {
        VideoHints hints = Episode(1, 2);
        hints.cd = 1;
        return hints;
      }());
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].score, kSameEpisodeScore + kOtherCdScore);
  EXPECT_EQ(ranked[0].size, 20u);
  EXPECT_EQ(ranked[0].reasons,
            (std::vector<std::string>{"episode S01E02 +100", "other part CD2 -50"}));
  EXPECT_EQ(ranked[1].score, kOtherEpisodeScore);
  EXPECT_EQ(ranked[1].reasons, std::vector<std::string>{"other episode S01E01 -100"});
}

}  // namespace
}  // namespace orvane
