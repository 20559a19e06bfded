// Ranking: which subtitle wins for a video and why, over records filled the way each site's
// reader fills them; and over the bundled demo answers read by the real readers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "search/Ranking.h"
#include "session/SubsServer.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"

namespace orvane {
namespace {

// Checks subtitle ranking. It builds movie and subtitle records in each site's own format, ranks
// them against a parsed video name, and compares the whole ranking, labels and scores, best first.
// Sub describes one subtitle, and NewMovie and AddSubtitle turn it into records. Results groups
// consecutive subs into movies and keeps a map from (movie index, subtitle index) to the case
// label, so the indices RankSubtitles returns print as labels. A second fixture reads the bundled
// demo answers through the real readers into a SubsServer and ranks those; separate tests cover
// title-less videos, uncommitted spare records and title-key equality.
enum class Site { kPodnapisi, kSp, kSubsRo };

// One found subtitle, written as the site writes it.
struct Sub {
  // The cases fill Sub by position, so this field order is part of every case: moving a field
  // silently shifts the values of all later ones.
  const char* label;  // names the subtitle in the expectations
  Site site;
  std::string title;
  int year;
  std::string release;  // Podnapisi: the release; SP: after the title; SubsRo: the comment
  // The defaults describe a one-disc, 23.976 fps subtitle with no downloads and no season, so a
  // case only spells out fields up to the last one it changes.
  int cds = 1;
  std::string fps = "23.976";
  int downloads = 0;
  int season = 0;             // Podnapisi's tvSeason
  int episode = 0;            // Podnapisi's tvEpisode
  std::string original = "";  // SP's "Titlu original"
};

// The title as the site shows it, e.g. {"Heat", 1995} gives "Heat (1995)"; every movie title and
// every SP subtitle name is built from it.
std::string Shown(const Sub& s) { return s.title + " (" + std::to_string(s.year) + ")"; }

// Makes the movie record a site's reader would make for this subtitle; each site puts different
// facts in the movie details, so what ranking can see depends on the site.
MOVIE_INFO NewMovie(const Sub& s) {
  MOVIE_INFO movie;
  movie.title = Shown(s);
  switch (s.site) {
    case Site::kPodnapisi:
      movie.site = PodnapisiHost();
      movie.details = s.title;
      break;
    case Site::kSp:
      movie.site = SpHost();
      // With no original title, SP's "Titlu original" line repeats the shown title, so only the
      // original-title case makes the two differ.
      movie.details = "Titlu original: " + (s.original.empty() ? s.title : s.original) +
                      "\r\nAn: " + std::to_string(s.year) + "\r\nGen: Drama\r\n";
      break;
    case Site::kSubsRo:
      movie.site = SubsRoHost();
      // SubsRo keeps the CD count and frame rate on the movie, not the subtitle, which works
      // because every SubsRo subtitle gets a movie of its own.
      movie.details = "Data : 14.03.2009  |  Gen : Drama  |  CD-uri : " + std::to_string(s.cds) +
                      "  |  FPS : " + s.fps + "   ";
      break;
  }
  return movie;
}

void AddSubtitle(MOVIE_INFO& movie, const Sub& s, int id) {
  SUBTITLE_INFO& subtitle = movie.AppendSubtitle();
  // Appending alone leaves the record uncounted; raising subtitleCount is what makes it a
  // committed subtitle, which the spare-record test relies on.
  ++movie.subtitleCount;
  subtitle.downloads = s.downloads;
  switch (s.site) {
    case Site::kPodnapisi: {
      // With no release, the name falls back to the numeric id, leaving season and episode only in
      // the details, as the details-only episode case needs.
      subtitle.name = s.release.empty() ? std::to_string(id) : s.release;
      std::string details;
      // Season, episode and disc facts are written only when positive, so an unset 0 adds nothing
      // to the details text.
      if (s.season > 0) details += " Season " + std::to_string(s.season);
      if (s.episode > 0) details += " Episode " + std::to_string(s.episode);
      if (s.cds > 0) details += " Discs " + std::to_string(s.cds);
      subtitle.details = details + " Date 2010-01-01 Uploader: mira Format: SubRip FPS: " + s.fps;
      break;
    }
    case Site::kSp:
      // E.g. "Subtitrare The Glass Matrix (1999) DVDRip.XviD-ROKIT", the same shape the demo SP
      // names have.
      subtitle.name = "Subtitrare " + movie.title + " " + s.release;
      subtitle.details = "Limba: Romana | Format: SubRip | CD-uri: " + std::to_string(s.cds) +
                         " | FPS: " + s.fps + " | Tradusa de: ana | " + subtitle.name +
                         " traducere proprie\r\n";
      break;
    case Site::kSubsRo:
      // SubsRo names a subtitle only by its id, so its release can be found only in the comment
      // text of the details.
      subtitle.name = std::to_string(id);
      subtitle.details = " Comentariu : " + s.release + " ";
      break;
  }
}

// Consecutive subtitles of one site and movie share a movie record, as the readers group
// them; SubsRo gives every subtitle a movie of its own.
struct Results {
  // One record per run of same-site, same-title, same-year subs, in the order of the case list.
  std::vector<MOVIE_INFO> movies;
  // Maps (movie index, subtitle index) to the case label; the ranking reports only these indices,
  // so this is how a result gets its name.
  std::map<std::pair<size_t, size_t>, std::string> labels;

