// One Set-Cookie line read into a cookie, with the checks that decide whether the site that
// sent it may set it at all.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include "platform/Internet.h"

namespace orvane {

// Larger cookies are refused, as browsers do: name and value together, and each attribute
// value (a longer attribute is ignored).
constexpr std::size_t kMaxCookieBytes = 4096;
constexpr std::size_t kMaxCookieAttributeBytes = 1024;

struct Cookie {
  std::string name;
  std::string value;
  std::string domain;    // lower case, without a leading dot
  bool hostOnly = true;  // no Domain attribute: only the host that set it
  std::string path;
  bool secure = false;
  time_t expires = 0;  // 0: a session cookie; an expiry in the past deletes the cookie
};

// Reads a Set-Cookie value received from origin at the time now. Nothing when the line has no
// name, the cookie is too large, or its Domain is a public suffix or not one the origin
// belongs to.
std::optional<Cookie> ReadSetCookie(const UrlParts& origin, const std::string& line, time_t now);

// Whether a cookie of this domain goes to host (both lower case).
bool CookieDomainMatches(const std::string& domain, bool hostOnly, const std::string& host);

// Whether a cookie of this path goes to a request for path.
bool CookiePathMatches(const std::string& cookiePath, const std::string& path);

bool IsExpired(const Cookie& cookie, time_t now);

}  // namespace orvane
