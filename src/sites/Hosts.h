// Host names of the sites the program talks to, in one place.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

constexpr int kSiteCount = 6;
// Rows: SP, SubTit, DivxSubs, AnySubs, SubsRo, Podnapisi. A site's bit is 2 << row.
extern const char* const kSiteHosts[kSiteCount];
extern const char* const kSiteNames[kSiteCount];  // "SP", "SubTit", ...
extern const char* const kSiteKeys[kSiteCount];   // "sp", "subtit", ... (CLI)
constexpr int kRowSP = 0, kRowSubTit = 1, kRowDivxSubs = 2, kRowAnySubs = 3, kRowSubsRo = 4,
              kRowPodnapisi = 5;
constexpr uint32_t SiteBit(int row) { return 2u << row; }

extern const char* const kPodnapisiPosterHost;
extern const char* const kMovieDatabaseHost;
extern const char* const kYMoviesHost;

// The maker's web site (About tab) and the account the donation page pays to.
extern const char* const kMakerSiteUrl;
extern const char* const kDonationAccount;

inline std::string SpHost() { return kSiteHosts[kRowSP]; }
inline std::string SubsRoHost() { return kSiteHosts[kRowSubsRo]; }
inline std::string PodnapisiHost() { return kSiteHosts[kRowPodnapisi]; }

}  // namespace orvane
