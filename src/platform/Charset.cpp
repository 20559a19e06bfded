#include "platform/Charset.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/Codepage.h"

namespace orvane {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";
// Longer labels are not charset names; iconv would be asked about them for nothing.
constexpr size_t kMaxLabel = 40;

struct Alias {
  std::string_view label;
  const char* name;
};

// Labels whose name is not the label in capitals, or that browsers read as a superset.
// The Windows and ISO-8859 families in their many spellings are handled by pattern below.
constexpr Alias kAliases[] = {
    {"utf8", "UTF-8"},
    {"unicode-1-1-utf-8", "UTF-8"},
    {"x-unicode20utf8", "UTF-8"},
    {"ascii", "WINDOWS-1252"},
    {"us-ascii", "WINDOWS-1252"},
    {"ansi_x3.4-1968", "WINDOWS-1252"},
    {"latin1", "WINDOWS-1252"},
    {"l1", "WINDOWS-1252"},
    {"csisolatin1", "WINDOWS-1252"},
    {"iso-ir-100", "WINDOWS-1252"},
    {"cp819", "WINDOWS-1252"},
    {"ibm819", "WINDOWS-1252"},
    {"latin2", "ISO-8859-2"},
    {"l2", "ISO-8859-2"},
    {"csisolatin2", "ISO-8859-2"},
    {"iso-ir-101", "ISO-8859-2"},
    {"latin3", "ISO-8859-3"},
    {"latin4", "ISO-8859-4"},
    {"latin5", "WINDOWS-1254"},
    {"l5", "WINDOWS-1254"},
    {"latin6", "ISO-8859-10"},
    {"latin7", "ISO-8859-13"},
    {"latin9", "ISO-8859-15"},
    {"latin10", "ISO-8859-16"},
    {"cyrillic", "ISO-8859-5"},
    {"greek", "ISO-8859-7"},
    {"hebrew", "ISO-8859-8"},
    {"arabic", "ISO-8859-6"},
    {"koi", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"cskoi8r", "KOI8-R"},
    {"x-mac-cyrillic", "MAC-CYRILLIC"},
    {"x-mac-ce", "MAC-CENTRALEUROPE"},
    {"tis-620", "WINDOWS-874"},
    {"gb2312", "GBK"},
    {"csgb2312", "GBK"},
    {"chinese", "GBK"},
    {"x-gbk", "GBK"},
    {"cp936", "GBK"},
    {"ms936", "GBK"},
    {"windows-936", "GBK"},
    {"x-x-big5", "BIG5"},
    {"cn-big5", "BIG5"},
    {"csbig5", "BIG5"},
    {"shift_jis", "CP932"},
    {"shift-jis", "CP932"},
    {"sjis", "CP932"},
    {"x-sjis", "CP932"},
    {"ms_kanji", "CP932"},
    {"csshiftjis", "CP932"},
    {"windows-31j", "CP932"},
    {"euc-kr", "CP949"},
    {"cseuckr", "CP949"},
    {"ks_c_5601-1987", "CP949"},
    {"windows-949", "CP949"},
    {"uhc", "CP949"},
    {"korean", "CP949"},
};

bool IsLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
         c == ':';
}

