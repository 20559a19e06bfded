// Cookies from a hostile site, through the real CLI: a cookie for a whole top-level domain never
// travels to another site, and a flood of cookies keeps the Cookie header and the memory bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostileRun.h"
#include "HostileSites.h"
#include "platform/CookieStore.h"
#include "platform/SetCookie.h"

namespace orvane {
namespace {

using sitesim::Route;

size_t CookieCount(const std::string& header) {
  if (header.empty()) return 0;
  size_t count = 1;
  for (size_t at = header.find("; "); at != std::string::npos; at = header.find("; ", at + 2))
    ++count;
  return count;
}

class HostileCookies : public test::HostileCliTest {
 protected:
  HostileCookies() : HostileCliTest(ORVANE_CLI_BIN) {}

  // No request to another host than SP carried a Cookie header.
  void ExpectNoCookieBeyondSp() const {
    for (const auto& request : sim.Requests()) {
      if (request.host == SpHost()) continue;
      EXPECT_EQ(request.Header("Cookie"), "") << request.host << request.path;
    }
  }

  // The faulty routes first, so that they win over the good answers they stand for.
  void Serve(std::vector<Route> faults, int spMovies = 1) {
    for (Route& route : faults) sim.AddRoute(std::move(route));
    for (Route& route : test::GoodSites(spMovies)) sim.AddRoute(std::move(route));
  }
};

TEST_F(HostileCookies, CookiesForOtherDomainsStayWithTheSiteThatSentThem) {
  Route search = test::SpSearchAnswer(1);
  search.setCookies = {"evil=1; Domain=test; Path=/", "dot=1; Domain=.test; Path=/",
                       "upper=1; Domain=TEST; Path=/", "foreign=1; Domain=podnapisi.test; Path=/",
                       "sp=1; Path=/"};
  Serve({search});

  const auto run = RunCli({"search", "--json", "The Matrix"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  const auto document = test::JsonOut(run);
  ASSERT_TRUE(document.is_object());
  EXPECT_EQ(document["movies"].size(), 3u);

  // The site's own cookie does travel back to it, so the requests below could have carried one.
  const auto sp = test::RequestsTo(sim, SpHost());
  ASSERT_GE(sp.size(), 2u);
  EXPECT_EQ(sp[1].path, test::SpMoviePath(0));
  EXPECT_EQ(sp[1].Header("Cookie"), "sp=1");
  ExpectNoCookieBeyondSp();
  EXPECT_EQ(test::RequestsTo(sim, PodnapisiHost()).size(), 1u);
  test::ExpectPeakUnder(run, test::kHostilePeakBoundMiB, "tldCookie");
}

// 20 SP movie pages and the result page each set 5000 new cookies: 105,000 in all.
TEST_F(HostileCookies, AFloodOfCookiesKeepsTheHeaderAndTheMemoryBounded) {
  constexpr int kMovies = 20;
  constexpr int kPerAnswer = 5000;
  std::vector<Route> flood = {test::SpSearchAnswer(kMovies)};
  for (int movie = 0; movie < kMovies; ++movie) flood.push_back(test::SpMovieAnswer(movie));
  for (Route& route : flood) route.cookieFlood = kPerAnswer;
  Serve(flood, kMovies);

  const auto run = RunCli({"search", "--json", "--max-movies", "80", "The Matrix"});
  ASSERT_TRUE(run.Exited(0)) << run.Describe();
  const auto document = test::JsonOut(run);
  ASSERT_TRUE(document.is_object());
  EXPECT_EQ(document["movies"].size(), kMovies + 2u);

  const auto sp = test::RequestsTo(sim, SpHost());
  size_t pages = 0;
  for (const auto& request : sp) {
    if (!request.path.starts_with("/film/")) continue;
    ++pages;
    const std::string cookies = request.Header("Cookie");
    EXPECT_EQ(CookieCount(cookies), kMaxCookiesPerSite) << request.path;
    EXPECT_LE(cookies.size(), kMaxCookiesPerSite * (kMaxCookieBytes + 2));
  }
  EXPECT_EQ(pages, static_cast<size_t>(kMovies));
  ExpectNoCookieBeyondSp();
  test::ExpectPeakUnder(run, test::kHostilePeakBoundMiB, "cookieFlood");
}

}  // namespace
}  // namespace orvane
