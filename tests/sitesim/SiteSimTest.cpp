/*
 * Exercises the site simulator, a local HTTP server that also works as a proxy, through two
 * clients: libcurl for ordinary fetches and RawClient for the exact bytes on the socket. The tests
 * cover request routing and logging, the order of the answer head, gzip and gzip-bomb bodies, a
 * JPEG that declares any size, cookie floods, injected body faults, and how Stop ends answers that
 * hang. ScenarioTest loads routes from JSON files in a temporary folder and also runs the
 * standalone program, taking its port from its first output line. SiteSimTest starts the simulator
 * in SetUp, while the other tests add routes first and then start their own.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "SiteSim.h"

// environ is passed to posix_spawn so the program runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using sitesim::LoggedRequest;
using sitesim::Route;
using sitesim::SiteSim;
using Headers = std::vector<std::pair<std::string, std::string>>;

// An empty host matches any host, as the fetches to h.example against host "" routes show.
Route MakeRoute(std::string host, std::string path, std::string body) {
  Route route;
  route.host = std::move(host);
  route.path = std::move(path);
  route.body = std::move(body);
  return route;
}

// A plain TCP client, so a test controls and sees the exact bytes on the wire.
class RawClient {
 public:
  // Connects to the simulator on loopback; a failed connect throws, which fails the test that
  // built the client.
  explicit RawClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Only a safety net: a broken simulator fails the test instead of blocking it.
    timeval timeout{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot connect to the simulator");
  }
  ~RawClient() { ::close(fd_); }

  // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising SIGPIPE;
  // the whole string must go out in one call.
  void Send(const std::string& bytes) {
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // The response head up to and including the blank line.
  std::string ReadHead() {
    // Reads until the blank line is buffered or the socket gives no more; bytes past it stay in
    // buffer_ for ReadBytes.
    while (buffer_.find("\r\n\r\n") == std::string::npos && Fill()) {
    }
    return Take(std::min(buffer_.size(), buffer_.find("\r\n\r\n") + 4));
  }
  // Gives fewer than count bytes when the connection ends or the receive timeout runs out first.
  std::string ReadBytes(std::size_t count) {
    while (buffer_.size() < count && Fill()) {
    }
    return Take(std::min(count, buffer_.size()));
  }
  // Everything until the simulator closes; eof tells whether it did close.
  std::string ReadToEnd(bool& eof) {
    while (Fill()) {
    }
    eof = eof_;
    return Take(buffer_.size());
  }

 private:
  // eof_ becomes true on an orderly close or a reset; a timeout returns false with eof_ false, so
  // a test that expects a close fails after ten seconds instead of hanging.
  bool Fill() {
    char chunk[4096];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) buffer_.append(chunk, static_cast<std::size_t>(n));
    eof_ = n == 0 || (n < 0 && errno == ECONNRESET);
    return n > 0;
  }
  std::string Take(std::size_t count) {
    std::string taken = buffer_.substr(0, count);
    buffer_.erase(0, count);
    return taken;
  }

  // buffer_ holds received bytes not yet taken, so one recv can feed both ReadHead and the
  // ReadBytes after it.
  int fd_ = -1;
  std::string buffer_;
  bool eof_ = false;
};

// code is libcurl's transfer result, status stays 0 when no status line arrived, and headers holds
// every head line as raw text.
struct Fetched {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string headers;
  std::string body;
};

// Serves as libcurl's body and head callback; returning size * count tells libcurl that every byte
// was taken.
size_t Append(char* data, size_t size, size_t count, void* into) {
  static_cast<std::string*>(into)->append(data, size * count);
  return size * count;
}

// Fetches url through the simulator as HTTP proxy; a body makes it a POST. No content decoding,
// so the test sees the body as sent.
Fetched Fetch(const SiteSim& sim, const std::string& url, const std::string& postBody = {}) {
  // CURLOPT_NOSIGNAL keeps libcurl from using signals, which one test needs because it fetches
  // from a second thread; POSTFIELDS keeps a pointer into postBody, which lives until perform
  // returns.
  Fetched result;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  const std::string proxy = sim.ProxyUrl();
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (!postBody.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  result.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  return result;
}

// body receives the bytes and limit says how many are enough.
struct Limited {
  std::string* body;
  std::size_t limit;
};

// The whole chunk is appended first, so the body may pass the limit; returning 0 then makes
// libcurl stop with CURLE_WRITE_ERROR.
size_t AppendUpTo(char* data, size_t size, size_t count, void* user) {
  auto& into = *static_cast<Limited*>(user);
  into.body->append(data, size * count);
  return into.body->size() >= into.limit ? 0 : size * count;
}

// Like Fetch, but gives up (CURLE_WRITE_ERROR) once limit body bytes arrived.
Fetched FetchUpTo(const SiteSim& sim, const std::string& url, std::size_t limit) {
  Fetched result;
  Limited into{&result.body, limit};
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  const std::string proxy = sim.ProxyUrl();
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendUpTo);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &into);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  result.code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result;
}

// Inflates a gzip stream without keeping what it gives: how many bytes, and whether all were 0.
struct Inflated {
  int result = Z_OK;
  std::uint64_t bytes = 0;
  bool allZero = true;
};

// windowBits 16 + 15 asks zlib for a gzip wrapper and the largest window; one 1 MiB buffer is
// reused on each step, so a 64 MiB bomb is checked without holding it, and the loop ends on
// Z_STREAM_END or any error, both left in result.
Inflated InflateCounting(const std::string& compressed) {
  Inflated inflated;
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::vector<unsigned char> chunk(1 << 20);
  while (inflated.result == Z_OK) {
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    inflated.result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t got = chunk.size() - stream.avail_out;
    inflated.bytes += got;
    // allZero stops being tested once a nonzero byte is seen.
    for (std::size_t i = 0; i < got && inflated.allZero; ++i) inflated.allZero = chunk[i] == 0;
  }
  inflateEnd(&stream);
  return inflated;
}

// Unlike InflateCounting, this keeps the output; a stream that ends early or is damaged fails the
// expectation below.
std::string Gunzip(const std::string& compressed) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 16 + 15), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  int result = Z_OK;
  while (result == Z_OK) {
    char chunk[4096];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    result = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END) << "not a complete gzip stream";
  return out;
}

class SiteSimTest : public ::testing::Test {
 protected:
  // Port 0 lets the simulator take a free port, which the tests read back through Port().
  void SetUp() override { sim.Start(0); }
  SiteSim sim;
};

TEST_F(SiteSimTest, ProxyRequestIsRoutedByItsAbsoluteTarget) {
  sim.AddRoute(MakeRoute("www.subs.example", "/search", "found"));

  // A proxy request carries the absolute URL, and the log keeps it whole as target while splitting
  // out host, path and query.
  const Fetched got = Fetch(sim, "http://www.subs.example/search?q=alien&lang=en");

  EXPECT_EQ(got.code, CURLE_OK);
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "found");
  const std::vector<LoggedRequest> log = sim.Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].target, "http://www.subs.example/search?q=alien&lang=en");
  EXPECT_EQ(log[0].host, "www.subs.example");
  EXPECT_EQ(log[0].path, "/search");
  EXPECT_EQ(log[0].query, "q=alien&lang=en");
}

TEST_F(SiteSimTest, OriginFormTakesTheHostHeaderAndLogsHeadersAsReceived) {
  sim.AddRoute(MakeRoute("poster.example", "/img/a.jpg", "jpeg"));
  RawClient client(sim.Port());

  // The Host header keeps its case and loses its port for routing; header values lose their
  // surrounding blanks, while names keep their case and order.
  client.Send(
      "POST /img/a.jpg?size=2 HTTP/1.1\r\nHost: Poster.EXAMPLE:81\r\nx-lower: a\r\n"
      "User-Agent:   UA/1  \r\nAccept: */*\r\nContent-Length: 5\r\n\r\nhello");

  EXPECT_NE(client.ReadHead().find("HTTP/1.1 200 OK\r\n"), std::string::npos);
  EXPECT_EQ(client.ReadBytes(4), "jpeg");
  ASSERT_EQ(sim.Requests().size(), 1u);
  const LoggedRequest request = sim.Requests()[0];
  EXPECT_EQ(request.target, "/img/a.jpg?size=2");
  EXPECT_EQ(request.host, "Poster.EXAMPLE");
  EXPECT_EQ(request.path, "/img/a.jpg");
  EXPECT_EQ(request.query, "size=2");
  EXPECT_EQ(request.body, "hello");
  EXPECT_EQ(request.headers, (Headers{{"Host", "Poster.EXAMPLE:81"},
                                      {"x-lower", "a"},
                                      {"User-Agent", "UA/1"},
                                      {"Accept", "*/*"},
                                      {"Content-Length", "5"}}));
  // Header looks up a name in any case and gives "" when it is absent; HeaderNames lists the
  // remaining names in order and skips the given ones in any case.
  EXPECT_EQ(request.Header("X-LOWER"), "a");
  EXPECT_EQ(request.Header("Cookie"), "");
  EXPECT_EQ(request.HeaderNames({"host", "content-length"}),
            (std::vector<std::string>{"x-lower", "User-Agent", "Accept"}));
}

