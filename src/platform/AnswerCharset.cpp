/*
 * Turns a server's answer body into UTF-8 text and decides whether an answer is text at all.
 * DecodeAnswer gathers charset declarations in a fixed order: the Content-Type header, then an XML
 * declaration at the start of the body, then meta tags in document order. It takes the first one
 * that UsableCharset accepts and ConvertToUtf8 converts. With none taken, a valid UTF-8 body is
 * kept as it is and any other body is read as WINDOWS-1250. IsTextAnswer decides from magic bytes,
 * the media type and a NUL scan.
 */
#include "platform/AnswerCharset.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Charset.h"
#include "platform/Codepage.h"

namespace orvane {

namespace {

// Used for bodies that declare nothing usable and are not valid UTF-8.
constexpr char kUndeclaredCharset[] = "WINDOWS-1250";
// The XML declaration stands at the very start; a longer one is not a declaration.
constexpr size_t kXmlDeclarationBytes = 1024;
// Only this much of the start of a body of unknown or octet-stream type is searched for a NUL
// byte.
constexpr size_t kNulScanBytes = 1024;

struct Declaration {
  std::string label;  // as written
  CharsetSource source;
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

std::string ToLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix) {
  if (pos > text.size() || text.size() - pos < prefix.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k) {
    if (Lower(text[pos + k]) != prefix[k]) return false;
  }
  return true;
}

size_t SkipSpaces(std::string_view text, size_t pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  return pos;
}

// A value after '=': quoted up to its closing quote, or bare up to a blank or one of stops.
std::string_view ReadValue(std::string_view text, size_t& pos, std::string_view stops) {
  // A quoted value runs to the matching quote, or to the end when the quote is never closed; pos
  // then steps past the closing quote so the caller continues after it.
  if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
    const char quote = text[pos++];
    const size_t end = std::min(text.find(quote, pos), text.size());
    const std::string_view value = text.substr(pos, end - pos);
    pos = end < text.size() ? end + 1 : end;
    return value;
  }
  const size_t start = pos;
  while (pos < text.size() && !IsSpace(text[pos]) && stops.find(text[pos]) == stops.npos) ++pos;
  return text.substr(start, pos - start);
}

// The charset parameter of a Content-Type value or of a meta tag's content attribute:
// "text/html; charset=ISO-8859-2", "text/html;charset=\"utf-8\"".
std::optional<std::string> CharsetParameter(std::string_view value) {
  size_t pos = 0;
  // Only a parameter after a semicolon is looked at, so a bare "charset=utf-8" with no media type
  // before it gives none. A name such as "charsetx" fails the '=' test, and the search moves on to
  // the next semicolon.
  while ((pos = value.find(';', pos)) != value.npos) {
    pos = SkipSpaces(value, pos + 1);
    if (!StartsWithNoCase(value, pos, "charset")) continue;
    pos = SkipSpaces(value, pos + 7);
    if (pos >= value.size() || value[pos] != '=') continue;
    pos = SkipSpaces(value, pos + 1);
    return std::string(ReadValue(value, pos, ";"));
  }
  return std::nullopt;
}

// The encoding of an XML declaration at the start of the body (after a UTF-8 byte order mark
// and blanks, if any).
std::optional<std::string> XmlEncoding(std::string_view body) {
  const size_t start = SkipSpaces(body, body.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
  // The blank required after "<?xml" keeps instructions such as "<?xml-stylesheet" from counting
  // as a declaration.
  if (!StartsWithNoCase(body, start, "<?xml") || start + 5 >= body.size() ||
      !IsSpace(body[start + 5])) {
    return std::nullopt;
  }
  const size_t end = body.find("?>", start);
  if (end == body.npos || end - start > kXmlDeclarationBytes) return std::nullopt;
  const std::string_view declaration = body.substr(start, end - start);
  for (size_t pos = 0; (pos = declaration.find("encoding", pos)) != declaration.npos;) {
    pos = SkipSpaces(declaration, pos + 8);
    if (pos >= declaration.size() || declaration[pos] != '=') continue;
    pos = SkipSpaces(declaration, pos + 1);
    // An unquoted encoding value is not taken; the search goes on for a later "encoding" in the
    // declaration. The match on "encoding" is case-sensitive.
    if (pos < declaration.size() && (declaration[pos] == '"' || declaration[pos] == '\'')) {
      return std::string(ReadValue(declaration, pos, ""));
    }
  }
  return std::nullopt;
}

struct MetaAttributes {
  std::optional<std::string> charset;
  std::optional<std::string> httpEquiv;
  std::optional<std::string> content;
};

// The attributes of the tag whose name ends before pos, up to its '>'; pos ends after it.
MetaAttributes ReadMetaAttributes(std::string_view text, size_t& pos) {
  MetaAttributes meta;
  while (true) {
    while (pos < text.size() && (IsSpace(text[pos]) || text[pos] == '/')) ++pos;
    // The loop ends at '>' without consuming it, or at the end of the text for an unclosed tag.
    if (pos >= text.size() || text[pos] == '>') break;
    const size_t nameStart = pos;
    while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != '=' && text[pos] != '>' &&
           text[pos] != '/') {
      ++pos;
    }
    const std::string name = ToLower(text.substr(nameStart, pos - nameStart));
    pos = SkipSpaces(text, pos);
    std::string value;
    // An attribute without '=' gets an empty value, so a bare charset attribute still fills its
    // slot, with an empty label.
    if (pos < text.size() && text[pos] == '=') {
      pos = SkipSpaces(text, pos + 1);
      value = ReadValue(text, pos, ">");
    }
    std::optional<std::string>* slot = name == "charset"      ? &meta.charset
                                       : name == "http-equiv" ? &meta.httpEquiv
                                       : name == "content"    ? &meta.content
                                                              : nullptr;
    if (slot != nullptr && !slot->has_value()) *slot = value;  // the first of a name counts
  }
  return meta;
}

std::optional<std::string> MetaCharset(const MetaAttributes& meta) {
  // A charset attribute wins over an http-equiv pair in the same tag, even when both are present.
  if (meta.charset) return meta.charset;
  // http-equiv is compared trimmed and in lower case, so " Content-Type " matches.
  if (meta.httpEquiv && meta.content && ToLower(Trimmed(*meta.httpEquiv)) == "content-type") {
    return CharsetParameter(*meta.content);
  }
  return std::nullopt;
}

// Every charset that a meta tag in the head of the body declares, in order. Comments are
// skipped, so a tag that was commented out declares nothing.
std::vector<std::string> MetaCharsets(std::string_view body) {
  const std::string_view head = body.substr(0, kMetaScanBytes);
  std::vector<std::string> labels;
  size_t pos = 0;
  while ((pos = head.find('<', pos)) != head.npos) {
    // An unclosed comment ends the scan: nothing after it in the head is read.
    if (head.compare(pos, 4, "<!--") == 0) {
      const size_t end = head.find("-->", pos + 4);
      if (end == head.npos) break;
      pos = end + 3;
      continue;
    }
    // The character after "<meta" must be a blank or '/', so "<metadata" is passed by.
    if (StartsWithNoCase(head, pos, "<meta") && pos + 5 < head.size() &&
        (IsSpace(head[pos + 5]) || head[pos + 5] == '/')) {
      pos += 5;
      if (std::optional<std::string> label = MetaCharset(ReadMetaAttributes(head, pos))) {
        labels.push_back(*label);
      }
      continue;
    }
    ++pos;
  }
  return labels;
}

// The order here is the order in which DecodeAnswer tries them: header, then XML, then each meta
// tag as it appears.
std::vector<Declaration> Declarations(std::string_view body, std::string_view contentType) {
  std::vector<Declaration> found;
  if (std::optional<std::string> label = CharsetParameter(contentType)) {
    found.push_back({*label, CharsetSource::Header});
  }
  if (std::optional<std::string> label = XmlEncoding(body)) {
    found.push_back({*label, CharsetSource::Xml});
  }
  for (std::string& label : MetaCharsets(body)) {
    found.push_back({std::move(label), CharsetSource::Meta});
  }
  return found;
}

// A UTF-8 label on a body that reads mostly as something else is a legacy page's lie.
bool BodyDisprovesUtf8(std::string_view body) {
  const Utf8Census census = CountUtf8Sequences(body);
  // A body of plain ASCII, with no multi-byte and no invalid sequences, does not disprove UTF-8; 3
  // invalid sequences against 1 valid multi-byte one do.
  return census.invalid > census.multiByte;
}

// The charset the declaration makes usable for this body, or "".
std::string UsableCharset(const Declaration& declaration, std::string_view body) {
  const std::string charset = NormalizeCharset(declaration.label);
  if (charset.empty()) return "";
  // Declarations found by reading the body as ASCII cannot name a charset that is not.
  if (declaration.source != CharsetSource::Header && !IsAsciiCompatible(charset)) return "";
  if (charset == "UTF-8" && BodyDisprovesUtf8(body)) return "";
  return charset;
}

}  // namespace

