// ContentDispositionFileName on any header value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "transfer/SendToServerThread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const auto name = orvane::ContentDispositionFileName(value);
  // find matches "name=" anywhere, so "filename=" counts too, and only the first occurrence is
  // used.
  const size_t at = value.find("name=");
  FUZZ_REQUIRE(name.has_value() == (at != std::string::npos));
  if (!name) return 0;
  FUZZ_REQUIRE(name->find_first_of("\"'") == std::string::npos);
  // Only quotes are removed from what follows "name=".
  const std::string rest = value.substr(at + 5);
  const auto quotes =
      std::count_if(rest.begin(), rest.end(), [](char c) { return c == '"' || c == '\''; });
  // For example, rest "a'b.txt" in double quotes has 9 characters and 3 quotes, so the name must
  // be the 6 characters ab.txt.
  FUZZ_REQUIRE(name->size() + static_cast<size_t>(quotes) == rest.size());
  return 0;
}
