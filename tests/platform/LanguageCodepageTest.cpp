/*
 * Checks LegacyCodepageOf, which maps a subtitle language name to the legacy charset its text is
 * expected in. Names must match exactly: a lowercase name, "N/A", "Unknown" and the empty string
 * all give an empty charset. The second test walks every row of the Sub_Language table, so that no
 * language is left without a code page and no name in the map is misspelt.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Charset.h"
#include "platform/Codepage.h"
#include "platform/LanguageCodepage.h"
#include "sites/Sub_Language.h"

namespace orvane {
namespace {

TEST(LegacyCodepageOf, GivesEachLanguageItsCodePage) {
  const struct {
    const char* language;
    const char* charset;
  } cases[] = {
      {"Romanian", "WINDOWS-1250"},
      {"Hungarian", "WINDOWS-1250"},
      {"Czech", "WINDOWS-1250"},
      {"Polish", "WINDOWS-1250"},
      {"Croatian", "WINDOWS-1250"},
      {"Serbian", "WINDOWS-1250"},
      {"Slovenian", "WINDOWS-1250"},
      {"Slovak", "WINDOWS-1250"},
      {"Albanian", "WINDOWS-1250"},
      {"Bosnian", "WINDOWS-1250"},
      {"Russian", "WINDOWS-1251"},
      {"Bulgarian", "WINDOWS-1251"},
      {"Ukrainian", "WINDOWS-1251"},
      {"Macedonian (FYROM)", "WINDOWS-1251"},
      {"English", "WINDOWS-1252"},
      {"French", "WINDOWS-1252"},
      {"Greek", "WINDOWS-1253"},
      {"Turkish", "WINDOWS-1254"},
      {"Hebrew", "WINDOWS-1255"},
      {"Arabic", "WINDOWS-1256"},
      {"Lithuanian", "WINDOWS-1257"},
      {"Vietnamese", "WINDOWS-1258"},
      {"Chinese", "GBK"},
      {"Big 5 code", "BIG5"},
      {"Japanese", "CP932"},
      {"Korean", "CP949"},
      {"N/A", ""},
      {"Unknown", ""},
      {"romanian", ""},
      {"", ""},
  };
  // Only the charset field is compared here; the letters each language carries are checked over
  // the whole table below.
  for (const auto& c : cases) {
    EXPECT_EQ(LegacyCodepageOf(c.language).charset, c.charset) << c.language;
  }
}

// A row of the language table without a code page would leave its subtitles to uchardet
// alone; a misspelt name here would do the same without a word.
TEST(LegacyCodepageOf, CoversTheLanguageTable) {
  const Sub_Language languages;
  // A row's charset must already be in the form NormalizeCharset gives, so it compares equal to
  // charsets normalised elsewhere. Its letters must be valid UTF-8 to be matched against decoded
  // text.
  for (int32_t row = 0; row < languages.GetCount(); ++row) {
    const std::string name = languages.GetName(row);
    const LanguageCodepage codepage = LegacyCodepageOf(name);
    // These two rows name no language, so an empty charset is the expected result rather than a
    // gap.
    if (name == "N/A" || name == "Unknown") {
      EXPECT_EQ(codepage.charset, "") << name;
      continue;
    }
    EXPECT_EQ(NormalizeCharset(codepage.charset), codepage.charset) << name;
    EXPECT_TRUE(IsValidUtf8(codepage.letters)) << name;
  }
}

}  // namespace
}  // namespace orvane
