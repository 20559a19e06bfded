// The subtitle sites the program knows, one row each, and every host name it reaches. The
// search, the CLI, the window's site menu and the settings all walk this table; adding a site
// is its reader file and one row in SiteTable.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

struct SubsServer;

// A set of sites: one bit per row, 2 << row (bit 0 is never used). 32 bits leave room for 31
// sites; the window and the search still hand one byte to the search for the six of today.
class SiteMask {
 public:
  constexpr SiteMask() = default;
  // From the bits as the language table and the CLI hold them.
  constexpr SiteMask(uint32_t bits) : bits_(bits) {}  // NOLINT: bits convert freely
  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  // True when the masks share a site.
  constexpr bool Has(SiteMask other) const { return (bits_ & other.bits_) != 0; }
  constexpr SiteMask operator|(SiteMask other) const { return SiteMask(bits_ | other.bits_); }
  constexpr SiteMask operator&(SiteMask other) const { return SiteMask(bits_ & other.bits_); }
  constexpr SiteMask& operator|=(SiteMask other) {
    bits_ |= other.bits_;
    return *this;
  }
  constexpr bool operator==(const SiteMask&) const = default;

 private:
  uint32_t bits_ = 0;
};

constexpr SiteMask SiteBitOfRow(int row) { return SiteMask(2u << row); }

// The rows' bits under the names the language table and the tests use.
constexpr uint32_t SITE_SP = SiteBitOfRow(0).Bits();
constexpr uint32_t SITE_SUBTIT = SiteBitOfRow(1).Bits();
constexpr uint32_t SITE_DIVXSUBS = SiteBitOfRow(2).Bits();
constexpr uint32_t SITE_ANYSUBS = SiteBitOfRow(3).Bits();
constexpr uint32_t SITE_SUBSRO = SiteBitOfRow(4).Bits();
constexpr uint32_t SITE_PODNAPISI = SiteBitOfRow(5).Bits();

// A site's code for each row of the language table (-1: the site does not take it).
using LanguageCodes = std::array<int32_t, 53>;

// What a search sends to one site for an encoded title.
struct SiteRequest {
  const char* method;
  std::string url;
  std::string body;
  std::string referer;
};

// Where a site's posters come from.
struct PictureRules {
  const char* posterHost = nullptr;  // a host of their own (its name: key + "-posters"), or none
  const char* posterPath =
      nullptr;  // the folder of the posters, when the reader builds the address
  // Pictures that stand for "no poster"; a reader never fetches them.
  std::array<const char*, 2> blankPictures{};
};

struct Site {
  const char* name = nullptr;         // "SP": the CLI's tables; the menu item is "MnuUse" + name
  const char* key = nullptr;          // "sp": --sites, JSON, and the name a host override will use
  const char* defaultHost = nullptr;  // the host unless the user names another
  // The key of its check in the settings' [Servers] section; nullptr: the check is not kept.
  const char* settingsKey = nullptr;
  const char* secondHost =
      nullptr;          // another host the site answers on, shown in its menu item, or nullptr
  int menuPicture = 0;  // the small picture of its menu item
  // The language table's codes for this site, or nullptr: it takes no language and serves only
  // the language every site serves.
  const LanguageCodes* languageCodes = nullptr;
  // The search's request for the site's host, the encoded title and the language name;
  // nullptr: the site is never searched.
  SiteRequest (*searchRequest)(const std::string& host, const std::string& encodedTitle,
                               const std::string& language) = nullptr;
  // Turns the site's answer to that request into movie records; true when the table holds one.
  bool (*readAnswer)(SubsServer& server, const std::string& answer) = nullptr;
  PictureRules pictures{};
  // An abort while this site is read ends the search before the next site is asked.
  bool abortEndsSearch = false;
};

// Every row, in row order (the order of the site menu, and of a search).
std::span<const Site> Sites();
// The row of the site with this key (letter case ignored), or -1.
int SiteRow(std::string_view key);
const Site& SiteAt(int row);
// The site with this key; raises std::out_of_range for a key no row has.
const Site& SiteByKey(std::string_view key);
constexpr SiteMask SiteBit(int row) { return SiteBitOfRow(row); }
SiteMask AllSites();
SiteMask SearchedSites();

// The one way to a host name: by its name ("sp", "podnapisi-posters", "moviedb", "ymovies").
// Today the defaults; the user's overrides will be applied here. An unknown name gives "".
std::string HostNamed(std::string_view name);
inline std::string HostOf(const Site& site) { return HostNamed(site.key); }
inline std::string PosterHostOf(const Site& site) {
  return HostNamed(std::string(site.key) + "-posters");
}
inline std::string SpHost() { return HostNamed("sp"); }
inline std::string SubsRoHost() { return HostNamed("subsro"); }
inline std::string PodnapisiHost() { return HostNamed("podnapisi"); }
inline std::string MovieDatabaseHost() { return HostNamed("moviedb"); }
inline std::string YMoviesHost() { return HostNamed("ymovies"); }

// The maker's web site (About tab) and the account the donation page pays to.
extern const char* const kMakerSiteUrl;
extern const char* const kDonationAccount;

}  // namespace orvane
