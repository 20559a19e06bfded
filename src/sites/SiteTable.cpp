/*
 * Holds the site rows in one constant table and answers lookups on it: by key with letter case
 * ignored, by row, as masks of every row or of the searched rows, and by host name. Compile-time
 * checks tie each row's key to its fixed bit, so moving a row breaks the build. HostNamed tries
 * the hosts outside the table first, then a "-posters" name for a row's poster host, then a row
 * key for its default host. A name matching none of these gives an empty string.
 */
#include "sites/SiteTable.h"

#include <strings.h>

#include <stdexcept>

#include "sites/Readers.h"
#include "sites/Sub_Language.h"

namespace orvane {

namespace {

// One row per site, in row order: a row's bit is 2 << its index. Hosts are reserved .test
// names until a real server is known.
constexpr Site kTable[] = {
    {.name = "SP",
     .key = "sp",
     .defaultHost = "www.subsplus.test",
     .settingsKey = "www.subsplus.test",
     .menuPicture = 0,
     .searchRequest = &SpSearchRequest,
     .readAnswer = &ReadSpResults,
     .pictures = {.posterPath = "/files/pics", .blankPictures = {"4906.jpg", "4372.jpg"}},
     .abortEndsSearch = true},
    {.name = "SubTit",
     .key = "subtit",
     .defaultHost = "www.subtit.test",
     .secondHost = "subtitles.subtit.test",
     .menuPicture = 1,
     .languageCodes = &kSubTitCodes},
    {.name = "DivxSubs",
     .key = "divxsubs",
     .defaultHost = "www.divxsubs.test",
     .menuPicture = 4,
     .languageCodes = &kDivxSubsCodes},
    {.name = "AnySubs",
     .key = "anysubs",
     .defaultHost = "www.anysubs.test",
     .menuPicture = 7,
     .languageCodes = &kAnySubsCodes},
    {.name = "SubsRo",
     .key = "subsro",
     .defaultHost = "www.subsro.test",
     .settingsKey = "www.subsro.test",
     .menuPicture = 9,
     .searchRequest = &SubsRoSearchRequest,
     .readAnswer = &ReadSubsRoAnswer},
    // The transfer names a zip answer "noname.zip" when its address holds "podnapisi".
    {.name = "Podnapisi",
     .key = "podnapisi",
     .defaultHost = "www.podnapisi.test",
     .settingsKey = "www.podnapisi.test",
     .menuPicture = 8,
     .languageCodes = &kPodnapisiCodes,
     .searchRequest = &PodnapisiSearchRequest,
     .readAnswer = &ReadPodnapisiAnswer,
     .pictures = {.posterHost = "static.podnapisi.test", .posterPath = "/posters/active/"}},
};

// The bits keep the values the settings, the CLI and the language table have always used.
static_assert(std::string_view(kTable[0].key) == "sp" && SITE_SP == 2);
static_assert(std::string_view(kTable[1].key) == "subtit" && SITE_SUBTIT == 4);
static_assert(std::string_view(kTable[2].key) == "divxsubs" && SITE_DIVXSUBS == 8);
static_assert(std::string_view(kTable[3].key) == "anysubs" && SITE_ANYSUBS == 16);
static_assert(std::string_view(kTable[4].key) == "subsro" && SITE_SUBSRO == 32);
static_assert(std::string_view(kTable[5].key) == "podnapisi" && SITE_PODNAPISI == 64);
// Row 30's bit is 2u << 30, the top bit of 32; a further row would shift out of range.
static_assert(std::size(kTable) <= 31, "the mask has room for 31 sites");

// Hosts that belong to no site row.
struct NamedHost {
  const char* name;
  const char* host;
};
constexpr NamedHost kOtherHosts[] = {
    {"moviedb", "www.moviedb.test"},
    {"ymovies", "movies.ymovies.test"},
};

constexpr std::string_view kPosterSuffix = "-posters";

}  // namespace

const char* const kMakerSiteUrl = "http://www.kellbrook.test/";
const char* const kDonationAccount = "donate@kellbrook.test";

std::span<const Site> Sites() { return kTable; }

int SiteRow(std::string_view key) {
  for (size_t row = 0; row < std::size(kTable); ++row) {
    const std::string_view own = kTable[row].key;
    // Comparing sizes first makes strncasecmp cover the whole key: "SP" matches "sp", but "spx"
    // does not.
    if (own.size() == key.size() && strncasecmp(own.data(), key.data(), key.size()) == 0)
      return static_cast<int>(row);
  }
  return -1;
}

// No range check: row must be a valid table index, such as a SiteRow result other than -1.
const Site& SiteAt(int row) { return kTable[row]; }

const Site& SiteByKey(std::string_view key) {
  const int row = SiteRow(key);
  if (row < 0) throw std::out_of_range("no site " + std::string(key));
  return kTable[row];
}

SiteMask AllSites() {
  SiteMask all;
  // The six rows give 2, 4, 8, 16, 32 and 64, so the mask is 126.
  for (size_t row = 0; row < std::size(kTable); ++row) all |= SiteBit(static_cast<int>(row));
  return all;
}

SiteMask SearchedSites() {
  SiteMask searched;
  for (size_t row = 0; row < std::size(kTable); ++row) {
    // Only SP, SubsRo and Podnapisi name a search request, so the mask is 2 | 32 | 64 = 98.
    if (kTable[row].searchRequest) searched |= SiteBit(static_cast<int>(row));
  }
  return searched;
}

std::string HostNamed(std::string_view name) {
  for (const NamedHost& other : kOtherHosts) {
    // These names are checked before any row, and with letter case kept, unlike row keys.
    if (name == other.name) return other.host;
  }
  if (name.ends_with(kPosterSuffix)) {
    // "podnapisi-posters" gives row 5 and its poster host. "sp-posters" gives row 0, whose
    // posterHost is null, so the result is "".
    const int row = SiteRow(name.substr(0, name.size() - kPosterSuffix.size()));
    const char* host = row < 0 ? nullptr : kTable[row].pictures.posterHost;
    return host ? host : "";
  }
  const int row = SiteRow(name);
  return row < 0 ? "" : kTable[row].defaultHost;
}

}  // namespace orvane
