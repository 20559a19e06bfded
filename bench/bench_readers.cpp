// Each site reader on large answers (1 MB and 10 MB, built by repeating the demo pages' result
// blocks) against a plain linear scan of the same text, with every exchange the readers make
// answered locally (posters refused), so only the reading is measured.
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BenchUtil.h"
#include "session/MessageQueue.h"
#include "session/SubsServer.h"
#include "sites/Readers.h"
#include "transfer/LocalAnswers.h"

namespace {

std::string ReadDemo(const std::string& name) {
  std::ifstream in(std::string(ORVANE_SOURCE_DIR) + "/tools/sitesim/demo/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page with the part between the first two occurrences of marker repeated until the page
// reaches the size.
std::string Grow(const std::string& page, const std::string& marker, size_t size) {
  const size_t first = page.find(marker);
  const size_t second = page.find(marker, first + 1);
  const std::string head = page.substr(0, first);
  const std::string block = page.substr(first, second - first);
  const std::string tail = page.substr(second);
  std::string grown = head;
  while (grown.size() + tail.size() < size) grown += block;
  return grown + tail;
}

size_t CountMarker(const std::string& text, const std::string& marker) {
  size_t count = 0;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    ++count;
  return count;
}

struct Reader {
  const char* name;
  std::string page;
  std::string marker;
  void (*read)(orvane::SubsServer&, const std::string&);
};

void ReadWith(const Reader& reader, const std::string& text) {
  orvane::MessageQueue dropped([](const orvane::Message&) {});
  orvane::SubsServer server(&dropped);
  server.maxMovies = INT_MAX;
  reader.read(server, text);
}

void Report(const Reader& reader) {
  const double mb = 1024.0 * 1024.0;
  double times[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const std::string text = Grow(reader.page, reader.marker, i == 0 ? 1 << 20 : 10 << 20);
    size_t found = 0;
    const double scan = bench::MedianMs(5, [&] { found = CountMarker(text, reader.marker); });
    times[i] = bench::MedianMs(3, [&] { ReadWith(reader, text); });
    std::printf(
        "  %-10s %5.1f MB, %6zu blocks: reader %8.1f ms (%7.1f MB/s), scan %6.2f ms, ratio %6.1f\n",
        reader.name, text.size() / mb, found, times[i], text.size() / mb / (times[i] / 1000.0),
        scan, times[i] / scan);
  }
  std::printf("  %-10s 10x the input costs %.1fx the time\n", reader.name, times[1] / times[0]);
}

}  // namespace

int main() {
  // Movie pages get the demo's page; posters and look-ups are refused without a socket.
  const std::string moviePage = ReadDemo("sp/movie-1827.html");
  orvane::SetLocalAnswerer([&moviePage](const std::string&, const std::string& url) {
    orvane::LocalAnswer answer;
    if (url.find("/files/pics") != std::string::npos || url.find(".jpg") != std::string::npos) {
      answer.status = 404;
    } else {
      answer.body = moviePage;
    }
    return answer;
  });
  const Reader readers[] = {
      {"Podnapisi", ReadDemo("podnapisi/search-matrix.xml"), "<subtitle>",
       [](orvane::SubsServer& s, const std::string& t) { orvane::ReadPodnapisiAnswer(s, t); }},
      {"SubsRo", ReadDemo("subsro/search-matrix.html"), "class='spacer'",
       [](orvane::SubsServer& s, const std::string& t) { orvane::ReadSubsRoAnswer(s, t); }},
      {"SP page", moviePage, "<a href=\"#\">Subtitrare",
       [](orvane::SubsServer& s, const std::string& t) {
         orvane::ReadSpMoviePage(s, *s.GetMovie(0), t);
       }},
  };
  std::printf(
      "site readers on large answers (posters refused locally; scan = counting the block "
      "marker)\n");
  for (const Reader& reader : readers) Report(reader);
  return 0;
}
