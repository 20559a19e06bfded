// Poster fetching and the movie database look-up, against the site simulator.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/JpegPicture.h"
#include "session/SubsServer.h"
#include "sites/Pictures.h"
#include "sites/SiteTable.h"

namespace orvane {
namespace {

using sitesim::Route;

// Posting this message before a call shows whether the call dispatches queued window messages. If
// it does not, the message stays pending. If it does, the message shows up in target.messages.
constexpr uint32_t kProbe = kUserMessageBase + 7;  // a message only the test posts

// Builds a simulator route that serves body at host and path with the given HTTP status, 200
// unless a test asks otherwise.
Route Answer(const std::string& host, const std::string& path, const std::string& body,
             int status = 200) {
  Route route;
  route.host = host;
  route.path = path;
  route.status = status;
  route.body = body;
  return route;
}

class PicturesTest : public ::testing::Test {
 protected:
  // Gives the server a POST request with its own referer and body, so each test can see which of
  // these fields a call overwrites and which it leaves alone.
  void SetUp() override {
    server.url = "http://www.subsplus.test/search?q=1";
    server.referer = "http://www.subsplus.test/";
    server.method = "POST";
    server.postData = "a=1";
  }

  std::vector<sitesim::LoggedRequest> Requests() const { return proxy.sim.Requests(); }

  test::SimProxy proxy;
  test::RecordingTarget target;
  SubsServer server{&target};
};

const char* const kPictureAddress = "http://pics.test/posters/7.jpg";

// FetchPicture turns the server's own request into a GET of the picture address. It uses that same
// address as the referrer and empties the post data. Exactly one request goes out, and the picture
// keeps the raw bytes along with the decoded 24 by 36 size.
TEST_F(PicturesTest, FetchPictureLoadsAJpegAndLeavesTheAddressInTheRequest) {
  const std::string jpeg = test::MakeJpeg(24, 36);
  proxy.sim.AddRoute(Answer("pics.test", "/posters/7.jpg", jpeg));
  JpegPicture picture;
  ASSERT_TRUE(FetchPicture(server, kPictureAddress, picture));
  EXPECT_EQ(picture.Width(), 24);
  EXPECT_EQ(picture.Height(), 36);
  EXPECT_EQ(picture.Bytes(), jpeg);
  EXPECT_EQ(server.url, kPictureAddress);
  EXPECT_EQ(server.referer, kPictureAddress);
  EXPECT_EQ(server.method, "GET");
  EXPECT_EQ(server.postData, "");
  const auto log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].Header("Referer"), kPictureAddress);
}

// Each body must be refused: an HTML page, an error status, no bytes at all, and a JPEG cut to its
// first 40 bytes. The picture stays empty, but the server's url and referer still hold the picture
// address, so the request is rewritten before the answer is judged.
TEST_F(PicturesTest, FetchPictureRefusesWhatIsNotAJpeg) {
  struct Case {
    const char* name;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"html page", "<html><body>Not here</body></html>", 200},
      {"error page", "<html>404</html>", 404},
      {"zero bytes", "", 200},
      {"cut jpeg", test::MakeJpeg(16, 16).substr(0, 40), 200},
  };
  for (const auto& c : cases) {
    // Routes are cleared each round so that only this case's answer is served at the picture
    // address.
    proxy.sim.ClearRoutes();
    proxy.sim.AddRoute(Answer("pics.test", "/posters/7.jpg", c.body, c.status));
    JpegPicture picture;
    EXPECT_FALSE(FetchPicture(server, kPictureAddress, picture)) << c.name;
    EXPECT_TRUE(picture.IsEmpty()) << c.name;
    EXPECT_EQ(server.url, kPictureAddress) << c.name;
    EXPECT_EQ(server.referer, kPictureAddress) << c.name;
  }
}

// The probe is still pending after the fetch and nothing was dispatched, so FetchPicture waits for
// its answer without pumping the window's messages.
TEST_F(PicturesTest, FetchPictureDoesNotPumpTheWindow) {
  proxy.sim.AddRoute(Answer("pics.test", "/posters/7.jpg", test::MakeJpeg(8, 8)));
  target.Post(kProbe, 0, 0);
  JpegPicture picture;
  ASSERT_TRUE(FetchPicture(server, kPictureAddress, picture));
  EXPECT_TRUE(target.messages.empty());
  EXPECT_GE(target.Pending(), 1u);
}

// The server's aborted flag does not stop a picture fetch.
TEST_F(PicturesTest, FetchPictureIgnoresTheAbortFlag) {
  proxy.sim.AddRoute(Answer("pics.test", "/posters/7.jpg", test::MakeJpeg(8, 8)));
  server.aborted = true;
  JpegPicture picture;
  EXPECT_TRUE(FetchPicture(server, kPictureAddress, picture));
}

// One scrape case: its label, the movie database page served, and the poster address expected from
// it, which is empty when none should be found.
struct PosterPage {
  const char* name;
  const char* page;
  const char* address;
};

