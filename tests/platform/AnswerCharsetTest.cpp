/*
 * Checks how DecodeAnswer chooses a charset for a fetched body and turns it into UTF-8, and how
 * IsTextAnswer tells text apart from pictures and archives. Each case writes a page in UTF-8 with
 * HtmlPage or XmlPage, declares a charset in the Content-Type header, an XML declaration or a meta
 * tag, and encodes the page with test::Encoded. It then expects the original page back, together
 * with the normalized charset name, the CharsetSource it came from and any declaration that was
 * passed over. The tables cover the order of places, declarations that must be ignored or
 * disproved, and valid UTF-8 output for any input.
 */
#include <gtest/gtest.h>

#include <string>

#include "EncodedText.h"
#include "platform/AnswerCharset.h"
#include "platform/Codepage.h"

namespace orvane {
namespace {

using test::Encoded;

// Every Romanian letter each charset can hold, and letters where the charsets part ways:
// Windows-1250 has the „” quotes, ISO-8859-2 keeps š where Windows-1250 has ą.
const std::string kUtf8Sample = "Pădurea întunecată — „Țara” și ţara ş ŞŢ ȘȚ ÎÂĂ";
// Holds the „” quotes that the file comment says only Windows-1250 has, so the same bytes read as
// ISO-8859-2 would not match.
const std::string kWindows1250Sample = "„Pădurea întunecată” – şi ţara ŞŢ ÎÂĂ";
// The š marks where the two charsets part ways, so this sample only round-trips when it is really
// read as ISO-8859-2.
const std::string kLatin2Sample = "Pădurea întunecată şi ţara ŞŢ ÎÂĂ, Miloš Forman";
// Where ISO-8859-2 and Windows-1250 write a Romanian letter alike.
const std::string kRomanianOnly = "Pădurea întunecată şi ţara ŞŢ ÎÂĂ";

// Header puts the declaration only in the Content-Type string; Nowhere declares nothing. Both
// produce the same plain page body.
enum class Place { Header, Xml, Meta, Nowhere };

// The text appears in the title, the body, a link and the link's href, so decoding is checked in
// each of these contexts.
std::string HtmlPage(const std::string& text, const std::string& head) {
  return "<html><head>" + head + "<title>" + text + "</title></head>\n<body><b>" + text +
         "</b><a href=\"/dl/" + text + ".zip\">" + text + "</a></body></html>\n";
}

// The encoding label is written into the declaration exactly as given, so its spelling is part of
// what is tested.
std::string XmlPage(const std::string& text, const std::string& encoding) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<results><title>" + text +
         "</title><release>" + text + ".srt</release></results>\n";
}

// The page declaring label at place, with text in it (UTF-8, before encoding).
std::string Page(Place place, const std::string& label, const std::string& text) {
  // Header and Nowhere fall through to a page with an empty head.
  switch (place) {
    case Place::Xml:
      return XmlPage(text, label);
    case Place::Meta:
      return HtmlPage(
          text, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + label + "\">");
    case Place::Header:
    case Place::Nowhere:
      break;
  }
  return HtmlPage(text, "");
}

// Only Header gets a charset parameter; an XML page is labelled text/xml without one, so its
// declaration has to be found in the body.
std::string ContentType(Place place, const std::string& label) {
  if (place == Place::Header) return "text/html; charset=" + label;
  return place == Place::Xml ? "text/xml" : "text/html";
}

void ExpectValidUtf8(const AnswerText& answer, const std::string& what) {
  EXPECT_TRUE(IsValidUtf8(answer.text)) << what;
}

// The label is spelled in various ways while charset is the normalized name; for example, "cp1250"
// is read as "WINDOWS-1250". The undeclared Latin-2 case uses kRomanianOnly, because undeclared
// legacy bytes are read as Windows-1250 and only letters both charsets write alike come back
// intact.
TEST(DecodeAnswer, ReadsEachCharsetFromEachPlace) {
  const struct {
    const char* what;
    const std::string& text;
    const char* encoding;  // what the bytes are
    Place place;
    const char* label;    // how the page declares it
    const char* charset;  // what it is read as
    CharsetSource source;
  } cases[] = {
      {"UTF-8 in the header", kUtf8Sample, "UTF-8", Place::Header, "UTF-8", "UTF-8",
       CharsetSource::Header},
      {"UTF-8 in the XML declaration", kUtf8Sample, "UTF-8", Place::Xml, "utf-8", "UTF-8",
       CharsetSource::Xml},
      {"UTF-8 in a meta tag", kUtf8Sample, "UTF-8", Place::Meta, "utf8", "UTF-8",
       CharsetSource::Meta},
      {"UTF-8 undeclared", kUtf8Sample, "UTF-8", Place::Nowhere, "", "UTF-8", CharsetSource::None},
      {"Latin-2 in the header", kLatin2Sample, "ISO-8859-2", Place::Header, "ISO-8859-2",
       "ISO-8859-2", CharsetSource::Header},
      {"Latin-2 in the XML declaration", kLatin2Sample, "ISO-8859-2", Place::Xml, "iso-8859-2",
       "ISO-8859-2", CharsetSource::Xml},
      {"Latin-2 in a meta tag", kLatin2Sample, "ISO-8859-2", Place::Meta, "latin2", "ISO-8859-2",
       CharsetSource::Meta},
      {"Latin-2 undeclared, read as Windows-1250", kRomanianOnly, "ISO-8859-2", Place::Nowhere, "",
       "WINDOWS-1250", CharsetSource::None},
      {"Windows-1250 in the header", kWindows1250Sample, "WINDOWS-1250", Place::Header,
       "windows-1250", "WINDOWS-1250", CharsetSource::Header},
      {"Windows-1250 in the XML declaration", kWindows1250Sample, "WINDOWS-1250", Place::Xml,
       "Windows-1250", "WINDOWS-1250", CharsetSource::Xml},
      {"Windows-1250 in a meta tag", kWindows1250Sample, "WINDOWS-1250", Place::Meta, "cp1250",
       "WINDOWS-1250", CharsetSource::Meta},
      {"Windows-1250 undeclared", kWindows1250Sample, "WINDOWS-1250", Place::Nowhere, "",
       "WINDOWS-1250", CharsetSource::None},
  };
  // expected is the page before encoding, so the decoded text must match it byte for byte; a
  // single wrongly mapped letter fails the case.
  for (const auto& c : cases) {
    const std::string expected = Page(c.place, c.label, c.text);
    const AnswerText answer =
        DecodeAnswer(Encoded(expected, c.encoding), ContentType(c.place, c.label));
    EXPECT_EQ(answer.text, expected) << c.what;
    EXPECT_EQ(answer.charset, c.charset) << c.what;
    // Comparing names instead of enum values makes a failure print readable sources.
    EXPECT_STREQ(CharsetSourceName(answer.source), CharsetSourceName(c.source)) << c.what;
    // Every declaration in these cases is usable, so nothing may be passed over.
    EXPECT_EQ(answer.passedOver, "") << c.what;
    ExpectValidUtf8(answer, c.what);
  }
}

// Each case records the rejected label in passedOver while the page is still read, either from a
// later place or by the undeclared rule.
TEST(DecodeAnswer, PassesOverUnusableDeclarations) {
  const std::string latin2 = Encoded(HtmlPage(kLatin2Sample, ""), "ISO-8859-2");
  const std::string windows1250 = Encoded(HtmlPage(kWindows1250Sample, ""), "WINDOWS-1250");
  const std::string latin2Meta =
      Encoded(HtmlPage(kLatin2Sample, "<meta charset=\"iso-8859-2\">"), "ISO-8859-2");
  const std::string romanianOnlyLatin2 = Encoded(HtmlPage(kRomanianOnly, ""), "ISO-8859-2");
  const struct {
    const char* what;
    std::string body;
    const char* contentType;
    std::string expected;
    const char* charset;
    CharsetSource source;
    const char* passedOver;
  } cases[] = {
      {"unknown name, nothing else: the undeclared rule", windows1250,
       "text/html; charset=x-klingon", HtmlPage(kWindows1250Sample, ""), "WINDOWS-1250",
       CharsetSource::None, "x-klingon"},
      {"unknown name in the header, a meta tag after it", latin2Meta,
       "text/html; charset=x-klingon", HtmlPage(kLatin2Sample, "<meta charset=\"iso-8859-2\">"),
       "ISO-8859-2", CharsetSource::Meta, "x-klingon"},
      // The rule for a UTF-8 label on legacy bytes: more invalid runs than well-formed
      // multi-byte sequences disprove it, and the page is read as if it declared nothing.
      {"UTF-8 header on a Latin-2 page", romanianOnlyLatin2, "text/html; charset=UTF-8",
       HtmlPage(kRomanianOnly, ""), "WINDOWS-1250", CharsetSource::None, "UTF-8"},
      {"UTF-8 meta tag on a Windows-1250 page",
       Encoded(HtmlPage(kWindows1250Sample, "<meta charset=utf-8>"), "WINDOWS-1250"), "text/html",
       HtmlPage(kWindows1250Sample, "<meta charset=utf-8>"), "WINDOWS-1250", CharsetSource::None,
       "utf-8"},
      {"UTF-8 header disproved, the XML declaration holds",
       Encoded(XmlPage(kLatin2Sample, "ISO-8859-2"), "ISO-8859-2"), "text/xml; charset=utf-8",
       XmlPage(kLatin2Sample, "ISO-8859-2"), "ISO-8859-2", CharsetSource::Xml, "utf-8"},
      {"UTF-16 named inside ASCII bytes",
       Encoded(HtmlPage(kWindows1250Sample, "<meta charset=\"utf-16\">"), "WINDOWS-1250"),
       "text/html", HtmlPage(kWindows1250Sample, "<meta charset=\"utf-16\">"), "WINDOWS-1250",
       CharsetSource::None, "utf-16"},
  };
  // Unlike the first test, bodies here are encoded ahead of time, so a case can pair bytes with a
  // label that does not describe them.
  for (const auto& c : cases) {
    const AnswerText answer = DecodeAnswer(c.body, c.contentType);
    EXPECT_EQ(answer.text, c.expected) << c.what;
    EXPECT_EQ(answer.charset, c.charset) << c.what;
    EXPECT_STREQ(CharsetSourceName(answer.source), CharsetSourceName(c.source)) << c.what;
    EXPECT_EQ(answer.passedOver, c.passedOver) << c.what;
    ExpectValidUtf8(answer, c.what);
  }
}

// A single bad byte among many well-formed multi-byte sequences does not disprove the UTF-8
// header; the byte becomes the UTF-8 form of U+FFFD and the source stays Header.
TEST(DecodeAnswer, KeepsUtf8DeclarationOverAFewStrayBytes) {
  const std::string body = HtmlPage(kUtf8Sample + " \xE3 end", "");
  const AnswerText answer = DecodeAnswer(body, "text/html; charset=utf-8");
  EXPECT_EQ(answer.text, HtmlPage(kUtf8Sample + " \xEF\xBF\xBD end", ""));
  EXPECT_EQ(answer.charset, "UTF-8");
  EXPECT_EQ(answer.source, CharsetSource::Header);
}

// Each case declares two different charsets in two places and expects the earlier one to win, in
// the order header, XML declaration, meta tag.
TEST(DecodeAnswer, TheFirstPlaceWins) {
  // The meta tag sits inside the XML text and names utf-8; reading the Latin-2 bytes as UTF-8
  // would not give the page back, so it must lose to the XML declaration.
  const std::string xmlWithMeta = XmlPage(kLatin2Sample + "<meta charset=\"utf-8\"/>", "latin2");
  const struct {
    const char* what;
    std::string page;
    const char* contentType;
    const char* encoding;
    CharsetSource source;
  } cases[] = {
      {"header over meta", HtmlPage(kWindows1250Sample, "<meta charset=\"iso-8859-2\">"),
       "text/html; charset=cp1250", "WINDOWS-1250", CharsetSource::Header},
      {"header over XML", XmlPage(kLatin2Sample, "windows-1250"), "text/xml; charset=latin2",
       "ISO-8859-2", CharsetSource::Header},
      {"XML over meta", xmlWithMeta, "text/xml", "ISO-8859-2", CharsetSource::Xml},
  };
  for (const auto& c : cases) {
    const AnswerText answer = DecodeAnswer(Encoded(c.page, c.encoding), c.contentType);
    EXPECT_EQ(answer.text, c.page) << c.what;
    EXPECT_EQ(answer.charset, c.encoding) << c.what;
    EXPECT_EQ(answer.source, c.source) << c.what;
  }
}

// A Windows-1250 body whose only declaration, ISO-8859-2, must not be found: read as
// ISO-8859-2 its „” quotes would become control characters.
TEST(DecodeAnswer, FindsOnlyRealDeclarations) {
  // Spaces kMetaScanBytes long push the meta tag past the scanned head, whatever that limit is set
  // to.
  const std::string filler(kMetaScanBytes, ' ');
  const struct {
    const char* what;
    std::string head;
    const char* contentType;
  } cases[] = {
      {"meta tag past the scanned head", "<title>x</title>" + filler + "<meta charset=latin2>",
       "text/html"},
      {"meta tag in a comment", "<!-- <meta charset=\"latin2\"> -->", "text/html"},
      {"content without http-equiv", "<meta name=\"x\" content=\"text/html; charset=latin2\">",
       "text/html"},
      {"another http-equiv", "<meta http-equiv=\"refresh\" content=\"0; charset=latin2\">",
       "text/html"},
      {"a tag that only starts like meta", "<metadata charset=\"latin2\">", "text/html"},
      {"XML declaration not at the start", "<p><?xml version=\"1.0\" encoding=\"latin2\"?>",
       "text/html"},
      {"charset not a parameter", "", "text/html-charset=latin2"},
  };
  // Each head mentions latin2 somewhere that is not a declaration, so the page must fall to the
  // undeclared rule, which reads these Windows-1250 bytes correctly.
  for (const auto& c : cases) {
    const std::string page = HtmlPage(kWindows1250Sample, c.head);
    const AnswerText answer = DecodeAnswer(Encoded(page, "WINDOWS-1250"), c.contentType);
    EXPECT_EQ(answer.text, page) << c.what;
    EXPECT_EQ(answer.charset, "WINDOWS-1250") << c.what;
    EXPECT_EQ(answer.source, CharsetSource::None) << c.what;
  }
}

// Covers quoting, spaces around '=', capitals, attribute order, bare and self-closed attributes,
// and extra header parameters; an empty contentType means no header at all. Because the Latin-2
// sample would be misread by the undeclared rule, correct text proves the declaration was found.
TEST(DecodeAnswer, ReadsTheSpellingsOfADeclaration) {
  const struct {
    const char* what;
    std::string head;
    const char* contentType;
    CharsetSource source;
  } cases[] = {
      {"quoted header parameter", "", "text/html; charset=\"iso-8859-2\"", CharsetSource::Header},
      {"header parameter among others", "", "text/html;foo=bar; Charset = ISO8859-2 ;x=y",
       CharsetSource::Header},
      {"upper-case meta",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=ISO-8859-2\">", "text/html",
       CharsetSource::Meta},
      {"attributes the other way round",
       "<meta content='text/html;charset=latin2' http-equiv='content-type' />", "text/html",
       CharsetSource::Meta},
      {"bare charset attribute", "<meta charset=iso-8859-2>", "", CharsetSource::Meta},
      {"self-closed meta among others",
       "<meta name=viewport content=\"width=device-width\"/><meta charset='latin2'/>", "",
       CharsetSource::Meta},
  };
  for (const auto& c : cases) {
    const std::string page = HtmlPage(kLatin2Sample, c.head);
    const AnswerText answer = DecodeAnswer(Encoded(page, "ISO-8859-2"), c.contentType);
    EXPECT_EQ(answer.text, page) << c.what;
    EXPECT_EQ(answer.charset, "ISO-8859-2") << c.what;
    EXPECT_EQ(answer.source, c.source) << c.what;
  }
}

// A header naming UTF-16 is honoured, whereas a meta tag naming utf-16 inside ASCII bytes is
// passed over in an earlier case.
TEST(DecodeAnswer, ReadsAUtf16AnswerTheHeaderDeclares) {
  const std::string page = HtmlPage(kUtf8Sample, "");
  const AnswerText answer = DecodeAnswer(Encoded(page, "UTF-16LE"), "text/html; charset=utf-16le");
  EXPECT_EQ(answer.text, page);
  EXPECT_EQ(answer.charset, "UTF-16LE");
}

// Empty, invalid, truncated and half-declared bodies are each tried with no type, with an empty
// charset parameter and with big5, and every result must still be valid UTF-8.
TEST(DecodeAnswer, AlwaysGivesValidUtf8) {
  const std::string bodies[] = {
      "",
      std::string("\0\x81\x98\xFF", 4),
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\xC0\xAF",
      "<?xml version=\"1.0\" encoding=\"gbk\"?>\xC4",
      "<meta charset=\"shift_jis\">\x82",
      "<meta charset=\"",
      "<?xml encoding=\"",
  };
  for (const std::string& body : bodies) {
    for (const char* contentType : {"", "text/html; charset=", "text/html; charset=big5"}) {
      EXPECT_TRUE(IsValidUtf8(DecodeAnswer(body, contentType).text)) << body;
    }
  }
}

// The body's leading bytes outweigh a text label, and a readable page outweighs octet-stream or no
// type; yet an image type rejects even a readable page, and NUL bytes reject untyped content.
TEST(IsTextAnswer, TellsPagesFromPicturesAndArchives) {
  const std::string jpeg("\xFF\xD8\xFF\xE0\0\x10JFIF", 10);
  const std::string zip("PK\x03\x04\x14\0\0\0", 8);
  const std::string rar("Rar!\x1A\x07\x01\0", 8);
  const std::string page = "<html><body>ok</body></html>";
  const struct {
    const char* what;
    std::string body;
    const char* contentType;
    bool text;
  } cases[] = {
      {"page", page, "text/html; charset=utf-8", true},
      {"page in capitals", page, "Text/HTML", true},
      {"XML", "<?xml version=\"1.0\"?><a/>", "application/xml", true},
      {"feed", "<rss/>", "application/rss+xml", true},
      {"JSON", "{}", "application/json", true},
      {"page without a type", page, "", true},
      {"page as octet-stream", page, "application/octet-stream", true},
      {"JPEG", jpeg, "image/jpeg", false},
      {"JPEG labelled a page", jpeg, "text/html", false},
      {"zip", zip, "application/zip", false},
      {"zip without a type", zip, "", false},
      {"RAR as octet-stream", rar, "application/octet-stream", false},
      {"gzip", std::string("\x1F\x8B\x08\0", 4), "text/plain", false},
      {"picture type on text", page, "image/png", false},
      {"NUL bytes without a type", std::string("abc\0def", 7), "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTextAnswer(c.body, c.contentType), c.text) << c.what;
  }
}

}  // namespace
}  // namespace orvane
