/*
 * Converts subtitle file bytes to UTF-8 by choosing a character set. A byte order mark decides at
 * once, and valid UTF-8 is kept as is. Otherwise each candidate charset is converted and its
 * letters counted against the language's alphabet: the language's code page, the detector's guess
 * and the code page's sibling, or with no language the guess and a default. ChooseReading takes
 * the best-scoring reading that looks like the language; when none does, it ranks all by odd
 * characters and turned-over case, with the detector's reading first on a tie. The result records
 * which source won.
 */
#include "platform/SubtitleCharset.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Charset.h"
#include "platform/Codepage.h"
#include "platform/LanguageCodepage.h"
#include "platform/LetterCensus.h"

namespace orvane {

namespace {

// Used only when no language code page is given.
constexpr char kDefaultCharset[] = "WINDOWS-1250";
// Odd characters a reading may hold and still read as the language: one, plus one for every
// this many characters beyond ASCII.
constexpr size_t kCharactersPerOdd = 20;
// Each odd character lowers a score three times as much as one letter raises it.
constexpr long kOddWeight = 3;

struct ByteOrderMark {
  std::string_view bytes;
  const char* charset;
};

// UTF-32 LE before UTF-16 LE: its mark begins with the other's.
constexpr ByteOrderMark kMarks[] = {
    {std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE"},
    {std::string_view("\0\0\xFE\xFF", 4), "UTF-32BE"},
    {std::string_view("\xEF\xBB\xBF", 3), "UTF-8"},
    {std::string_view("\xFF\xFE", 2), "UTF-16LE"},
    {std::string_view("\xFE\xFF", 2), "UTF-16BE"},
};

// Looked up in both directions, so either member of a pair yields the other.
constexpr std::pair<std::string_view, std::string_view> kSiblings[] = {
    {"WINDOWS-1250", "ISO-8859-2"}, {"WINDOWS-1251", "KOI8-U"},      {"WINDOWS-1253", "ISO-8859-7"},
    {"WINDOWS-1255", "ISO-8859-8"}, {"WINDOWS-1257", "ISO-8859-13"},
};

struct Reading {
  std::string charset;
  SubtitleCharsetSource source;
  std::string text;
  // Taken once per reading and reused by every test and score.
  LetterCensus census;
};

std::string SiblingOf(const std::string& charset) {
  for (const auto& [windows, other] : kSiblings) {
    if (charset == windows) return std::string(other);
    if (charset == other) return std::string(windows);
  }
  return "";
}

std::string DetectorGuess(std::string_view bytes) {
  // The deleter frees the detector on every return path; any failure gives "" for no guess.
  const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
  if (detector == nullptr) return "";
  if (uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return "";
  uchardet_data_end(detector.get());
  const char* guess = uchardet_get_charset(detector.get());
  return guess != nullptr ? guess : "";
}

std::optional<SubtitleText> ReadByteOrderMark(std::string_view bytes) {
  for (const ByteOrderMark& mark : kMarks) {
    // The first mark in kMarks order that prefixes the bytes wins.
    if (bytes.substr(0, mark.bytes.size()) != mark.bytes) continue;
    SubtitleText result;
    result.charset = mark.charset;
    result.source = SubtitleCharsetSource::ByteOrderMark;
    // A failed conversion still reports the marked charset, with empty text.
    result.text = ConvertToUtf8(bytes.substr(mark.bytes.size()), result.charset).value_or("");
    return result;
  }
  return std::nullopt;
}

bool CaseTurnedOver(const LetterCensus& census) {
  // More upper than lower case overall while ASCII letters are not mostly upper case means the
  // excess lies in letters beyond ASCII.
  return census.upper > census.lower && census.asciiUpper <= census.asciiLower;
}

bool ReadsAsLanguage(const LetterCensus& census, std::string_view letters) {
  // With 100 non-ASCII characters up to 1 + 100/20 = 6 odd ones pass; a seventh rejects the
  // reading.
  if (census.odd > 1 + census.nonAscii / kCharactersPerOdd) return false;
  if (CaseTurnedOver(census)) return false;
  // Without language letters only the odd-character and case tests apply.
  if (letters.empty()) return true;
  const size_t asciiLetters = census.asciiUpper + census.asciiLower;
  // For a non-Latin alphabet, letters beyond ASCII must at least equal ASCII letters; for a Latin
  // one, at most.
  const bool densityFits = IsNonLatinAlphabet(letters) ? census.nonAsciiLetters >= asciiLetters
                                                       : census.nonAsciiLetters <= asciiLetters;
  // Own letters must be at least three quarters of own plus foreign: own 30, foreign 10 passes
  // (120 >= 120); foreign 11 fails (120 < 123).
  return densityFits && census.own * 4 >= (census.own + census.foreign) * 3;
}

long LanguageScore(const LetterCensus& census) {
  // Own 50, foreign 5 and 2 odd score 50 - 5 - 6 = 39.
  return static_cast<long>(census.own) - static_cast<long>(census.foreign) -
         kOddWeight * static_cast<long>(census.odd);
}

long PlainScore(const LetterCensus& census) {
  // Each surplus upper-case letter and each odd character lowers the score of a reading judged
  // without the language.
  const long turned = CaseTurnedOver(census) ? static_cast<long>(census.upper - census.lower) : 0;
  return -kOddWeight * static_cast<long>(census.odd) - turned;
}

// The candidates in order of preference on a tie, each read once.
std::vector<Reading> ReadCandidates(std::string_view bytes, const std::string& fallback,
                                    const std::string& guess, std::string_view letters) {
  std::vector<std::pair<std::string, SubtitleCharsetSource>> charsets;
  const auto add = [&charsets](const std::string& charset, SubtitleCharsetSource source) {
    // A charset already listed or empty is skipped, so the first source to name it is the one
    // recorded.
    const bool known = std::any_of(charsets.begin(), charsets.end(), [&charset](const auto& entry) {
      return entry.first == charset;
    });
    if (!charset.empty() && !known) charsets.emplace_back(charset, source);
  };
  if (!fallback.empty()) {
    add(fallback, SubtitleCharsetSource::Language);
    add(guess, SubtitleCharsetSource::Detector);
    add(SiblingOf(fallback), SubtitleCharsetSource::Language);
  } else {
    add(guess, SubtitleCharsetSource::Detector);
    add(kDefaultCharset, SubtitleCharsetSource::Default);
  }
  std::vector<Reading> readings;
  for (auto& [charset, source] : charsets) {
    std::optional<std::string> text = ConvertToUtf8(bytes, charset);
    // A charset iconv cannot read is dropped from the candidates.
    if (!text) continue;
    LetterCensus census = TakeLetterCensus(*text, letters);
    readings.push_back({std::move(charset), source, std::move(*text), census});
  }
  return readings;
}

// The first reading with the highest score among those accepted.
template <typename Accept, typename Score>
const Reading* BestReading(const std::vector<const Reading*>& readings, Accept accept,
                           Score score) {
  const Reading* best = nullptr;
  for (const Reading* reading : readings) {
    if (!accept(*reading)) continue;
    // Strict > keeps the earlier reading on a tie, so candidate order breaks ties.
    if (best == nullptr || score(reading->census) > score(best->census)) best = reading;
  }
  return best;
}

const Reading* ChooseReading(const std::vector<Reading>& readings, std::string_view letters) {
  std::vector<const Reading*> order;
  for (const Reading& reading : readings) order.push_back(&reading);
  const Reading* best = BestReading(
      order, [letters](const Reading& r) { return ReadsAsLanguage(r.census, letters); },
      LanguageScore);
  if (best != nullptr) return best;
  // Filed under the wrong language, most likely: the detector's guess first on a tie.
  std::stable_partition(order.begin(), order.end(), [](const Reading* reading) {
    return reading->source == SubtitleCharsetSource::Detector;
  });
  return BestReading(
      order, [](const Reading&) { return true; }, PlainScore);
}

}  // namespace

SubtitleText SubtitleToUtf8(std::string_view bytes, std::string_view fallbackCharset,
                            std::string_view languageLetters) {
  // A mark decides even when the bytes after it would not convert.
  if (std::optional<SubtitleText> marked = ReadByteOrderMark(bytes)) return std::move(*marked);
  SubtitleText result;
  // Valid UTF-8 is kept as is, without running the detector.
  if (IsValidUtf8(bytes)) {
    result.text = std::string(bytes);
    result.charset = "UTF-8";
    result.source = SubtitleCharsetSource::Utf8;
    return result;
  }
  result.detectorGuess = DetectorGuess(bytes);
  const std::string fallback = NormalizeCharset(fallbackCharset);
  // A reading in a code page that is not the language's cannot be judged by its letters.
  const std::string_view letters = fallback.empty() ? std::string_view() : languageLetters;
  std::vector<Reading> readings =
      ReadCandidates(bytes, fallback, NormalizeCharset(result.detectorGuess), letters);
  if (const Reading* chosen = ChooseReading(readings, letters)) {
    result.text = chosen->text;
    result.charset = chosen->charset;
    result.source = chosen->source;
    return result;
  }
  // Only when iconv could read none of them, which a working C library does not allow.
  result.text = ToValidUtf8(std::string(bytes));
  result.charset = "UTF-8";
  result.source = SubtitleCharsetSource::Default;
  return result;
}

SubtitleText SubtitleToUtf8ForLanguage(std::string_view bytes, std::string_view languageName) {
  // The language name gives both the legacy code page and the letters its readings are judged by.
  const LanguageCodepage codepage = LegacyCodepageOf(languageName);
  return SubtitleToUtf8(bytes, codepage.charset, codepage.letters);
}

const char* SubtitleCharsetSourceName(SubtitleCharsetSource source) {
  switch (source) {
    case SubtitleCharsetSource::ByteOrderMark:
      return "bom";
    case SubtitleCharsetSource::Utf8:
      return "utf-8";
    case SubtitleCharsetSource::Language:
      return "language";
    case SubtitleCharsetSource::Detector:
      return "detector";
    case SubtitleCharsetSource::Default:
      break;
  }
  // Reached for Default and for any value the switch does not list.
  return "default";
}

}  // namespace orvane
