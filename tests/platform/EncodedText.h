// Test fixtures in a legacy charset, made from readable UTF-8 with the C library's iconv.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace orvane::test {

// The UTF-8 text written in charset; throws when a character has no place there, so a
// fixture never silently loses the letter it is about.
inline std::string Encoded(const std::string& utf8, const std::string& charset) {
  iconv_t handle = iconv_open(charset.c_str(), "UTF-8");
  if (handle == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no charset " + charset);
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* outPos = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(handle, &in, &inLeft, &outPos, &outLeft);
  iconv_close(handle);
  if (result == static_cast<size_t>(-1)) throw std::runtime_error(utf8 + " has no " + charset);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace orvane::test
