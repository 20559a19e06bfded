// Charset names and conversion to UTF-8 through the C library's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The iconv name of a charset label as servers and files write it, in one spelling per
// charset: "latin2", "ISO8859-2", "iso_8859-2" give "ISO-8859-2"; "cp1250", "x-cp1250",
// "Windows-1250" give "WINDOWS-1250"; "utf8" gives "UTF-8". Like web browsers, it reads
// "ISO-8859-1", "latin1" and "US-ASCII" as "WINDOWS-1252" (their superset, which servers
// mislabel as Latin-1), "ISO-8859-9" as "WINDOWS-1254", "GB2312" as "GBK", "Shift_JIS" as
// "CP932" and "EUC-KR" as "CP949". Quotes and blanks around the label are ignored. A label
// iconv does not know, or one that carries iconv's own suffixes ("//TRANSLIT"), gives "".
std::string NormalizeCharset(std::string_view label);

// The bytes read in `charset` (a name NormalizeCharset gives) and written as UTF-8. A byte
// sequence that is not valid in that charset becomes U+FFFD and reading goes on after it,
// so the result is always valid UTF-8. std::nullopt when iconv cannot read the charset.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset);

// True when the charset writes ASCII as ASCII, so that markers such as "<meta" found in the
// raw bytes are really there: false for UTF-16 and UTF-32 and their relatives.
bool IsAsciiCompatible(const std::string& charset);

}  // namespace orvane
