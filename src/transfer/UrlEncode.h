// Query-string encoding of a user's text.
#pragma once

#include <string>

namespace orvane {

struct SubsServer;

// Letters, "*", "@", ".", "_", "-" pass; a blank becomes "+"; every other byte of the text's
// UTF-8 form, digits included, becomes "%XX".
std::string UrlEncode(const std::string& text);
inline std::string UrlEncode(const SubsServer*, const std::string& text) { return UrlEncode(text); }

}  // namespace orvane
