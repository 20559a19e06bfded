#include "platform/CookieStore.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/Internet.h"
#include "platform/PublicSuffix.h"
#include "platform/SetCookie.h"

namespace orvane {

namespace {

struct StoredCookie {
  Cookie cookie;
  unsigned long order = 0;  // when it was set: larger is later
};

// A site's cookies in the order they were set, oldest first.
using SiteCookies = std::vector<StoredCookie>;

// Cookies are kept by site (registered domain): a request only ever looks at its own site's
// few cookies, and the per-site limit is a size check.
struct Jar {
  std::mutex mutex;
  std::unordered_map<std::string, SiteCookies> sites;  // never empty
  std::map<unsigned long, std::string> ages;           // order -> site, oldest first
  unsigned long counter = 0;
};

// Never destroyed: a worker may still store cookies while the program ends.
Jar& TheJar() {
  static Jar* jar = new Jar;
  return *jar;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

SiteCookies::iterator Forget(Jar& jar, SiteCookies& site, SiteCookies::iterator it) {
  jar.ages.erase(it->order);
  return site.erase(it);
}

// Makes room for one more cookie of a site: expired ones go first, then the oldest.
void MakeRoom(Jar& jar, SiteCookies& site, time_t now) {
  for (auto it = site.begin(); it != site.end();)
    it = IsExpired(it->cookie, now) ? Forget(jar, site, it) : std::next(it);
  while (site.size() >= kMaxCookiesPerSite) Forget(jar, site, site.begin());
}

// Drops the cookie set longest ago, whatever its site.
void DropOldest(Jar& jar) {
  const auto [order, name] = *jar.ages.begin();
  const auto site = jar.sites.find(name);
  auto& cookies = site->second;
  Forget(jar, cookies,
         std::lower_bound(cookies.begin(), cookies.end(), order,
                          [](const StoredCookie& c, unsigned long o) { return c.order < o; }));
  if (cookies.empty()) jar.sites.erase(site);
}

}  // namespace

CookieStore& CookieStore::Instance() {
  static CookieStore store;
  return store;
}

void CookieStore::Store(const std::string& url, const std::string& setCookie) {
  const auto origin = CrackUrl(url);
  if (!origin) return;
  const time_t now = std::time(nullptr);
  auto cookie = ReadSetCookie(*origin, setCookie, now);
  if (!cookie) return;
  const std::string siteName = BaseDomain(cookie->domain);

  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  auto& site = jar.sites[siteName];
  const auto same = std::find_if(site.begin(), site.end(), [&](const StoredCookie& old) {
    return old.cookie.name == cookie->name && old.cookie.domain == cookie->domain &&
           old.cookie.path == cookie->path;
  });
  if (same != site.end()) Forget(jar, site, same);
  if (IsExpired(*cookie, now)) {  // an expiry in the past deletes it
    if (site.empty()) jar.sites.erase(siteName);
    return;
  }
  MakeRoom(jar, site, now);
  const unsigned long order = ++jar.counter;
  site.push_back({std::move(*cookie), order});
  jar.ages.emplace(order, siteName);
  while (jar.ages.size() > kMaxCookies) DropOldest(jar);
}

std::string CookieStore::Query(const std::string& url) const {
  const auto target = CrackUrl(url);
  if (!target) return {};
  const std::string host = Lower(target->host);
  const std::string siteName = BaseDomain(host);
  const time_t now = std::time(nullptr);
  Jar& jar = TheJar();
  std::vector<const StoredCookie*> matches;
  std::lock_guard lock(jar.mutex);
  const auto site = jar.sites.find(siteName);
  if (site == jar.sites.end()) return {};
  for (const StoredCookie& stored : site->second) {
    const Cookie& cookie = stored.cookie;
    if (IsExpired(cookie, now) || !CookieDomainMatches(cookie.domain, cookie.hostOnly, host) ||
        !CookiePathMatches(cookie.path, target->path))
      continue;
    if (cookie.secure && target->scheme != "https") continue;
    matches.push_back(&stored);
  }
  // Longer paths first, then the older cookie first.
  std::sort(matches.begin(), matches.end(), [](const StoredCookie* a, const StoredCookie* b) {
    return a->cookie.path.size() != b->cookie.path.size()
               ? a->cookie.path.size() > b->cookie.path.size()
               : a->order < b->order;
  });
  std::string text;
  for (const StoredCookie* stored : matches) {
    if (!text.empty()) text += "; ";
    text += stored->cookie.name + "=" + stored->cookie.value;
  }
  return text;
}

std::size_t CookieStore::Count() const {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  return jar.ages.size();
}

void CookieStore::Clear() {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  jar.sites.clear();
  jar.ages.clear();
}

}  // namespace orvane
