// Where each site keeps a subtitle's release, disc count, frame rate and episode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/SubtitleFacts.h"
#include "sites/SiteTable.h"

namespace orvane {
namespace {

// A movie and one of its subtitles, as DescribeSubtitle receives them.
struct Records {
  MOVIE_INFO movie;
  SUBTITLE_INFO subtitle;
};

// Fills only the fields these cases read. downloads defaults to 0, which Summary prints as dl=0.
Records Make(const std::string& site, const std::string& title, const std::string& movieDetails,
             const std::string& name, const std::string& details, int downloads = 0) {
  Records r;
  r.movie.site = site;
  r.movie.title = title;
  r.movie.details = movieDetails;
  r.subtitle.name = name;
  r.subtitle.details = details;
  r.subtitle.downloads = downloads;
  return r;
}

// The facts on one line: titles, year, release text, discs, frame rate, episode, downloads.
std::string Summary(const SubtitleFacts& f) {
  std::string s;
  for (const std::string& title : f.movieTitles) s += "[" + title + "]";
  char rest[256];
  // %g drops trailing zeros, so 25.000 prints as 25 and 23.976 stays 23.976. A value of -1 for
  // season, episode and last episode prints as "S-1E-1--1".
  std::snprintf(rest, sizeof rest, " %d \"%s\" cds=%d fps=%g S%dE%d-%d dl=%d", f.movieYear,
                f.releaseText.c_str(), f.cds, f.frameRate, f.season, f.episode, f.lastEpisode,
                static_cast<int>(f.downloads));
  return s + rest;
}

// Each case pairs the site with where it keeps its facts. The movie's title supplies titles and
// year, and the fields that hold release, discs, frame rate and episode differ from site to site.
TEST(SubtitleFactsTest, EachSiteWhereItKeepsThem) {
  struct Case {
    const char* why;
    Records records;
    const char* expected;
  };
  // In the second Podnapisi case an all-digit name gives an empty release. In the third, with no
  // season or episode in the details, S01E04E05 in the release gives season 1, episode 4 and last
  // episode 5.
  const Case cases[] = {
      {"Podnapisi: the name is the release, the details the discs and frame rate",
       Make(PodnapisiHost(), "The Glass Matrix (1999)", "The Glass Matrix",
            "The.Glass.Matrix.1999.DVDRip BDRip.XviD",
            " Discs 2 Date 2010-04-21 Uploader: dana.m Format: SubRip FPS: 25.000"),
       "[The Glass Matrix] 1999 \"The.Glass.Matrix.1999.DVDRip BDRip.XviD\" cds=2 fps=25 "
       "S-1E-1--1 dl=0"},
      {"Podnapisi: an id stands for a missing release; the episode is in the details",
       Make(PodnapisiHost(), "Matrix Station (2011)", "Matrix Station", "2209934",
            " Season 1 Episode 03 Discs 1 Date 2011-10-21 Uploader: calin_r Format: SubRip FPS: "),
       "[Matrix Station] 2011 \"\" cds=1 fps=0 S1E3-3 dl=0"},
      {"Podnapisi: without the site's episode the release's counts",
       Make(PodnapisiHost(), "Matrix Station (2011)", "Matrix Station",
            "Matrix.Station.S01E04E05.HDTV.XviD-LOFT", " Date 2011-10-21 FPS: 23.976"),
       "[Matrix Station] 2011 \"Matrix.Station.S01E04E05.HDTV.XviD-LOFT\" cds=0 fps=23.976 "
       "S1E4-5 dl=0"},
      {"SP: the release follows the title in the name; the original title also counts",
       Make(SpHost(), "Matricea de sticla (1999)",
            "Titlu original: The Glass Matrix\r\nAn: 1999\r\nGen: Actiune, SF\r\n",
            "Subtitrare Matricea de sticla (1999) DVDRip.XviD-NORDIC",
            "Limba: Romana | Format: SubRip | CD-uri: 2 | FPS: 25.000 | Tradusa de: cristi_b | "
            "Subtitrare Matricea de sticla (1999) DVDRip.XviD-NORDIC pe 2 CD-uri\r\n",
            4870),
       "[Matricea de sticla][The Glass Matrix] 1999 \"DVDRip.XviD-NORDIC\" cds=2 fps=25 "
       "S-1E-1--1 dl=4870"},
      {"SP: a title without its year takes the year from the details",
       Make(SpHost(), "Heat", "Titlu original: Heat\r\nAn: 1995\r\n",
            "Subtitrare Heat 720p.BluRay.x264-HDRO", "CD-uri: 1 | FPS: 23.976 | "),
       "[Heat] 1995 \"720p.BluRay.x264-HDRO\" cds=1 fps=23.976 S-1E-1--1 dl=0"},
      {"SP: a name that does not repeat the title keeps everything after the site's word",
       Make(SpHost(), "Heat (1995)", "", "Subtitrare Heat.1995.DVDRip.XviD-FLOW", ""),
       "[Heat] 1995 \"Heat.1995.DVDRip.XviD-FLOW\" cds=0 fps=0 S-1E-1--1 dl=0"},
      {"SubsRo: the comment quotes the release; discs and frame rate are the movie's",
       Make(SubsRoHost(), "The Glass Matrix (1999)",
            "Data : 02.11.2008  |  Gen : Actiune, SF  |  CD-uri : 2  |  FPS : 25.000   ", "29811",
            " Comentariu : Merge pe \"The.Glass.Matrix.1999.DVDRip.XviD-NORDIC\" (2 CD). Spor la "
            "vizionare! "),
       "[The Glass Matrix] 1999 \"The.Glass.Matrix.1999.DVDRip.XviD-NORDIC\" cds=2 fps=25 "
       "S-1E-1--1 dl=0"},
      {"another site: the name is the release",
       Make("www.other.test", "Heat (1995)", "", "Heat.1995.DVDRip.XviD.2CD-FLOW", "FPS: 25"),
       "[Heat] 1995 \"Heat.1995.DVDRip.XviD.2CD-FLOW\" cds=2 fps=25 S-1E-1--1 dl=0"},
      {"a title that ends in something else than a year stays whole",
       Make(PodnapisiHost(), "Heat (Director's Cut)", "", "Heat.DVDRip", ""),
       "[Heat (Director's Cut)] 0 \"Heat.DVDRip\" cds=0 fps=0 S-1E-1--1 dl=0"},
  };
  // The case's why text is printed when a case fails, so a failure names the case.
  for (const Case& c : cases) {
    EXPECT_EQ(Summary(DescribeSubtitle(c.records.movie, c.records.subtitle)), c.expected) << c.why;
  }
}

// A quoted release is taken even when another quoted word comes before it. Unquoted release-like
// text is also found, and a comment with no release gives an empty result.
TEST(SubtitleFactsTest, ReleaseInAComment) {
  struct Case {
    const char* comment;
    const char* expected;
  };
  const Case cases[] = {
      {" Comentariu : Sincronizata pe \"Matrix.of.Tides.2004.DVDRip.XviD-FLOW\", verificata. ",
       "Matrix.of.Tides.2004.DVDRip.XviD-FLOW"},
      {" Comentariu : Traducere \"proprie\". Pentru varianta \"DVDRip.XviD-KRONA\", 700 MB. ",
       "DVDRip.XviD-KRONA"},
      {" Comentariu : Merge pe DVDRip-ul XviD-KRONA, 700 MB. ", "DVDRip XviD-KRONA"},
      {" Comentariu : Sincronizata pe Matrix.of.Tides.2004.720p.BluRay.x264-HDRO. ",
       "Matrix.of.Tides.2004.720p.BluRay.x264-HDRO"},
      {" Comentariu : Traducere proprie, verificata de doua ori. ", ""},
      {" Comentariu : merge pe web, dvd si ts ", ""},  // weak words alone are ordinary words
      {"", ""},
  };
  // The comment itself is printed on failure, because the cases have no names.
  for (const Case& c : cases) {
    EXPECT_EQ(ReleaseTextInComment(c.comment), c.expected) << c.comment;
  }
}

}  // namespace
}  // namespace orvane
