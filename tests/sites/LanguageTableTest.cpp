/*
 * Checks the language table that feeds the language box and the per-site search codes, row by row
 * against a copy written out in full here. Each row can be found either by its index, with a null
 * name, or by its exact name, with row -1, and both lookups must give the same site mask and
 * codes. GetSiteCode is static and takes a single site bit; any other mask gives -1, the same
 * value as a language that site does not list. When a row index is given it takes precedence over
 * the name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sites/Sub_Language.h"

namespace orvane {
namespace {

// One row of the expected table: its index, its name, its code on each of four sites (-1 where
// that site has none) and its site mask.
struct LanguageRow {
  int32_t row;
  const char* name;
  int32_t subTit;
  int32_t divxSubs;
  int32_t anySubs;
  int32_t podnapisi;
  uint32_t siteBits;
};

// The whole table as the sites and the language box know it.
const std::vector<LanguageRow> kTable = {
    {0, "Albanian", -1, 62, -1, 29, 72},
    {1, "Arabic", -1, 40, 8, 12, 88},
    {2, "Belarus", -1, 98, -1, 50, 72},
    {3, "Big 5 code", -1, 57, -1, -1, 8},
    {4, "Bosnian", -1, 96, 49, 10, 88},
    {5, "Bulgarian", -1, 15, 5, 33, 88},
    {6, "Bulgarian/English", -1, 20, -1, -1, 8},
    {7, "Catalan", -1, 68, -1, 53, 72},
    {8, "Chinese", -1, 24, 134, 17, 88},
    {9, "Croatian", -1, 25, 25, 38, 88},
    {10, "Czech", 18, 8, 21, 7, 92},
    {11, "Danish", -1, 14, 38, 24, 88},
    {12, "Dutch", -1, 18, 6, 23, 88},
    {13, "Dutch/English", -1, 41, -1, -1, 8},
    {14, "English", 2, 2, 2, 2, 92},
    {15, "English - Hearing Impaired", -1, 28, -1, -1, 8},
    {16, "English/German", -1, 19, -1, -1, 8},
    {17, "Esperanto", -1, 99, -1, -1, 8},
    {18, "Estonian", -1, 60, 40, 20, 88},
    {19, "Farsi (Persian)", -1, 97, -1, 52, 72},
    {20, "Finnish", -1, 100, 15, 31, 88},
    {21, "French", 7, 12, 4, 8, 92},
    {22, "German", 4, 4, 3, 5, 92},
    {23, "German - Hearing Impaired", -1, 29, -1, -1, 8},
    {24, "Greek", -1, 11, 9, 16, 88},
    {25, "Hebrew", -1, 38, 34, 22, 88},
    {26, "Hungarian", 20, 16, 20, 15, 92},
    {27, "Hungarian/English", -1, 33, -1, -1, 8},
    {28, "Icelandic", -1, 21, -1, 6, 72},
    {29, "Italian", 5, 13, 11, 9, 92},
    {30, "Japanese", -1, 31, 27, 11, 88},
    {31, "Korean", -1, 23, 31, 4, 88},
    {32, "Latvian", -1, 58, 30, 21, 88},
    {33, "Lithuanian", -1, 66, 29, 19, 88},
    {34, "Macedonian (FYROM)", -1, 70, 18, 35, 88},
    {35, "N/A", -1, 1, -1, -1, 8},
    {36, "Norwegian", -1, 5, 14, 3, 88},
    {37, "Polish", -1, 6, 28, 26, 88},
    {38, "Portuguese", 6, 10, 12, 32, 92},
    {39, "Portuguese Brazilian", -1, 17, -1, 48, 72},
    {40, "Romanian", 1, 30, 19, 13, 126},
    {41, "Russian", 19, 27, 17, 27, 92},
    {42, "Serbian", -1, 59, 24, 36, 88},
    {43, "Slovak", -1, 61, 22, 37, 88},
    {44, "Slovenian", -1, 56, -1, 1, 72},
    {45, "Spanish", 3, 9, 10, 28, 92},
    {46, "Swedish", -1, 7, 13, 25, 88},
    {47, "Thai", -1, 69, 112, 44, 88},
    {48, "Turkish", -1, 22, 16, 30, 88},
    {49, "Ukrainian", -1, 101, -1, 46, 72},
    {50, "Urdu", -1, 35, -1, -1, 8},
    {51, "Vietnamese", -1, 63, -1, 51, 72},
    {52, "Unknown", 0, 64, -1, -1, 12},
};

// nameIndex, imageIndex and rowIndex all equal the row's position, which the lookup by row relies
// on.
TEST(LanguageTable, HasFiftyThreeRowsWithTheirOwnIndexes) {
  const Sub_Language table;
  ASSERT_EQ(table.GetCount(), 53);
  ASSERT_EQ(table.entries.size(), 53u);
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    const Sub_Language::Entry& entry = table.entries[row];
    EXPECT_EQ(entry.nameIndex, row);
    EXPECT_EQ(entry.imageIndex, row);
    EXPECT_EQ(entry.rowIndex, row);
  }
}

// Each row is checked by index and by name. GetSiteCode is checked by index for all four coded
// sites, and by name for Podnapisi and DivxSubs.
TEST(LanguageTable, EveryRowHasItsNameSiteBitsAndCodes) {
  const Sub_Language table;
  ASSERT_EQ(kTable.size(), static_cast<size_t>(table.GetCount()));
  for (const LanguageRow& expected : kTable) {
    SCOPED_TRACE(expected.name);
    const int32_t row = expected.row;
    EXPECT_STREQ(table.GetName(row), expected.name);
    EXPECT_EQ(table.GetSiteBits(nullptr, row), expected.siteBits);
    EXPECT_EQ(table.GetSiteBits(expected.name, -1), expected.siteBits);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_SUBTIT, nullptr, row), expected.subTit);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_DIVXSUBS, nullptr, row), expected.divxSubs);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_ANYSUBS, nullptr, row), expected.anySubs);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_PODNAPISI, nullptr, row), expected.podnapisi);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_PODNAPISI, expected.name, -1), expected.podnapisi);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_DIVXSUBS, expected.name, -1), expected.divxSubs);
  }
}

// Only the Romanian row carries the SP and SubsRo bits. Its full mask, 126, equals
// AllSites().Bits().
TEST(LanguageTable, OnlyRomanianIsServedBySpAndSubsRo) {
  const Sub_Language table;
  for (int32_t row = 0; row < table.GetCount(); ++row) {
    const bool romanian = std::string(table.GetName(row)) == "Romanian";
    SCOPED_TRACE(table.GetName(row));
    EXPECT_EQ((table.GetSiteBits(nullptr, row) & SITE_SP) != 0, romanian);
    EXPECT_EQ((table.GetSiteBits(nullptr, row) & SITE_SUBSRO) != 0, romanian);
  }
  EXPECT_EQ(table.GetSiteBits("Romanian", -1), AllSites().Bits());
}

TEST(LanguageTable, SiteBitsOfSomeRows) {
  const Sub_Language table;
  const struct {
    int32_t row;
    uint32_t bits;
  } cases[] = {{40, 126}, {35, 8}, {52, 12}, {14, 92}, {3, SITE_DIVXSUBS}};
  for (const auto& c : cases) {
    EXPECT_EQ(table.GetSiteBits(nullptr, c.row), c.bits) << "row " << c.row;
  }
}

// A row index of 0 or more is used instead of the name. "Romanian" with row 3 gives row 3's mask,
// and with row 14 gives English's Podnapisi code, 2.
TEST(LanguageTable, RowWinsOverName) {
  const Sub_Language table;
  EXPECT_EQ(table.GetSiteBits("Romanian", 3), SITE_DIVXSUBS);
  EXPECT_EQ(Sub_Language::GetSiteCode(SITE_PODNAPISI, "Romanian", 14), 2);
}

// Matching is exact and case sensitive, with no trimming and no prefix match. An unknown name
// gives mask 0 and code -1.
TEST(LanguageTable, NameLookUpIsExact) {
  const Sub_Language table;
  const char* const unknown[] = {"romanian", "ROMANIAN", "Romanian ", " Romanian",
                                 "Roman",    "",         "Klingon"};
  for (const char* name : unknown) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.GetSiteBits(name, -1), 0u);
    EXPECT_EQ(Sub_Language::GetSiteCode(SITE_PODNAPISI, name, -1), -1);
  }
}

TEST(LanguageTable, SiteCodesByName) {
  const struct {
    uint32_t site;
    const char* name;
    int32_t code;
  } cases[] = {
      {SITE_PODNAPISI, "Slovenian", 1},   {SITE_PODNAPISI, "English", 2},
      {SITE_PODNAPISI, "Big 5 code", -1}, {SITE_PODNAPISI, "Romanian", 13},
      {SITE_SUBTIT, "Unknown", 0},  // a real code, not the missing mark
      {SITE_SUBTIT, "Romanian", 1},       {SITE_ANYSUBS, "Chinese", 134},
      {SITE_DIVXSUBS, "Ukrainian", 101},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sub_Language::GetSiteCode(c.site, c.name, -1), c.code) << c.name << " " << c.site;
  }
}

// A mask that is not exactly one of the four coded sites gives -1, whether it is SP, SubsRo, 0, 1,
// a combination of sites or the unused bit 128.
TEST(LanguageTable, SitesWithoutCodeListsGiveMinusOne) {
  const uint32_t sites[] = {
      SITE_SP, SITE_SUBSRO, 0, 1, AllSites().Bits(), SITE_SUBTIT | SITE_PODNAPISI, 128};
  for (const uint32_t site : sites) {
    EXPECT_EQ(Sub_Language::GetSiteCode(site, "Romanian", -1), -1) << site;
    EXPECT_EQ(Sub_Language::GetSiteCode(site, nullptr, 14), -1) << site;
  }
}

}  // namespace
}  // namespace orvane
