/*
 * Maps a language name to the legacy charset and the non-ASCII letters its subtitles use, from one
 * fixed table. Many rows share a charset constant or a letter string, so languages written with
 * the same code page or alphabet get the same values. The result holds string_views into static
 * storage, so it stays valid for the whole program.
 */
#include "platform/LanguageCodepage.h"

namespace orvane {

namespace {

// One table entry: the name, compared byte for byte with the caller's name, and the charset and
// letters returned for it.
struct Row {
  std::string_view language;
  LanguageCodepage codepage;
};

// iconv names used by several rows. The Greek, Hebrew, Turkish, Thai, Vietnamese, Esperanto and
// East Asian rows spell their charset inline because each one is used only once.
constexpr std::string_view kCentralEurope = "WINDOWS-1250";
constexpr std::string_view kCyrillic = "WINDOWS-1251";
constexpr std::string_view kWestern = "WINDOWS-1252";
constexpr std::string_view kBaltic = "WINDOWS-1257";
constexpr std::string_view kArabicScript = "WINDOWS-1256";

// Letter sets shared by several rows. Farsi and Urdu keep their own strings because their letter
// sets differ from this one.
constexpr std::string_view kArabicLetters = "ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىي";
constexpr std::string_view kSerboCroatianLetters = "čćđšžČĆĐŠŽ";
constexpr std::string_view kHungarianLetters = "áéíóöőúüűÁÉÍÓÖŐÚÜŰ";
constexpr std::string_view kGermanLetters = "äöüßÄÖÜ";
constexpr std::string_view kDutchLetters = "áéèëïóöúüÁÉÈËÏÓÖÚÜ";
constexpr std::string_view kScandinavianLetters = "æøåéÆØÅÉ";
constexpr std::string_view kPortugueseLetters = "áâãàçéêíóôõúüÁÂÃÀÇÉÊÍÓÔÕÚÜ";

// Keyed by the names of the language table (sites/Sub_Language.cpp). Serbian subtitles are
// mostly in Latin letters, so the table's one "Serbian" row takes the Latin code page.
constexpr Row kRows[] = {
    {"Albanian", {kCentralEurope, "çëÇË"}},
    {"Arabic", {kArabicScript, kArabicLetters}},
    {"Belarus", {kCyrillic, "абвгдеёжзійклмнопрстуўфхцчшыьэюяАБВГДЕЁЖЗІЙКЛМНОПРСТУЎФХЦЧШЫЬЭЮЯ"}},
    {"Big 5 code", {"BIG5", ""}},
    {"Bosnian", {kCentralEurope, kSerboCroatianLetters}},
    {"Bulgarian", {kCyrillic, "абвгдежзийклмнопрстуфхцчшщъьюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ"}},
    {"Bulgarian/English", {kCyrillic, ""}},
    {"Catalan", {kWestern, "àçèéíïòóúüÀÇÈÉÍÏÒÓÚÜ"}},
    {"Chinese", {"GBK", ""}},
    {"Croatian", {kCentralEurope, kSerboCroatianLetters}},
    {"Czech", {kCentralEurope, "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"}},
    {"Danish", {kWestern, kScandinavianLetters}},
    {"Dutch", {kWestern, kDutchLetters}},
    {"Dutch/English", {kWestern, kDutchLetters}},
    {"English", {kWestern, ""}},
    {"English - Hearing Impaired", {kWestern, ""}},
    {"English/German", {kWestern, kGermanLetters}},
    {"Esperanto", {"ISO-8859-3", "ĉĝĥĵŝŭĈĜĤĴŜŬ"}},
    {"Estonian", {kBaltic, "äõöüšžÄÕÖÜŠŽ"}},
    {"Farsi (Persian)", {kArabicScript, "ءآأؤإئابةتثجحخدذرزسشصضطظعغفقلمنهوپچژکگیي"}},
    {"Finnish", {kWestern, "äöåšžÄÖÅŠŽ"}},
    {"French", {kWestern, "àâæçéèêëîïôœùûüÿÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ"}},
    {"German", {kWestern, kGermanLetters}},
    {"German - Hearing Impaired", {kWestern, kGermanLetters}},
    {"Greek",
     {"WINDOWS-1253", "αβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώϊϋΐΰΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ"}},
    {"Hebrew", {"WINDOWS-1255", "אבגדהוזחטיךכלםמןנסעףפץצקרשת"}},
    {"Hungarian", {kCentralEurope, kHungarianLetters}},
    {"Hungarian/English", {kCentralEurope, kHungarianLetters}},
    {"Icelandic", {kWestern, "áðéíóúýþæöÁÐÉÍÓÚÝÞÆÖ"}},
    {"Italian", {kWestern, "àèéìíîòóùúÀÈÉÌÍÎÒÓÙÚ"}},
    {"Japanese", {"CP932", ""}},
    {"Korean", {"CP949", ""}},
    {"Latvian", {kBaltic, "āčēģīķļņšūžĀČĒĢĪĶĻŅŠŪŽ"}},
    {"Lithuanian", {kBaltic, "ąčęėįšųūžĄČĘĖĮŠŲŪŽ"}},
    {"Macedonian (FYROM)",
     {kCyrillic, "абвгдѓежзѕијклљмнњопрстќуфхцчџшАБВГДЃЕЖЗЅИЈКЛЉМНЊОПРСТЌУФХЦЧЏШ"}},
    {"Norwegian", {kWestern, kScandinavianLetters}},
    {"Polish", {kCentralEurope, "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"}},
    {"Portuguese", {kWestern, kPortugueseLetters}},
    {"Portuguese Brazilian", {kWestern, kPortugueseLetters}},
    {"Romanian", {kCentralEurope, "ăâîșțşţĂÂÎȘȚŞŢ"}},
    {"Russian", {kCyrillic, "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"}},
    {"Serbian", {kCentralEurope, kSerboCroatianLetters}},
    {"Slovak", {kCentralEurope, "áäčďéíĺľňóôŕšťúýžÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ"}},
    {"Slovenian", {kCentralEurope, kSerboCroatianLetters}},
    {"Spanish", {kWestern, "áéíñóúüÁÉÍÑÓÚÜ"}},
    {"Swedish", {kWestern, "åäöéÅÄÖÉ"}},
    {"Thai", {"WINDOWS-874", ""}},
    {"Turkish", {"WINDOWS-1254", "çğıöşüâîûÇĞİÖŞÜÂÎÛ"}},
    {"Ukrainian",
     {kCyrillic, "абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ"}},
    {"Urdu", {kArabicScript, "ءآأؤإئابةتثجحخدذرزسشصضطظعغفقلمنهوپچژکگیٹڈڑںھےۓ"}},
    {"Vietnamese", {"WINDOWS-1258", ""}},
};

}  // namespace

// Scans the rows in order and returns the first whose name equals languageName exactly. There is
// no trimming or case folding, so "romanian" or "Romanian " falls through to the empty result, and
// so does an empty name.
LanguageCodepage LegacyCodepageOf(std::string_view languageName) {
  for (const Row& row : kRows) {
    if (row.language == languageName) return row.codepage;
  }
  // Value-initialised: both views are empty.
  return {};
}

}  // namespace orvane
