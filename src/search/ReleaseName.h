// What a video file's name, or a subtitle's release name, says: the title, the year, season
// and episode, and the release's own words (source, resolution, codec, audio, group, CD,
// frame rate, tags).
//
// How a name is read:
// - The folder and a known file extension (video, subtitle, archive) are dropped.
// - Dots, underscores, blanks, brackets and parentheses separate words. A hyphen joins the
//   parts of one word ("WEB-DL", "Spider-Man") unless it introduces the group.
// - The group is the word after the last "-" when that word stands alone at the end (before
//   any trailing "[...]" tags and a CD tag) and the hyphen lies after the title; else a
//   leading "[Group]" (anime style); else the last trailing "[...]" that holds no release
//   word, no year and no checksum ("[YTS.MX]").
// - The title runs up to the year or to the first word that only a release uses: a source,
//   resolution, codec, audio, picture format, episode mark (S01E02, 1x02, S01, " - 02"), CD
//   or frame rate. Words that are also ordinary title words ("Web", "Proper", "French",
//   "TS", "Cam", "DC"...) end the title only when written like tags (all capitals or mixed
//   case, such as "WEB" or "iNTERNAL") and directly before such a word, and never as the
//   first word.
// - The year is a number from 1900 to next year that is not the first word. Of those before
//   the first strong release word, the last one directly followed by a release word or by
//   the end of the name is taken; failing that, the last one followed only by words written
//   like tags up to a strong release word ("2019.HYBRID.1080p"). So "2001 A Space Odyssey
//   1968" is "2001 A Space Odyssey" of 1968, "Blade Runner 2049 2017" is "Blade Runner 2049"
//   of 2017, "1917 2019" is "1917" of 2019, and "1917" alone is a title without a year.
// - Only words after the title count as release words; unknown words there are skipped.
//
// Known limits:
// - A year inside a title followed by a release word is taken as the year ("Space 1999
//   S01E01" reads as "Space" of 1999).
// - A strong release word inside a title ends it ("The.HDTV.Show.2010" reads as "The").
// - Without a year, a weak word written in capitals directly before the first strong word is
//   taken as a tag ("Dark.WEB.720p" reads as "Dark"); in an all-lower-case name weak words
//   before the first strong word stay in the title ("movie.french.1080p").
// - Dots always separate: "Mr. Robot" reads as "Mr Robot"; runs of single letters joined by
//   dots are joined back ("S.W.A.T." reads as "SWAT").
// - Groups written before the title ("group-title.cd1.avi"), groups holding dots after a
//   hyphen ("-PAHE.IN") and groups inside parentheses are not found.
// - "part 1" counts as a CD only after the title; "Part 2" before the year stays in the title.
// - Season packs ("S01") give a season and no episode; absolute anime numbers give an episode
//   and no season; "Season 1 Episode 2" written in words is not read.
// - Only the first 1024 characters of a name (after its folder and extension) are read.
// - Names are 8-bit text; letters outside ASCII are kept as they stand and never folded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "search/ReleaseVocabulary.h"

namespace orvane {

// One release word found in a name.
struct ReleaseToken {
  ReleaseTokenKind kind;
  std::string value;   // normal spelling ("WEB-DL", "1080p", "x264", "CD2", "2CD", "23.976")
  std::string family;  // see ReleaseWord::family; the value for CD and frame-rate tokens
};

struct ReleaseName {
  std::string title;     // words joined by single blanks; may be empty for a bare release text
  int year = 0;          // 0: none
  int season = -1;       // -1: none
  int episode = -1;      // -1: none; the first of several ("S01E02E03" gives 2)
  int lastEpisode = -1;  // the last of several episodes, else equal to episode
  // The first release word of each kind, in its normal spelling; empty when absent.
  std::string source;
  std::string resolution;
  std::string codec;
  std::string audio;
  std::string service;
  std::string group;  // as written
  int cdNumber = 0;   // "CD2" gives 2; 0: none
  int cdCount = 0;    // "2CD" gives 2; 0: none
  bool proper = false;
  bool repack = false;
  double frameRate = 0;  // 0: none
  // Every release word after the title, in order (all sources of "DVDRip&BDRip", for one).
  std::vector<ReleaseToken> tokens;

  bool IsEpisode() const { return episode >= 0; }
};

// Reads a file name (with or without folder and extension) or a release name.
ReleaseName ParseReleaseName(std::string_view name);

}  // namespace orvane
