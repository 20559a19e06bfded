// The process-wide cookie store, fed by every answer's Set-Cookie and queried by URL.
#pragma once

#include <cstddef>
#include <string>

namespace orvane {

// Browsers' usual limits: a site (everything under one registered domain, such as
// "site.co.uk") keeps at most this many cookies, and the store at most this many in all. Past
// either, the cookie set longest ago goes. They bound the Cookie header and the store's memory
// whatever a server sends.
constexpr std::size_t kMaxCookiesPerSite = 50;
constexpr std::size_t kMaxCookies = 3000;

class CookieStore {
 public:
  static CookieStore& Instance();
  // Takes one Set-Cookie value received from the given address.
  void Store(const std::string& url, const std::string& setCookie);
  // "name=value; name2=value2" for every live cookie that matches the address's host,
  // path and scheme; empty when none. Never holds CR or LF.
  std::string Query(const std::string& url) const;
  // The cookies held, live or expired.
  std::size_t Count() const;
  void Clear();
};

}  // namespace orvane
