// A subtitle file's text, in whatever encoding it was written, as UTF-8.
//
// How the encoding is settled, in order:
//   1. A byte order mark: UTF-8, UTF-16 LE/BE, UTF-32 LE/BE. The mark is dropped.
//   2. Bytes that are valid UTF-8 are UTF-8 and stay as they are.
//   3. Otherwise the candidates are read and weighed: the language's legacy code page (the
//      fallback), its sibling in the same script (Windows-1250 and ISO-8859-2, Windows-1251
//      and KOI8-U, Windows-1253 and ISO-8859-7, Windows-1255 and ISO-8859-8, Windows-1257 and
//      ISO-8859-13), and uchardet's guess. A reading "reads as the language" when
//        - it holds few odd characters (controls, U+FFFD, signs such as ¤ ¬ ± ¶ º; one, plus
//          one for every twenty characters beyond ASCII, is tolerated),
//        - its letters beyond ASCII are not mostly capitals while its ASCII letters are not
//          (a Cyrillic text read in the wrong Cyrillic code page turns its case over),
//        - and, when the language's letters are known (LegacyCodepageOf): for a Latin-script
//          language, letters beyond ASCII are at most as many as ASCII letters; for another
//          script, at least as many; and at least three quarters of them are the language's
//          own.
//      Of the readings that read as the language, the one with most own letters less foreign
//      letters and odd characters wins, the fallback first on a tie, then uchardet's guess,
//      then the sibling. So uchardet's frequent guesses for short Romanian text
//      (ISO-8859-16, WINDOWS-1252) lose to Windows-1250, which keeps the text's letters as
//      they were written (ş ţ with cedilla stay so), unless its reading is truly better.
//      When no reading reads as the language (a subtitle filed under the wrong language),
//      the one with fewest odd characters and case inversions wins, uchardet's guess first
//      on a tie.
// Without a fallback (a language without a code page, or none given) uchardet's guess comes
// first and Windows-1250 is the last resort. Line endings are kept as they are; the result is
// always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

enum class SubtitleCharsetSource {
  ByteOrderMark,  // the file's byte order mark
  Utf8,           // the bytes are valid UTF-8
  Language,       // the fallback code page or its sibling
  Detector,       // uchardet's guess
  Default,        // Windows-1250: no fallback and no usable guess
};

struct SubtitleText {
  std::string text;     // UTF-8 without a byte order mark
  std::string charset;  // what the bytes were read as: "UTF-8", "UTF-16LE", "WINDOWS-1250"...
  SubtitleCharsetSource source = SubtitleCharsetSource::Utf8;
  std::string detectorGuess;  // uchardet's answer as given; "" when unsure or not asked
};

// The subtitle's bytes as UTF-8. fallbackCharset: the language's legacy code page, any
// spelling NormalizeCharset knows ("WINDOWS-1250", "cp1250"); "" for none. languageLetters:
// the language's own letters beyond ASCII (LanguageCodepage::letters); "" when not known.
SubtitleText SubtitleToUtf8(std::string_view bytes, std::string_view fallbackCharset,
                            std::string_view languageLetters = {});

// The same for a language named as in the language table ("Romanian"), through
// LegacyCodepageOf.
SubtitleText SubtitleToUtf8ForLanguage(std::string_view bytes, std::string_view languageName);

// "bom", "utf-8", "language", "detector" or "default", for logs.
const char* SubtitleCharsetSourceName(SubtitleCharsetSource source);

}  // namespace orvane