AnswerText DecodeAnswer(std::string_view body, std::string_view contentType) {
  AnswerText answer;
  for (const Declaration& declaration : Declarations(body, contentType)) {
    const std::string charset = UsableCharset(declaration, body);
    if (!charset.empty()) {
      // A usable charset that still fails to convert falls through to the passed-over record and
      // on to the next declaration.
      if (std::optional<std::string> text = ConvertToUtf8(body, charset)) {
        answer.text = std::move(*text);
        answer.charset = charset;
        answer.source = declaration.source;
        return answer;
      }
    }
    // Only the first declaration that was not used is kept. Example: a header naming an unknown
    // charset and a meta tag naming one that converts give text from the meta tag, with the
    // header's label as passedOver.
    if (answer.passedOver.empty()) answer.passedOver = declaration.label;
  }
  // With no declaration taken, the source is None even when passedOver holds a label.
  answer.source = CharsetSource::None;
  if (IsValidUtf8(body)) {
    answer.text = std::string(body);
    answer.charset = "UTF-8";
  } else {
    answer.charset = kUndeclaredCharset;
    std::optional<std::string> text = ConvertToUtf8(body, answer.charset);
    // ToValidUtf8 is the last resort when even the fallback conversion fails.
    answer.text = text ? std::move(*text) : ToValidUtf8(std::string(body));
  }
  return answer;
}

