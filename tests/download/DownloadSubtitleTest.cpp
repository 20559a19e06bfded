/*
 * Tests DownloadSubtitle and FindSubtitleByName. DownloadSubtitle fetches an address through the
 * SubsServer session into the caller's buffer by GET or POST. It returns the file name taken from
 * the answer. FindSubtitleByName looks up a subtitle by exact name within one committed movie.
 * Requests go to the site simulator behind test::SimProxy, whose request log lets tests check the
 * method, body and headers actually sent. The shared CookieStore singleton is cleared before and
 * after each test, so cookies set in one test cannot reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Records.h"
#include "TestSupport.h"
#include "download/DownloadSubtitle.h"
#include "platform/CookieStore.h"
#include "session/SubsServer.h"

namespace orvane {
namespace {

using sitesim::Route;

// The explicit length of 22 keeps the embedded zero bytes and the CR LF pair. A download that
// stopped at a zero byte or rewrote line endings would fail the buffer comparisons.
const std::string kArchive("PK\x03\x04\0\0binary\r\narchive\xff", 22);

// Every route built here answers with kArchive; only the host, path and headers vary.
Route Answer(const std::string& host, const std::string& path,
             std::vector<std::pair<std::string, std::string>> headers) {
  return test::Answer(host, path, kArchive, std::move(headers));
}

class DownloadSubtitleTest : public testing::Test {
 protected:
  void SetUp() override { CookieStore::Instance().Clear(); }
  void TearDown() override { CookieStore::Instance().Clear(); }

  std::string Download(const std::string& address, const std::string& postBody = "",
                       bool usePost = false) {
    return DownloadSubtitle(server, address, buffer, postBody, usePost);
  }
  // Gives a default LoggedRequest when nothing was sent, so a test can read empty fields instead
  // of indexing an empty vector.
  sitesim::LoggedRequest LastRequest() const {
    const auto requests = proxy.sim.Requests();
    return requests.empty() ? sitesim::LoggedRequest{} : requests.back();
  }

  test::SimProxy proxy;
  test::RecordingTarget window;
  SubsServer server{&window};
  // Starts non-empty, so a failed download that leaves the buffer untouched can be told apart from
  // one that cleared it.
  std::string buffer = "left from before";
};

TEST_F(DownloadSubtitleTest, GetFillsTheBufferAndGivesTheSentName) {
  proxy.sim.AddRoute(Answer("dl.test", "/get",
                            {{"Content-Disposition", "attachment; filename=\"Movie.en.zip\""}}));
  // The full address, query included, must come back as the Referer.
  const std::string address = "http://dl.test/get?id=5";
  EXPECT_EQ(Download(address), "Movie.en.zip");
  EXPECT_EQ(buffer, kArchive);
  const auto request = LastRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.query, "id=5");
  EXPECT_EQ(request.Header("Referer"), address);
  EXPECT_EQ(request.body, "");
}

TEST_F(DownloadSubtitleTest, GzipEncodedArchiveIsSavedWholeAndInflated) {
  Route route = Answer("dl.test", "/gz", {{"Content-Disposition", "attachment; filename=a.zip"}});
  // With gzip set, the simulator content-encodes the body. The buffer must still end up holding
  // the inflated bytes exactly.
  route.gzip = true;
  proxy.sim.AddRoute(route);
  EXPECT_EQ(Download("http://dl.test/gz"), "a.zip");
  EXPECT_EQ(buffer, kArchive);  // zero bytes and all
}

TEST_F(DownloadSubtitleTest, PostSendsTheBody) {
  Route route =
      Answer("dl.test", "/post", {{"Content-Disposition", "attachment; filename='Posted.zip'"}});
  route.method = "POST";
  proxy.sim.AddRoute(route);
  const std::string address = "http://dl.test/post";
  // usePost true sends postBody as the request body; the Content-Type check below shows it is sent
  // as a form.
  EXPECT_EQ(Download(address, "id=7&type=zip", true), "Posted.zip");
  EXPECT_EQ(buffer, kArchive);
  const auto request = LastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "id=7&type=zip");
  EXPECT_EQ(request.Header("Referer"), address);
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(DownloadSubtitleTest, GetAfterPostSendsNoBody) {
  Route route = Answer("dl.test", "/file", {});
  proxy.sim.AddRoute(route);
  // The second call is a plain GET on the same server, so nothing from the earlier POST may linger
  // in its method or body.
  Download("http://dl.test/file", "id=1", true);
  Download("http://dl.test/file", "", false);
  const auto request = LastRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.body, "");
}

struct NameCase {
  std::string host;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string expected;
};

class DownloadNameTest : public DownloadSubtitleTest,
                         public testing::WithParamInterface<NameCase> {};

TEST_P(DownloadNameTest, NameComesFromTheAnswer) {
  proxy.sim.AddRoute(Answer(GetParam().host, "/sub", GetParam().headers));
  EXPECT_EQ(Download("http://" + GetParam().host + "/sub"), GetParam().expected);
  EXPECT_EQ(buffer, kArchive);
}

// With no Content-Disposition, a zip from that one host is named noname.zip, while other hosts or
// other types give the < unknown > marker. A Content-Disposition name takes precedence, as the
// x.zip case shows.
INSTANTIATE_TEST_SUITE_P(
    Answers, DownloadNameTest,
    testing::Values(
        NameCase{
            "dl.test", {{"Content-Disposition", "attachment; filename=\"a b.zip\""}}, "a b.zip"},
        NameCase{"www.podnapisi.net", {{"Content-Type", "application/zip"}}, "noname.zip"},
        NameCase{"www.podnapisi.net", {{"Content-Type", "text/html"}}, "< unknown >"},
        NameCase{"dl.test", {{"Content-Type", "application/zip"}}, "< unknown >"},
        NameCase{"www.podnapisi.net",
                 {{"Content-Type", "application/zip"},
                  {"Content-Disposition", "attachment; filename=x.zip"}},
                 "x.zip"},
        // A name that is empty after the quotes go is no usable name.
        NameCase{"dl.test", {{"Content-Disposition", "attachment; filename=\"\""}}, ""}));

TEST_F(DownloadSubtitleTest, ServerErrorGivesNothingAndKeepsTheBuffer) {
  Route route =
      Answer("dl.test", "/gone", {{"Content-Disposition", "attachment; filename=gone.zip"}});
  // The answer still carries a file name, yet a 404 must return the empty name and leave the
  // buffer as it was.
  route.status = 404;
  proxy.sim.AddRoute(route);
  EXPECT_EQ(Download("http://dl.test/gone"), "");
  EXPECT_EQ(buffer, "left from before");
}

TEST_F(DownloadSubtitleTest, AbortBeforehandGivesNothingAndStaysSet) {
  proxy.sim.AddRoute(
      Answer("dl.test", "/sub", {{"Content-Disposition", "attachment; filename=a.zip"}}));
  // With aborted already set, the call returns the empty name. The flag is left set, so clearing
  // it is up to the caller.
  server.aborted = true;
  EXPECT_EQ(Download("http://dl.test/sub"), "");
  EXPECT_TRUE(server.aborted);
}

TEST_F(DownloadSubtitleTest, SendsOnlyTheCookiesOfTheAddressHost) {
  Route first = Answer("a.test", "/login", {});
  // Both login answers set cookies in the shared store; only a.test's may go to a.test.
  first.setCookies = {"sid=abc; Path=/"};
  Route other = Answer("b.test", "/login", {});
  other.setCookies = {"theirs=xyz; Path=/"};
  proxy.sim.AddRoute(first);
  proxy.sim.AddRoute(other);
  proxy.sim.AddRoute(
      Answer("a.test", "/sub", {{"Content-Disposition", "attachment; filename=a.zip"}}));

  Download("http://a.test/login");
  // No cookie exists yet, since the store was cleared in SetUp.
  EXPECT_EQ(LastRequest().Header("Cookie"), "");
  Download("http://b.test/login");
  EXPECT_EQ(Download("http://a.test/sub"), "a.zip");
  EXPECT_EQ(LastRequest().Header("Cookie"), "sid=abc");
  // The cookies sent are also copied into server.cookies, and the size field is set to
  // kCookieBufferSize.
  EXPECT_EQ(server.cookies, "sid=abc");
  EXPECT_EQ(server.cookiesSize, kCookieBufferSize);
}

class FindSubtitleByNameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Movie 0 holds two subtitles named Alpha around a Beta; movie 1 holds Gamma.
    test::AddMovie(server, {.subtitles = {test::Subtitle("Alpha", "http://x/1"),
                                          test::Subtitle("Beta", "http://x/2"),
                                          test::Subtitle("Alpha", "http://x/3")}});
    test::AddMovie(server, {.subtitles = {test::Subtitle("Gamma", "http://x/4")}});
  }

  SubsServer server{nullptr};
};

TEST_F(FindSubtitleByNameTest, SameNameGivesTheFirstRecord) {
  // The index picks the movie; of the two Alpha records, the earlier one (x/1) is returned.
  const SUBTITLE_INFO* found = FindSubtitleByName(server, "Alpha", 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->downloadUrl, "http://x/1");
  ASSERT_NE(FindSubtitleByName(server, "Gamma", 1), nullptr);
  EXPECT_EQ(FindSubtitleByName(server, "Gamma", 1)->downloadUrl, "http://x/4");
}

TEST_F(FindSubtitleByNameTest, NoMatchGivesNone) {
  // Matching is exact and case-sensitive, a prefix is not enough, and a name from another movie is
  // not found.
  EXPECT_EQ(FindSubtitleByName(server, "alpha", 0), nullptr);
  EXPECT_EQ(FindSubtitleByName(server, "Alph", 0), nullptr);
  EXPECT_EQ(FindSubtitleByName(server, "Gamma", 0), nullptr);
}

TEST_F(FindSubtitleByNameTest, IndexOutsideTheCommittedMoviesGivesNone) {
  // The spare record behind the committed ones is not a movie of the list.
  server.Spare().AppendSubtitle().name = "Delta";
  server.Spare().subtitleCount = 1;
  // Index 2 reaches the spare record just past the two committed movies and is rejected; 3 and -1
  // fall outside entirely.
  EXPECT_EQ(FindSubtitleByName(server, "Delta", 2), nullptr);
  EXPECT_EQ(FindSubtitleByName(server, "Alpha", 3), nullptr);
  EXPECT_EQ(FindSubtitleByName(server, "Alpha", -1), nullptr);
}

}  // namespace
}  // namespace orvane
