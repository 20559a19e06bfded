/*
 * Holds the fixed table of subtitle languages: for each row a name, the bitmask of sites that
 * offer it, and each site's numeric code for it, with -1 meaning the site has none. The
 * constructor works out every row's site bits once from the languageCodes table of each entry in
 * Sites(). GetSiteBits and GetSiteCode take a row directly, or when the row is negative they
 * search for an exact, case-sensitive name. GetSiteCode first finds the site's codes table by
 * matching the site bit.
 */
#include "sites/Sub_Language.h"

#include <array>
#include <cstring>

namespace orvane {

namespace {

constexpr int32_t kRows = 53;
// Each site's codes table must have exactly one entry per name, so the same row index reads both
// the name and the code.
static_assert(std::tuple_size_v<LanguageCodes> == kRows);
constexpr int32_t kNoCode = -1;
// The only language every site serves; the others are limited to the sites with a code.
constexpr const char* kAllSitesLanguage = "Romanian";

using NameList = std::array<const char*, kRows>;

// The position of a name here is its row in every LanguageCodes table, so adding or reordering a
// name shifts the meaning of every site's codes.
constexpr NameList kNames = {
    "Albanian",
    "Arabic",
    "Belarus",
    "Big 5 code",
    "Bosnian",
    "Bulgarian",
    "Bulgarian/English",
    "Catalan",
    "Chinese",
    "Croatian",
    "Czech",
    "Danish",
    "Dutch",
    "Dutch/English",
    "English",
    "English - Hearing Impaired",
    "English/German",
    "Esperanto",
    "Estonian",
    "Farsi (Persian)",
    "Finnish",
    "French",
    "German",
    "German - Hearing Impaired",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Hungarian/English",
    "Icelandic",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Macedonian (FYROM)",
    "N/A",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Portuguese Brazilian",
    "Romanian",
    "Russian",
    "Serbian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Urdu",
    "Vietnamese",
    "Unknown",
};

// Scans the sites for one whose single SiteBit equals siteBit. A value with several bits, or with
// no matching site, gives nullptr, as does a matching site that has no table.
const LanguageCodes* CodesOfSite(uint32_t siteBit) {
  for (size_t row = 0; row < Sites().size(); ++row) {
    if (SiteBit(static_cast<int>(row)).Bits() == siteBit) return Sites()[row].languageCodes;
  }
  return nullptr;
}

// The first row named exactly name (case matters), or -1.
int32_t FindRow(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t row = 0; row < kRows; ++row) {
    if (std::strcmp(kNames[row], name) == 0) return row;
  }
  return -1;
}

// The language every site serves gets every site; any other, the sites with a code for it.
uint32_t SiteBitsOfRow(int32_t row) {
  // This is matched by name rather than by codes, so the Romanian row (40) gets AllSites() even
  // where a site's code is -1.
  if (std::strcmp(kNames[row], kAllSitesLanguage) == 0) return AllSites().Bits();
  SiteMask sites;
  for (size_t site = 0; site < Sites().size(); ++site) {
    const LanguageCodes* codes = Sites()[site].languageCodes;
    // A site without a codes table is skipped, so it never appears in any row's bits except
    // Romanian's.
    if (codes && (*codes)[row] != kNoCode) sites |= SiteBit(static_cast<int>(site));
  }
  return sites.Bits();
}

}  // namespace

// Rows of ten, in the order of the name list.
extern const LanguageCodes kSubTitCodes = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
    18, -1, -1, -1, 2,  -1, -1, -1, -1, -1,  //
    -1, 7,  4,  -1, -1, -1, 20, -1, -1, 5,   //
    -1, -1, -1, -1, -1, -1, -1, -1, 6,  -1,  //
    1,  19, -1, -1, -1, 3,  -1, -1, -1, -1,  //
    -1, -1, 0,
};

// No entry here is -1, so this table has a code for every row, including N/A and Unknown.
extern const LanguageCodes kDivxSubsCodes = {
    62,  40, 98, 57, 96, 15, 20, 68, 24, 25,   //
    8,   14, 18, 41, 2,  28, 19, 99, 60, 97,   //
    100, 12, 4,  29, 11, 38, 16, 33, 21, 13,   //
    31,  23, 58, 66, 70, 1,  5,  6,  10, 17,   //
    30,  27, 59, 61, 56, 9,  7,  69, 22, 101,  //
    35,  63, 64,
};

extern const LanguageCodes kAnySubsCodes = {
    -1, 8,  -1, -1, 49, 5,  -1, -1,  134, 25,  //
    21, 38, 6,  -1, 2,  -1, -1, -1,  40,  -1,  //
    15, 4,  3,  -1, 9,  34, 20, -1,  -1,  11,  //
    27, 31, 30, 29, 18, -1, 14, 28,  12,  -1,  //
    19, 17, 24, 22, -1, 10, 13, 112, 16,  -1,  //
    -1, -1, -1,
};

extern const LanguageCodes kPodnapisiCodes = {
    29, 12, 50, -1, 10, 33, -1, 53, 17, 38,  //
    7,  24, 23, -1, 2,  -1, -1, -1, 20, 52,  //
    31, 8,  5,  -1, 16, 22, 15, -1, 6,  9,   //
    11, 4,  21, 19, 35, -1, 3,  26, 32, 48,  //
    13, 27, 36, 37, 1,  28, 25, 44, 30, 46,  //
    -1, 51, -1,
};

// All three indices equal the row, so GetName(row) returns kNames[row].
Sub_Language::Sub_Language() : count(kRows), entries(kRows) {
  for (int32_t row = 0; row < count; ++row) {
    Entry& entry = entries[row];
    entry.nameIndex = row;
    entry.imageIndex = row;
    entry.rowIndex = row;
    // Computed once here, so GetSiteBits only reads the stored value.
    entry.siteBits = SiteBitsOfRow(row);
  }
}

const char* Sub_Language::GetName(int32_t row) const { return kNames[entries[row].nameIndex]; }

uint32_t Sub_Language::GetSiteBits(const char* name, int32_t row) const {
  if (row < 0) row = FindRow(name);
  return row < 0 ? 0 : entries[row].siteBits;
}

// Static: it reads only the site tables, never entries.
int32_t Sub_Language::GetSiteCode(uint32_t siteBit, const char* name, int32_t row) {
  const LanguageCodes* codes = CodesOfSite(siteBit);
  if (codes == nullptr) return kNoCode;
  if (row < 0) row = FindRow(name);
  // For example, if the site's table is kSubTitCodes, "Romanian" finds row 40, which gives code 1.
  return row < 0 ? kNoCode : (*codes)[row];
}

}  // namespace orvane
