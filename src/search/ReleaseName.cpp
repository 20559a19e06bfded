#include "search/ReleaseName.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace orvane {

namespace {

constexpr size_t npos = std::string_view::npos;
// Real names are far shorter; a longer text (a hostile answer) is read only this far.
constexpr size_t kMaxNameLength = 1024;

bool IsSeparator(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '.':
    case '_':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case ',':
    case ';':
    case '!':
    case '?':
    case '"':
    case '&':
      return true;
    default:
      return false;
  }
}

// "&" separates release words ("DVDRip&BDRip") but is a word of titles ("Fast & Furious").
bool IsTitleSeparator(char c) { return c != '&' && IsSeparator(c); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiAlnum(char c) { return IsDigit(c) || IsUpper(c) || IsLower(c); }

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

int ToInt(std::string_view digits) { return std::atoi(std::string(digits).c_str()); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

int CurrentYear() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day(today).year());
}

bool IsPlausibleYear(std::string_view text) {
  static const int lastYear = CurrentYear() + 1;
  if (text.size() != 4 || !IsDigits(text)) return false;
  const int year = ToInt(text);
  return year >= 1900 && year <= lastYear;
}

// Written like a tag rather than a title word: all capitals or mixed case ("WEB", "iNTERNAL",
// "MULTi"), or no letters at all. "Web", "web" and "A" read as title words.
bool LooksLikeTag(std::string_view text) {
  bool seenLetter = false;
  bool upperAfterFirst = false;
  bool firstUpper = false;
  bool anyUpper = false;
  for (char c : text) {
    if (!IsUpper(c) && !IsLower(c)) continue;
    if (!seenLetter) {
      firstUpper = IsUpper(c);
    } else if (IsUpper(c)) {
      upperAfterFirst = true;
    }
    anyUpper = anyUpper || IsUpper(c);
    seenLetter = true;
  }
  if (!seenLetter) return true;
  return anyUpper && (upperAfterFirst || !firstUpper);
}

// ---- Words ---------------------------------------------------------------------------------

struct Token {
  std::string_view text;
  size_t begin = 0;          // offset in the analysed text
  bool dash = false;         // a lone "-" between words
  bool afterHyphen = false;  // split off a hyphenated word ("S01E02-E03" gives "E03")
  std::string key;           // ReleaseWordKey of text
};

void AddToken(std::vector<Token>& tokens, std::string_view text, size_t begin, bool afterHyphen) {
  Token token;
  token.text = text;
  token.begin = begin;
  token.afterHyphen = afterHyphen;
  token.key = ReleaseWordKey(text);
  tokens.push_back(std::move(token));
}

// A hyphenated chunk stays one word when the vocabulary knows it ("WEB-DL", "DTS-HD");
// otherwise its parts are words of their own.
void AddChunk(std::vector<Token>& tokens, std::string_view chunk, size_t begin) {
  if (chunk.find_first_not_of('-') == npos) {
    Token dash;
    dash.text = chunk;
    dash.begin = begin;
    dash.dash = true;
    tokens.push_back(std::move(dash));
    return;
  }
  if (chunk.find('-') == npos || FindReleaseWord(ReleaseWordKey(chunk))) {
    AddToken(tokens, chunk, begin, false);
    return;
  }
  size_t start = 0;
  while (start <= chunk.size()) {
    size_t end = chunk.find('-', start);
    if (end == npos) end = chunk.size();
    if (end > start) AddToken(tokens, chunk.substr(start, end - start), begin + start, start > 0);
    start = end + 1;
  }
}

std::vector<Token> Tokenise(std::string_view text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (i > start) AddChunk(tokens, text.substr(start, i - start), start);
  }
  return tokens;
}

// ---- Recognising one release word ----------------------------------------------------------

struct Found {
  enum class What { kNothing, kYear, kEpisode, kWord };
  What what = What::kNothing;
  size_t index = 0;  // first token
  size_t span = 1;   // tokens taken
  bool strong = false;
  bool releaseOnly = false;  // counts only after the title ("part 1")
  int year = 0;
  int season = -1;
  int episode = -1;
  int lastEpisode = -1;
  ReleaseToken token{};
  int cdNumber = 0;
  int cdCount = 0;
  double frameRate = 0;
};

// Reads up to maxDigits digits at pos (at least one); false when there are none.
bool ReadNumber(std::string_view text, size_t& pos, size_t maxDigits, int& value) {
  const size_t start = pos;
  while (pos < text.size() && pos - start < maxDigits && IsDigit(text[pos])) ++pos;
  if (pos == start) return false;
  value = ToInt(text.substr(start, pos - start));
  return true;
}

