/*
 * Turns one Set-Cookie header into a Cookie and decides whether the origin may set it, along with
 * the matching rules for sending cookies later. ReadSetCookie splits off the name=value pair and
 * defaults the domain to the lower-case origin host and the path to the origin path's folder.
 * ReadAttributes then applies each ";"-separated attribute, and MaySet checks the resulting domain
 * against public suffixes and the host. CookieDomainMatches serves both that check and sending,
 * CookiePathMatches and IsExpired serve sending, and all take the time or host from the caller.
 */
#include "platform/SetCookie.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "platform/PublicSuffix.h"

namespace orvane {

namespace {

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

// "/a/b/c" gives "/a/b"; "/a", "" or a path without a slash gives "/".
std::string DefaultPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// now + seconds, kept inside time_t; zero or less means "already expired".
time_t ExpiryAfter(const std::string& value, time_t now) {
  // Non-numeric text reads as 0, so "abc" expires the cookie.
  const long long seconds = std::strtoll(value.c_str(), nullptr, 10);
  // Returns 1, not 0, because 0 would mean a session cookie.
  if (seconds <= 0) return 1;
  const time_t latest = std::numeric_limits<time_t>::max();
  // Comparing against latest - now avoids overflow: a huge Max-Age clamps to the largest time_t.
  return seconds > latest - now ? latest : now + static_cast<time_t>(seconds);
}

// Applies one attribute after "name=value".
void ReadAttribute(Cookie& cookie, const std::string& key, const std::string& value, time_t now,
                   bool& maxAgeSeen) {
  // Applies to every attribute: an over-long one is skipped entirely.
  if (value.size() > kMaxCookieAttributeBytes) return;
  if (key == "domain" && !value.empty()) {
    // ".Example.com" becomes "example.com"; any Domain makes the cookie reach subdomains.
    cookie.domain = Lower(value[0] == '.' ? value.substr(1) : value);
    cookie.hostOnly = false;
  } else if (key == "path" && !value.empty() && value[0] == '/') {
    cookie.path = value;
  } else if (key == "secure") {
    cookie.secure = true;
  } else if (key == "max-age" && !value.empty()) {
    cookie.expires = ExpiryAfter(value, now);
    // Max-Age wins in either order: it overwrites an earlier Expires, and a later Expires is
    // skipped.
    maxAgeSeen = true;
  } else if (key == "expires" && !maxAgeSeen) {
    const time_t when = curl_getdate(value.c_str(), nullptr);
    // curl_getdate returns -1 when it cannot parse the date; dates at or before the epoch become 1
    // so they still mean expired.
    if (when != -1) cookie.expires = when <= 0 ? 1 : when;
  }
}

void ReadAttributes(Cookie& cookie, const std::string& attributes, time_t now) {
  bool maxAgeSeen = false;
  size_t pos = 0;
  // <= lets the text after the last ';' be read too; empty items give an empty key and change
  // nothing. Keys are lowered, so "SECURE" counts.
  while (pos <= attributes.size()) {
    size_t end = attributes.find(';', pos);
    if (end == std::string::npos) end = attributes.size();
    const std::string item = attributes.substr(pos, end - pos);
    pos = end + 1;
    const size_t equals = item.find('=');
    const std::string key = Lower(Trim(item.substr(0, equals)));
    const std::string value =
        equals == std::string::npos ? std::string() : Trim(item.substr(equals + 1));
    ReadAttribute(cookie, key, value, now, maxAgeSeen);
  }
}

// A site may set cookies for itself or for a domain it belongs to, never for a public suffix
// such as "test" or "co.uk": those would reach every other site under it. A public suffix that
// is the host itself only makes the cookie the host's own.
bool MaySet(Cookie& cookie, const std::string& host) {
  // Host "localhost" with Domain=localhost is kept as host-only; host "a.test" with Domain=test is
  // refused.
  if (!cookie.hostOnly && IsPublicSuffix(cookie.domain)) {
    if (cookie.domain != host) return false;
    cookie.hostOnly = true;
  }
  return CookieDomainMatches(cookie.domain, cookie.hostOnly, host);
}

}  // namespace

std::optional<Cookie> ReadSetCookie(const UrlParts& origin, const std::string& line, time_t now) {
  const std::string text = StripLineBreaks(line);
  const size_t semicolon = text.find(';');
  const std::string pair = text.substr(0, semicolon);
  const size_t equals = pair.find('=');
  // A pair without '=' is refused outright.
  if (equals == std::string::npos) return std::nullopt;
  Cookie cookie;
  cookie.name = Trim(pair.substr(0, equals));
  cookie.value = Trim(pair.substr(equals + 1));
  // Only name and value count toward the limit; attributes are limited one by one.
  if (cookie.name.empty() || cookie.name.size() + cookie.value.size() > kMaxCookieBytes)
    return std::nullopt;
  const std::string host = Lower(origin.host);
  cookie.domain = host;
  cookie.path = DefaultPath(origin.path);
  if (semicolon != std::string::npos) ReadAttributes(cookie, text.substr(semicolon + 1), now);
  if (!MaySet(cookie, host)) return std::nullopt;
  return cookie;
}

bool CookieDomainMatches(const std::string& domain, bool hostOnly, const std::string& host) {
  if (host == domain) return true;
  // An address matches only itself: "0.0.1" is no parent of "127.0.0.1".
  if (hostOnly || host.size() <= domain.size() || IsIpAddress(host)) return false;
  return host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
         host[host.size() - domain.size() - 1] == '.';
}

bool CookiePathMatches(const std::string& cookiePath, const std::string& path) {
  // Cookie path "/docs" matches "/docs" and "/docs/a" but not "/docsx"; "/docs/" matches
  // "/docs/a".
  if (path.rfind(cookiePath, 0) != 0) return false;
  return path.size() == cookiePath.size() || cookiePath.back() == '/' ||
         path[cookiePath.size()] == '/';
}

bool IsExpired(const Cookie& cookie, time_t now) {
  // A session cookie (0) never expires here; an expiry equal to now counts as expired.
  return cookie.expires != 0 && cookie.expires <= now;
}

}  // namespace orvane
