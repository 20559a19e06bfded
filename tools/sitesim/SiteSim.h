// The offline site simulator: a small HTTP server on 127.0.0.1 that answers as the subtitle
// sites, the poster hosts and the movie database. Clients reach it as their HTTP proxy
// (absolute-form request targets) or directly (origin form). Tests embed it; the sitesim
// program serves a scenario file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sitesim {

struct Route {
  // Matching; an empty field matches anything. Hosts compare without regard to case.
  std::string method;
  std::string host;
  std::string path;           // exact path, without the query
  std::string pathPrefix;     // or a prefix of the path
  std::string queryContains;  // substring of the query (without "?")
  std::string bodyContains;   // substring of the request body

  // The answer.
  int status = 200;
  std::string reason;  // empty: the usual phrase for the status
  std::vector<std::pair<std::string, std::string>> headers;  // in this order
  std::string body;
  bool gzip = false;          // compress the body and add "Content-Encoding: gzip"
  bool contentLength = true;  // add Content-Length (of the body as sent)
  std::vector<std::string> setCookies;

  // Faults.
  int delayMs = 0;                  // pause before the status line
  bool hangBeforeHeaders = false;   // never answer (until the simulator stops)
  long hangAfterBytes = -1;         // send this many body bytes, then hang
  long cutAfterBytes = -1;          // send this many body bytes, then close
  int dripMs = 0;                   // send the body one byte at a time, pausing this long
  bool closeWithoutAnswer = false;  // close the connection at once
  int times = -1;                   // answer at most this many requests; -1: no limit

  // Hostile answers.
  bool endlessChunked = false;      // a chunked body that never ends: the body (or filler) repeated
  long chunkRate = 0;               // with endlessChunked: bytes a second; 0: as fast as it is read
  std::uint64_t gzipBombBytes = 0;  // the body becomes GzipBomb(this); "gzip" only adds the header
  int cookieFlood = 0;  // this many more Set-Cookie lines, with names new on every answer
};

struct LoggedRequest {
  std::string method;
  std::string target;  // as on the request line
  std::string host;    // from the absolute target, else from the Host header
  std::string path;    // without the query
  std::string query;   // without "?"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as received
  std::string body;
  // First header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const;
  // The header names in order, without those listed in skip (case-insensitive).
  std::vector<std::string> HeaderNames(const std::vector<std::string>& skip = {}) const;
};

class SiteSim {
 public:
  SiteSim();
  ~SiteSim();
  SiteSim(const SiteSim&) = delete;
  SiteSim& operator=(const SiteSim&) = delete;

  // Routes are tried in the order added; the first match answers. No match: 404.
  void AddRoute(Route route);
  void ClearRoutes();
  // Adds the routes of a JSON scenario file (format in the README next to this file).
  // Throws std::runtime_error with a readable message on a bad file.
  void LoadScenario(const std::string& file);

  // Listens on 127.0.0.1; port 0 lets the system choose. Returns the port.
  int Start(int port = 0);
  // Stops listening, ends hanging answers and closes every connection.
  void Stop();
  int Port() const;
  std::string ProxyUrl() const;  // "http://127.0.0.1:<port>"

  std::vector<LoggedRequest> Requests() const;
  void ClearLog();
  // Blocks until the log holds at least count requests (counted since the last ClearLog) or
  // timeoutMs passes; true when they arrived. Lets a test act once a request has reached us.
  bool WaitForRequests(std::size_t count, int timeoutMs = 10000) const;
  // Echo each request to stdout as it arrives (the sitesim program turns this on).
  void SetVerbose(bool verbose);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Gzip-compresses bytes (used for gzip routes and by tests that need a gzip body).
std::string GzipCompress(const std::string& bytes);

// A gzip stream that inflates to inflatedBytes zero bytes, about a thousandth of that in size.
// Built from one compressed MiB repeated, so even many GiB cost only the copying.
std::string GzipBomb(std::uint64_t inflatedBytes);

// A baseline greyscale JPEG of about 200 bytes whose header declares width x height (at most
// 65535 each) but whose scan holds only the first 256 blocks: whole and decodable up to 128 x 128
// pixels, a dimension bomb beyond (a decoder that trusts the header allocates the whole picture).
std::string JpegDeclaring(int width, int height);

}  // namespace sitesim