// "s01e02", "s1e2", "s01e02e03"; or "s01" alone (episode stays -1).
bool ReadSeasonEpisode(std::string_view key, Found& found) {
  size_t pos = 1;
  int season = 0;
  if (key.empty() || key[0] != 's' || !ReadNumber(key, pos, 2, season)) return false;
  int episode = -1;
  int last = -1;
  while (pos < key.size()) {
    int number = 0;
    if (key[pos] != 'e') return false;
    ++pos;
    if (!ReadNumber(key, pos, 3, number)) return false;
    if (episode < 0) episode = number;
    last = std::max(last, number);
  }
  found.season = season;
  found.episode = episode;
  found.lastEpisode = last;
  return true;
}

// "1x02", "12x103".
bool ReadCrossEpisode(std::string_view key, Found& found) {
  size_t pos = 0;
  int season = 0;
  int episode = 0;
  if (!ReadNumber(key, pos, 2, season) || pos >= key.size() || key[pos] != 'x') return false;
  const size_t start = ++pos;
  if (!ReadNumber(key, pos, 3, episode) || pos != key.size() || pos - start < 2) return false;
  found.season = season;
  found.episode = episode;
  found.lastEpisode = episode;
  return true;
}

// "e03" or "03" written after a hyphen continue an episode range ("S01E02-E03").
int RangeEnd(const Token& token) {
  if (!token.afterHyphen) return -1;
  std::string_view key = token.key;
  if (!key.empty() && key[0] == 'e') key.remove_prefix(1);
  return key.size() >= 1 && key.size() <= 3 && IsDigits(key) ? ToInt(key) : -1;
}

bool RecogniseEpisode(const std::vector<Token>& tokens, size_t i, Found& found) {
  const Token& token = tokens[i];
  const bool next = i + 1 < tokens.size() && !tokens[i + 1].dash;
  if (ReadSeasonEpisode(token.key, found)) {
    if (found.episode < 0 && next) {  // "S01 E02"
      std::string_view key = tokens[i + 1].key;
      size_t pos = 1;
      int episode = 0;
      if (key.size() > 1 && key[0] == 'e' && ReadNumber(key, pos, 3, episode) &&
          pos == key.size()) {
        found.episode = found.lastEpisode = episode;
        found.span = 2;
      }
    }
  } else if (!ReadCrossEpisode(token.key, found)) {
    // Anime numbering: "Title - 02". A year is not an episode number.
    if (i < 2 || !tokens[i - 1].dash || token.key.size() > 4 || !IsDigits(token.key) ||
        IsPlausibleYear(token.key)) {
      return false;
    }
    found.episode = found.lastEpisode = ToInt(token.key);
  }
  if (found.episode >= 0 && i + found.span < tokens.size()) {
    const int end = RangeEnd(tokens[i + found.span]);
    if (end > found.episode) {
      found.lastEpisode = end;
      ++found.span;
    }
  }
  found.what = Found::What::kEpisode;
  found.strong = true;
  return true;
}

void SetCd(Found& found, int number, int count) {
  found.what = Found::What::kWord;
  found.strong = true;
  found.cdNumber = number;
  found.cdCount = count;
  found.token.kind = ReleaseTokenKind::kCd;
  found.token.value = number > 0 ? "CD" + std::to_string(number) : std::to_string(count) + "CD";
  found.token.family = found.token.value;
}

// "CD1", "cd 1", "2CD", "2cds"; "part1", "pt 1", "disc1" only after the title.
bool RecogniseCd(const std::vector<Token>& tokens, size_t i, Found& found) {
  const std::string_view key = tokens[i].key;
  const bool nextDigit = i + 1 < tokens.size() && !tokens[i + 1].dash &&
                         tokens[i + 1].key.size() == 1 && IsDigits(tokens[i + 1].key);
  for (std::string_view word : {"cd", "part", "pt", "disc", "disk"}) {
    if (key.substr(0, word.size()) != word) continue;
    const std::string_view rest = key.substr(word.size());
    int number = 0;
    if (rest.empty() && nextDigit) {
      number = ToInt(tokens[i + 1].key);
      found.span = 2;
    } else if (rest.size() >= 1 && rest.size() <= 2 && IsDigits(rest)) {
      number = ToInt(rest);
    } else {
      continue;
    }
    if (number < 1) return false;
    SetCd(found, number, 0);
    found.releaseOnly = word != "cd";
    return true;
  }
  size_t pos = 0;
  int count = 0;
  if (ReadNumber(key, pos, 1, count) && count >= 1 &&
      (key.substr(pos) == "cd" || key.substr(pos) == "cds")) {
    SetCd(found, 0, count);
    return true;
  }
  return false;
}