std::string LowerTrimmed(std::string_view label) {
  const auto isBlankOrQuote = [](char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '\'';
  };
  while (!label.empty() && isBlankOrQuote(label.front())) label.remove_prefix(1);
  while (!label.empty() && isBlankOrQuote(label.back())) label.remove_suffix(1);
  std::string lower(label);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

bool ConsumePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "windows-1250", "cp1250", "x-cp1250", "win1250", "win-1250" -> "WINDOWS-1250"; also 874.
std::string WindowsFamilyName(std::string_view label) {
  ConsumePrefix(label, "x-");
  if (!ConsumePrefix(label, "windows") && !ConsumePrefix(label, "win") &&
      !ConsumePrefix(label, "cp")) {
    return "";
  }
  ConsumePrefix(label, "-");
  const bool known = label == "874" || (label.size() == 4 && label.substr(0, 3) == "125" &&
                                        label[3] >= '0' && label[3] <= '8');
  return known ? "WINDOWS-" + std::string(label) : "";
}

// "iso-8859-2", "iso8859-2", "iso_8859-2", "iso88592", "iso_8859-2:1987" -> "ISO-8859-2".
std::string IsoFamilyName(std::string_view label) {
  if (!ConsumePrefix(label, "iso")) return "";
  if (!ConsumePrefix(label, "-")) ConsumePrefix(label, "_");
  if (!ConsumePrefix(label, "8859")) return "";
  if (!ConsumePrefix(label, "-")) ConsumePrefix(label, "_");
  label = label.substr(0, label.find(':'));
  if (!AllDigits(label) || label.size() > 2) return "";
  const int part = std::stoi(std::string(label));
  if (part < 1 || part > 16 || part == 12) return "";
  if (part == 1) return "WINDOWS-1252";
  if (part == 9) return "WINDOWS-1254";
  if (part == 11) return "WINDOWS-874";
  return "ISO-8859-" + std::to_string(part);
}

using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, int (*)(iconv_t)>;

Converter OpenToUtf8(const std::string& charset) {
  iconv_t handle = iconv_open("UTF-8", charset.c_str());
  if (handle == reinterpret_cast<iconv_t>(-1)) return Converter(nullptr, iconv_close);
  return Converter(handle, iconv_close);
}

bool IconvKnows(const std::string& charset) { return OpenToUtf8(charset) != nullptr; }

// The bytes of one code unit: what to step over after an invalid one without losing step.
size_t CodeUnitBytes(const std::string& charset) {
  if (charset.rfind("UTF-16", 0) == 0 || charset.rfind("UCS-2", 0) == 0) return 2;
  if (charset.rfind("UTF-32", 0) == 0 || charset.rfind("UCS-4", 0) == 0) return 4;
  return 1;
}

}  // namespace

std::string NormalizeCharset(std::string_view label) {
  const std::string lower = LowerTrimmed(label);
  if (lower.empty() || lower.size() > kMaxLabel) return "";
  if (!std::all_of(lower.begin(), lower.end(), IsLabelCharacter)) return "";
  for (const Alias& alias : kAliases) {
    if (alias.label == lower) return alias.name;
  }
  if (std::string name = WindowsFamilyName(lower); !name.empty()) return name;
  if (std::string name = IsoFamilyName(lower); !name.empty()) return name;
  std::string upper = lower;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return IconvKnows(upper) ? upper : "";
}

std::optional<std::string> ConvertToUtf8(std::string_view bytes, const std::string& charset) {
  // The project's own reader replaces each maximal invalid subpart once, which iconv does not.
  if (charset == "UTF-8") return ToValidUtf8(std::string(bytes));
  Converter converter = OpenToUtf8(charset);
  if (converter == nullptr) return std::nullopt;

  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  char* in = const_cast<char*>(bytes.data());  // iconv's signature; it never writes there
  size_t inLeft = bytes.size();
  const size_t unit = CodeUnitBytes(charset);
  char chunk[4096];
  while (inLeft > 0) {
    char* outPos = chunk;
    size_t outLeft = sizeof chunk;
    const size_t result = iconv(converter.get(), &in, &inLeft, &outPos, &outLeft);
    const int error = errno;
    out.append(chunk, static_cast<size_t>(outPos - chunk));
    if (result != static_cast<size_t>(-1) || error == E2BIG) continue;
    // EILSEQ (not valid here) or EINVAL (cut off at the end): one replacement, then go on
    // with the next code unit.
    out += kReplacement;
    const size_t skipped = std::min(unit, inLeft);
    in += skipped;
    inLeft -= skipped;
  }
  // A stateful charset may still owe the bytes that return it to its initial state.
  char* outPos = chunk;
  size_t outLeft = sizeof chunk;
  iconv(converter.get(), nullptr, nullptr, &outPos, &outLeft);
  out.append(chunk, static_cast<size_t>(outPos - chunk));
  // The charset's own table may still map a byte to a code point UTF-8 cannot carry.
  return ToValidUtf8(out);
}

bool IsAsciiCompatible(const std::string& charset) {
  for (const char* wide : {"UTF-16", "UTF-32", "UCS-2", "UCS-4", "UNICODE", "UTF-7"}) {
    if (charset.rfind(wide, 0) == 0) return false;
  }
  return true;
}

}  // namespace orvane
