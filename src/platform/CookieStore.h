// The process-wide cookie store, fed by every answer's Set-Cookie and queried by URL.
#pragma once

#include <string>

namespace orvane {

class CookieStore {
 public:
  static CookieStore& Instance();
  // Takes one Set-Cookie value received from the given address.
  void Store(const std::string& url, const std::string& setCookie);
  // "name=value; name2=value2" for every live cookie that matches the address's host,
  // path and scheme; empty when none. Never holds CR or LF.
  std::string Query(const std::string& url) const;
  void Clear();
};

}  // namespace orvane