void SetFrameRate(Found& found, double rate, std::string_view spelling) {
  found.what = Found::What::kWord;
  found.strong = true;
  found.frameRate = rate;
  found.token.kind = ReleaseTokenKind::kFrameRate;
  found.token.value = std::string(spelling);
  found.token.family = found.token.value;
}

// "25fps", "23.976fps", "23.976", "29.97"; a plain "25" is not a frame rate.
bool RecogniseFrameRate(const std::vector<Token>& tokens, size_t i, Found& found) {
  std::string_view whole = tokens[i].key;
  const bool suffix = whole.size() > 3 && whole.substr(whole.size() - 3) == "fps";
  if (suffix) whole.remove_suffix(3);
  if (whole.size() != 2 || !IsDigits(whole)) return false;
  if (suffix) {
    const double rate = KnownFrameRate(whole);
    if (rate > 0) SetFrameRate(found, rate, whole);
    return rate > 0;
  }
  if (i + 1 >= tokens.size() || tokens[i + 1].dash) return false;
  std::string_view part = tokens[i + 1].key;
  const bool partSuffix = part.size() > 3 && part.substr(part.size() - 3) == "fps";
  if (partSuffix) part.remove_suffix(3);
  if (part.empty() || part.size() > 3 || !IsDigits(part)) return false;
  while (!part.empty() && part.back() == '0') part.remove_suffix(1);
  if (part.empty() && !partSuffix) return false;  // "25.000" without "fps" may be anything
  const std::string spelling = std::string(whole) + (part.empty() ? "" : ".") + std::string(part);
  const double rate = KnownFrameRate(spelling);
  if (rate <= 0) return false;
  SetFrameRate(found, rate, spelling);
  found.span = 2;
  return true;
}

void SetWord(Found& found, const ReleaseWord& word, size_t span) {
  found.what = Found::What::kWord;
  found.span = span;
  found.strong = !word.weak;
  found.token.kind = word.kind;
  found.token.value = std::string(word.value);
  found.token.family = std::string(word.family);
}

// "1920x1080" reads as 1080p.
bool RecogniseFrameSize(const std::vector<Token>& tokens, size_t i, Found& found) {
  const std::string_view key = tokens[i].key;
  const size_t cross = key.find('x');
  if (cross < 3 || cross > 4 || key.size() - cross - 1 < 3 || key.size() - cross - 1 > 4) {
    return false;
  }
  const std::string_view height = key.substr(cross + 1);
  if (!IsDigits(key.substr(0, cross)) || !IsDigits(height)) return false;
  const ReleaseWord* word = FindReleaseWord(std::string(height) + "p");
  if (!word || word->kind != ReleaseTokenKind::kResolution) return false;
  SetWord(found, *word, 1);
  return true;
}

// The longest run of up to three words the vocabulary knows ("H.264", "DD5.1", "Open.Matte").
bool RecogniseWord(const std::vector<Token>& tokens, size_t i, Found& found) {
  for (size_t span = 3; span >= 1; --span) {
    if (i + span > tokens.size()) continue;
    std::string key;
    bool crossesDash = false;
    for (size_t k = i; k < i + span; ++k) {
      crossesDash = crossesDash || tokens[k].dash;
      key += tokens[k].key;
    }
    if (crossesDash) continue;
    const ReleaseWord* word = FindReleaseWord(key);
    if (word && static_cast<int>(span) >= word->minParts) {
      SetWord(found, *word, span);
      return true;
    }
  }
  return false;
}

Found Recognise(const std::vector<Token>& tokens, size_t i) {
  using Recogniser = bool (*)(const std::vector<Token>&, size_t, Found&);
  static constexpr Recogniser kRecognisers[] = {RecogniseEpisode, RecogniseCd, RecogniseFrameRate,
                                                RecogniseFrameSize, RecogniseWord};
  if (!tokens[i].dash) {
    for (Recogniser recognise : kRecognisers) {
      Found found;
      found.index = i;
      if (recognise(tokens, i, found)) return found;
    }
  }
  Found found;
  found.index = i;
  if (tokens[i].key == tokens[i].text && IsPlausibleYear(tokens[i].key)) {
    found.what = Found::What::kYear;
    found.year = ToInt(tokens[i].key);
  }
  return found;
}

