// The cookie store as a hostile server meets it: cookies for whole top-level domains and public
// suffixes, for foreign domains, oversized cookies and floods.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/CookieStore.h"
#include "platform/SetCookie.h"

namespace orvane {
namespace {

// The store is reached through CookieStore::Instance() rather than owned by the fixture, so it is
// cleared before and after each test to keep one test's cookies out of another's counts.
class CookieStoreTest : public testing::Test {
 protected:
  void SetUp() override { store.Clear(); }
  void TearDown() override { store.Clear(); }
  CookieStore& store = CookieStore::Instance();
};

// Splits a Cookie header at each "; " into name=value pairs, so "a=1; b=2" gives {"a=1", "b=2"}.
// An empty header gives no pairs. Stepping past the two-byte separator moves start beyond the end
// after the last pair, which ends the loop.
std::vector<std::string> SplitPairs(const std::string& header) {
  std::vector<std::string> pairs;
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find("; ", start);
    if (end == std::string::npos) end = header.size();
    pairs.push_back(header.substr(start, end - start));
    start = end + 2;
  }
  return pairs;
}

// Builds the header the store is expected to send for prefix+first through prefix+last, in that
// order, each with value v. For example, Cookies("c", 10, 12) is "c10=v; c11=v; c12=v". The
// separator is added only after the first pair, and first > last gives "".
std::string Cookies(const std::string& prefix, int first, int last) {
  std::string header;
  for (int i = first; i <= last; ++i)
    header += (header.empty() ? "" : "; ") + prefix + std::to_string(i) + "=v";
  return header;
}

struct DomainCase {
  const char* what;
  const char* from;       // the address that sets it
  std::string setCookie;  // the Set-Cookie value
  const char* to;         // the address asked for afterwards
  std::string expected;   // its Cookie header
};

// Makes gtest name a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const DomainCase& c, std::ostream* out) { *out << c.what; }

class CookieDomainTest : public CookieStoreTest, public testing::WithParamInterface<DomainCase> {};

// One Set-Cookie is stored from one address and the header is read for another. An empty expected
// header means the cookie was refused or does not reach that host.
TEST_P(CookieDomainTest, ReachesOnlyTheHostsItMay) {
  const DomainCase& c = GetParam();
  store.Store(c.from, c.setCookie);
  EXPECT_EQ(store.Query(c.to), c.expected);
}

// One byte below kMaxCookieBytes. "n=" + kLongest has a name and value adding up to exactly
// kMaxCookieBytes and is kept, while "nn=" adds one byte and is refused. The '=' is therefore not
// counted.
const std::string kLongest(kMaxCookieBytes - 1, 'v');

// Beyond the domain rules, these cases show several other behaviours. A Secure cookie set over
// http is stored but only sent over https. A Path is matched by whole segments, so /docs does not
// reach /doc. A too-long Path attribute is dropped while the cookie is kept with its default path.
// A Max-Age too large for any integer still yields a live cookie, and a cookie with an empty name
// is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CookieDomainTest,
    testing::Values(
        // A whole top-level domain, listed or reserved, is nobody's to set.
        DomainCase{"tld", "http://www.site.test/", "s=1; Domain=test", "http://www.other.test/",
                   ""},
        DomainCase{"tld with a dot", "http://www.site.test/", "s=1; Domain=.test",
                   "http://www.other.test/", ""},
        DomainCase{"tld not even to its setter", "http://www.site.test/", "s=1; Domain=TEST",
                   "http://www.site.test/", ""},
        DomainCase{"listed tld", "http://www.site.com/", "s=1; Domain=com", "http://www.other.com/",
                   ""},
        DomainCase{"public suffix", "http://www.site.co.uk/", "s=1; Domain=co.uk",
                   "http://www.other.co.uk/", ""},
        DomainCase{"private suffix", "http://me.github.io/", "s=1; Domain=github.io",
                   "http://you.github.io/", ""},
        DomainCase{"foreign domain", "http://www.site.test/", "s=1; Domain=other.test",
                   "http://www.other.test/", ""},
        DomainCase{"a tail that is no label", "http://www.mysite.test/", "s=1; Domain=site.test",
                   "http://www.site.test/", ""},
        DomainCase{"a sub-domain of the setter", "http://site.test/", "s=1; Domain=www.site.test",
                   "http://www.site.test/", ""},
        DomainCase{"part of an address", "http://127.0.0.1/", "s=1; Domain=0.0.1",
                   "http://10.0.0.1/", ""},
        // What a site may set still works.
        DomainCase{"own parent domain", "http://www.site.co.uk/", "s=1; Domain=.Site.CO.UK",
                   "http://img.site.co.uk/", "s=1"},
        DomainCase{"own host as domain", "http://www.site.test/", "s=1; Domain=www.site.test",
                   "http://a.www.site.test/", "s=1"},
        DomainCase{"host-only stays on its host", "http://www.site.test/", "s=1",
                   "http://img.site.test/", ""},
        DomainCase{"host-only", "http://www.site.test/a/b", "s=1", "http://WWW.site.test/a/c",
                   "s=1"},
        DomainCase{"single-label host keeps its own", "http://localhost/", "s=1; Domain=localhost",
                   "http://localhost/", "s=1"},
        DomainCase{"single-label host's own is host-only", "http://localhost/",
                   "s=1; Domain=localhost", "http://www.localhost/", ""},
        DomainCase{"address", "http://127.0.0.1/", "s=1; Domain=127.0.0.1", "http://127.0.0.1/",
                   "s=1"},
        // Size: name and value together.
        DomainCase{"largest cookie", "http://www.site.test/", "n=" + kLongest,
                   "http://www.site.test/", "n=" + kLongest},
        DomainCase{"one byte too large", "http://www.site.test/", "nn=" + kLongest,
                   "http://www.site.test/", ""},
        DomainCase{"oversized path is ignored", "http://www.site.test/a/b",
                   "s=1; Path=/" + std::string(kMaxCookieAttributeBytes, 'p'),
                   "http://www.site.test/a/x", "s=1"},
        // The rest of the store's rules.
        DomainCase{"path", "http://www.site.test/", "s=1; Path=/docs", "http://www.site.test/doc",
                   ""},
        DomainCase{"secure over http", "https://www.site.test/", "s=1; Secure",
                   "http://www.site.test/", ""},
        DomainCase{"secure over https", "http://www.site.test/", "s=1; Secure",
                   "https://www.site.test/", "s=1"},
        DomainCase{"expired", "http://www.site.test/", "s=1; Expires=Thu, 01 Jan 1998 00:00:00 GMT",
                   "http://www.site.test/", ""},
        DomainCase{"huge max-age", "http://www.site.test/", "s=1; Max-Age=99999999999999999999999",
                   "http://www.site.test/", "s=1"},
        DomainCase{"no name", "http://www.site.test/", "=1", "http://www.site.test/", ""}));

