/*
 * Turns a finished search, with or without a download batch, into either a readable listing or an
 * ordered JSON document, and prints the site and language tables in the same two ways. ReportJson
 * and PrintListing both walk the first movieCount movies of the server in index order, so a
 * movie's number in the listing equals its position in the JSON "movies" array. Every site text
 * goes through Text or PrintableLine before output: Text only repairs UTF-8 for the JSON writer,
 * while PrintableLine also folds control characters and white space into single blanks. The tables
 * read the site table row by row, taking each row's mask bit from SiteBit.
 */
#include "cli/Output.h"

#include <algorithm>
#include <iomanip>

#include "platform/Codepage.h"
#include "session/SubsServer.h"
#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"

namespace orvane::cli {

namespace {

using json = nlohmann::ordered_json;

// nlohmann-json refuses invalid UTF-8 when it writes the document.
json Text(const std::string& text) { return ToValidUtf8(text); }

// A poster counts only when the pointer is set and the image is not empty, so JSON and listing
// agree: an empty image shows as null in one and "poster: none" in the other.
bool HasPoster(const MOVIE_INFO& movie) { return movie.poster && !movie.poster->IsEmpty(); }

json SubtitleJson(const SUBTITLE_INFO& subtitle) {
  return {{"name", Text(subtitle.name)},     {"details", Text(subtitle.details)},
          {"downloads", subtitle.downloads}, {"downloadUrl", Text(subtitle.downloadUrl)},
          {"usePost", subtitle.usePost},     {"postData", Text(subtitle.postData)}};
}

json PosterJson(const MOVIE_INFO& movie) {
  // JSON null keeps the "poster" key present in every movie object, so readers need not test for
  // its absence.
  if (!HasPoster(movie)) return nullptr;
  return {{"width", movie.poster->Width()},
          {"height", movie.poster->Height()},
          {"bytes", movie.poster->Bytes().size()}};
}

json MovieJson(const MOVIE_INFO& movie) {
  // Only ListedSubtitles are written, the same subtitles the listing prints and PrintTotals
  // counts.
  json subtitles = json::array();
  for (const SUBTITLE_INFO& subtitle : movie.ListedSubtitles())
    subtitles.push_back(SubtitleJson(subtitle));
  return {{"title", Text(movie.title)},         {"details", Text(movie.details)},
          {"site", Text(movie.site)},           {"pageUrl", Text(movie.pageUrl)},
          {"posterUrl", Text(movie.posterUrl)}, {"imdbId", Text(movie.imdbId)},
          {"poster", PosterJson(movie)},        {"subtitles", std::move(subtitles)}};
}

// Called only when the report carries grabs, so a plain search document has neither a "saved" nor
// a "failed" key.
void AddGrabs(json& document, const BatchOutcome& grabs) {
  json saved = json::array();
  for (const BatchOutcome::Saved& file : grabs.saved) {
    saved.push_back({{"subtitle", Text(file.subtitle)},
                     {"file", Text(file.outcome.path.string())},
                     {"bytes", file.outcome.bytes}});
  }
  json failed = json::array();
  for (const std::string& name : grabs.notSaved) failed.push_back(Text(name));
  document["saved"] = std::move(saved);
  document["failed"] = std::move(failed);
}

void PrintSubtitle(std::ostream& out, const SUBTITLE_INFO& subtitle) {
  out << "    * " << PrintableLine(subtitle.name) << "  (" << subtitle.downloads << " downloads)\n";
  if (const std::string details = PrintableLine(subtitle.details); !details.empty()) {
    out << "        " << details << "\n";
  }
}

void PrintMovie(std::ostream& out, int index, const MOVIE_INFO& movie) {
  out << index << "  " << PrintableLine(movie.title) << "  [" << PrintableLine(movie.site) << "]\n";
  if (const std::string details = PrintableLine(movie.details); !details.empty()) {
    out << "    " << details << "\n";
  }
  if (HasPoster(movie)) {
    out << "    poster: " << movie.poster->Width() << "x" << movie.poster->Height() << ", "
        << movie.poster->Bytes().size() << " bytes\n";
  } else {
    out << "    poster: none\n";
  }
  for (const SUBTITLE_INFO& subtitle : movie.ListedSubtitles()) PrintSubtitle(out, subtitle);
}

void PrintTotals(std::ostream& out, const SubsServer& server) {
  // Counts over ListedSubtitles of the first movieCount movies only, so the total matches what
  // PrintListing showed above it.
  size_t subtitles = 0;
  for (int32_t i = 0; i < server.movieCount; ++i)
    subtitles += server.movies[static_cast<size_t>(i)].ListedSubtitles().size();
  if (server.movieCount == 0) {
    out << "Nothing found.\n";
  } else {
    out << "Found " << server.movieCount << " movie(s) and " << subtitles << " subtitle(s).\n";
  }
}

void PrintGrabs(std::ostream& out, const BatchOutcome& grabs) {
  for (const BatchOutcome::Saved& file : grabs.saved) {
    out << "Saved " << PrintableLine(file.outcome.path.string()) << " (" << file.outcome.bytes
        << " bytes)\n";
  }
  for (const std::string& name : grabs.notSaved) {
    out << "Not saved: " << PrintableLine(name) << "\n";
  }
}

// The keys of the sites whose bits are set, comma-separated.
std::string SiteKeys(SiteMask sites) {
  std::string keys;
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (!sites.Has(SiteBit(static_cast<int>(row)))) continue;
    keys += (keys.empty() ? "" : ",") + std::string(Sites()[row].key);
  }
  // "-" keeps the Sites column of the language table from being blank for a language that no site
  // serves.
  return keys.empty() ? "-" : keys;
}

// The rows of the sites that take a language code, in row order.
std::vector<int> CodedSiteRows() {
  std::vector<int> rows;
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (Sites()[row].languageCodes) rows.push_back(static_cast<int>(row));
  }
  return rows;
}

}  // namespace