std::vector<Found> RecogniseAll(const std::vector<Token>& tokens) {
  std::vector<Found> items;
  size_t i = 0;
  while (i < tokens.size()) {
    Found found = Recognise(tokens, i);
    if (found.what == Found::What::kNothing) {
      ++i;
      continue;
    }
    i += found.span;
    items.push_back(std::move(found));
  }
  return items;
}

// ---- Where the title ends ------------------------------------------------------------------

// Lookups by token stay constant-time, so that a long hostile text is read in linear time.
struct Analysis {
  std::vector<Token> tokens;
  std::vector<Found> items;
  std::vector<const Found*> startingAt;  // per token: the item that starts there, or null
  std::vector<const Found*> endingAt;    // per token + 1: the item that ends just before
  std::vector<bool> covered;             // per token: part of some item
  size_t titleEnd = 0;                   // first token after the title
  const Found* year = nullptr;
  bool hasRelease = false;  // a year or a release word follows the title
};

void IndexItems(Analysis& a) {
  a.startingAt.assign(a.tokens.size(), nullptr);
  a.endingAt.assign(a.tokens.size() + 1, nullptr);
  a.covered.assign(a.tokens.size(), false);
  for (const Found& item : a.items) {
    a.startingAt[item.index] = &item;
    a.endingAt[item.index + item.span] = &item;
    for (size_t k = item.index; k < item.index + item.span; ++k) a.covered[k] = true;
  }
}

size_t NextWord(const std::vector<Token>& tokens, size_t i) {
  while (i < tokens.size() && tokens[i].dash) ++i;
  return i;
}

// A year directly followed by a release word, or ending the name.
bool IsConfirmedYear(const Analysis& a, const Found& year) {
  const size_t next = NextWord(a.tokens, year.index + 1);
  if (next == a.tokens.size()) return true;
  const Found* item = a.startingAt[next];
  return item && item->what != Found::What::kYear;
}

// tagsFrom[k]: every word from k up to limit is a release word or looks like a tag.
std::vector<bool> TagsUpTo(const Analysis& a, size_t limit) {
  std::vector<bool> tagsFrom(limit + 1, true);
  for (size_t k = limit; k-- > 0;) {
    const Token& token = a.tokens[k];
    tagsFrom[k] = tagsFrom[k + 1] && (token.dash || a.covered[k] || LooksLikeTag(token.text));
  }
  return tagsFrom;
}

// The last confirmed year before limit; else, when a strong word comes at limit, the last
// year followed only by tag-like words up to it ("2019.HYBRID.1080p", "1999.PAL.DVDR").
const Found* ChooseYear(const Analysis& a, size_t limit) {
  const Found* confirmed = nullptr;
  const Found* beforeTags = nullptr;
  const std::vector<bool> tagsFrom = TagsUpTo(a, limit);
  for (const Found& item : a.items) {
    if (item.what != Found::What::kYear || item.index == 0 || item.index >= limit) continue;
    if (IsConfirmedYear(a, item)) confirmed = &item;
    if (limit < a.tokens.size() && tagsFrom[item.index + 1]) beforeTags = &item;
  }
  return confirmed ? confirmed : beforeTags;
}

// Weak words written like tags directly before the first strong word belong to the release
// ("Movie.FRENCH.1080p"); never the first word.
size_t ExtendOverTags(const Analysis& a, size_t end) {
  while (const Found* item = a.endingAt[end]) {
    if (item->index == 0 || item->what != Found::What::kWord || item->strong) break;
    for (size_t k = item->index; k < end; ++k) {
      if (!LooksLikeTag(a.tokens[k].text)) return end;
    }
    end = item->index;
  }
  return end;
}

Analysis Analyse(std::string_view text) {
  Analysis a;
  a.tokens = Tokenise(text);
  a.items = RecogniseAll(a.tokens);
  IndexItems(a);
  size_t limit = a.tokens.size();
  for (const Found& item : a.items) {
    if (item.what != Found::What::kYear && item.strong && !item.releaseOnly) {
      limit = item.index;
      break;
    }
  }
  a.year = ChooseYear(a, limit);
  if (a.year) {
    a.titleEnd = a.year->index;
  } else {
    a.titleEnd = limit < a.tokens.size() ? ExtendOverTags(a, limit) : limit;
  }
  a.hasRelease = a.year != nullptr;
  for (const Found& item : a.items) {
    a.hasRelease = a.hasRelease || (item.index >= a.titleEnd && item.what != Found::What::kYear);
  }
  return a;
}

