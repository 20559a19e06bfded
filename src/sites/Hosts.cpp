#include "sites/Hosts.h"

namespace orvane {

// The sites are reached by these names only; change them here and nowhere else.
const char* const kSiteHosts[kSiteCount] = {
    "www.subsplus.test",   // SP
    "www.subtit.test",     // SubTit
    "www.divxsubs.test",   // DivxSubs
    "www.anysubs.test",    // AnySubs
    "www.subsro.test",     // SubsRo
    "www.podnapisi.test",  // Podnapisi: the transfer names its zip answers by this name
};
const char* const kSiteNames[kSiteCount] = {"SP",      "SubTit", "DivxSubs",
                                            "AnySubs", "SubsRo", "Podnapisi"};
const char* const kSiteKeys[kSiteCount] = {"sp",      "subtit", "divxsubs",
                                           "anysubs", "subsro", "podnapisi"};

const char* const kPodnapisiPosterHost = "static.podnapisi.test";
const char* const kMovieDatabaseHost = "www.moviedb.test";
const char* const kYMoviesHost = "movies.ymovies.test";
const char* const kMakerSiteUrl = "http://www.kellbrook.test/";
const char* const kDonationAccount = "donate@kellbrook.test";

}  // namespace orvane