  explicit Results(const std::vector<Sub>& subs) {
    const Sub* previous = nullptr;
    // Ids are pre-incremented, so the first subtitle gets 5001; they only need to differ within
    // one Results.
    int id = 5000;
    for (const Sub& s : subs) {
      // Only neighbours are compared, so one movie interrupted by another site's subtitle gets two
      // records, and SubsRo never groups.
      const bool same = previous && previous->site == s.site && s.site != Site::kSubsRo &&
                        previous->title == s.title && previous->year == s.year;
      if (!same) movies.push_back(NewMovie(s));
      // movies.back() exists here because the first sub has no previous and always pushes a movie.
      AddSubtitle(movies.back(), s, ++id);
      // The indices are taken after appending, so they name the subtitle just added.
      labels[{movies.size() - 1, movies.back().subtitles.size() - 1}] = s.label;
      // Points into the caller's vector, which outlives the constructor.
      previous = &s;
    }
  }

  // Addresses into movies stay valid only while the vector is not resized; the tests add subtitles
  // to existing movies but never add a movie after construction.
  std::vector<const MOVIE_INFO*> Pointers() const {
    std::vector<const MOVIE_INFO*> pointers;
    for (const MOVIE_INFO& movie : movies) pointers.push_back(&movie);
    return pointers;
  }

