// The SP reader: the input is the search result page, then optionally a 0x01 byte and the page
// served for every movie page request, then optionally another 0x01 and the movie database's
// answer (which also turns database posters on). Pictures are served locally.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LocalSite.h"
#include "sites/Readers.h"
#include "sites/SiteTable.h"

namespace {

constexpr char kSeparator = '\x01';

// Written before a search starts its workers, read only by them.
std::string moviePage;
std::optional<std::string> databasePage;

std::optional<orvane::LocalAnswer> Answer(const std::string&, const std::string& url) {
  using namespace orvane::fuzz;
  if (url.find(orvane::MovieDatabaseHost()) != std::string::npos) {
    return databasePage ? PageAnswer(*databasePage) : NotFound();
  }
  if (IsPictureUrl(url)) return PictureAnswer();
  return PageAnswer(moviePage);
}

// Cuts off the text up to the first separator; the rest stays in text.
std::string_view TakePart(std::string_view& text, bool& more) {
  const size_t cut = text.find(kSeparator);
  more = cut != std::string_view::npos;
  const std::string_view part = text.substr(0, cut);
  text = more ? text.substr(cut + 1) : std::string_view();
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orvane::SetLocalAnswerer(Answer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  bool more = false;
  const std::string results(TakePart(input, more));
  moviePage = more ? std::string(TakePart(input, more)) : std::string();
  databasePage = more ? std::optional<std::string>(input) : std::nullopt;

  orvane::fuzz::Session session;
  // Two movies at most: enough to go from one movie page to the next, and each further one
  // would only add the pause between movies.
  session.server.maxMovies = 2;
  session.server.imdbPosters = databasePage.has_value();
  const bool found = orvane::ReadSpResults(session.server, results);
  orvane::fuzz::CheckTable(session.server, found);
  FUZZ_REQUIRE(session.server.movieCount <= 2);
  return 0;
}