// The refused s=2 shares its name with the host-only s=1. Refusing it must neither replace nor
// remove s=1, so the count stays 1.
TEST_F(CookieStoreTest, ARefusedDomainLeavesTheSettersCookieAlone) {
  store.Store("http://www.site.test/", "s=1");
  store.Store("http://www.site.test/", "s=2; Domain=test");
  EXPECT_EQ(store.Query("http://www.site.test/"), "s=1");
  EXPECT_EQ(store.Count(), 1u);
}

// Sixty cookies from one site leave only the last 50, c10 through c59, and the header lists them
// oldest first. The count must equal kMaxCookiesPerSite.
TEST_F(CookieStoreTest, ASiteKeepsItsNewestCookies) {
  for (int i = 0; i < 60; ++i) store.Store("http://www.site.test/", "c" + std::to_string(i) + "=v");
  EXPECT_EQ(store.Query("http://www.site.test/"), Cookies("c", 10, 59));
  EXPECT_EQ(store.Count(), kMaxCookiesPerSite);
  // Another site is not touched by the first one's limit.
  store.Store("http://www.other.test/", "o=1");
  EXPECT_EQ(store.Query("http://www.other.test/"), "o=1");
}

// Thirty domain cookies and thirty host-only cookies on thirty hosts make 60 for one site, so the
// 10 oldest go. Because they were set alternately, those are a0..a4 and the host-only cookies of
// b0..b4.
TEST_F(CookieStoreTest, TheSiteLimitCoversItsHostsAndDomainCookiesTogether) {
  for (int i = 0; i < 30; ++i) {
    store.Store("http://a.site.test/", "a" + std::to_string(i) + "=v; Domain=site.test");
    store.Store("http://b" + std::to_string(i) + ".site.test/", "b=v");
  }
  EXPECT_EQ(store.Count(), kMaxCookiesPerSite);
  // Set alternately, the oldest five of each went.
  EXPECT_EQ(store.Query("http://a.site.test/"), Cookies("a", 5, 29));
  // The host-only cookie of b4 is gone, so b4 sees only the surviving domain cookies. b5's own
  // cookie was set after a5 and before a6, so its header puts it between them: order follows time
  // of setting, not kind.
  EXPECT_EQ(store.Query("http://b4.site.test/"), Cookies("a", 5, 29));
  EXPECT_EQ(store.Query("http://b5.site.test/"), "a5=v; b=v; " + Cookies("a", 6, 29));
}

