// The search session: the request block of the next exchange, the state shared with the
// transfer worker, and the result table of the last search.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "session/Messages.h"
#include "session/Records.h"

namespace orvane {

constexpr uint32_t kCookieBufferSize = 30000;
constexpr std::chrono::milliseconds kDefaultAbortLimit{30000};

struct SubsServer {
  explicit SubsServer(MessageTarget* window);
  ~SubsServer();
  SubsServer(const SubsServer&) = delete;
  SubsServer& operator=(const SubsServer&) = delete;

  // The table always holds movieCount committed records plus one empty spare behind them.
  // A deque keeps references to records stable while the table grows.
  std::deque<MOVIE_INFO> movies;
  int32_t movieCount = 0;
  int32_t maxMovies = 0;
  SEARCHING_STATUS status;
  std::atomic<bool> aborted{false};  // set by the Abort command, read by loops and waits

  // Request of the next exchange.
  std::string url;
  std::string postData;
  std::string method = "GET";
  std::string referer;

  // What the last exchange learned; written back by the wait once the worker is done.
  std::string fileName;
  bool gzipped = false;
  bool sendCookies = true;
  bool storeCookies = true;
  bool imdbPosters = false;

  MessageTarget* window = nullptr;

  std::string cookies;  // the cookie text of the last request's URL
  uint32_t cookiesSize = kCookieBufferSize;
  std::string lastResponse;
  // How long an aborted exchange may go on before the wait gives it up.
  std::chrono::milliseconds abortLimit{kDefaultAbortLimit};

  int32_t GetMovieCount() const { return movieCount; }
  // No range check: callers pass 0 <= index <= movieCount (the spare record is readable).
  MOVIE_INFO* GetMovie(int32_t index) { return &movies[static_cast<size_t>(index)]; }
  MOVIE_INFO& Spare() { return movies[static_cast<size_t>(movieCount)]; }
  // Commits the spare record and adds a new empty spare.
  void CommitSpare();
  // Empties the spare record (readers do it before filling).
  void ClearSpare();
  void ClearResults();
};

}  // namespace orvane
