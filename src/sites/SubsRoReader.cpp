// Reads the SubsRo site's HTML answer: every result block becomes one movie record holding
// exactly one subtitle.
#include <memory>
#include <string_view>

#include "platform/JpegPicture.h"
#include "session/SubsServer.h"
#include "sites/Pictures.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"
#include "sites/TextScan.h"

namespace orvane {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kFirstBlock = "class=\"suburi\"";
constexpr std::string_view kNextBlock = "class='spacer'";
constexpr std::string_view kPicture = "<img src='";
constexpr std::string_view kDownload = "<a href='download.php?id=";
constexpr std::string_view kData = "Data :";
constexpr std::string_view kDataEnd = "Info Film";
constexpr std::string_view kComment = "Comentariu :";
constexpr std::string_view kCommentEnd = "</td>";

// Searches after the first character of a found marker; nothing follows a marker not found.
size_t FindAfter(std::string_view text, std::string_view needle, size_t marker) {
  return marker == npos ? npos : FindFrom(text, needle, marker + 1);
}

// Where a block's text ends when its closing marker is missing: at the next block, else at
// the end of the answer.
size_t BlockEnd(std::string_view text, size_t from) {
  const size_t next = FindAfter(text, kNextBlock, from);
  return next == npos ? text.size() : next;
}

std::string SiteUrl(std::string_view path) { return "http://" + SubsRoHost() + std::string(path); }

// The path skips the two characters after the opening quote (the page writes "../").
void ReadPicture(SubsServer& server, std::string_view text, size_t picture) {
  const size_t quote = FindFrom(text, "'", picture + kPicture.size() + 3);
  const size_t start = picture + kPicture.size() + 2;
  MOVIE_INFO& movie = server.Spare();
  movie.posterUrl = SiteUrl(quote == npos ? std::string_view() : text.substr(start, quote - start));
  movie.poster = std::make_unique<JpegPicture>();
  if (!FetchPicture(server, movie.posterUrl, *movie.poster)) movie.poster.reset();
}

// Gives the spare record its one subtitle; returns the position of the quote ending the id.
size_t ReadDownloadLink(SubsServer& server, std::string_view text, size_t link) {
  const size_t id = FindFrom(text, "id=", link) + 3;
  const size_t quote = FindFrom(text, "'", id);
  const std::string idText(text.substr(id, quote == npos ? npos : quote - id));
  MOVIE_INFO& movie = server.Spare();
  movie.subtitleCount = 1;
  movie.subtitles.assign(1, SUBTITLE_INFO{});
  SUBTITLE_INFO& subtitle = movie.subtitles.front();
  subtitle.name = idText;
  subtitle.downloadUrl = SiteUrl("/subtitrari/download-" + idText + ".html");
  subtitle.usePost = false;
  return quote;
}

std::string CleanData(std::string_view data) {
  return ReplaceAllNoCase(ReplaceAllNoCase(StripTags(data), "&#259;", "a"), "&nbsp;", " ");
}

// Movie data runs from "Data :" to "Info Film"; without "Info Film" it runs to the end of the
// block. Returns where the comment search starts.
size_t ReadMovieData(MOVIE_INFO& movie, std::string_view text, size_t data) {
  size_t end = FindAfter(text, kDataEnd, data);
  const size_t searchFrom = end == npos ? data : end;
  if (end == npos) end = BlockEnd(text, data);
  movie.details = CleanData(text.substr(data, end - data));
  return searchFrom;
}

// The comment runs from "Comentariu :" to "</td>"; without "</td>" it runs to the end of the
// block, and without "Comentariu :" it is empty. Returns where the next block search starts:
// the comment's end, or the last marker found when a marker is missing, so the next block
// is still found and the loop always moves forward.
size_t ReadComment(SUBTITLE_INFO& subtitle, std::string_view text, size_t from) {
  const size_t comment = FindAfter(text, kComment, from);
  if (comment == npos) {
    subtitle.details = " ";
    return from;
  }
  const size_t end = FindAfter(text, kCommentEnd, comment);
  const size_t stop = end == npos ? BlockEnd(text, comment) : end;
  subtitle.details = " " + StripTags(std::string(text.substr(comment, stop - comment)) + " ");
  return end == npos ? comment : end;
}

void CommitMovie(SubsServer& server) {
  server.Spare().site = SubsRoHost();
  AnnounceNewMovie(server);
  server.CommitSpare();
  ReportSubtitleFound(server);
}

// Reads the block at marker into the spare record and commits it; returns the position after
// which the next block is searched, or npos when the block is incomplete (reading ends and
// the record is not counted).
size_t ReadBlock(SubsServer& server, std::string_view text, size_t marker) {
  const size_t picture = FindAfter(text, kPicture, marker);
  if (picture == npos) return npos;
  ReadPicture(server, text, picture);
  const size_t link = FindFrom(text, kDownload, picture);
  if (link == npos) return npos;
  const size_t idEnd = ReadDownloadLink(server, text, link);
  size_t titleEnd = npos;
  if (idEnd != npos) server.Spare().title = ScanLinkTitle(text, idEnd + 1, titleEnd);
  ReportStatus(server, "Movie found: " + server.Spare().title, -1);
  const size_t data = FindAfter(text, kData, titleEnd);
  if (data == npos) return npos;
  MOVIE_INFO& movie = server.Spare();
  const size_t next = ReadComment(movie.subtitles.front(), text, ReadMovieData(movie, text, data));
  CommitMovie(server);
  return next;
}

// A limit of 0 (never set) reads every block.
bool LimitReached(const SubsServer& server, int32_t added) {
  return server.maxMovies > 0 && added >= server.maxMovies;
}

}  // namespace

SiteRequest SubsRoSearchRequest(const std::string& host, const std::string& encodedTitle,
                                const std::string&) {
  const std::string site = "http://" + host;
  return {"POST", site + "/subtitrari/search.php",
          "keyword=" + encodedTitle + "&submitcautafirma=GO+", site + "/subtitrari/index.html"};
}

bool ReadSubsRoAnswer(SubsServer& server, const std::string& answer) {
  // The translator cell's label directly follows a ">"; a blank lets the title scan pass it.
  const std::string text = ReplaceAllNoCase(answer, "</td><td>Traduc", "</td><td> Traduc");
  size_t block = text.find(kFirstBlock);
  if (block == npos) {
    ReportStatus(server, SubsRoHost() + ": nothing found.", 100);
    return server.movieCount > 0;  // earlier sites of the same search count too
  }
  server.ClearSpare();
  int32_t added = 0;
  while (block != npos) {
    const size_t next = ReadBlock(server, text, block);
    if (next == npos) break;
    ++added;
    if (LimitReached(server, added) || server.aborted) break;
    block = FindAfter(text, kNextBlock, next);
  }
  return server.movieCount > 0;
}

}  // namespace orvane