// Fifty cookies fill the site, and setting c0 again moves it to the newest place instead of
// keeping its old one. Storing c50 then evicts c1, the oldest left, so the header starts at c2 and
// c0=again comes just before c50.
TEST_F(CookieStoreTest, SettingACookieAgainMakesItTheNewest) {
  for (int i = 0; i < 50; ++i) store.Store("http://www.site.test/", "c" + std::to_string(i) + "=v");
  store.Store("http://www.site.test/", "c0=again");
  store.Store("http://www.site.test/", "c50=v");
  const auto pairs = SplitPairs(store.Query("http://www.site.test/"));
  ASSERT_EQ(pairs.size(), kMaxCookiesPerSite);
  EXPECT_EQ(pairs.front(), "c2=v");  // c1 was the oldest left
  EXPECT_EQ(pairs[pairs.size() - 2], "c0=again");
  EXPECT_EQ(pairs.back(), "c50=v");
}

TEST_F(CookieStoreTest, TheStoreKeepsItsNewestCookiesAcrossSites) {
  // This is one site more than the store can hold at the per-site limit. With the store evicting
  // its oldest cookies across sites, the overflow is exactly site0's 50 cookies when kMaxCookies
  // is a multiple of kMaxCookiesPerSite. site1 and the last site therefore keep all 50.
  const size_t sites = kMaxCookies / kMaxCookiesPerSite + 1;
  for (size_t site = 0; site < sites; ++site) {
    for (size_t i = 0; i < kMaxCookiesPerSite; ++i)
      store.Store("http://www.site" + std::to_string(site) + ".test/",
                  "c" + std::to_string(i) + "=v");
  }
  EXPECT_EQ(store.Count(), kMaxCookies);
  EXPECT_EQ(store.Query("http://www.site0.test/"), "");
  EXPECT_EQ(store.Query("http://www.site1.test/"), Cookies("c", 0, 49));
  EXPECT_EQ(store.Query("http://www.site" + std::to_string(sites - 1) + ".test/"),
            Cookies("c", 0, 49));
}

// 100k cookies from one host, from as many hosts of one site and from as many sites: the store
// and every Cookie header stay within the limits.
TEST_F(CookieStoreTest, AFloodStaysWithinTheLimits) {
  constexpr int kFlood = 100000;
  const std::string value(100, 'v');
  for (int i = 0; i < kFlood; ++i) {
    const std::string n = std::to_string(i);
    store.Store("http://www.flood.test/", "f" + n + "=" + value + "; Path=/");
    store.Store("http://h" + n + ".flood.test/", "g" + n + "=" + value + "; Domain=flood.test");
    store.Store("http://www.s" + n + ".test/", "s=" + value);
  }
  EXPECT_EQ(store.Count(), kMaxCookies);
  const std::string header = store.Query("http://www.flood.test/");
  EXPECT_EQ(SplitPairs(header).size(), kMaxCookiesPerSite);
  EXPECT_EQ(SplitPairs(header).back(), "g99999=" + value);
  // The 100,000 one-cookie sites push out the oldest of them, so the first site's cookie is gone
  // and the last one's remains.
  EXPECT_EQ(store.Query("http://www.s0.test/"), "");
  EXPECT_EQ(store.Query("http://www.s99999.test/"), "s=" + value);
}

}  // namespace
}  // namespace orvane
