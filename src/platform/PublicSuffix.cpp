#include "platform/PublicSuffix.h"

#include <arpa/inet.h>
#include <libpsl.h>

namespace orvane {

namespace {

// The newer of the list built into libpsl and the one the system keeps up to date
// (Debian's publicsuffix package); loaded once, never freed, only read afterwards.
const psl_ctx_t* List() {
  static const psl_ctx_t* const list = []() -> const psl_ctx_t* {
    if (const psl_ctx_t* latest = psl_latest(nullptr)) return latest;
    return psl_builtin();
  }();
  return list;
}

}  // namespace

bool IsPublicSuffix(const std::string& domain) {
  // A single label is a top-level domain, listed or not: reserved names such as "test" or
  // "localhost" must never carry a cookie to every host under them.
  if (domain.find('.') == std::string::npos || domain.find('\0') != std::string::npos) return true;
  const psl_ctx_t* list = List();
  return list != nullptr && psl_is_public_suffix(list, domain.c_str()) != 0;
}

bool IsIpAddress(const std::string& host) {
  if (host.starts_with('[')) return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

std::string BaseDomain(const std::string& host) {
  const psl_ctx_t* list = List();
  if (list == nullptr || IsIpAddress(host)) return host;
  const char* base = psl_registrable_domain(list, host.c_str());
  return base != nullptr ? std::string(base) : host;
}

}  // namespace orvane
