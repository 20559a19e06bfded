// Public suffixes (libpsl over the system's list): names under which anyone may register a
// domain, such as "com", "co.uk" or "github.io". No site may set a cookie for one of them.
#pragma once

#include <string>

namespace orvane {

// True for a public suffix, for any name of a single label ("test", "localhost", "example")
// whether or not the list names it, and for the empty name. Expects lower case.
bool IsPublicSuffix(const std::string& domain);

// True for an IPv4 address or a bracketed IPv6 address, as URL hosts are written.
bool IsIpAddress(const std::string& host);

// The domain a host was registered under, one label below its public suffix
// ("www.site.co.uk" -> "site.co.uk"); the host itself for an address, a public suffix or a
// name the list cannot place. Expects lower case.
std::string BaseDomain(const std::string& host);

}  // namespace orvane