// ---- The group -----------------------------------------------------------------------------

struct HyphenGroup {
  size_t begin = 0;  // the hyphen
  size_t end = 0;    // past the group's last character
  std::string name;
};

// End of the text without trailing "[...]" tags and blanks.
size_t EndBeforeTags(std::string_view text) {
  size_t end = text.size();
  while (true) {
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    if (end == 0 || text[end - 1] != ']') return end;
    const size_t open = text.rfind('[', end - 1);
    if (open == npos) return end;
    end = open;
  }
}

bool IsGroupName(std::string_view name) {
  if (name.empty() || IsDigits(name)) return false;
  for (char c : name) {
    if (!IsAsciiAlnum(c)) return false;
  }
  // "S01E02-E03" continues an episode range.
  return !((name[0] == 'e' || name[0] == 'E') && name.size() <= 4 && IsDigits(name.substr(1)));
}

// Whether everything in text is CD words ("-GROUP.CD2").
bool OnlyCdWords(std::string_view text) {
  const std::vector<Token> tokens = Tokenise(text);
  size_t covered = 0;
  for (const Found& item : RecogniseAll(tokens)) {
    if (item.what != Found::What::kWord || item.token.kind != ReleaseTokenKind::kCd) return false;
    covered += item.span;
  }
  return covered == tokens.size();
}

std::optional<HyphenGroup> FindHyphenGroup(std::string_view text) {
  const size_t tailEnd = EndBeforeTags(text);
  if (tailEnd == 0) return std::nullopt;
  const size_t dash = text.rfind('-', tailEnd - 1);
  if (dash == npos) return std::nullopt;
  const std::string_view after = text.substr(dash + 1, tailEnd - dash - 1);
  size_t headEnd = 0;
  while (headEnd < after.size() && !IsSeparator(after[headEnd])) ++headEnd;
  const std::string_view head = after.substr(0, headEnd);
  if (!IsGroupName(head) || !OnlyCdWords(after.substr(headEnd))) return std::nullopt;
  size_t wordStart = dash;
  while (wordStart > 0 && !IsSeparator(text[wordStart - 1])) --wordStart;
  // "WEB-DL" and "DTS-HD" end in a hyphenated release word, not a group.
  if (FindReleaseWord(ReleaseWordKey(text.substr(wordStart, dash + 1 + headEnd - wordStart)))) {
    return std::nullopt;
  }
  return HyphenGroup{dash, dash + 1 + headEnd, std::string(head)};
}