bool IsTextAnswer(std::string_view body, std::string_view contentType) {
  static constexpr std::array<std::string_view, 8> kBinarySignatures = {
      std::string_view("\xFF\xD8\xFF", 3),        // JPEG
      std::string_view("\x89PNG\r\n\x1A\n", 8),   // PNG
      std::string_view("GIF8", 4),                // GIF
      std::string_view("PK\x03\x04", 4),          // zip
      std::string_view("PK\x05\x06", 4),          // empty zip
      std::string_view("Rar!\x1A\x07", 6),        // RAR 4 and 5
      std::string_view("7z\xBC\xAF\x27\x1C", 6),  // 7z
      std::string_view("\x1F\x8B", 2),            // gzip
  };
  // Magic bytes win over the header: a PNG served as text/html is still binary.
  for (std::string_view signature : kBinarySignatures) {
    if (body.substr(0, signature.size()) == signature) return false;
  }
  // The media type is what comes before the first ';', trimmed and lower-cased.
  const std::string media =
      ToLower(Trimmed(contentType.substr(0, std::min(contentType.find(';'), contentType.size()))));
  const auto endsWith = [&media](std::string_view suffix) {
    return media.size() >= suffix.size() &&
           media.compare(media.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (media.rfind("text/", 0) == 0 || endsWith("/xml") || endsWith("+xml") || endsWith("/json") ||
      endsWith("+json") || endsWith("/javascript") || endsWith("/x-javascript")) {
    return true;
  }
  // A named type that is neither textual nor octet-stream is binary without looking at the body.
  // An empty body with no type passes the NUL scan and counts as text.
  if (!media.empty() && media != "application/octet-stream") return false;
  return body.substr(0, kNulScanBytes).find('\0') == std::string_view::npos;
}

const char* CharsetSourceName(CharsetSource source) {
  switch (source) {
    case CharsetSource::Header:
      return "header";
    case CharsetSource::Xml:
      return "xml";
    case CharsetSource::Meta:
      return "meta";
    case CharsetSource::None:
      break;
  }
  return "none";
}

}  // namespace orvane
