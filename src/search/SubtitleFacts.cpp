/*
 * Turns one movie record and one of its subtitle records into SubtitleFacts, reading the fields
 * the way the site named in movie.site fills them. DescribeSubtitle first takes the titles and
 * year from the movie. It then picks the subtitle's release text for that site and parses it with
 * ParseReleaseName. Only after that does it read the disc count, frame rate and season/episode
 * from labelled details, because each falls back to the parsed release when its label is absent.
 */
#include "search/SubtitleFacts.h"

#include <cstdlib>
#include <string_view>

#include "sites/SiteTable.h"

namespace orvane {

namespace {

constexpr size_t npos = std::string_view::npos;
// Comments are a few lines; a longer one (a hostile answer) is read only this far.
constexpr size_t kMaxCommentLength = 4096;

enum class SiteKind { kPodnapisi, kSp, kSubsRo, kOther };

// Matches by exact host string. Any host that differs falls into kOther and is read the generic
// way.
SiteKind SiteOf(const MOVIE_INFO& movie) {
  if (movie.site == PodnapisiHost()) return SiteKind::kPodnapisi;
  if (movie.site == SpHost()) return SiteKind::kSp;
  if (movie.site == SubsRoHost()) return SiteKind::kSubsRo;
  return SiteKind::kOther;
}

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// A plain scan with ASCII-only folding. An empty needle, or one longer than the text, never
// matches. A start past the end returns npos because the loop never runs.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0) {
  if (needle.empty() || needle.size() > text.size()) return npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && Fold(text[i + k]) == Fold(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return npos;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // Cutting the text to the prefix's length means a match can only be at 0. A text shorter than
  // the prefix fails the length check in FindNoCase.
  return FindNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text after a label and the blanks and colon that follow it ("CD-uri : 2" gives "2 ...").
std::string_view AfterLabel(std::string_view text, std::string_view label) {
  const size_t at = FindNoCase(text, label);
  if (at == npos) return {};
  // Only the first occurrence of the label is used. Only spaces and colons are skipped, so "FPS :
  // 25.000" and "FPS: 25" both land on the digits.
  size_t pos = at + label.size();
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == ':')) ++pos;
  return text.substr(pos);
}

// The whole number after a label; -1 when the label or the number is missing.
int LabelledNumber(std::string_view text, std::string_view label) {
  const std::string_view value = AfterLabel(text, label);
  size_t end = 0;
  while (end < value.size() && IsDigit(value[end])) ++end;
  // Digits must follow the separators directly: "CD-uri: x2" gives -1, while "CD-uri : 2 CD" gives
  // 2.
  return end == 0 ? -1 : std::atoi(std::string(value.substr(0, end)).c_str());
}

// The decimal number after a label ("FPS: 23.976"); 0 when missing.
double LabelledDecimal(std::string_view text, std::string_view label) {
  const std::string_view value = AfterLabel(text, label);
  size_t end = 0;
  while (end < value.size() && (IsDigit(value[end]) || value[end] == '.')) ++end;
  // Digits and dots are taken greedily, so "25.000" gives 25.0. atof stops at a second dot, so
  // "1.2.3" gives 1.2.
  return end == 0 ? 0 : std::atof(std::string(value.substr(0, end)).c_str());
}

// The rest of the line that starts with a label ("Titlu original: The Glass Matrix\r\n").
std::string_view LineAfterLabel(std::string_view text, std::string_view label) {
  // Each \r and each \n counts as a break, so "\r\n" yields an empty line, which is simply
  // skipped. The label must open the trimmed line, not merely appear inside it.
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find_first_of("\r\n", line);
    if (end == npos) end = text.size();
    const std::string_view current = Trim(text.substr(line, end - line));
    if (StartsWithNoCase(current, label)) return Trim(current.substr(label.size()));
    line = end + 1;
  }
  return {};
}

