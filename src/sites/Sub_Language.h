// The fixed table of subtitle languages, the sites that serve each, and the sites' codes.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

constexpr uint32_t SITE_SP = 2;
constexpr uint32_t SITE_SUBTIT = 4;
constexpr uint32_t SITE_DIVXSUBS = 8;
constexpr uint32_t SITE_ANYSUBS = 16;
constexpr uint32_t SITE_SUBSRO = 32;
constexpr uint32_t SITE_PODNAPISI = 64;
constexpr uint32_t SITE_ALL = 126;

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
  // The code list of SITE_SUBTIT, SITE_DIVXSUBS, SITE_ANYSUBS or SITE_PODNAPISI; -1 for any
  // other site value, an unknown name, or a language the site has no code for.
  static int32_t GetSiteCode(uint32_t siteBit, const char* name, int32_t row);

  int32_t count = 0;
  std::vector<Entry> entries;
};

}  // namespace orvane
