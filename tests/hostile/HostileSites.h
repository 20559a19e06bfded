// Good answers of the three searched sites, for the hostile cases to put one fault on: SP lists
// movies whose pages carry a poster and a subtitle, SubsRo lists one movie, Podnapisi lists two
// subtitles of one movie with their archives.
#pragma once

#include <string>
#include <vector>

#include "SiteSim.h"
#include "TestSupport.h"
#include "sites/SiteTable.h"

namespace orvane::test {

// A route answering one host and exact path with the given body. Method and other fields keep
// their defaults.
inline sitesim::Route SiteAnswer(const std::string& host, const std::string& path,
                                 std::string body) {
  sitesim::Route route;
  route.host = host;
  route.path = path;
  route.body = std::move(body);
  return route;
}

// SpMoviePath(3) is "/film/m3.html". Search links and movie routes both use it, so they match.
inline std::string SpMoviePath(int movie) { return "/film/m" + std::to_string(movie) + ".html"; }

// The SP result page listing movies 0 .. count-1.
inline sitesim::Route SpSearchAnswer(int count) {
  // Each row links to an absolute URL on SpHost, so following a link goes back to the same route
  // set.
  std::string page = "<table>";
  for (int movie = 0; movie < count; ++movie) {
    page += "<tr><td class=\"celltext_title\"><a href=\"http://" + SpHost() + SpMoviePath(movie) +
            "\">Movie " + std::to_string(movie) + "</a></td></tr>";
  }
  sitesim::Route route = SiteAnswer(SpHost(), "/subtitleSearch/", page + "</table>");
  // The search route answers only POST.
  route.method = "POST";
  return route;
}

// Movie id's page carries a poster under /files/pics/m<id>.jpg, the title, a SubRip format line
// and a download address /subtitrari/descarca/<id>.zip.
inline sitesim::Route SpMovieAnswer(int movie) {
  const std::string id = std::to_string(movie);
  return SiteAnswer(
      SpHost(), SpMoviePath(movie),
      "<table><tr><td><img src=\"http://" + SpHost() + "/files/pics/m" + id +
          ".jpg\"></td>\n<td valign=\"middle\" class=\"celltext\"><b>Titlu:</b> Movie " + id +
          "<br></td><td width=\"9\">x</td></tr></table>\n<a href=\"#\">Subtitrare Movie " + id +
          " DVDRip</a>\n<table><tr><td><b>Format:</b> SubRip</td></tr>\n<tr><td>descarcata de "
          "<b>12</b> ori</td></tr>\n<tr><td><input onclick=\"document.location='/subtitrari/"
          "descarca/" +
          id + ".zip'\"></td></tr></table>");
}

// The path is empty and the prefix is set instead, so one 10x6 JPEG answers every poster of every
// movie.
inline sitesim::Route SpPosterAnswer() {
  sitesim::Route route = SiteAnswer(SpHost(), "", MakeJpeg(10, 6));
  route.pathPrefix = "/files/pics/";
  return route;
}

// One result linking to download.php?id=555, with year, genre and comment rows.
inline sitesim::Route SubsRoSearchAnswer() {
  return SiteAnswer(SubsRoHost(), "/subtitrari/search.php",
                    "<table class=\"suburi\"><tr><td><img src='../imagini/m.jpg'></td>\n"
                    "<td><a href='download.php?id=555'><b>Matrix Reloaded</b></a></td></tr>\n"
                    "<tr><td>Data : 2003 <b>Gen:</b> SF</td><td>Info Film</td></tr>\n"
                    "<tr><td>Comentariu : good one</td></tr></table>");
}

// Both records carry movieId 77, which is the id in the poster path GoodSites serves for this
// site.
inline std::string PodnapisiSubtitleXml(const std::string& id) {
  return "<subtitle><title>Heat</title><year>1995</year><movieId>77</movieId><id>" + id +
         "</id><release>Release." + id +
         "</release><time>0</time><cds>1</cds><uploaderName>mira</uploaderName><format>SubRip"
         "</format><fps>23.976</fps></subtitle>\n";
}

// Matched by prefix, so any query string after the search path gets the same two results.
inline sitesim::Route PodnapisiSearchAnswer() {
  sitesim::Route route = SiteAnswer(
      PodnapisiHost(), "",
      "<results>\n" + PodnapisiSubtitleXml("1001") + PodnapisiSubtitleXml("1002") + "</results>");
  route.pathPrefix = "/ppodnapisi/search";
  return route;
}

inline std::string PodnapisiDownloadPath(const std::string& id) {
  return "/ppodnapisi/download/i/" + id;
}

// Podnapisi's archive of subtitle id, sent under the name "<id>.zip".
inline sitesim::Route PodnapisiArchiveAnswer(const std::string& id, std::string bytes) {
  // The Content-Disposition header names the archive "<id>.zip".
  sitesim::Route route = SiteAnswer(PodnapisiHost(), PodnapisiDownloadPath(id), std::move(bytes));
  route.headers = {{"Content-Disposition", "attachment; filename=\"" + id + ".zip\""}};
  return route;
}

// Every answer a good search of the three sites needs, SP listing spMovies movies.
inline std::vector<sitesim::Route> GoodSites(int spMovies = 1) {
  // The search page comes first, then one page per movie, the shared poster route, SubsRo,
  // Podnapisi's search and its poster for movie 77. No archive routes are included.
  std::vector<sitesim::Route> routes = {SpSearchAnswer(spMovies)};
  for (int movie = 0; movie < spMovies; ++movie) routes.push_back(SpMovieAnswer(movie));
  routes.push_back(SpPosterAnswer());
  routes.push_back(SubsRoSearchAnswer());
  routes.push_back(PodnapisiSearchAnswer());
  routes.push_back(
      SiteAnswer(PosterHostOf(SiteByKey("podnapisi")), "/posters/active/77.jpg", MakeJpeg(8, 12)));
  return routes;
}

}  // namespace orvane::test