// An address is taken only from a src that follows the name="poster" marker. A src before the
// marker, a marker with no src, a page cut right after src=" and an address with no closing quote
// all give an empty result. A two-character address is returned as it stands.
TEST_F(PicturesTest, FindImdbPosterScrapesThePosterElement) {
  const PosterPage cases[] = {
      {"poster",
       R"(<td><a name="poster" href="/media/1"><img src="http://img.test/p/1.jpg" alt="x"></a>)",
       "http://img.test/p/1.jpg"},
      {"no src", R"(<a name="poster" href="/media/1">no picture</a>)", ""},
      {"src only before", R"(<img src="http://img.test/logo.jpg"><a name="poster">)", ""},
      {"no poster", R"(<img src="http://img.test/logo.jpg">)", ""},
      {"cut after src", R"(<a name="poster"><img src=")", ""},
      {"no closing quote", R"(<a name="poster"><img src="http://img.test/p)", ""},
      {"short address", R"(<a name="poster"><img src="ab">)", "ab"},
  };
  for (const auto& c : cases) {
    proxy.sim.ClearRoutes();
    proxy.sim.AddRoute(Answer(MovieDatabaseHost(), "/find", c.page));
    EXPECT_EQ(FindImdbPoster(server, "Heat", false), c.address) << c.name;
  }
}

// The title goes into the query after s=all in form encoding, so "Up & Down" becomes Up+%26+Down.
// The referrer is the server's current url. Unlike FetchPicture, the server's url and method are
// left as SetUp made them.
TEST_F(PicturesTest, FindImdbPosterEncodesTheTitleAndSendsTheCallersAddressAsReferrer) {
  proxy.sim.AddRoute(
      Answer(MovieDatabaseHost(), "/find", R"(name="poster" src="http://img.test/a.jpg")"));
  EXPECT_EQ(FindImdbPoster(server, "Up & Down", false), "http://img.test/a.jpg");
  const auto log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].host, MovieDatabaseHost());
  EXPECT_EQ(log[0].path, "/find");
  EXPECT_EQ(log[0].query, "s=all&q=Up+%26+Down");
  EXPECT_EQ(log[0].method, "GET");
  EXPECT_EQ(log[0].Header("Referer"), "http://www.subsplus.test/search?q=1");
  // The caller's own request is left alone.
  EXPECT_EQ(server.url, "http://www.subsplus.test/search?q=1");
  EXPECT_EQ(server.method, "POST");
}

// With the second argument true, the text is placed unchanged into the /title/tt path and no query
// is sent.
TEST_F(PicturesTest, FindImdbPosterByTitleNumberInsertsTheNumberAsItStands) {
  proxy.sim.AddRoute(Answer(MovieDatabaseHost(), "/title/tt0113277",
                            R"(name="poster" src="http://img.test/b.jpg")"));
  EXPECT_EQ(FindImdbPoster(server, "0113277", true), "http://img.test/b.jpg");
  const auto log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].query, "");
}

// With gzip set, the simulator compresses the body, and FindImdbPoster must inflate it before
// scanning for the poster.
TEST_F(PicturesTest, FindImdbPosterInflatesAGzipAnswer) {
  Route route = Answer(MovieDatabaseHost(), "/find",
                       R"(<a name="poster"><img src="http://img.test/z.jpg"></a>)");
  route.gzip = true;
  proxy.sim.AddRoute(route);
  EXPECT_EQ(FindImdbPoster(server, "Heat", false), "http://img.test/z.jpg");
}

// A gzip Content-Encoding on plain text makes inflation fail, so the result is empty even though
// the raw text holds a poster marker. Once the routes are cleared, the simulator's 404 also gives
// an empty result.
TEST_F(PicturesTest, FindImdbPosterGivesEmptyForFailuresAndDamagedAnswers) {
  Route damaged = Answer(MovieDatabaseHost(), "/find",
                         "not gzip at all, name=\"poster\" src=\"http://x/y.jpg\"");
  damaged.headers = {{"Content-Encoding", "gzip"}};
  proxy.sim.AddRoute(damaged);
  EXPECT_EQ(FindImdbPoster(server, "Heat", false), "");
  proxy.sim.ClearRoutes();  // unrouted: the simulator answers 404
  EXPECT_EQ(FindImdbPoster(server, "Heat", false), "");
}

// Unlike FetchPicture, this look-up dispatches window messages while it waits, so the probe is the
// first message recorded.
TEST_F(PicturesTest, FindImdbPosterKeepsTheWindowPumped) {
  Route slow = Answer(MovieDatabaseHost(), "/find", R"(name="poster" src="http://img.test/a.jpg")");
  slow.delayMs = 100;  // the answer is still outstanding when the wait starts
  proxy.sim.AddRoute(slow);
  target.Post(kProbe, 0, 0);
  EXPECT_EQ(FindImdbPoster(server, "Heat", false), "http://img.test/a.jpg");
  ASSERT_FALSE(target.messages.empty());
  EXPECT_EQ(target.messages.front().msg, kProbe);
}

}  // namespace
}  // namespace orvane