TEST_F(SiteSimTest, RoutesMatchByMethodHostPathQueryBodyAndTimes) {
  // Routes are tried in the order they were added: french comes before anySearch, so a lang=fr
  // query gets search-fr and the others fall through to search-any; host matching ignores case, as
  // "API.Example" shows.
  Route login = MakeRoute("api.example", "/login", "login-ann");
  login.method = "POST";
  login.bodyContains = "user=ann";
  Route french = MakeRoute("api.example", "", "search-fr");
  french.pathPrefix = "/search/";
  french.queryContains = "lang=fr";
  Route anySearch = MakeRoute("API.Example", "", "search-any");
  anySearch.pathPrefix = "/search/";
  Route once = MakeRoute("other.example", "/", "once");
  once.times = 1;
  for (Route route : {login, french, anySearch, once}) sim.AddRoute(route);

  struct Case {
    std::string url, post;
    long status;
    std::string body;
  };
  // An unmatched request gets 404 with a body that starts "sitesim: no route" and goes on with the
  // method, host and path; bodyContains, the exact path and the "/search/" prefix each turn down a
  // near miss, and once answers a single time.
  const Case cases[] = {
      {"http://api.example/login", "user=ann&pass=x", 200, "login-ann"},
      {"http://api.example/login", "user=bob", 404, "sitesim: no route"},
      {"http://api.example/login", "", 404, "sitesim: no route for GET api.example/login"},
      {"http://api.example/login/more", "user=ann", 404, "sitesim: no route"},
      {"http://api.example/search/x?q=1&lang=fr", "", 200, "search-fr"},
      {"http://api.example/search/x?q=1", "", 200, "search-any"},
      {"http://api.example/searchx", "", 404, "sitesim: no route"},
      {"http://else.example/search/x", "", 404, "sitesim: no route"},
      {"http://other.example/", "", 200, "once"},
      {"http://other.example/", "", 404, "sitesim: no route"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.post);
    const Fetched got = Fetch(sim, c.url, c.post);
    EXPECT_EQ(got.code, CURLE_OK);
    EXPECT_EQ(got.status, c.status);
    // Only a prefix is compared, because the no-route body can go on past the expected text.
    EXPECT_EQ(got.body.substr(0, c.body.size()), c.body);
  }
}

