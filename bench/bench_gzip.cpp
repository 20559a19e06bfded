// GZBuffer on a 10 MB gzip body against zlib's own inflate of the same bytes.
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "SiteSim.h"
#include "transfer/GZBuffer.h"

namespace {

// Text-like data that compresses about as well as an HTML page.
std::string PageLikeText(size_t size) {
  // Ten fragments, picked by random() % 10 below, so the text repeats its words the way a page of
  // results does.
  static const char* const words[] = {"<td class=\"celltext\">",
                                      "Subtitrare",
                                      "descarcata de <b>",
                                      "</b>",
                                      "Matrix",
                                      "1999",
                                      "<br>\n",
                                      "release",
                                      "DVDRip",
                                      "XviD"};
  // A fixed seed gives the same text, and so the same compressed size, on every run.
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) text += words[random() % 10];
  // The last fragment can run past the size, so the text is cut back to exactly size bytes, which
  // the size check in main compares against.
  text.resize(size);
  return text;
}

size_t ZlibInflate(const std::string& gz, std::vector<unsigned char>& out) {
  z_stream stream{};
  // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer instead of a bare zlib
  // stream; one Z_FINISH call means out must hold the whole result.
  inflateInit2(&stream, 16 + MAX_WBITS);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  stream.avail_in = static_cast<uInt>(gz.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  inflate(&stream, Z_FINISH);
  const size_t produced = stream.total_out;
  inflateEnd(&stream);
  return produced;
}

}  // namespace

int main() {
  const size_t size = 10u * 1024 * 1024;
  const std::string plain = PageLikeText(size);
  const std::string gz = sitesim::GzipCompress(plain);
  // One byte more than the plain text, so an inflate that produced too much shows as a count above
  // size instead of stopping exactly at it.
  std::vector<unsigned char> out(size + 1);
  size_t checked = 0;
  const double zlib = bench::MedianMs(7, [&] { checked = ZlibInflate(gz, out); });
  orvane::GZBuffer last;
  // Each run inflates into a fresh buffer so nothing carries over between runs; the last one is
  // kept for the size check.
  const double ours = bench::MedianMs(7, [&] {
    orvane::GZBuffer buffer;
    buffer.Inflate(gz.data(), gz.size());
    last = std::move(buffer);
  });
  // A mismatch is only reported; the timings are still printed.
  if (checked != size || last.size != static_cast<int32_t>(size))
    std::fprintf(stderr, "size mismatch\n");
  const double mb = static_cast<double>(size) / (1024.0 * 1024.0);
  std::printf("gzip inflate of a %.0f MB page (%.1f MB compressed), median of 7 runs\n", mb,
              gz.size() / (1024.0 * 1024.0));
  std::printf("  zlib inflate : %7.1f ms  %7.1f MB/s\n", zlib, mb / (zlib / 1000.0));
  std::printf("  GZBuffer     : %7.1f ms  %7.1f MB/s\n", ours, mb / (ours / 1000.0));
  std::printf("  ratio        : %7.2f (time, GZBuffer / zlib)\n", ours / zlib);
  return 0;
}
