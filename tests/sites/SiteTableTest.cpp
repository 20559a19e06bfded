// The site table: the bits every stored setting and CLI mask relies on, and the host names.
#include <gtest/gtest.h>

#include <string>

#include "sites/SiteTable.h"
#include "sites/Sub_Language.h"

namespace orvane {
namespace {

// Row i holds bit 2 to the power i+1, so row 0 is 2 and row 5 is 64. Only the searched rows have
// both a search request builder and an answer reader, and only they have a settings key.
TEST(SiteTableTest, RowsKeepTheirKeysBitsAndSearchedFlags) {
  struct Row {
    const char* key;
    uint32_t bit;
    bool searched;
    const char* settingsKey;
  };
  const Row rows[] = {
      {"sp", 2, true, "www.subsplus.test"},    {"subtit", 4, false, nullptr},
      {"divxsubs", 8, false, nullptr},         {"anysubs", 16, false, nullptr},
      {"subsro", 32, true, "www.subsro.test"}, {"podnapisi", 64, true, "www.podnapisi.test"}};
  ASSERT_EQ(Sites().size(), std::size(rows));
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(rows[row].key);
    const Site& site = Sites()[row];
    EXPECT_STREQ(site.key, rows[row].key);
    EXPECT_EQ(SiteRow(rows[row].key), static_cast<int>(row));
    EXPECT_EQ(SiteBit(static_cast<int>(row)).Bits(), rows[row].bit);
    EXPECT_EQ(site.searchRequest != nullptr, rows[row].searched);
    EXPECT_EQ(site.readAnswer != nullptr, rows[row].searched);
    EXPECT_EQ(site.settingsKey ? std::string(site.settingsKey) : "",
              rows[row].settingsKey ? rows[row].settingsKey : "");
  }
  // SP, SUBSRO and PODNAPISI are 2|32|64 = 98. All six rows together are 2+4+8+16+32+64 = 126.
  EXPECT_EQ(SearchedSites().Bits(), uint32_t{SITE_SP | SITE_SUBSRO | SITE_PODNAPISI});
  EXPECT_EQ(AllSites().Bits(), 126u);
  // Key look-up ignores letter case but needs the whole key. SiteRow answers -1 for an unknown
  // key, while SiteByKey throws out_of_range.
  EXPECT_EQ(SiteRow("PodNapisi"), 5);
  EXPECT_EQ(SiteRow("podnapis"), -1);
  EXPECT_THROW(SiteByKey("nowhere"), std::out_of_range);
}

TEST(SiteTableTest, TheMaskHasRoomBeyondOneByte) {
  // Row 30 maps to bit 31, 0x80000000, so one 32-bit mask covers rows 0 to 30. OR-ing in SP adds
  // 0x2.
  const SiteMask wide = SiteBitOfRow(30) | SITE_SP;
  EXPECT_EQ(wide.Bits(), 0x80000002u);
  EXPECT_TRUE(wide.Has(SITE_SP));
  EXPECT_FALSE(wide.Has(SITE_SUBSRO));
  EXPECT_TRUE((wide & SITE_SUBSRO).Empty());
}

TEST(SiteTableTest, EveryHostIsReachedByItsName) {
  const std::pair<const char*, const char*> hosts[] = {
      {"sp", "www.subsplus.test"},
      {"subtit", "www.subtit.test"},
      {"divxsubs", "www.divxsubs.test"},
      {"anysubs", "www.anysubs.test"},
      {"subsro", "www.subsro.test"},
      {"podnapisi", "www.podnapisi.test"},
      {"podnapisi-posters", "static.podnapisi.test"},
      {"moviedb", "www.moviedb.test"},
      {"ymovies", "movies.ymovies.test"},
      {"sp-posters", ""},  // SP's posters lie on its own host, named in its pages
      {"nowhere", ""},
  };
  // HostNamed gives empty text for an unknown name and for "sp-posters".
  for (const auto& [name, host] : hosts) EXPECT_EQ(HostNamed(name), host) << name;
}

// SP posts src=<query> to /subtitleSearch/, with the referer equal to the url. Podnapisi uses a
// GET with the query in sK and fixed parameters, and its referer is the bare host.
TEST(SiteTableTest, SearchRequestsAreBuiltForTheHostGiven) {
  const SiteRequest sp = SiteByKey("sp").searchRequest("h.test", "The+Matrix", "English");
  EXPECT_STREQ(sp.method, "POST");
  EXPECT_EQ(sp.url, "http://h.test/subtitleSearch/");
  EXPECT_EQ(sp.body, "src=The+Matrix");
  EXPECT_EQ(sp.referer, sp.url);
  const SiteRequest podnapisi = SiteByKey("podnapisi").searchRequest("p.test", "Matrix", "English");
  EXPECT_STREQ(podnapisi.method, "GET");
  EXPECT_EQ(podnapisi.url,
            "http://p.test/ppodnapisi/search?tbsl=1&asdp=0&sK=Matrix&sJ=2&sY=&sAKA=1&sXML=1");
  EXPECT_EQ(podnapisi.referer, "http://p.test");
}

}  // namespace
}  // namespace orvane
