// Reads the Podnapisi site's XML answer: one <subtitle> element per subtitle, consecutive
// subtitles of one movie grouped under one movie record.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/JpegPicture.h"
#include "session/SubsServer.h"
#include "sites/Pictures.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"
#include "sites/TextScan.h"

namespace orvane {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kOpenTag = "<subtitle>";
constexpr std::string_view kCloseTag = "</subtitle>";

// One <subtitle> element: where it closes, and its children as name=value lines.
struct SubtitleElement {
  size_t close = npos;
  std::vector<std::string> fields;
  std::string Get(std::string_view name) const { return ElementValue(fields, name); }
};

// An element without its closing tag reads as empty, which ends the reading.
SubtitleElement ReadElement(std::string_view text, size_t open) {
  SubtitleElement element;
  element.close = FindFrom(text, kCloseTag, open + 1);
  if (element.close == npos) return element;
  const size_t inner = open + kOpenTag.size();
  ParseElements(text.substr(inner, element.close - inner), element.fields);
  return element;
}

// A number is shown only when it reads as 1 or more, but as the site wrote it.
std::string CountPart(const SubtitleElement& element, const char* name, const char* label) {
  const std::string value = element.Get(name);
  return LeadingInt(value) >= 1 ? label + value : std::string();
}

std::string UploadDate(const SubtitleElement& element) {
  const auto seconds = static_cast<uint32_t>(LeadingInt(element.Get("time")));
  return FormatDateTime(UnixTimeToDateTime(seconds));
}

std::string SubtitleDetails(const SubtitleElement& element) {
  return CountPart(element, "tvSeason", " Season ") + CountPart(element, "tvEpisode", " Episode ") +
         CountPart(element, "cds", " Discs ") + " Date " + UploadDate(element) +
         " Uploader: " + element.Get("uploaderName") + " Format: " + element.Get("format") +
         " FPS: " + element.Get("fps");
}

// Fills the spare record with the movie's title and poster; it is committed later.
void OpenMovie(SubsServer& server, const SubtitleElement& element) {
  MOVIE_INFO& movie = server.Spare();
  movie.title = element.Get("title") + " (" + element.Get("year") + ")";
  const Site& site = SiteByKey("podnapisi");
  movie.posterUrl =
      "http://" + PosterHostOf(site) + site.pictures.posterPath + element.Get("movieId") + ".jpg";
  movie.poster = std::make_unique<JpegPicture>();
  if (!FetchPicture(server, movie.posterUrl, *movie.poster)) movie.poster.reset();
}

void AddSubtitle(SubsServer& server, MOVIE_INFO& movie, const SubtitleElement& element) {
  const std::string id = element.Get("id");
  const std::string release = element.Get("release");
  SUBTITLE_INFO& subtitle = movie.AppendSubtitle();
  ++movie.subtitleCount;
  subtitle.name = ReplaceAllNoCase(release.empty() ? id : release, "&amp;", " ");
  subtitle.downloadUrl = "http://" + PodnapisiHost() + "/ppodnapisi/download/i/" + id;
  subtitle.usePost = false;
  ReportStatus(server, "Movie found: " + movie.title, -1);
  // The status pump may run window handlers; the record is read again by position.
  movie.subtitles[static_cast<size_t>(movie.subtitleCount - 1)].details = SubtitleDetails(element);
  movie.details = element.Get("title");
  movie.site = PodnapisiHost();
}

// The window learns the index before the record is committed; it reads the record when it
// handles the message, by which time the commit has happened.
void CommitMovie(SubsServer& server) {
  AnnounceNewMovie(server);
  server.CommitSpare();
}

// A limit of 0 (never set) reads every movie.
bool LimitReached(const SubsServer& server, int32_t opened) {
  return server.maxMovies > 0 && opened >= server.maxMovies;
}

// Podnapisi takes 1 for "any language"; a language it does not know gives -1.
int32_t PodnapisiLanguageCode(const std::string& language) {
  if (language.empty()) return 1;
  return Sub_Language::GetSiteCode(SITE_PODNAPISI, language.c_str(), -1);
}

}  // namespace

SiteRequest PodnapisiSearchRequest(const std::string& host, const std::string& encodedTitle,
                                   const std::string& language) {
  const std::string site = "http://" + host;
  return {"GET",
          site + "/ppodnapisi/search?tbsl=1&asdp=0&sK=" + encodedTitle +
              "&sJ=" + std::to_string(PodnapisiLanguageCode(language)) + "&sY=&sAKA=1&sXML=1",
          "", site};
}

bool ReadPodnapisiAnswer(SubsServer& server, const std::string& text) {
  size_t open = text.find(kOpenTag);
  if (open == npos) {
    ReportStatus(server, PodnapisiHost() + ": nothing found.", 100);
    return server.movieCount > 0;  // earlier sites of the same search count too
  }
  server.ClearSpare();
  bool first = true;
  std::string previousId;
  int32_t opened = 0;
  while (open != npos) {
    const SubtitleElement element = ReadElement(text, open);
    const std::string movieId = element.Get("movieId");
    // A movie is never continued across answers: another site's last movie may share the id.
    const bool newMovie = first || movieId != previousId;
    first = false;
    previousId = movieId;
    if (element.fields.empty()) break;
    if (newMovie) OpenMovie(server, element);
    MOVIE_INFO& movie = newMovie ? server.Spare() : *server.GetMovie(server.movieCount - 1);
    AddSubtitle(server, movie, element);
    ReportSubtitleFound(server);
    if (newMovie) {
      CommitMovie(server);
      ++opened;
    }
    open = FindFrom(text, kOpenTag, element.close + 5);
    if (LimitReached(server, opened) || server.aborted) break;
  }
  return server.movieCount > 0;
}

}  // namespace orvane
