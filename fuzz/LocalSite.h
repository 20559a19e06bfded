// Shared by the reader targets: a fresh session whose window drops every message, and the
// answers that stand in for the sites, so that no exchange ever opens a socket.
#pragma once

#include <turbojpeg.h>

#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "session/MessageQueue.h"
#include "session/SubsServer.h"
#include "transfer/LocalAnswers.h"

namespace orvane::fuzz {

inline bool IsPictureUrl(const std::string& url) { return url.ends_with(".jpg"); }

// A small valid JPEG made once, so a poster fetch goes all the way through decoding.
inline const std::string& SmallJpeg() {
  static const std::string bytes = [] {
    std::vector<unsigned char> pixels(16 * 16 * 3, 0x80);
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, pixels.data(), 16, 0, 16, TJPF_RGB, &jpeg, &size, TJSAMP_420, 75, 0);
    std::string made(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(handle);
    return made;
  }();
  return bytes;
}

inline LocalAnswer PictureAnswer() {
  return LocalAnswer{200, {{"Content-Type", "image/jpeg"}}, SmallJpeg()};
}
inline LocalAnswer PageAnswer(const std::string& body) {
  return LocalAnswer{200, {{"Content-Type", "text/html; charset=utf-8"}}, body};
}
inline LocalAnswer NotFound() { return LocalAnswer{404, {}, "not here"}; }

// Pictures are served, everything else is missing.
inline void ServePicturesOnly() {
  SetLocalAnswerer([](const std::string&, const std::string& url) -> std::optional<LocalAnswer> {
    return IsPictureUrl(url) ? PictureAnswer() : NotFound();
  });
}

struct Session {
  MessageQueue window{[](const Message&) {}};
  SubsServer server{&window};
};

// The table keeps one spare record behind the committed ones, and every committed movie
// holds at least as many records as it counts.
inline void CheckTable(SubsServer& server, bool result) {
  FUZZ_REQUIRE(server.movieCount >= 0);
  FUZZ_REQUIRE(server.movies.size() == static_cast<size_t>(server.movieCount) + 1);
  FUZZ_REQUIRE(result == (server.movieCount > 0));
  for (int32_t i = 0; i < server.movieCount; ++i) {
    const MOVIE_INFO& movie = *server.GetMovie(i);
    FUZZ_REQUIRE(movie.subtitleCount >= 0);
    FUZZ_REQUIRE(movie.subtitles.size() >= static_cast<size_t>(movie.subtitleCount));
  }
}

}  // namespace orvane::fuzz