bool IsChecksum(std::string_view text) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (!IsDigit(c) && !((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// The last trailing "[...]" that holds no release word, no year and no checksum.
std::string BracketGroup(std::string_view text) {
  size_t end = text.size();
  while (true) {
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    if (end == 0 || text[end - 1] != ']') return std::string();
    const size_t open = text.rfind('[', end - 1);
    if (open == npos) return std::string();
    const std::string_view inside = Trim(text.substr(open + 1, end - open - 2));
    end = open;
    if (inside.empty() || IsChecksum(inside)) continue;
    if (RecogniseAll(Tokenise(inside)).empty()) return std::string(inside);
  }
}

// ---- The title -----------------------------------------------------------------------------

struct TitleWord {
  std::string text;
  bool afterDot = false;  // separated from the word before by exactly one "."
};

std::vector<TitleWord> TitleWords(std::string_view text) {
  std::vector<TitleWord> words;
  size_t i = 0;
  while (i < text.size()) {
    const size_t gap = i;
    while (i < text.size() && IsTitleSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsTitleSeparator(text[i])) ++i;
    if (i == start) continue;
    const bool afterDot = start - gap == 1 && text[gap] == '.';
    words.push_back({std::string(text.substr(start, i - start)), afterDot});
  }
  return words;
}

bool IsSingleLetter(const std::string& word) {
  return word.size() == 1 && (IsUpper(word[0]) || IsLower(word[0]));
}

// Words joined by single blanks; runs of single letters joined by dots become one word
// ("S.W.A.T." gives "SWAT"); lone hyphens at either end go.
std::string BuildTitle(std::string_view text) {
  std::vector<TitleWord> words = TitleWords(text);
  std::vector<std::string> merged;
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i].text;
    while (IsSingleLetter(words[i].text) && i + 1 < words.size() && words[i + 1].afterDot &&
           IsSingleLetter(words[i + 1].text)) {
      word += words[++i].text;
    }
    merged.push_back(std::move(word));
  }
  auto isDash = [](const std::string& word) { return word.find_first_not_of('-') == npos; };
  while (!merged.empty() && isDash(merged.back())) merged.pop_back();
  size_t first = 0;
  while (first < merged.size() && isDash(merged[first])) ++first;
  std::string title;
  for (size_t i = first; i < merged.size(); ++i) {
    if (!title.empty()) title += ' ';
    title += merged[i];
  }
  return title;
}

// ---- Filling the result --------------------------------------------------------------------

void ApplyWord(ReleaseName& name, const Found& item) {
  const ReleaseToken& token = item.token;
  auto first = [&](std::string& field) {
    if (field.empty()) field = token.value;
  };
  switch (token.kind) {
    case ReleaseTokenKind::kSource:
      first(name.source);
      break;
    case ReleaseTokenKind::kResolution:
      first(name.resolution);
      break;
    case ReleaseTokenKind::kCodec:
      first(name.codec);
      break;
    case ReleaseTokenKind::kAudio:
      first(name.audio);
      break;
    case ReleaseTokenKind::kService:
      first(name.service);
      break;
    case ReleaseTokenKind::kTag:
      name.proper = name.proper || token.value == "PROPER";
      name.repack = name.repack || token.value == "REPACK";
      break;
    case ReleaseTokenKind::kCd:
      if (name.cdNumber == 0) name.cdNumber = item.cdNumber;
      if (name.cdCount == 0) name.cdCount = item.cdCount;
      break;
    case ReleaseTokenKind::kFrameRate:
      if (name.frameRate == 0) name.frameRate = item.frameRate;
      break;
    default:
      break;
  }
  name.tokens.push_back(token);
}

void ApplyRelease(ReleaseName& name, const Analysis& a) {
  if (a.year) name.year = a.year->year;
  for (const Found& item : a.items) {
    if (item.index < a.titleEnd) continue;
    if (item.what == Found::What::kEpisode && name.episode < 0 && name.season < 0) {
      name.season = item.season;
      name.episode = item.episode;
      name.lastEpisode = item.lastEpisode;
    } else if (item.what == Found::What::kWord) {
      ApplyWord(name, item);
    }
  }
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == npos ? path : path.substr(slash + 1);
}

std::string_view WithoutExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == npos || dot == 0) return name;
  return IsMediaExtension(name.substr(dot + 1)) ? name.substr(0, dot) : name;
}

// "[Group] Title - 02": the leading group, and the name after it.
std::string TakeLeadingGroup(std::string_view& name) {
  if (name.empty() || name.front() != '[') return std::string();
  const size_t close = name.find(']');
  if (close == npos) return std::string();
  const std::string_view rest = Trim(name.substr(close + 1));
  if (rest.empty()) return std::string();
  const std::string group(Trim(name.substr(1, close - 1)));
  name = rest;
  return group;
}

}  // namespace

ReleaseName ParseReleaseName(std::string_view input) {
  std::string_view name = Trim(WithoutExtension(BaseName(Trim(input))));
  name = Trim(name.substr(0, kMaxNameLength));
  const std::string leadingGroup = TakeLeadingGroup(name);
  const std::string text(name);

  ReleaseName result;
  std::optional<HyphenGroup> group = FindHyphenGroup(text);
  Analysis analysis;
  std::string analysed = text;
  if (group) {
    analysed.replace(group->begin, group->end - group->begin, group->end - group->begin, ' ');
    analysis = Analyse(analysed);
    if (!analysis.hasRelease) group.reset();  // "Spider-Man": the hyphen is in the title
  }
  if (!group) {
    analysed = text;
    analysis = Analyse(analysed);
  }
  // The tokens point into analysed; it outlives every use of them below.
  const size_t titleEnd = analysis.titleEnd < analysis.tokens.size()
                              ? analysis.tokens[analysis.titleEnd].begin
                              : analysed.size();
  result.title = BuildTitle(std::string_view(text).substr(0, titleEnd));
  ApplyRelease(result, analysis);
  if (group) {
    result.group = group->name;
  } else if (!leadingGroup.empty()) {
    result.group = leadingGroup;
  } else if (analysis.hasRelease) {
    result.group = BracketGroup(text);
  }
  return result;
}

}  // namespace orvane