// "The Glass Matrix (1999)" gives "The Glass Matrix" and 1999.
void SplitTitleYear(std::string_view shown, std::string& title, int& year) {
  shown = Trim(shown);
  title = std::string(shown);
  year = 0;
  const size_t open = shown.rfind('(');
  // Only an exact "(dddd)" at the very end counts: the '(' must be six characters from the end and
  // the four characters inside must be digits. "Movie (1999) x" and "Movie (99)" keep the whole
  // text as the title, with year 0.
  if (open == npos || shown.size() - open != 6 || shown.back() != ')') return;
  const std::string_view digits = shown.substr(open + 1, 4);
  for (char c : digits) {
    if (!IsDigit(c)) return;
  }
  year = std::atoi(std::string(digits).c_str());
  title = std::string(Trim(shown.substr(0, open)));
}

bool IsAllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// SP names a subtitle "Subtitrare " + the movie's title + the release.
std::string SpReleaseText(const MOVIE_INFO& movie, const SUBTITLE_INFO& subtitle) {
  std::string_view name = Trim(subtitle.name);
  // 10 is the length of "Subtitrare". With the title "The Glass Matrix (1999)", the name
  // "Subtitrare The Glass Matrix (1999) DVDRip" leaves "DVDRip".
  if (StartsWithNoCase(name, "Subtitrare")) name = Trim(name.substr(10));
  const std::string_view title = Trim(movie.title);
  if (!title.empty() && StartsWithNoCase(name, title)) name = Trim(name.substr(title.size()));
  return std::string(name);
}

// Romanian writes its article onto foreign words: "DVDRip-ul", "CD-urile".
std::string_view WithoutArticle(std::string_view word) {
  for (std::string_view article : {"-urile", "-ului", "-uri", "-ul"}) {
    // The match is case-sensitive, and the word must be longer than the article, so a bare "-ul"
    // is kept as it is.
    if (word.size() > article.size() && word.substr(word.size() - article.size()) == article) {
      return word.substr(0, word.size() - article.size());
    }
  }
  return word;
}

bool HasReleaseWord(std::string_view text) {
  return !ParseReleaseName(std::string(text)).tokens.empty();
}

std::string FirstQuotedRelease(std::string_view comment) {
  size_t open = comment.find('"');
  // Quotes are paired from the left, and scanning resumes past each closing quote, so the text
  // between two pairs is never tried. An unmatched last quote ends the scan.
  while (open != npos) {
    const size_t close = comment.find('"', open + 1);
    if (close == npos) break;
    const std::string_view quoted = Trim(comment.substr(open + 1, close - open - 1));
    if (HasReleaseWord(quoted)) return std::string(quoted);
    open = comment.find('"', close + 1);
  }
  return std::string();
}

// The words of running text that hold a release word, in order ("merge pe DVDRip-ul
// XviD-KRONA, 700 MB" gives "DVDRip XviD-KRONA").
std::string ReleaseWords(std::string_view comment) {
  constexpr std::string_view kBreaks = " \t\r\n,;:()'\"";
  std::string words;
  size_t start = comment.find_first_not_of(kBreaks);
  while (start != npos) {
    size_t end = comment.find_first_of(kBreaks, start);
    if (end == npos) end = comment.size();
    std::string_view word = comment.substr(start, end - start);
    while (!word.empty() && (word.back() == '.' || word.back() == '!' || word.back() == '?')) {
      word.remove_suffix(1);
    }
    word = WithoutArticle(word);
    // Matching words are joined by single blanks, with no blank before the first.
    if (HasReleaseWord(word)) words.append(words.empty() ? "" : " ").append(word);
    start = comment.find_first_not_of(kBreaks, end);
  }
  return words;
}

