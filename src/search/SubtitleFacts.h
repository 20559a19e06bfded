// What the records of one found subtitle say about the release it was made for, read the way
// each site writes them:
//
// - Podnapisi: the subtitle's name is the release name the uploader gave ("The.Glass.Matrix.
//   1999.720p.BluRay.x264-NORDIC"), or the site's subtitle id when none was given (then there
//   is no release text). Its details hold " Season N", " Episode N" and " Discs N" (each only
//   when 1 or more) and " FPS: 23.976". The movie's title is "Title (Year)".
// - SP: the subtitle's name is "Subtitrare " + the movie's title + the release
//   ("Subtitrare The Glass Matrix (1999) DVDRip.XviD-NORDIC"); the release text is what
//   follows the movie's title. Its details hold "CD-uri: N" and "FPS: 23.976". The movie's
//   title is "Title (Year)"; its details may hold "Titlu original: ..." (another title the
//   movie is known by) and "An: YYYY".
// - SubsRo: one subtitle per movie, named by its id. The uploader's comment in the subtitle's
//   details usually quotes the release ("Sincronizata pe "Matrix.of.Tides.2004.DVDRip.XviD-
//   FLOW", ..."): the release text is the first quoted text holding a release word, else the
//   words of the comment that hold one, joined by blanks ("Pentru DVDRip-ul XviD-KRONA, 700
//   MB" gives "DVDRip XviD-KRONA"; the Romanian article "-ul" is dropped). The movie's
//   details hold "CD-uri : N" and "FPS : 25.000". The movie's title is "Title (Year)".
// - Any other site: the subtitle's name is the release text; "CD-uri", "Discs" and "FPS"
//   labels are looked for in the subtitle's details.
// Only SP counts downloads; the other readers leave them 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/ReleaseName.h"
#include "session/Records.h"

namespace orvane {

struct SubtitleFacts {
  std::vector<std::string> movieTitles;  // the titles the movie is known by, without "(Year)"
  int movieYear = 0;                     // 0: unknown
  std::string releaseText;               // empty when the site gives none
  ReleaseName release;                   // releaseText read by ParseReleaseName
  int cds = 0;                           // number of discs; 0: unknown
  double frameRate = 0;                  // 0: unknown
  int season = -1;                       // -1: unknown
  int episode = -1;                      // -1: unknown
  int lastEpisode = -1;
  int32_t downloads = 0;
};

// Reads one subtitle of a movie record as filled by the site reader named in movie.site.
SubtitleFacts DescribeSubtitle(const MOVIE_INFO& movie, const SUBTITLE_INFO& subtitle);

// The release text inside a free comment (SubsRo), as described above, from the comment's
// first 4096 characters; empty when they name no release word.
std::string ReleaseTextInComment(const std::string& comment);

}  // namespace orvane
