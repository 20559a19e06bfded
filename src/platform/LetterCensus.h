// What the characters of a decoded text look like: letters of a language or not, their letter
// case, and characters that a text in a wrong code page is full of. The subtitle reader
// weighs its candidate code pages by these counts.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

struct LetterCensus {
  size_t asciiUpper = 0;
  size_t asciiLower = 0;
  size_t nonAscii = 0;         // every character beyond ASCII
  size_t nonAsciiLetters = 0;  // letters beyond ASCII, cased or not
  size_t upper = 0;            // letters beyond ASCII in upper case
  size_t lower = 0;            // ... and in lower case
  size_t own = 0;              // letters beyond ASCII that belong to the language's letters
  size_t foreign = 0;          // letters beyond ASCII that do not (0 when letters is empty)
  // Characters no subtitle is made of: controls other than tab, line and page breaks; U+FFFD;
  // Latin-1 signs such as ¤ ¦ ¬ ± ¶ º; spacing accents; box drawing; private use.
  size_t odd = 0;
};

// The census of a valid UTF-8 text. letters: the language's own letters beyond ASCII (UTF-8);
// empty when they are not known.
LetterCensus TakeLetterCensus(std::string_view text, std::string_view letters);

// True when the letters (UTF-8) are all outside the Latin script (Cyrillic, Greek, Hebrew,
// Arabic...): such a language's text is mostly letters beyond ASCII.
bool IsNonLatinAlphabet(std::string_view letters);

}  // namespace orvane