  // "label: matches (score)" for every ranked subtitle, best first.
  std::vector<std::string> Rank(const std::string& video) const {
    std::vector<std::string> lines;
    // labels.at throws std::out_of_range if the ranking returns a pair this object never labelled,
    // such as an uncounted spare subtitle, so such a result fails loudly.
    for (const RankedSubtitle& r : RankSubtitles(ParseReleaseName(video), Pointers())) {
      lines.push_back(labels.at({r.movie, r.subtitle}) + ": " + DescribeMatches(r.matched) + " (" +
                      std::to_string(r.score) + ")");
    }
    return lines;
  }
};

// why is streamed as the failure message, so a broken case names itself.
struct Case {
  const char* why;
  const char* video;
  std::vector<Sub> subs;
  std::vector<std::string> expected;  // the whole ranking, best first
};

TEST(RankingTest, WinnerAndWhy) {
  // In these expectations the credits add up as cds 8, frame rate 6, codec 10, source family 12,
  // resolution 15, source 25, group 35 and episode 100. In the first case, group 35 + cds 8 = 43
  // beats resolution 15 + cds 8 = 23. A subtitle of another title, year or episode is dropped, not
  // scored 0.
  const Case cases[] = {
      {"the same group beats the same resolution",
       "The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC.mkv",
       {{"res", Site::kPodnapisi, "The Glass Matrix", 1999,
         "The.Glass.Matrix.1999.720p.HDTV.XviD-OTHER"},
        {"group", Site::kPodnapisi, "The Glass Matrix", 1999,
         "The.Glass.Matrix.1999.DVDRip.XviD-NORDIC"}},
       {"group: group NORDIC, cds 1 (43)", "res: resolution 720p, cds 1 (23)"}},
      {"the same source and resolution beat only the codec",
       "Heat.1995.1080p.BluRay.x264-AAA.mkv",
       {{"codec", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip.x264-CCC"},
        {"source+res", Site::kPodnapisi, "Heat", 1995, "Heat.1995.1080p.BluRay.XviD-BBB"}},
       {"source+res: source BluRay, resolution 1080p, cds 1 (48)",
        "codec: codec x264, cds 1 (18)"}},
      {"a CD2 video prefers a 2-CD subtitle over a more downloaded 1-CD one",
       "The.Glass.Matrix.1999.DVDRip.XviD-NORDIC.CD2.avi",
       {{"one cd", Site::kSp, "The Glass Matrix", 1999, "DVDRip.XviD-ROKIT", 1, "25.000", 5000},
        {"two cds", Site::kSp, "The Glass Matrix", 1999, "DVDRip.XviD-KRONA", 2, "25.000", 10}},
       {"two cds: source DVDRip, codec XviD, cds 2 (43)",
        "one cd: source DVDRip, codec XviD (35)"}},
      {"another title is left out even with the very same release",
       "Matrix.of.Tides.2004.DVDRip.XviD-FLOW.avi",
       {{"other title", Site::kPodnapisi, "The Glass Matrix", 2004,
         "Matrix.of.Tides.2004.DVDRip.XviD-FLOW"},
        {"title", Site::kSubsRo, "Matrix of Tides", 2004, "Traducere proprie, merge pe BluRay."}},
       {"title: cds 1 (8)"}},
      {"another year is left out",
       "Heat.1995.DVDRip.XviD-FLOW.avi",
       {{"1986", Site::kPodnapisi, "Heat", 1986, "Heat.1986.DVDRip.XviD-FLOW"},
        {"1995", Site::kSp, "Heat", 1995, "720p.BluRay.x264-HDRO", 1, "23.976", 3}},
       {"1995: cds 1 (8)"}},
      {"a video without a year takes every year",
       "Heat.DVDRip.XviD-FLOW.avi",
       {{"1986", Site::kPodnapisi, "Heat", 1986, "Heat.1986.DVDRip.XviD-FLOW"},
        {"1995", Site::kSp, "Heat", 1995, "720p.BluRay.x264-HDRO", 1, "23.976", 3}},
       {"1986: group FLOW, source DVDRip, codec XviD, cds 1 (78)", "1995: cds 1 (8)"}},
      {"a tie goes to more downloads",
       "Matrix.of.Tides.2004.DVDRip.XviD-FLOW.avi",
       {{"fewer", Site::kSp, "Matrix of Tides", 2004, "DVDRip.XviD-FLOW", 1, "23.976", 100},
        {"more", Site::kSp, "Matrix of Tides", 2004, "DVDRip.XviD-FLOW", 1, "23.976", 900}},
       {"more: group FLOW, source DVDRip, codec XviD, cds 1 (78)",
        "fewer: group FLOW, source DVDRip, codec XviD, cds 1 (78)"}},
      {"a full tie keeps the order found",
       "Heat.1995.DVDRip.avi",
       {{"first", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip.XviD-A"},
        {"second", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip.XviD-B"}},
       {"first: source DVDRip, cds 1 (33)", "second: source DVDRip, cds 1 (33)"}},
      {"the same source beats a source of the same family",
       "X.2010.720p.BluRay.x264-AAA.mkv",
       {{"family", Site::kPodnapisi, "X", 2010, "X.2010.BDRip.XviD-B"},
        {"same", Site::kPodnapisi, "X", 2010, "X.2010.BluRay.XviD-C"}},
       {"same: source BluRay, cds 1 (33)", "family: source family BluRay/BDRip, cds 1 (20)"}},
      {"x264 meets H.264 and WEBRip meets WEB-DL",
       "X.2010.1080p.WEB-DL.H.264-AAA.mkv",
       {{"tv", Site::kPodnapisi, "X", 2010, "X.2010.HDTV.XviD-B"},
        {"web", Site::kPodnapisi, "X", 2010, "X.2010.720p.WEBRip.x264-C"}},
       {"web: source family WEB-DL/WEBRip, codec H.264/x264, cds 1 (30)", "tv: cds 1 (8)"}},
      {"the right episode wins; another episode is left out",
       "Matrix.Station.S01E02.HDTV.XviD-LOFT.avi",
       {{"e01", Site::kPodnapisi, "Matrix Station", 2011, "Matrix.Station.S01E01.HDTV.XviD-LOFT", 1,
         "23.976", 0, 1, 1},
        {"e02", Site::kPodnapisi, "Matrix Station", 2011, "Matrix.Station.S01E02.720p.WEB-DL", 1,
         "23.976", 0, 1, 2},
        {"no episode", Site::kSp, "Matrix Station", 2011, "HDTV.XviD-LOFT"}},
       {"e02: episode S01E02, cds 1 (108)",
        "no episode: group LOFT, source HDTV, codec XviD, cds 1 (78)"}},
      {"an episode stated only in the site's details counts",
       "Matrix.Station.S01E03.720p.mkv",
       {{"e02", Site::kPodnapisi, "Matrix Station", 2011, "", 1, "23.976", 0, 1, 2},
        {"e03", Site::kPodnapisi, "Matrix Station", 2011, "", 1, "23.976", 0, 1, 3}},
       {"e03: episode S01E03, cds 1 (108)"}},
      {"a stated frame rate must meet",
       "Heat.1995.DVDRip.XviD.25fps.avi",
       {{"23.976", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip.XviD", 1, "23.976"},
        {"25", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip.XviD", 1, "25.000"}},
       {"25: source DVDRip, codec XviD, cds 1, frame rate 25 (49)",
        "23.976: source DVDRip, codec XviD, cds 1 (43)"}},
      {"the original title on SP counts",
       "The.Glass.Matrix.1999.DVDRip.avi",
       {{"original", Site::kSp, "Matricea de sticla", 1999, "DVDRip.XviD-NORDIC", 1, "25.000", 0, 0,
         0, "The Glass Matrix"}},
       {"original: source DVDRip, cds 1 (33)"}},
      {"articles, '&' and punctuation do not matter",
       "Fast.and.the.Furious.2001.DVDRip.avi",
       {{"the & ,", Site::kPodnapisi, "Fast & the Furious, The", 2001, "DVDRip"},
        {"other", Site::kPodnapisi, "Fast Furious", 2001, "DVDRip"}},
       {"the & ,: source DVDRip, cds 1 (33)"}},
      {"SubsRo's comment quotes the release",
       "The.Glass.Matrix.1999.DVDRip.XviD-NORDIC.CD1.avi",
       {{"quoted", Site::kSubsRo, "The Glass Matrix", 1999,
         "Merge pe \"The.Glass.Matrix.1999.DVDRip.XviD-NORDIC\" (2 CD). Spor la vizionare!", 2,
         "25.000"},
        {"words", Site::kSubsRo, "The Glass Matrix", 1999,
         "Pentru varianta DVDRip-ul XviD-KRONA, 700 MB.", 1}},
       {"quoted: group NORDIC, source DVDRip, codec XviD, cds 2 (78)",
        "words: source DVDRip, codec XviD (35)"}},
  };
  // EXPECT_EQ lets every case run after one fails, and it compares the whole vector, so extra or
  // missing subtitles fail as well as a wrong order.
  for (const Case& c : cases) {
    EXPECT_EQ(Results(c.subs).Rank(c.video), c.expected) << c.why;
  }
}

TEST(RankingTest, AVideoWithoutTitleMatchesNothing) {
  // Parsed alone, "DVDRip.XviD-FLOW.avi" has an empty title, so even a matching source and group
  // rank nothing; an empty name behaves the same.
  const Results results({{"a", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip"}});
  EXPECT_TRUE(results.Rank("DVDRip.XviD-FLOW.avi").empty());
  EXPECT_TRUE(results.Rank("").empty());
}

// Only the committed subtitles count: a reader's empty spare record behind them never ranks.
TEST(RankingTest, SpareRecordsAreLeftOut) {
  Results results({{"a", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip"}});
  // Appended without raising subtitleCount, like a reader's spare; its name is exactly the video,
  // so it would top the ranking if it counted.
  results.movies[0].AppendSubtitle().name = "Heat.1995.DVDRip.XviD-SPARE";
  const auto ranked =
      RankSubtitles(ParseReleaseName("Heat.1995.DVDRip.XviD-SPARE"), results.Pointers());
  // Only the counted subtitle at index 0 ranks.
  ASSERT_EQ(ranked.size(), 1u);
  EXPECT_EQ(ranked[0].subtitle, 0u);

  test::RecordingTarget target;
  SubsServer server(&target);
  // The server's spare movie is filled but not committed, so the ranking over the server must see
  // nothing yet.
  server.Spare() = NewMovie({"x", Site::kPodnapisi, "Heat", 1995, ""});
  AddSubtitle(server.Spare(), {"x", Site::kPodnapisi, "Heat", 1995, "Heat.1995.DVDRip"}, 1);
  EXPECT_TRUE(RankSubtitles(ParseReleaseName("Heat.1995.DVDRip"), server).empty());
  // Once committed, the same movie ranks once.
  server.CommitSpare();
  EXPECT_EQ(RankSubtitles(ParseReleaseName("Heat.1995.DVDRip"), server).size(), 1u);
}

TEST(RankingTest, TitleKeys) {
  struct KeyCase {
    const char* a;
    const char* b;
    bool same;
  };
  // Only equality of keys is checked: case, '&' against "and", apostrophes, punctuation, hyphens
  // and leading or trailing articles don't matter, while added words, numbers or inner words do.
  const KeyCase cases[] = {
      {"The Glass Matrix", "glass matrix", true},
      {"Glass Matrix, The", "The Glass Matrix", true},
      {"Fast & Furious", "Fast and Furious", true},
      {"Ocean's Eleven", "Oceans Eleven", true},
      {"Mission: Impossible - Fallout", "Mission Impossible Fallout", true},
      {"Spider-Man", "Spiderman", true},
      {"A", "a", true},  // a lone article is the title
      {"The", "", false},
      {"Heat", "Heat 2", false},
      {"The Matrix Reloaded", "The Matrix", false},
      {"Matrix of Tides", "Matrix Tides", false},  // only leading and trailing articles go
  };
  for (const KeyCase& c : cases) {
    // Both sides of a failing pair are printed.
    EXPECT_EQ(TitleKey(c.a) == TitleKey(c.b), c.same) << c.a << " / " << c.b;
  }
}

// The demo answers of the three sites, read by the real readers (the simulator serves the SP
// movie pages and the posters), ranked for a film and for an episode.
class DemoRankingTest : public ::testing::Test {
 protected:
  // gtest makes a new fixture for each test, so each test starts from a fresh server filled by the
  // three readers in the order SP, SubsRo, Podnapisi.
  void SetUp() override {
    // The simulator answers the SP reader's requests for movie pages and posters, so it is loaded
    // before any reading.
    proxy.sim.LoadScenario(std::string(ORVANE_SOURCE_DIR) + "/tools/sitesim/demo");
    server.maxMovies = 80;
    // The search pages themselves are read from the source tree and handed straight to the
    // readers.
    ReadSpResults(server, test::ReadSourceFile("tools/sitesim/demo/sp/search-matrix.html"));
    ReadSubsRoAnswer(server, test::ReadSourceFile("tools/sitesim/demo/subsro/search-matrix.html"));
    ReadPodnapisiAnswer(server,
                        test::ReadSourceFile("tools/sitesim/demo/podnapisi/search-matrix.xml"));
  }

  // Names each result by its site host and subtitle name, since the demo records carry no labels.
  std::vector<std::string> Rank(const std::string& video) {
    std::vector<std::string> lines;
    for (const RankedSubtitle& r : RankSubtitles(ParseReleaseName(video), server)) {
      // r.movie is an index into the server's movies; GetMovie takes a 32-bit int, hence the cast.
      const MOVIE_INFO& movie = *server.GetMovie(static_cast<int32_t>(r.movie));
      lines.push_back(movie.site + " " + movie.subtitles[r.subtitle].name + ": " +
                      DescribeMatches(r.matched) + " (" + std::to_string(r.score) + ")");
    }
    return lines;
  }

  test::SimProxy proxy;
  test::RecordingTarget target;
  // Declared after target, so target is constructed before the server takes its address and is
  // destroyed after it.
  SubsServer server{&target};
};

TEST_F(DemoRankingTest, Film) {
  // The three demo answers yield nine movies; if reading changes, ASSERT stops the test before the
  // ranking is compared.
  ASSERT_EQ(server.movieCount, 9);
  const std::string sp = SpHost(), ro = SubsRoHost(), pod = PodnapisiHost();
  // The exact Podnapisi release scores 35+25+15+10+8 = 93. The "DVDRip BDRip" release parses with
  // source DVDRip, yet matches through its BDRip word as source family BluRay/BDRip for 12. The
  // PAL.DVDR release shares only the CD count, and any demo subtitle not listed must be left out.
  EXPECT_EQ(Rank("The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC.mkv"),
            (std::vector<std::string>{
                pod + " The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC: group NORDIC, source "
                      "BluRay, resolution 720p, codec x264, cds 1 (93)",
                sp + " Subtitrare The Glass Matrix (1999) 1080p.BluRay.x264-ARCTIC: source BluRay, "
                     "codec x264, cds 1 (43)",
                sp + " Subtitrare The Glass Matrix (1999) DVDRip.XviD-NORDIC: group NORDIC (35)",
                ro + " 29811: group NORDIC (35)",
                pod + " The.Glass.Matrix.1999.DVDRip BDRip.XviD: source family BluRay/BDRip (12)",
                sp + " Subtitrare The Glass Matrix (1999) PAL.DVDR-ROKIT: cds 1 (8)",
            }));
}

TEST_F(DemoRankingTest, Episode) {
  const std::string sp = SpHost(), pod = PodnapisiHost();
  // The episode adds 100 on top of group, source, codec and CD count for 178; the SP subtitles
  // state no episode and still rank on their release words alone.
  EXPECT_EQ(Rank("Matrix.Station.S01E02.HDTV.XviD-LOFT.avi"),
            (std::vector<std::string>{
                pod + " Matrix.Station.S01E02.HDTV.XviD-LOFT: episode S01E02, group LOFT, source "
                      "HDTV, codec XviD, cds 1 (178)",
                sp + " Subtitrare Matrix Station (2011) HDTV.XviD-LOFT: group LOFT, source HDTV, "
                     "codec XviD, cds 1 (78)",
                sp + " Subtitrare Matrix Station (2011) BRRip.XviD-ZENO: codec XviD, cds 1 (18)",
            }));
}

}  // namespace
}  // namespace orvane
