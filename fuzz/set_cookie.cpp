// The Set-Cookie reader and the cookie store on lines a server sends. The first byte picks the
// address that sends them; the rest is one Set-Cookie value per line.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "FuzzCheck.h"
#include "platform/CookieStore.h"
#include "platform/Internet.h"
#include "platform/PublicSuffix.h"
#include "platform/SetCookie.h"

namespace {

const char* const kOrigins[] = {"http://www.site.test/dir/page", "https://a.b.site.co.uk/",
                                "http://127.0.0.1/x/y", "http://localhost/",
                                "http://me.github.io/p/q"};

size_t Pairs(const std::string& header) {
  if (header.empty()) return 0;
  size_t count = 1;
  for (size_t at = header.find("; "); at != std::string::npos; at = header.find("; ", at + 2))
    ++count;
  return count;
}

void CheckCookie(const orvane::Cookie& cookie, const std::string& host) {
  FUZZ_REQUIRE(!cookie.name.empty());
  FUZZ_REQUIRE(cookie.name.size() + cookie.value.size() <= orvane::kMaxCookieBytes);
  FUZZ_REQUIRE(!cookie.path.empty() && cookie.path[0] == '/');
  for (const std::string* part : {&cookie.name, &cookie.value, &cookie.domain, &cookie.path})
    FUZZ_REQUIRE(part->find_first_of("\r\n") == std::string::npos);
  // Never a public suffix, unless it is the sending host itself and stays with it.
  FUZZ_REQUIRE(!orvane::IsPublicSuffix(cookie.domain) ||
               (cookie.hostOnly && cookie.domain == host));
  FUZZ_REQUIRE(orvane::CookieDomainMatches(cookie.domain, cookie.hostOnly, host));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string origin = kOrigins[data[0] % (sizeof kOrigins / sizeof kOrigins[0])];
  const auto parts = orvane::CrackUrl(origin);
  FUZZ_REQUIRE(parts.has_value());
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  orvane::CookieStore& store = orvane::CookieStore::Instance();
  store.Clear();
  size_t lines = 0;
  for (size_t start = 0; start <= text.size(); ++lines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (const auto cookie = orvane::ReadSetCookie(*parts, line, std::time(nullptr)))
      CheckCookie(*cookie, parts->host);
    store.Store(origin, line);
  }
  FUZZ_REQUIRE(store.Count() <= lines && store.Count() <= orvane::kMaxCookies);
  const std::string header = store.Query(origin);
  FUZZ_REQUIRE(header.find_first_of("\r\n") == std::string::npos);
  FUZZ_REQUIRE(Pairs(header) <= orvane::kMaxCookiesPerSite);
  // No origin shares a domain with this host: nothing may reach it.
  FUZZ_REQUIRE(store.Query("http://www.other.example/").empty());
  return 0;
}
