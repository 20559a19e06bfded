// The legacy code page each language's subtitles were written in before UTF-8, and the
// letters beyond ASCII that the language's text carries. SubtitleToUtf8 uses both to read a
// subtitle that declares nothing.
#pragma once

#include <string_view>

namespace orvane {

struct LanguageCodepage {
  std::string_view charset;  // an iconv name ("WINDOWS-1250"); "" when the language has none
  // The language's own letters beyond ASCII, both cases, in UTF-8 ("ăâîșțşţĂÂÎȘȚŞŢ" for
  // Romanian); "" when they tell nothing: English, the scripts without letter case that are
  // not listed, and the rows that mix a Cyrillic language with English.
  std::string_view letters;
};

// The row for a language name as the language table spells it ("Romanian", "Macedonian
// (FYROM)", "Hungarian/English"; letter case matters). Names the table does not know, and "N/A"
// and "Unknown", give {"", ""}.
LanguageCodepage LegacyCodepageOf(std::string_view languageName);

}  // namespace orvane
