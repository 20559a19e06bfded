/*
 * Checks that subtitle bytes come out as the expected UTF-8 text, and that the decoder reports the
 * right charset and the right source for that choice: a byte order mark, valid UTF-8, the
 * language's code page or the uchardet guess. Each input is built by encoding a known UTF-8 text
 * with Encoded, so a correct decode gives that text back byte for byte. ExpectDecoded checks text,
 * charset, source and UTF-8 validity together for every case. The groups move from marks and plain
 * UTF-8 through language code pages to the detector overriding the language, and end with
 * malformed input that must still decode to valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "EncodedText.h"
#include "platform/Codepage.h"
#include "platform/SubtitleCharset.h"

namespace orvane {
namespace {

using test::Encoded;

// Subtitles as they are written: CRLF line ends, „” quotes, the cedilla letters that the
// legacy code pages hold (Windows-1250 has no ș ț with a comma).
const std::string kRomanian1250 =
    "1\r\n00:00:01,000 --> 00:00:03,500\r\n„Bună ziua”, domnule. Ce mai faceţi?\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nŞi ţie îţi place pădurea asta?\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nÎnsă, după ce ai plecat, n-am mai ştiut nimic.\r\n";
// Straight quotes stand in for „” because ISO-8859-2 cannot hold „”, and this text has to survive
// encoding into it and decoding back unchanged.
const std::string kRomanianLatin2 =
    "1\r\n00:00:01,000 --> 00:00:03,500\r\n\"Bună ziua\", domnule. Ce mai faceţi?\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nŞi ţie îţi place pădurea asta?\r\n";
// Uses LF line ends and mixes comma-below ș ț with cedilla Ş ţ, so it is used only in Unicode
// forms: plain UTF-8, after a mark, or in UTF-16 and UTF-32.
const std::string kRomanianUtf8 =
    "1\n00:00:01,000 --> 00:00:03,500\n„Bună ziua”, domnule. Ce mai faceți?\n\n"
    "2\n00:00:04,000 --> 00:00:06,000\nȘi ție îți place pădurea asta? Şi ţie?\n";
// Used in Windows-1251, KOI8-R and UTF-16 LE, and as plain UTF-8 filed under another language.
const std::string kRussian =
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nПривет, как дела? Я иду домой.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nЧто ты здесь делаешь? Это моя квартира.\r\n";
// Holds š ž ť, whose bytes differ between Windows-1250 and ISO-8859-2, so the two encodings of
// this text give different results.
const std::string kCzech =
    "1\n00:00:01,000 --> 00:00:03,000\nPříliš žluťoučký kůň úpěl ďábelské ódy.\n"
    "Šel jsem domů, žádná škoda.\n";
// One short line whose ż ó ł ć ę ś ą ź ń separate ISO-8859-2 from Windows-1250 and Windows-1252.
const std::string kPolish = "Zażółć gęślą jaźń.\n";
const std::string kHungarian =
    "1\n00:00:01,000 --> 00:00:03,000\nÁrvíztűrő tükörfúrógép. Köszönöm, időben jöttél.\n";
const std::string kFrench =
    "1\n00:00:01,000 --> 00:00:03,000\nÇa va très bien, merci. Où est la fenêtre?\n"
    "À bientôt, mon frère.\n";
const std::string kGreek = "1\n00:00:01,000 --> 00:00:03,000\nΚαλημέρα, τι κάνεις; Πού είναι;\n";

// One decoding case: the label, the input bytes, the language name handed to the decoder, and the
// text, charset and source it should give.
struct Case {
  const char* what;
  std::string bytes;
  const char* language;
  std::string text;     // the expected UTF-8
  // Compared as a string against result.charset, so it must use the decoder's upper-case spelling,
  // for example "WINDOWS-1250" and not "cp1250".
  const char* charset;  // what it is read as
  SubtitleCharsetSource source;
};

// On a charset mismatch the failure message also prints the detector's guess, which shows what
// uchardet proposed when the pick is wrong.
void ExpectDecoded(const Case& c) {
  const SubtitleText result = SubtitleToUtf8ForLanguage(c.bytes, c.language);
  EXPECT_EQ(result.text, c.text) << c.what;
  EXPECT_EQ(result.charset, c.charset) << c.what << " (uchardet: " << result.detectorGuess << ")";
  // Sources are compared by their names so that a failure prints a readable name rather than an
  // enum value.
  EXPECT_STREQ(SubtitleCharsetSourceName(result.source), SubtitleCharsetSourceName(c.source))
      << c.what;
  // Checked on its own so that a case whose text differs from the expected one still fails when
  // the output is not valid UTF-8.
  EXPECT_TRUE(IsValidUtf8(result.text)) << c.what;
}

// The mark must be recognised and left out of the text. The UTF-32 LE mark FF FE 00 00 begins with
// the UTF-16 LE mark FF FE, so expecting UTF-32LE means the four-byte form has to be tested first.
TEST(SubtitleToUtf8, RecognisesByteOrderMarksAndDropsThem) {
  const std::string& text = kRomanianUtf8;
  // In the last case the single trailing byte "x" is half of a UTF-16 unit, and it must come out
  // as U+FFFD (EF BF BD) after "Şi".
  const Case cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBF" + text, "Romanian", text, "UTF-8",
       SubtitleCharsetSource::ByteOrderMark},
      {"UTF-16 LE mark", "\xFF\xFE" + Encoded(text, "UTF-16LE"), "Romanian", text, "UTF-16LE",
       SubtitleCharsetSource::ByteOrderMark},
      {"UTF-16 BE mark", "\xFE\xFF" + Encoded(text, "UTF-16BE"), "Romanian", text, "UTF-16BE",
       SubtitleCharsetSource::ByteOrderMark},
      {"UTF-32 LE mark", std::string("\xFF\xFE\0\0", 4) + Encoded(text, "UTF-32LE"), "Romanian",
       text, "UTF-32LE", SubtitleCharsetSource::ByteOrderMark},
      {"UTF-32 BE mark", std::string("\0\0\xFE\xFF", 4) + Encoded(text, "UTF-32BE"), "Romanian",
       text, "UTF-32BE", SubtitleCharsetSource::ByteOrderMark},
      {"UTF-16 LE with CRLF", "\xFF\xFE" + Encoded(kRussian, "UTF-16LE"), "Russian", kRussian,
       "UTF-16LE", SubtitleCharsetSource::ByteOrderMark},
      {"UTF-16 LE cut in a character", "\xFF\xFE" + Encoded("Şi", "UTF-16LE") + "x", "Romanian",
       "Şi\xEF\xBF\xBD", "UTF-16LE", SubtitleCharsetSource::ByteOrderMark},
  };
  for (const Case& c : cases) ExpectDecoded(c);
}

// Valid UTF-8 is taken as it is whatever the language: Russian filed as Romanian stays UTF-8, and
// pure ASCII is reported as UTF-8.
TEST(SubtitleToUtf8, KeepsUtf8AsItIs) {
  const Case cases[] = {
      {"Romanian UTF-8 without a mark", kRomanianUtf8, "Romanian", kRomanianUtf8, "UTF-8",
       SubtitleCharsetSource::Utf8},
      {"Russian UTF-8 filed as Romanian", kRussian, "Romanian", kRussian, "UTF-8",
       SubtitleCharsetSource::Utf8},
      {"ASCII", "1\n00:00:01,000 --> 00:00:02,000\nHello.\n", "English",
       "1\n00:00:01,000 --> 00:00:02,000\nHello.\n", "UTF-8", SubtitleCharsetSource::Utf8},
  };
  for (const Case& c : cases) ExpectDecoded(c);
}

TEST(SubtitleToUtf8, ReadsLegacyCodePagesByLanguage) {
  // A Romanian text in ISO-8859-2 is reported as WINDOWS-1250 because the letters it uses sit on
  // the same bytes in both code pages. Czech in ISO-8859-2 goes to the detector, while Polish
  // keeps the language source with ISO-8859-2.
  const Case cases[] = {
      // uchardet guesses ISO-8859-16 for these, which would turn ş ţ into ș ț, and the „”
      // quotes into control characters.
      {"Romanian Windows-1250", Encoded(kRomanian1250, "WINDOWS-1250"), "Romanian", kRomanian1250,
       "WINDOWS-1250", SubtitleCharsetSource::Language},
      {"Romanian ISO-8859-2", Encoded(kRomanianLatin2, "ISO-8859-2"), "Romanian", kRomanianLatin2,
       "WINDOWS-1250", SubtitleCharsetSource::Language},
      {"short Romanian line", Encoded("Şi ţie?\n", "WINDOWS-1250"), "Romanian", "Şi ţie?\n",
       "WINDOWS-1250", SubtitleCharsetSource::Language},
      // uchardet guesses ISO-8859-1 here, where ă is ã.
      {"Romanian line without cedillas", Encoded("Mă duc acasă.\n", "WINDOWS-1250"), "Romanian",
       "Mă duc acasă.\n", "WINDOWS-1250", SubtitleCharsetSource::Language},
      {"Russian Windows-1251", Encoded(kRussian, "WINDOWS-1251"), "Russian", kRussian,
       "WINDOWS-1251", SubtitleCharsetSource::Language},
      {"Hungarian Windows-1250", Encoded(kHungarian, "WINDOWS-1250"), "Hungarian", kHungarian,
       "WINDOWS-1250", SubtitleCharsetSource::Language},
      {"Czech Windows-1250", Encoded(kCzech, "WINDOWS-1250"), "Czech", kCzech, "WINDOWS-1250",
       SubtitleCharsetSource::Language},
      // Windows-1250 would read š ž as ą ľ; uchardet reads more Czech letters.
      {"Czech ISO-8859-2", Encoded(kCzech, "ISO-8859-2"), "Czech", kCzech, "ISO-8859-2",
       SubtitleCharsetSource::Detector},
      // uchardet guesses WINDOWS-1252 here, Windows-1250 reads ą ś as ± ¶: the sibling wins.
      {"Polish ISO-8859-2", Encoded(kPolish, "ISO-8859-2"), "Polish", kPolish, "ISO-8859-2",
       SubtitleCharsetSource::Language},
      {"French Windows-1252", Encoded(kFrench, "WINDOWS-1252"), "French", kFrench, "WINDOWS-1252",
       SubtitleCharsetSource::Language},
      {"Greek Windows-1253", Encoded(kGreek, "WINDOWS-1253"), "Greek", kGreek, "WINDOWS-1253",
       SubtitleCharsetSource::Language},
  };
  for (const Case& c : cases) ExpectDecoded(c);
}

// When the language's code page gives letters the language does not use, the detector's charset is
// taken and the source is reported as Detector.
TEST(SubtitleToUtf8, FollowsTheDetectorWhenTheLanguageDoesNotFit) {
  const Case cases[] = {
      // Read in Windows-1251 every capital would be small and every small letter a capital.
      {"Russian KOI8-R", Encoded(kRussian, "KOI8-R"), "Russian", kRussian, "KOI8-R",
       SubtitleCharsetSource::Detector},
      // Read in Windows-1250 it is all Latin letters with diacritics, few of them Romanian.
      {"Russian filed as Romanian", Encoded(kRussian, "WINDOWS-1251"), "Romanian", kRussian,
       "WINDOWS-1251", SubtitleCharsetSource::Detector},
      // Read in Windows-1250 it has č ŕ ę ů for è à ê ù: letters, but not Romanian ones.
      {"French filed as Romanian", Encoded(kFrench, "WINDOWS-1252"), "Romanian", kFrench,
       "WINDOWS-1252", SubtitleCharsetSource::Detector},
      {"Czech filed as Russian", Encoded(kCzech, "ISO-8859-2"), "Russian", kCzech, "ISO-8859-2",
       SubtitleCharsetSource::Detector},
  };
  for (const Case& c : cases) ExpectDecoded(c);
}

// "Unknown" and a language name with no row both leave the choice to the detector.
TEST(SubtitleToUtf8, AsksTheDetectorFirstWithoutALanguage) {
  const Case cases[] = {
      {"Russian, no language", Encoded(kRussian, "WINDOWS-1251"), "Unknown", kRussian,
       "WINDOWS-1251", SubtitleCharsetSource::Detector},
      {"Czech, a language without a row", Encoded(kCzech, "ISO-8859-2"), "Klingon", kCzech,
       "ISO-8859-2", SubtitleCharsetSource::Detector},
  };
  for (const Case& c : cases) ExpectDecoded(c);
}

// The fallback charset may be given in another spelling such as "cp1250", and it is reported in
// the canonical form "WINDOWS-1250".
TEST(SubtitleToUtf8, TakesTheFallbackInAnySpelling) {
  const SubtitleText result = SubtitleToUtf8(Encoded(kRomanian1250, "WINDOWS-1250"), "cp1250");
  EXPECT_EQ(result.text, kRomanian1250);
  EXPECT_EQ(result.charset, "WINDOWS-1250");
}

// The inputs cover empty input, zero bytes, cut marks, bytes Windows-1250 leaves undefined, a cut
// surrogate pair, an overlong UTF-8 form after a UTF-8 mark, and UTF-16 with no mark. Each is
// tried under several languages.
TEST(SubtitleToUtf8, AlwaysGivesValidUtf8) {
  const std::string inputs[] = {
      "",
      std::string("\0\0\0\0", 4),
      std::string("\xFF\xFE\0", 3),
      std::string("\x81\x83\x88\x90\x98", 5),  // bytes Windows-1250 does not define
      std::string("\xFE\xFF\xD8\x00", 4),      // UTF-16 BE cut in a surrogate pair
      "\xEF\xBB\xBF\xC0\xAF",
      Encoded(kRussian, "UTF-16LE"),  // without its mark
  };
  for (const std::string& bytes : inputs) {
    for (const char* language : {"Romanian", "Russian", "Japanese", "Unknown"}) {
      // The failure message prints the input's size rather than its bytes, because most of these
      // inputs cannot be printed.
      EXPECT_TRUE(IsValidUtf8(SubtitleToUtf8ForLanguage(bytes, language).text))
          << language << ' ' << bytes.size();
    }
  }
}

}  // namespace
}  // namespace orvane
