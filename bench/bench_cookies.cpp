// The cookie store under a flood: the time per stored cookie for 3,000 cookies (the store's
// limit) against 30,000 and 300,000, from one site and from as many sites as cookies. Flat
// ratios mean the work per cookie does not grow with the flood; a store that scanned all its
// cookies on each one would show the flood's size in them.
#include <cstdio>
#include <string>

#include "BenchUtil.h"
#include "platform/CookieStore.h"

namespace {

// Milliseconds per 1000 cookies set from one host, or each from a site of its own.
double PerThousand(int count, bool manySites) {
  orvane::CookieStore& store = orvane::CookieStore::Instance();
  const double ms = bench::MedianMs(3, [&] {
    store.Clear();
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      store.Store(manySites ? "http://www.s" + n + ".test/" : "http://www.flood.test/",
                  "c" + n + "=value; Path=/");
    }
  });
  return ms * 1000.0 / count;
}

}  // namespace

int main() {
  std::printf("cookie store flood, ms per 1000 cookies set (median of 3)\n");
  for (const bool manySites : {false, true}) {
    const double base = PerThousand(3000, manySites);
    std::printf("  %s\n", manySites ? "each from a site of its own" : "all from one host");
    std::printf("    %-8d: %6.2f ms\n", 3000, base);
    for (const int count : {30000, 300000}) {
      const double each = PerThousand(count, manySites);
      std::printf("    %-8d: %6.2f ms  ratio %5.2f (per cookie, against 3000)\n", count, each,
                  each / base);
    }
  }
  orvane::CookieStore& store = orvane::CookieStore::Instance();
  const double full = bench::MedianMs(5, [&] {
    for (int i = 0; i < 1000; ++i) store.Query("http://www.s299999.test/");
  });
  store.Clear();
  const double empty = bench::MedianMs(5, [&] {
    for (int i = 0; i < 1000; ++i) store.Query("http://www.s299999.test/");
  });
  std::printf("  1000 queries in a full store: %.2f ms, in an empty one: %.2f ms (ratio %.2f)\n",
              full, empty, full / empty);
  return 0;
}