TEST_F(SiteSimTest, AnswerHeadersComeInOrderAndKeepAliveServesSeveralRequests) {
  Route route = MakeRoute("", "/a", "ok");
  route.status = 201;
  route.headers = {{"Content-Type", "text/plain"}, {"X-A", "1"}};
  route.setCookies = {"a=b; Path=/", "c=d"};
  sim.AddRoute(route);
  Route teapot = MakeRoute("", "/b", "");
  teapot.status = 418;
  teapot.reason = "I'm a teapot";
  sim.AddRoute(teapot);
  RawClient client(sim.Port());

  client.Send("GET /a HTTP/1.1\r\nHost: x\r\n\r\n");
  // The head lists the route's headers, then each Set-Cookie in order, then Content-Length; a
  // standard code gets its usual reason phrase.
  EXPECT_EQ(client.ReadHead(),
            "HTTP/1.1 201 Created\r\nContent-Type: text/plain\r\nX-A: 1\r\n"
            "Set-Cookie: a=b; Path=/\r\nSet-Cookie: c=d\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(client.ReadBytes(2), "ok");

  // The second request reuses the same connection; Connection: close is echoed, and the simulator
  // closes after the empty body.
  client.Send("GET /b HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(client.ReadHead(),
            "HTTP/1.1 418 I'm a teapot\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  bool eof = false;
  EXPECT_EQ(client.ReadToEnd(eof), "");
  EXPECT_TRUE(eof) << "the simulator keeps a connection open after Connection: close";
  EXPECT_EQ(sim.Requests().size(), 2u);
}

TEST_F(SiteSimTest, GzipBodyInflatesToTheOriginal) {
  const std::string text = std::string(3000, 'x') + "<html>subtitles</html>";
  Route route = MakeRoute("", "/page", text);
  route.gzip = true;
  sim.AddRoute(route);

  const Fetched got = Fetch(sim, "http://h.example/page");

  ASSERT_EQ(got.code, CURLE_OK);
  // Content-Length counts the compressed bytes actually sent; 3000 repeated "x" make the body
  // shorter than the text; an empty body still yields a complete gzip stream.
  EXPECT_NE(got.headers.find("Content-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_NE(got.headers.find("Content-Length: " + std::to_string(got.body.size()) + "\r\n"),
            std::string::npos);
  EXPECT_LT(got.body.size(), text.size());
  EXPECT_EQ(Gunzip(got.body), text);
  EXPECT_EQ(Gunzip(sitesim::GzipCompress("")), "");
}

TEST_F(SiteSimTest, BodyFaultsShowAsTheClientSeesThem) {
  struct Case {
    const char* name;
    void (*fault)(Route&);
    CURLcode code;
    std::string body;
  };
  // cut declares the full length but sends only 4 bytes, which libcurl reports as a partial file;
  // without Content-Length the body ends at the close and is complete; drip and delay only slow
  // the same body; closing without an answer gives CURLE_GOT_NOTHING.
  const Case cases[] = {
      {"cut", [](Route& r) { r.cutAfterBytes = 4; }, CURLE_PARTIAL_FILE, "0123"},
      {"no length", [](Route& r) { r.contentLength = false; }, CURLE_OK, "0123456789"},
      {"drip", [](Route& r) { r.dripMs = 1; }, CURLE_OK, "0123456789"},
      {"delay", [](Route& r) { r.delayMs = 1; }, CURLE_OK, "0123456789"},
      {"close", [](Route& r) { r.closeWithoutAnswer = true; }, CURLE_GOT_NOTHING, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ClearRoutes keeps one case's route from answering the next.
    sim.ClearRoutes();
    Route route = MakeRoute("", "/f", "0123456789");
    c.fault(route);
    sim.AddRoute(route);
    const Fetched got = Fetch(sim, "http://h.example/f");
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.body, c.body);
  }
}

// The cut declares the whole body's length, then closes after the bytes it lets through.
TEST_F(SiteSimTest, CutAfterBytesDeclaresTheWholeLength) {
  Route route = MakeRoute("", "/cut", "0123456789");
  route.cutAfterBytes = 4;
  sim.AddRoute(route);
  RawClient client(sim.Port());
  client.Send("GET /cut HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(client.ReadHead().find("Content-Length: 10\r\n"), std::string::npos);
  bool eof = false;
  EXPECT_EQ(client.ReadToEnd(eof), "0123");
  EXPECT_TRUE(eof);
}

TEST_F(SiteSimTest, EndlessChunkedBodyLastsUntilTheClientLeaves) {
  Route route = MakeRoute("", "/endless", "abc");
  route.endlessChunked = true;
  sim.AddRoute(route);
  sim.AddRoute(MakeRoute("", "/after", "still here"));

  // 8 MiB is far more than any finite body here, so a stop by the client shows the body had no
  // end; the route body "abc" repeats across the chunks.
  constexpr std::size_t kEnough = 8 << 20;
  const Fetched got = FetchUpTo(sim, "http://h.example/endless", kEnough);
  EXPECT_EQ(got.code, CURLE_WRITE_ERROR);  // the client gave up, the body had not ended
  EXPECT_NE(got.headers.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  EXPECT_EQ(got.headers.find("Content-Length"), std::string::npos);
  ASSERT_GE(got.body.size(), kEnough);
  EXPECT_EQ(got.body.substr(0, 9), "abcabcabc");
  EXPECT_EQ(got.body.find_first_not_of("abc"), std::string::npos);
  // After the client quits in mid-body, the simulator still serves a new request.
  EXPECT_EQ(Fetch(sim, "http://h.example/after").body, "still here");
}

// At a rate, a tenth of a second's worth goes out per chunk; a stop ends the pause at once.
TEST(SiteSimEndless, RateSetsTheChunkSizeAndStopEndsIt) {
  for (const long rate : {1L, 50L, 4000L}) {
    SCOPED_TRACE(rate);
    SiteSim sim;
    Route route = MakeRoute("", "/slow", "abcdefghij");
    route.endlessChunked = true;
    route.chunkRate = rate;
    sim.AddRoute(route);
    sim.Start(0);
    RawClient client(sim.Port());
    client.Send("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(client.ReadHead().find("Transfer-Encoding: chunked\r\n"), std::string::npos);
    // The chunk size is rate / 10 but at least 1: rate 1 gives 1 byte, 50 gives 5, and 4000 gives
    // 400, sent as hex "190" before the data; the payload repeats the route body, cut to that
    // size.
    const std::size_t size = static_cast<std::size_t>(std::max(1L, rate / 10));
    std::ostringstream hex;
    hex << std::hex << size << "\r\n";
    std::string payload;
    while (payload.size() < size) payload += "abcdefghij";
    payload.resize(size);
    EXPECT_EQ(client.ReadBytes(hex.str().size() + size + 2), hex.str() + payload + "\r\n");
    // Stop must end the pause before the next chunk, and the client then sees the close.
    sim.Stop();
    bool eof = false;
    client.ReadToEnd(eof);
    EXPECT_TRUE(eof);
  }
}

TEST(SiteSimGzipBomb, InflatesToExactlyThatManyZeros) {
  // Sizes 0, 1, 1 MiB and 64 MiB + 123 test an empty, a tiny and a large bomb, the last not a
  // whole number of MiB.
  for (const std::uint64_t size : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1} << 20,
                                   (std::uint64_t{64} << 20) + 123}) {
    SCOPED_TRACE(size);
    const std::string bomb = sitesim::GzipBomb(size);
    const Inflated inflated = InflateCounting(bomb);
    EXPECT_EQ(inflated.result, Z_STREAM_END);  // the checksum and length matched
    EXPECT_EQ(inflated.bytes, size);
    EXPECT_TRUE(inflated.allZero);
    if (size >= (1 << 20)) {
      // A bomb of 1 MiB or more must be smaller than a 500th of its inflated size, so under 2097
      // bytes for 1 MiB.
      EXPECT_LT(bomb.size(), size / 500);
    }
  }
  // Past 4 GiB the trailer holds the length modulo 2^32, as gzip does.
  const std::string big = sitesim::GzipBomb((std::uint64_t{4} << 30) + 1);
  EXPECT_LT(big.size(), 5u << 20);
  // 4 GiB + 1 bytes leave a trailer length of 1, stored low byte first, and the bomb stays under 5
  // MiB.
  EXPECT_EQ(big.substr(big.size() - 4), std::string("\x01\0\0\0", 4));
}

TEST_F(SiteSimTest, GzipBombRouteSendsTheBombWithTheHeaderOnlyWhenAsked) {
  for (const bool gzip : {false, true}) {
    SCOPED_TRACE(gzip);
    sim.ClearRoutes();
    Route route = MakeRoute("", "/bomb", "ignored");
    // gzipBombBytes replaces the route body, so "ignored" is not sent; the gzip flag only adds
    // Content-Encoding, and Fetch does not decode, so the body compares byte for byte with
    // GzipBomb.
    route.gzipBombBytes = 3 << 20;
    route.gzip = gzip;
    sim.AddRoute(route);
    const Fetched got = Fetch(sim, "http://h.example/bomb");
    ASSERT_EQ(got.code, CURLE_OK);
    EXPECT_EQ(got.body, sitesim::GzipBomb(3 << 20));
    EXPECT_EQ(got.headers.find("Content-Encoding: gzip\r\n") != std::string::npos, gzip);
  }
}

TEST(SiteSimJpeg, DeclaresTheSizeAndDecodesWhenSmall) {
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  // The header claims 40000 x 40000 pixels in under 300 bytes, and TurboJPEG's header reader
  // accepts it.
  const std::string bomb = sitesim::JpegDeclaring(40000, 40000);
  EXPECT_LT(bomb.size(), 300u);
  ASSERT_EQ(tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(bomb.data()),
                                bomb.size(), &width, &height, &subsampling, &colorspace),
            0)
      << tjGetErrorStr2(handle);
  EXPECT_EQ(width, 40000);
  EXPECT_EQ(height, 40000);

  // Small enough for the scan to hold every block: a whole, plain grey picture.
  for (const auto& [w, h] : {std::pair{16, 16}, std::pair{13, 7}, std::pair{128, 128}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::string jpeg = sitesim::JpegDeclaring(w, h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h, 0);
    ASSERT_EQ(tjDecompress2(handle, reinterpret_cast<const unsigned char*>(jpeg.data()),
                            jpeg.size(), pixels.data(), w, 0, h, TJPF_GRAY, TJFLAG_STOPONWARNING),
              0)
        << tjGetErrorStr2(handle);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 128), w * h);
  }
  tjDestroy(handle);
  // 65536 does not fit the 16-bit size field of a JPEG header, so the generator throws.
  EXPECT_THROW(sitesim::JpegDeclaring(65536, 1), std::invalid_argument);
}

TEST_F(SiteSimTest, CookieFloodAddsNewCookiesOnEveryAnswer) {
  Route route = MakeRoute("", "/flood", "x");
  route.setCookies = {"own=1"};
  // cookieFlood = 3 adds three cookies to each answer beside own=1, each named from "f" with value
  // "flood; Path=/".
  route.cookieFlood = 3;
  sim.AddRoute(route);
  std::set<std::string> names;
  for (int answer = 0; answer < 2; ++answer) {
    const Fetched got = Fetch(sim, "http://h.example/flood");
    ASSERT_EQ(got.code, CURLE_OK);
    EXPECT_NE(got.headers.find("Set-Cookie: own=1\r\n"), std::string::npos);
    for (size_t at = got.headers.find("Set-Cookie: f"); at != std::string::npos;
         at = got.headers.find("Set-Cookie: f", at + 1)) {
      const std::string line = got.headers.substr(at, got.headers.find("\r\n", at) - at);
      EXPECT_TRUE(line.ends_with("=flood; Path=/")) << line;
      names.insert(line.substr(0, line.find('=')));
    }
  }
  // Two answers giving 6 distinct names shows that the flood names change from one answer to the
  // next.
  EXPECT_EQ(names.size(), 6u);
}

// Every hanging state must end when the simulator stops: the client then sees the connection
// closed after exactly the bytes the fault lets through.
TEST(SiteSimStop, EndsHangingAnswers) {
  struct Case {
    const char* name;
    void (*fault)(Route&);
    int bodyBytes;  // -1: nothing at all is sent
  };
  // Two faults hang before any byte is sent and two after some: hangAfterBytes sends 3 bytes, and
  // a drip sends its first byte, then waits 600 seconds.
  const Case cases[] = {
      {"hang before headers", [](Route& r) { r.hangBeforeHeaders = true; }, -1},
      {"long delay", [](Route& r) { r.delayMs = 600000; }, -1},
      {"hang after bytes", [](Route& r) { r.hangAfterBytes = 3; }, 3},
      {"slow drip", [](Route& r) { r.dripMs = 600000; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SiteSim sim;
    Route route = MakeRoute("", "/h", "abcdef");
    c.fault(route);
    sim.AddRoute(route);
    sim.Start(0);
    RawClient client(sim.Port());
    RawClient idle(sim.Port());  // a keep-alive connection with nothing to say

    client.Send("GET /h HTTP/1.1\r\nHost: x\r\n\r\n");
    if (c.bodyBytes < 0) {
      // Waiting for the logged request makes sure the simulator received it before Stop is called.
      ASSERT_TRUE(sim.WaitForRequests(1));
    } else {
      EXPECT_NE(client.ReadHead().find("Content-Length: 6\r\n"), std::string::npos);
      EXPECT_EQ(client.ReadBytes(static_cast<std::size_t>(c.bodyBytes)),
                std::string("abcdef", c.bodyBytes));
    }
    sim.Stop();

    bool eof = false;
    // Nothing arrives after the bytes already read, and both the busy and the idle connection must
    // close.
    EXPECT_EQ(client.ReadToEnd(eof), "");
    EXPECT_TRUE(eof);
    EXPECT_EQ(idle.ReadToEnd(eof), "");
    EXPECT_TRUE(eof);
  }
}

TEST(SiteSimStop, EndsACurlTransferWaitingForAnswer) {
  SiteSim sim;
  Route route = MakeRoute("", "/h", "x");
  route.hangBeforeHeaders = true;
  sim.AddRoute(route);
  sim.Start(0);

  Fetched got;
  // Fetch blocks in its own thread while the route hangs; got is read only after join.
  std::thread client([&] { got = Fetch(sim, "http://h.example/h"); });
  ASSERT_TRUE(sim.WaitForRequests(1));
  sim.Stop();
  client.join();

  // Stop closes the connection before any head was sent, which libcurl reports as getting nothing.
  EXPECT_EQ(got.code, CURLE_GOT_NOTHING);
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins the process id and the test name, so different processes and tests get
    // different folders.
    folder = fs::temp_directory_path() /
             ("sitesim-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "pages");
  }
  void TearDown() override {
    sim.Stop();
    fs::remove_all(folder);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // Binary mode writes the bytes unchanged; the returned full path is the one LoadScenario and
    // its error messages use.
    std::ofstream(folder / name, std::ios::binary) << text;
    return (folder / name).string();
  }
  fs::path folder;
  SiteSim sim;
};

// Kills the spawned program if a failed assertion leaves it running.
struct Child {
  pid_t pid = 0;
  // If pid is still set, the child is killed and reaped, so a failed ASSERT does not leave the
  // program running.
  ~Child() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // SIGTERM lets the program stop by itself; pid is cleared so the destructor then does nothing.
  int Terminate() {
    int status = 0;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, &status, 0);
    pid = 0;
    return status;
  }
};

TEST_F(ScenarioTest, LoadsRoutesWithBodyFilesRelativeToTheScenario) {
  Write("pages/movie.html", "<html>movie page</html>");
  // The second route names every key once, so the loader must accept each one; bodyFile is read
  // relative to the scenario folder, and jpegDeclaring makes the body JpegDeclaring(40000, 30000).
  Write("10-site.json", R"({"routes": [
      {"host": "www.subs.example", "path": "/movie", "bodyFile": "pages/movie.html",
       "headers": [["Content-Type", "text/html"], ["X-B", "2"]], "setCookies": ["s=1"], "times": 1},
      {"method": "POST", "pathPrefix": "/api/", "queryContains": "k=1", "bodyContains": "id=",
       "status": 503, "reason": "Busy", "body": "busy", "gzip": false, "contentLength": true,
       "delayMs": 0, "hangBeforeHeaders": false, "hangAfterBytes": -1, "cutAfterBytes": -1,
       "dripMs": 0, "closeWithoutAnswer": false, "endlessChunked": false, "chunkRate": 0,
       "gzipBombBytes": 0, "cookieFlood": 0, "comment": "every key once"},
      {"path": "/poster.jpg", "jpegDeclaring": [40000, 30000]}]})");
  Write("20-later.json", R"({"routes": [{"path": "/movie", "body": "later"}]})");
  // A file that does not end in .json sits in the folder without making the load fail.
  Write("notes.txt", "not a scenario");

  sim.LoadScenario(folder.string());
  sim.Start(0);

  Fetched got = Fetch(sim, "http://www.subs.example/movie");
  EXPECT_EQ(got.body, "<html>movie page</html>");
  EXPECT_NE(got.headers.find("Content-Type: text/html\r\nX-B: 2\r\nSet-Cookie: s=1\r\n"),
            std::string::npos);
  // The first route has times 1, so the second fetch falls to the same path in 20-later.json; for
  // that, 10-site.json's routes must have been added first.
  EXPECT_EQ(Fetch(sim, "http://www.subs.example/movie").body,
            "later");  // the first route is used up
  got = Fetch(sim, "http://a.example/api/x?k=1", "id=5");
  EXPECT_EQ(got.status, 503);
  EXPECT_NE(got.headers.find("HTTP/1.1 503 Busy\r\n"), std::string::npos);
  EXPECT_EQ(Fetch(sim, "http://a.example/poster.jpg").body, sitesim::JpegDeclaring(40000, 30000));
}

TEST_F(ScenarioTest, BadScenarioNamesTheFileAndTheProblem) {
  struct Case {
    std::string text, expected;
  };
  // Each message must name the file and the key or problem: a misspelled key, a missing or extra
  // top-level key, two body sources, an absent body file, a string where a number belongs, a
  // one-item header pair, a trailing comma, and bad jpegDeclaring sizes or combinations.
  const Case cases[] = {
      {R"({"routes": [{"path": "/", "stauts": 200}]})", "stauts"},
      {R"({"route": []})", "\"routes\""},
      {R"({"routes": [], "extra": 1})", "extra"},
      {R"({"routes": [{"body": "x", "bodyFile": "x.html"}]})", "bodyFile"},
      {R"({"routes": [{"bodyFile": "missing.html"}]})", "missing.html"},
      {R"({"routes": [{"status": "200"}]})", "status"},
      {R"({"routes": [{"headers": [["only-name"]]}]})", "headers"},
      {R"({"routes": [ {"path": "/"}, ]})", "parse error"},
      {R"({"routes": [{"jpegDeclaring": [40000]}]})", "jpegDeclaring"},
      {R"({"routes": [{"jpegDeclaring": [0, 10]}]})", "jpegDeclaring"},
      {R"({"routes": [{"body": "x", "jpegDeclaring": [1, 1]}]})", "jpegDeclaring"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string file = Write("bad.json", c.text);
    // A case that loads without throwing counts as a failure.
    try {
      sim.LoadScenario(file);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

// The program itself: announces its port, echoes requests, stops cleanly on SIGTERM.
TEST_F(ScenarioTest, ProgramServesAScenarioUntilTerminated) {
  const std::string scenario = Write("s.json", R"({"routes": [{"path": "/p", "body": "served"}]})");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's copy of the write end becomes its standard output, and its copy of the read end is
  // closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // ORVANE_SITESIM_BIN gives the path of the program under test.
  const std::string program = ORVANE_SITESIM_BIN;
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(scenario.c_str()), nullptr};
  Child child;
  ASSERT_EQ(posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // Reads one line of the program's output; gives up after a while so a silent program fails the
  // test.
  auto readLine = [&] {
    std::string line;
    char c = 0;
    // Each byte waits up to ten seconds; a newline, the end of output or a timeout ends the line,
    // and the newline is not kept.
    pollfd ready{out[0], POLLIN, 0};
    while (::poll(&ready, 1, 10000) == 1 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    return line;
  };

  const std::string banner = readLine();
  const std::string prefix = "sitesim listening on 127.0.0.1:";
  ASSERT_EQ(banner.rfind(prefix, 0), 0u) << banner;
  CURL* curl = curl_easy_init();
  std::string body;
  // The text after the prefix in the banner is the port, which becomes the proxy address.
  const std::string proxy = "http://127.0.0.1:" + banner.substr(prefix.size());
  curl_easy_setopt(curl, CURLOPT_URL, "http://h.example/p");
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
  curl_easy_cleanup(curl);
  EXPECT_EQ(body, "served");
  // The program echoes each request as "> " followed by its method and target.
  EXPECT_EQ(readLine(), "> GET http://h.example/p");

  const int status = child.Terminate();
  ::close(out[0]);
  // The program must exit with status 0 after SIGTERM.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(ScenarioTest, ProgramRefusesABadScenario) {
  // "pth" is a misspelled key, which the program must refuse.
  const std::string scenario = Write("s.json", R"({"routes": [{"pth": "/p"}]})");
  const std::string command =
      "'" + std::string(ORVANE_SITESIM_BIN) + "' '" + scenario + "' 2>/dev/null";
  // std::system goes through the shell, so the paths are quoted and standard error is discarded; a
  // refused scenario exits with status 2.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

}  // namespace
