// The fixed table of subtitle languages, the sites that serve each, and the sites' codes.
#pragma once

#include <cstdint>
#include <vector>

#include "sites/SiteTable.h"

namespace orvane {

// The codes of the sites that take a language, one per row of the table (-1: none).
extern const LanguageCodes kSubTitCodes;
extern const LanguageCodes kDivxSubsCodes;
extern const LanguageCodes kAnySubsCodes;
extern const LanguageCodes kPodnapisiCodes;

class Sub_Language {
 public:
  struct Entry {
    int32_t nameIndex = 0;
    int32_t imageIndex = 0;
    int32_t rowIndex = 0;
    uint32_t siteBits = 0;
  };

  Sub_Language();
  int32_t GetCount() const { return count; }
  // row must lie in 0..GetCount()-1.
  const char* GetName(int32_t row) const;
  // By row when row >= 0 (name ignored), else by exact name; 0 for an unknown name.
  uint32_t GetSiteBits(const char* name, int32_t row) const;
  // The code of the site with this bit (a site row with language codes); -1 for any other
  // site value, an unknown name, or a language the site has no code for.
  static int32_t GetSiteCode(uint32_t siteBit, const char* name, int32_t row);

  int32_t count = 0;
  std::vector<Entry> entries;
};

}  // namespace orvane
