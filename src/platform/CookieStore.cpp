#include "platform/CookieStore.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <mutex>
#include <vector>

#include "platform/Internet.h"

namespace orvane {

namespace {

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;    // lower case, without a leading dot
  bool hostOnly = true;  // no Domain attribute: only the host that set it
  std::string path;
  bool secure = false;
  time_t expires = 0;  // 0: a session cookie
  unsigned long order = 0;
};

struct Jar {
  std::mutex mutex;
  std::vector<Cookie> cookies;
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

std::string Trim(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return text.substr(start, end - start + 1);
}

bool DomainMatches(const Cookie& cookie, const std::string& host) {
  if (host == cookie.domain) return true;
  if (cookie.hostOnly || host.size() <= cookie.domain.size()) return false;
  return host.compare(host.size() - cookie.domain.size(), cookie.domain.size(), cookie.domain) ==
             0 &&
         host[host.size() - cookie.domain.size() - 1] == '.';
}

bool PathMatches(const std::string& cookiePath, const std::string& path) {
  if (path.rfind(cookiePath, 0) != 0) return false;
  return path.size() == cookiePath.size() || cookiePath.back() == '/' ||
         path[cookiePath.size()] == '/';
}

std::string DefaultPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsExpired(const Cookie& cookie, time_t now) {
  return cookie.expires != 0 && cookie.expires <= now;
}

// Reads the attributes after "name=value"; false when the cookie must be refused.
bool ReadAttributes(Cookie& cookie, const std::string& attributes, const UrlParts& origin) {
  bool maxAgeSeen = false;
  size_t pos = 0;
  while (pos <= attributes.size()) {
    size_t end = attributes.find(';', pos);
    if (end == std::string::npos) end = attributes.size();
    const std::string item = attributes.substr(pos, end - pos);
    pos = end + 1;
    const size_t equals = item.find('=');
    const std::string key = Lower(Trim(item.substr(0, equals)));
    const std::string value =
        equals == std::string::npos ? std::string() : Trim(item.substr(equals + 1));
    if (key == "domain" && !value.empty()) {
      cookie.domain = Lower(value[0] == '.' ? value.substr(1) : value);
      cookie.hostOnly = false;
    } else if (key == "path" && !value.empty() && value[0] == '/') {
      cookie.path = value;
    } else if (key == "secure") {
      cookie.secure = true;
    } else if (key == "max-age" && !value.empty()) {
      const long seconds = std::atol(value.c_str());
      cookie.expires = seconds <= 0 ? 1 : std::time(nullptr) + seconds;
      maxAgeSeen = true;
    } else if (key == "expires" && !maxAgeSeen) {
      const time_t when = curl_getdate(value.c_str(), nullptr);
      if (when != -1) cookie.expires = when <= 0 ? 1 : when;
    }
  }
  // A site may only set cookies for itself or a domain it belongs to.
  return DomainMatches(cookie, Lower(origin.host));
}

}  // namespace

CookieStore& CookieStore::Instance() {
  static CookieStore store;
  return store;
}

void CookieStore::Store(const std::string& url, const std::string& setCookie) {
  const auto origin = CrackUrl(url);
  if (!origin) return;
  const std::string text = StripLineBreaks(setCookie);
  const size_t semicolon = text.find(';');
  const std::string pair = text.substr(0, semicolon);
  const size_t equals = pair.find('=');
  if (equals == std::string::npos) return;
  Cookie cookie;
  cookie.name = Trim(pair.substr(0, equals));
  cookie.value = Trim(pair.substr(equals + 1));
  if (cookie.name.empty()) return;
  cookie.domain = Lower(origin->host);
  cookie.path = DefaultPath(origin->path);
  if (semicolon != std::string::npos &&
      !ReadAttributes(cookie, text.substr(semicolon + 1), *origin))
    return;

  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  std::erase_if(jar.cookies, [&](const Cookie& old) {
    return old.name == cookie.name && old.domain == cookie.domain && old.path == cookie.path;
  });
  if (IsExpired(cookie, std::time(nullptr))) return;  // an expiry in the past deletes it
  cookie.order = ++jar.counter;
  jar.cookies.push_back(std::move(cookie));
}

std::string CookieStore::Query(const std::string& url) const {
  const auto target = CrackUrl(url);
  if (!target) return {};
  const std::string host = Lower(target->host);
  const time_t now = std::time(nullptr);
  Jar& jar = TheJar();
  std::vector<const Cookie*> matches;
  std::lock_guard lock(jar.mutex);
  for (const Cookie& cookie : jar.cookies) {
    if (IsExpired(cookie, now) || !DomainMatches(cookie, host) ||
        !PathMatches(cookie.path, target->path))
      continue;
    if (cookie.secure && target->scheme != "https") continue;
    matches.push_back(&cookie);
  }
  // Longer paths first, then the older cookie first.
  std::sort(matches.begin(), matches.end(), [](const Cookie* a, const Cookie* b) {
    return a->path.size() != b->path.size() ? a->path.size() > b->path.size() : a->order < b->order;
  });
  std::string text;
  for (const Cookie* cookie : matches) {
    if (!text.empty()) text += "; ";
    text += cookie->name + "=" + cookie->value;
  }
  return text;
}

void CookieStore::Clear() {
  Jar& jar = TheJar();
  std::lock_guard lock(jar.mutex);
  jar.cookies.clear();
}

}  // namespace orvane