// The subtitle's own release text, where its site keeps it.
std::string ReleaseText(SiteKind site, const MOVIE_INFO& movie, const SUBTITLE_INFO& subtitle) {
  switch (site) {
    case SiteKind::kPodnapisi:
      // Without a release the reader names the subtitle by the site's id.
      return IsAllDigits(subtitle.name) ? std::string() : subtitle.name;
    case SiteKind::kSp:
      return SpReleaseText(movie, subtitle);
    case SiteKind::kSubsRo:
      return ReleaseTextInComment(subtitle.details);
    case SiteKind::kOther:
      break;
  }
  return subtitle.name;
}

// A release text is not a path: a slash separates words ("DVDRip/BDRip").
std::string AsReleaseName(std::string text) {
  for (char& c : text) {
    if (c == '/' || c == '\\') c = ' ';
  }
  return text;
}

void ReadCountsAndRates(SiteKind site, const MOVIE_INFO& movie, const SUBTITLE_INFO& subtitle,
                        SubtitleFacts& facts) {
  // For kSubsRo the labels are in the movie record; for every other site they are in the subtitle
  // record. A disc count that is missing or 0 falls back to release.cdCount.
  const std::string& details = site == SiteKind::kSubsRo ? movie.details : subtitle.details;
  int cds = LabelledNumber(details, site == SiteKind::kPodnapisi ? "Discs" : "CD-uri");
  if (cds < 0 && site == SiteKind::kOther) cds = LabelledNumber(details, "Discs");
  facts.cds = cds > 0 ? cds : facts.release.cdCount;
  facts.frameRate = LabelledDecimal(details, "FPS");
  if (facts.frameRate <= 0) facts.frameRate = facts.release.frameRate;
  if (site == SiteKind::kPodnapisi) {
    facts.season = LabelledNumber(subtitle.details, "Season");
    facts.episode = LabelledNumber(subtitle.details, "Episode");
    facts.lastEpisode = facts.episode;
  }
  // The release's season and episodes replace the labels only when both labels are missing. A
  // kPodnapisi subtitle with only "Season 2" keeps episode -1.
  if (facts.episode < 0 && facts.season < 0) {
    facts.season = facts.release.season;
    facts.episode = facts.release.episode;
    facts.lastEpisode = facts.release.lastEpisode;
  }
}

void ReadMovie(SiteKind site, const MOVIE_INFO& movie, SubtitleFacts& facts) {
  std::string title;
  SplitTitleYear(movie.title, title, facts.movieYear);
  if (!title.empty()) facts.movieTitles.push_back(title);
  if (site != SiteKind::kSp) return;
  const std::string original(LineAfterLabel(movie.details, "Titlu original:"));
  // The original title is added only when it differs from the shown one. The "An:" year is used
  // only when the shown title carried no year and the value is exactly four digits.
  if (!original.empty() && original != title) facts.movieTitles.push_back(original);
  const std::string_view year = LineAfterLabel(movie.details, "An:");
  if (facts.movieYear == 0 && year.size() == 4 && IsAllDigits(year)) {
    facts.movieYear = std::atoi(std::string(year).c_str());
  }
}

}  // namespace

std::string ReleaseTextInComment(const std::string& text) {
  // Cutting the comment first also bounds how many words are handed to ParseReleaseName.
  const std::string_view comment = std::string_view(text).substr(0, kMaxCommentLength);
  const std::string quoted = FirstQuotedRelease(comment);
  return quoted.empty() ? ReleaseWords(comment) : quoted;
}

SubtitleFacts DescribeSubtitle(const MOVIE_INFO& movie, const SUBTITLE_INFO& subtitle) {
  const SiteKind site = SiteOf(movie);
  SubtitleFacts facts;
  ReadMovie(site, movie, facts);
  facts.releaseText = ReleaseText(site, movie, subtitle);
  // Slashes become blanks only for the parse, so "DVDRip/BDRip" is read as two words while
  // releaseText keeps the site's own spelling.
  facts.release = ParseReleaseName(AsReleaseName(facts.releaseText));
  ReadCountsAndRates(site, movie, subtitle, facts);
  facts.downloads = subtitle.downloads;
  return facts;
}

}  // namespace orvane