std::string PrintableLine(const std::string& text) {
  std::string line;
  bool blank = false;
  // Example: "  Foo\r\n\tBar  " gives "Foo Bar". Leading blanks only set blank while line is still
  // empty, so they are dropped. CR, LF and tab collapse into one pending blank, which becomes a
  // single space only when a printable byte follows, so trailing blanks vanish. Bytes of 0x80 and
  // above are never touched, so multibyte UTF-8 passes whole.
  for (const char c : ToValidUtf8(text)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

nlohmann::ordered_json ReportJson(const Report& report) {
  json movies = json::array();
  for (int32_t i = 0; i < report.server.movieCount; ++i) {
    movies.push_back(MovieJson(report.server.movies[static_cast<size_t>(i)]));
  }
  json status = json::array();
  for (const std::string& line : report.status) status.push_back(Text(line));
  // "sites" is the raw bit value of the mask that was actually searched, not a list of keys.
  json document = {{"found", report.found},
                   {"sites", report.sites.Bits()},
                   {"language", Text(report.language)},
                   {"movies", std::move(movies)},
                   {"status", std::move(status)}};
  if (report.grabs) AddGrabs(document, *report.grabs);
  return document;
}

void PrintListing(std::ostream& out, const Report& report) {
  for (int32_t i = 0; i < report.server.movieCount; ++i) {
    PrintMovie(out, i, report.server.movies[static_cast<size_t>(i)]);
  }
  PrintTotals(out, report.server);
  if (report.grabs) PrintGrabs(out, *report.grabs);
}

nlohmann::ordered_json SitesJson() {
  json sites = json::array();
  for (size_t row = 0; row < Sites().size(); ++row) {
    const Site& site = Sites()[row];
    const SiteMask bit = SiteBit(static_cast<int>(row));
    sites.push_back({{"row", row},
                     {"name", site.name},
                     {"bit", bit.Bits()},
                     {"host", HostOf(site)},
                     {"searched", SearchedSites().Has(bit)}});
  }
  // The poster host is always the one configured for the "podnapisi" row, whichever sites were
  // searched.
  return {{"sites", std::move(sites)},
          {"posterHost", PosterHostOf(SiteByKey("podnapisi"))},
          {"movieDatabaseHost", MovieDatabaseHost()},
          {"ymoviesHost", YMoviesHost()}};
}

void PrintSites(std::ostream& out) {
  out << std::left << std::setw(5) << "Row" << std::setw(11) << "Key" << std::setw(11) << "Name"
      << std::setw(5) << "Bit" << std::setw(10) << "Searched"
      << "Host\n";
  for (size_t row = 0; row < Sites().size(); ++row) {
    const Site& site = Sites()[row];
    const SiteMask bit = SiteBit(static_cast<int>(row));
    out << std::setw(5) << row << std::setw(11) << site.key << std::setw(11) << site.name
        << std::setw(5) << bit.Bits() << std::setw(10) << (SearchedSites().Has(bit) ? "yes" : "no")
        << HostOf(site) << "\n";
  }
  out << "\nPoster host:         " << PosterHostOf(SiteByKey("podnapisi"))
      << "\nMovie database host: " << MovieDatabaseHost()
      << "\nYMovies host:        " << YMoviesHost() << "\n";
}

nlohmann::ordered_json LanguagesJson() {
  // A fresh language table is built on every call; the row numbers printed here are its row
  // indices.
  const Sub_Language table;
  json languages = json::array();
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    const char* name = table.GetName(row);
    json codes = json::object();
    for (const int site : CodedSiteRows()) {
      // Each site that takes language codes adds one key, its site key, to "codes"; the set of
      // keys is the same for every language row.
      codes[Sites()[site].key] = Sub_Language::GetSiteCode(SiteBit(site).Bits(), name, row);
    }
    languages.push_back({{"row", row},
                         {"name", Text(name)},
                         {"siteBits", table.GetSiteBits(name, row)},
                         {"codes", std::move(codes)}});
  }
  return {{"languages", std::move(languages)}};
}

void PrintLanguages(std::ostream& out) {
  const Sub_Language table;
  // The header widths (5, 30, right-aligned 5, then 11 per coded site) must match the row output
  // below, or the columns drift.
  out << std::left << std::setw(5) << "Row" << std::setw(30) << "Name" << std::right << std::setw(5)
      << "Bits";
  for (const int site : CodedSiteRows()) out << std::setw(11) << Sites()[site].key;
  out << "  Sites\n";
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    const char* name = table.GetName(row);
    const uint32_t bits = table.GetSiteBits(name, row);
    out << std::left << std::setw(5) << row << std::setw(30) << name << std::right << std::setw(5)
        << bits;
    for (const int site : CodedSiteRows())
      out << std::setw(11) << Sub_Language::GetSiteCode(SiteBit(site).Bits(), name, row);
    // The row's site bits are shown as the keys of the matching sites, in site-table order.
    out << "  " << SiteKeys(bits) << "\n";
  }
}

}  // namespace orvane::cli
