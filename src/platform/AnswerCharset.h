// A server's text answer read in its own charset and handed on as UTF-8.
//
// Where the charset comes from, first usable one wins:
//   1. the Content-Type header's charset parameter ("text/html; charset=ISO-8859-2");
//   2. the XML declaration at the start of the body (<?xml version="1.0" encoding="..."?>);
//   3. an HTML meta tag in the first kMetaScanBytes of the body, <meta charset="..."> or
//      <meta http-equiv="Content-Type" content="text/html; charset=...">, in any letter case.
// A declaration is passed over, and the next place asked, when iconv does not know its name,
// when it names UTF-16 or UTF-32 inside bytes that spelled it in ASCII, and when it says UTF-8
// but the body disproves it: more invalid UTF-8 runs than well-formed multi-byte sequences
// means a legacy page under a UTF-8 label, not a UTF-8 page with a few stray bytes. (A UTF-8
// body with stray bytes keeps its declaration; the stray bytes become U+FFFD.)
// Without a usable declaration a body that is valid UTF-8 stays as it is, and any other body is
// read as Windows-1250, the code page of the Romanian pages that declare nothing.
//
// The whole body is converted before a reader sees it: the readers' markers are ASCII, which
// every charset allowed here writes as ASCII, so they are found in the UTF-8 text as they were
// in the bytes (offsets move, markers do not).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// How far into the body a meta tag is looked for.
constexpr size_t kMetaScanBytes = 4096;

enum class CharsetSource { Header, Xml, Meta, None };

struct AnswerText {
  std::string text;     // always valid UTF-8
  std::string charset;  // what the body was read as: "UTF-8", "ISO-8859-2", "WINDOWS-1250"...
  CharsetSource source = CharsetSource::None;  // where that charset was declared
  std::string passedOver;  // the first declaration passed over, as written; "" when none was
};

// The body of an answer whose Content-Type header is contentType ("" when it had none), as
// UTF-8 text. Meant for pages; see IsTextAnswer for bodies that are not text.
AnswerText DecodeAnswer(std::string_view body, std::string_view contentType);

// False for bodies that must not be converted: a picture or archive by its first bytes, a
// media type that is not text (image/..., application/zip...), or, when the media type says
// nothing (none, application/octet-stream), a NUL byte in the first kilobyte.
bool IsTextAnswer(std::string_view body, std::string_view contentType);

// "header", "xml", "meta" or "none", for status lines and logs.
const char* CharsetSourceName(CharsetSource source);

}  // namespace orvane
