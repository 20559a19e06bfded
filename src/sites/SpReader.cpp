// The SP site lists movies on its search page and their subtitles only on each movie's own
// page, so reading it takes one exchange per movie.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/JpegPicture.h"
#include "session/Messages.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "sites/Pictures.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"
#include "sites/TextScan.h"
#include "transfer/SendToServerThread.h"

namespace orvane {

namespace {

constexpr std::string_view kEntryMarker = "class=\"celltext_title\"";
constexpr std::string_view kHrefMarker = "href=\"";
constexpr std::string_view kDetailsCell = "<td valign=\"middle\" class=\"celltext\">";
constexpr std::string_view kBold = "<b>";
constexpr std::string_view kDetailsEnd = "<td width";
constexpr std::string_view kSubtitleMarker = "<a href=\"#\">Subtitrare";
constexpr size_t kSubtitleLinkTag = 12;  // "<a href=\"#\">"
constexpr std::string_view kCountMarker = "descarcata de <b>";
constexpr std::string_view kOnclickMarker = "onclick=\"document.location='";
constexpr auto kPauseBetweenMovies = std::chrono::milliseconds(20);
constexpr size_t npos = std::string_view::npos;

const Site& Sp() { return SiteByKey("sp"); }

std::string PicturePrefix() { return "http://" + HostOf(Sp()) + Sp().pictures.posterPath; }

// Link start of the entry marker found at or after from, or npos.
size_t FindLinkStart(std::string_view text, size_t from) {
  const size_t entry = FindFrom(text, kEntryMarker, from);
  if (entry == npos) return npos;
  const size_t href = FindFrom(text, kHrefMarker, entry + 1);
  return href == npos ? npos : href + kHrefMarker.size();
}

// Keeps the window alive for the pause between two movie pages.
void PauseBetweenMovies(SubsServer& server) {
  if (!server.window) {
    std::this_thread::sleep_for(kPauseBetweenMovies);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + kPauseBetweenMovies;
  server.window->Pump();
  for (auto now = std::chrono::steady_clock::now(); now < until;
       now = std::chrono::steady_clock::now()) {
    server.window->WaitForMessage(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - now) +
        std::chrono::milliseconds(1));
    server.window->Pump();
  }
}

// A picture that cannot be fetched or decoded leaves the movie without one.
void LoadPoster(SubsServer& server, MOVIE_INFO& movie, const std::string& address) {
  movie.poster = std::make_unique<JpegPicture>();
  if (!FetchPicture(server, address, *movie.poster)) movie.poster.reset();
}

bool IsBlankPicture(std::string_view address) {
  for (const char* blank : Sp().pictures.blankPictures) {
    if (blank && address.find(blank) != npos) return true;
  }
  return false;
}

void ReadSitePicture(SubsServer& server, MOVIE_INFO& movie, std::string_view page,
                     const std::string& prefix) {
  const size_t start = FindFrom(page, prefix, 0);
  if (start == npos) return;
  const size_t quote = FindFrom(page, "\"", start + 1);
  if (quote == npos) return;
  movie.posterUrl = std::string(page.substr(start, quote - start));
  if (!IsBlankPicture(movie.posterUrl)) LoadPoster(server, movie, movie.posterUrl);
}

void ReadPoster(SubsServer& server, MOVIE_INFO& movie, std::string_view page,
                const std::string& prefix) {
  movie.poster.reset();
  if (server.imdbPosters) {
    const std::string address = FindImdbPoster(server, movie.title, false);
    if (address.size() > 5) {
      movie.posterUrl = address;
      LoadPoster(server, movie, address);
    }
  }
  if (!movie.poster) ReadSitePicture(server, movie, page, prefix);
}

// One "<b>label</b>value<" pair starting at the bold tag at bold: label and value, and the
// position of the "<" that ends the value; false when a "<" is missing.
struct BoldPair {
  std::string_view label;
  std::string_view value;
  size_t end = npos;
};

bool ReadBoldPair(std::string_view page, size_t bold, BoldPair& pair) {
  const size_t labelEnd = FindFrom(page, "<", bold + kBold.size());
  if (labelEnd == npos) return false;
  const size_t valueStart = labelEnd + 4;  // past "</b>"
  const size_t valueEnd = FindFrom(page, "<", valueStart);
  if (valueEnd == npos) return false;
  pair.label = page.substr(bold + kBold.size(), labelEnd - bold - kBold.size());
  pair.value = page.substr(valueStart, valueEnd - valueStart);
  pair.end = valueEnd;
  return true;
}

// Appends the bold pairs from bold up to limit; returns the bold tag where the scan stopped.
size_t AppendBoldPairs(std::string_view page, size_t bold, size_t limit, std::string_view separator,
                       std::string& out) {
  BoldPair pair;
  while (bold != npos && bold < limit && ReadBoldPair(page, bold, pair)) {
    out.append(pair.label).append(pair.value).append(separator);
    bold = FindFrom(page, kBold, pair.end);
  }
  return bold;
}

// Without the picture the details area has no starting point, so the details stay empty.
void ReadMovieDetails(MOVIE_INFO& movie, std::string_view page, const std::string& prefix) {
  const size_t picture = FindFrom(page, prefix, 0);
  if (picture == npos || FindFrom(page, kDetailsCell, 0) == npos) return;
  const size_t bold = FindFrom(page, kBold, picture + 1);
  if (bold == npos) return;
  const size_t end = FindFrom(page, kDetailsEnd, bold);
  if (end == npos) return;
  AppendBoldPairs(page, bold, end, "\r\n", movie.details);
}

// The descriptive line starts with the subtitle's name and a blank.
void AppendDescription(SUBTITLE_INFO& subtitle, std::string_view page, size_t from) {
  const size_t start = FindFrom(page, subtitle.name + " ", from);
  if (start == npos) return;
  const size_t end = FindFrom(page, "<", start);
  subtitle.details.append(page.substr(start, end == npos ? npos : end - start)).append("\r\n");
}

// Fills one subtitle from the entry at start; returns the closing quote of its download path,
// or npos when the entry lacks one of its markers.
size_t ReadSubtitle(SUBTITLE_INFO& subtitle, std::string_view page, size_t start) {
  const size_t nameEnd = FindFrom(page, "<", start + 1);
  if (nameEnd == npos) return npos;
  subtitle.name =
      TrimLow(page.substr(start + kSubtitleLinkTag, nameEnd - start - kSubtitleLinkTag));
  const size_t count = FindFrom(page, kCountMarker, nameEnd);
  if (count == npos) return npos;
  const size_t stop =
      AppendBoldPairs(page, FindFrom(page, kBold, nameEnd + 1), count, " | ", subtitle.details);
  AppendDescription(subtitle, page, stop);
  subtitle.details = ReplaceAll(ReplaceAll(subtitle.details, "\n\t", ""), "\t", "");
  subtitle.downloads = LeadingInt(page.substr(count + kCountMarker.size()));
  const size_t onclick = FindFrom(page, kOnclickMarker, count);
  if (onclick == npos) return npos;
  const size_t pathStart = onclick + kOnclickMarker.size();
  const size_t quote = FindFrom(page, "'", pathStart);
  if (quote == npos) return npos;
  subtitle.downloadUrl =
      "http://" + SpHost() + std::string(page.substr(pathStart, quote - pathStart));
  subtitle.usePost = false;
  return quote;
}

bool ReadSubtitles(SubsServer& server, MOVIE_INFO& movie, std::string_view page) {
  size_t start = FindFrom(page, kSubtitleMarker, 0);
  if (start == npos) return false;
  do {
    SUBTITLE_INFO& spare = movie.subtitles[static_cast<size_t>(movie.subtitleCount)];
    const size_t quote = ReadSubtitle(spare, page, start);
    if (quote == npos) {
      spare = SUBTITLE_INFO{};  // a half-read entry is not counted
      return false;
    }
    ++movie.subtitleCount;
    movie.AppendSubtitle();
    start = FindFrom(page, kSubtitleMarker, quote);
    ReportSubtitleFound(server);
  } while (!server.aborted && start != npos);
  return movie.subtitleCount > 0;
}

}  // namespace

SiteRequest SpSearchRequest(const std::string& host, const std::string& encodedTitle,
                            const std::string&) {
  const std::string url = "http://" + host + "/subtitleSearch/";
  return {"POST", url, "src=" + encodedTitle, url};
}

bool ReadSpResults(SubsServer& server, const std::string& text) {
  size_t link = FindLinkStart(text, 0);
  if (link == npos) {
    ReportStatus(server, SpHost() + ": nothing found.", 100);
    return false;
  }
  server.ClearSpare();
  int32_t added = 0;
  while (true) {
    const size_t quote = FindFrom(text, "\"", link + 1);
    if (quote == npos) break;
    MOVIE_INFO& movie = server.Spare();
    movie.pageUrl = text.substr(link, quote - link);
    size_t titleEnd = npos;
    movie.title = ScanLinkTitle(text, quote + 1, titleEnd);
    movie.details.clear();
    movie.site = SpHost();
    ReportStatus(server, "Movie found: " + movie.title, -1);
    if (!FetchSpMoviePage(server, movie)) break;
    server.CommitSpare();
    server.status.moviesFound = server.movieCount;
    ++added;
    link = titleEnd == npos ? npos : FindLinkStart(text, titleEnd + 1);
    if (link == npos || added >= server.maxMovies || server.aborted) break;
    PauseBetweenMovies(server);
  }
  return server.movieCount > 0;
}

bool FetchSpMoviePage(SubsServer& server, MOVIE_INFO& movie) {
  // The referer stays as the session holds it: the search page for the first movie, the last
  // picture fetched for the others, as a browser going through the site would send.
  server.method = "GET";
  server.postData.clear();
  server.url = movie.pageUrl;
  auto thread = StartExchange(server);
  ReportStatus(server, "Grabbing subtitles for " + movie.title, -1);
  WaitForTransfer(server, thread.get());
  server.lastResponse = thread->response;
  if (!thread->failed && !server.aborted && !thread->body.empty()) {
    ReadSpMoviePage(server, movie, server.lastResponse);
  }
  return !thread->failed;
}

bool ReadSpMoviePage(SubsServer& server, MOVIE_INFO& movie, const std::string& page) {
  const std::string prefix = PicturePrefix();
  ReadPoster(server, movie, page, prefix);
  ReadMovieDetails(movie, page, prefix);
  movie.subtitleCount = 0;
  movie.subtitles.assign(1, SUBTITLE_INFO{});
  AnnounceNewMovie(server);
  return ReadSubtitles(server, movie, page);
}

}  // namespace orvane
