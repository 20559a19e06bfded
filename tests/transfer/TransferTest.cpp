// One exchange through the worker and the supervised wait, against the site simulator.
#include <cryptopp/cryptlib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "TestSupport.h"
#include "platform/CookieStore.h"
#include "platform/Internet.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "transfer/SendToServerThread.h"

namespace orvane {
namespace {

using sitesim::Route;
using ::testing::ElementsAre;

// Copies of the worker's outcome, taken after the wait so a test can read them without holding the
// thread.
struct Result {
  bool ok = false;
  bool failed = false;
  std::string response;
  std::string body;
  int status = 0;
};

class TransferTest : public ::testing::Test {
 protected:
  // The cookie store is a process-wide singleton; clearing it keeps cookies set in one test from
  // being sent in the next.
  void SetUp() override { CookieStore::Instance().Clear(); }

  void Add(const Route& route) { proxy.sim.AddRoute(route); }

  // Fills the session from the arguments, using the address itself as referer, then starts the
  // worker and waits at most 300 ms. ok is the wait's verdict; the other fields are the worker's
  // own.
  Result Exchange(const std::string& url, const std::string& method = "GET",
                  const std::string& body = "") {
    server.url = url;
    server.method = method;
    server.postData = body;
    server.referer = url;
    const auto thread = StartExchange(server);
    Result result;
    result.ok = WaitForTransfer(server, thread.get(), std::chrono::milliseconds(300));
    result.failed = thread->failed;
    result.response = thread->response;
    result.body = thread->body;
    result.status = thread->status;
    return result;
  }

  // The simulator logs requests in arrival order. On an empty log the expectation fails and a
  // default request is returned, so the caller's comparisons still run.
  sitesim::LoggedRequest LastRequest() {
    const auto log = proxy.sim.Requests();
    EXPECT_FALSE(log.empty());
    return log.empty() ? sitesim::LoggedRequest{} : log.back();
  }

  test::SimProxy proxy;
  test::RecordingTarget target;
  SubsServer server{&target};
};

Route Answer(const std::string& path, int status, const std::string& body = "") {
  Route route;
  route.path = path;
  route.status = status;
  route.body = body;
  return route;
}

TEST_F(TransferTest, PostSendsTheHeaderBlockInOrderWithItsCookie) {
  Route login = Answer("/login", 200, "ok");
  login.setCookies = {"sid=42; Path=/"};
  Add(login);
  Add(Answer("/form", 200, "thanks"));
  // This first exchange only collects the cookie that /login sets.
  Exchange("http://sp.test/login");

  server.sendCookies = true;
  const Result result = Exchange("http://sp.test/form", "POST", "abcdefg");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.response, "thanks");
  const auto request = LastRequest();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.body, "abcdefg");
  // libcurl puts the Host line first on the wire; the rest keeps the block's order.
  EXPECT_THAT(request.HeaderNames({"Proxy-Connection", "Host"}),
              ElementsAre("Connection", "Accept-Encoding", "Accept", "Referer", "User-Agent",
                          "Content-Type", "Content-Length", "Cookie"));
  EXPECT_EQ(request.Header("Connection"), "Keep-Alive");
  EXPECT_EQ(request.Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(request.Header("Accept"), "*/*");
  EXPECT_EQ(request.Header("Referer"), "http://sp.test/form");
  EXPECT_EQ(request.Header("User-Agent"), kUserAgentValue);
  EXPECT_EQ(request.Header("Host"), "sp.test");
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
  // 7 is the byte count of abcdefg.
  EXPECT_EQ(request.Header("Content-Length"), "7");
  EXPECT_EQ(request.Header("Cookie"), "sid=42");
  EXPECT_EQ(server.cookies, "sid=42");  // the buffer is refilled after the request
}

TEST_F(TransferTest, ARequestValueIsSentAsItStandsAndItsCookieFlagsAreObeyed) {
  Route login = Answer("/login", 200, "ok");
  login.setCookies = {"sid=42; Path=/"};
  Add(login);
  Add(Answer("/form", 200, "thanks"));
  Exchange("http://sp.test/login");
  // Runs the worker directly, without a session, once with both cookie flags off and once with
  // them on.
  for (const bool cookies : {false, true}) {
    SCOPED_TRACE(cookies);
    ExchangeRequest request;
    request.method = "POST";
    request.url = "http://sp.test/form";
    request.referer = "http://elsewhere.test/page";
    request.body = "k=v";
    request.sendCookies = cookies;
    request.storeCookies = cookies;
    std::vector<int32_t> percents;  // read after Join, which orders the worker's writes first
    SendToServerThread thread(request,
                              [&percents](int32_t percent) { percents.push_back(percent); });
    thread.Join();
    EXPECT_FALSE(thread.failed);
    EXPECT_EQ(thread.status, 200);
    EXPECT_EQ(thread.response, "thanks");
    // The thread reports cookies only when asked to store them, and nullopt otherwise.
    EXPECT_EQ(thread.cookies, cookies ? std::optional<std::string>("sid=42") : std::nullopt);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    const auto sent = LastRequest();
    EXPECT_EQ(sent.body, "k=v");
    EXPECT_EQ(sent.Header("Referer"), "http://elsewhere.test/page");
    EXPECT_EQ(sent.Header("Cookie"), cookies ? "sid=42" : "");
  }
  EXPECT_EQ(server.cookies, "sid=42");  // left as the session's own exchange set it
}

TEST_F(TransferTest, GetCarriesItsBodyWithoutAFormContentType) {
  Add(Answer("/q", 200, "ok"));
  // The GET still carries its body, but the form content type is sent only with POST.
  ASSERT_TRUE(Exchange("http://sp.test/q", "GET", "x=1").ok);
  const auto request = LastRequest();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.body, "x=1");
  EXPECT_EQ(request.Header("Content-Type"), "");
}

TEST_F(TransferTest, StatusOtherThan200FailsWithItsMessageAndStillReadsTheHeaders) {
  // A 302 with nothing to follow, three codes with fixed messages, and 418, which has no message
  // of its own and gets the generic server error text.
  const std::vector<std::pair<int, std::string>> cases = {
      {302, "Server not available."},
      {404, "Error 404 - File not found - The server has not found anything matching the request."},
      {411,
       "Error 411 - The server refuses to accept the request without a defined Content-Length."},
      {418, "Server error 418"},
      {500,
       "Error 500 - The server encountered an unexpected condition that prevented it from "
       "fulfilling the request."},
  };
  for (const auto& [status, message] : cases) {
    SCOPED_TRACE(status);
    proxy.sim.ClearRoutes();
    Route route = Answer("/s", status, "error page");
    // Headers are read even when the status fails: the gzip flag and the file name reach the
    // session while the body is dropped.
    route.headers = {{"Content-Encoding", "gzip"},
                     {"Content-Disposition", "attachment; filename=x.zip"}};
    Add(route);
    const Result result = Exchange("http://sp.test/s");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.response, message);
    EXPECT_EQ(result.status, status);
    EXPECT_TRUE(result.body.empty());
    EXPECT_TRUE(server.gzipped);
    EXPECT_EQ(server.fileName, "x.zip");
  }
}

TEST_F(TransferTest, RedirectsAreFollowedAndAPostContinuesAsGet) {
  // The Location is relative, so it resolves against sp.test.
  Route moved = Answer("/old", 302);
  moved.headers = {{"Location", "/new?a=1"}};
  Add(moved);
  Add(Answer("/new", 200, "here"));
  const Result result = Exchange("http://sp.test/old", "POST", "k=v");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.response, "here");
  const auto request = LastRequest();
  // After the 302 the follow-up is a GET carrying the query from Location, with no body and no
  // Content-Length.
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.query, "a=1");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.Header("Content-Length"), "");
}

TEST_F(TransferTest, RedirectsThatCannotBeFollowedEndWithTheirOwnStatus) {
  // Three redirects that lead nowhere: a non-HTTP scheme, a redirect to itself, and a 302 with no
  // Location.
  Route ftp = Answer("/ftp", 302);
  ftp.headers = {{"Location", "ftp://files.test/x"}};
  Add(ftp);
  Route loop = Answer("/loop", 302);
  loop.headers = {{"Location", "/loop"}};
  Add(loop);
  Add(Answer("/bare", 302));
  for (const char* path : {"/ftp", "/loop", "/bare"}) {
    SCOPED_TRACE(path);
    const Result result = Exchange(std::string("http://sp.test") + path);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.response, "Server not available.");
  }
  size_t loops = 0;
  for (const auto& request : proxy.sim.Requests()) loops += request.path == "/loop";
  // /loop is requested once and then followed kMaxRedirects times before giving up, so a limit of
  // N gives N + 1 requests.
  EXPECT_EQ(loops, static_cast<size_t>(kMaxRedirects + 1));
}

TEST_F(TransferTest, ConnectionFailuresNameTheHost) {
  Route closing = Answer("/", 200);
  // The simulator drops the connection without replying. This is reported as a failure to connect
  // that names the host, with status 0 and no file name.
  closing.closeWithoutAnswer = true;
  Add(closing);
  Result result = Exchange("http://gone.test/");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.response, "Can't connect to server gone.test");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(server.fileName, "");

  // A refused connection, straight to a port nobody listens on.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // sin_port is zero, so the system picks a free port and getsockname reads it back; closing the
  // socket then leaves that port with nobody listening.
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  // Without the proxy variable the connection attempt goes straight to the closed port.
  unsetenv("http_proxy");
  result = Exchange("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  EXPECT_EQ(result.response, "Can't connect to server 127.0.0.1");

  // An ftp address gets the generic message without a host name.
  result = Exchange("ftp://files.test/x");
  EXPECT_EQ(result.response, "Can't connect to server. Please check your internet connection.");
}

TEST_F(TransferTest, EmptyAnswerFailsWithAnEmptyMessage) {
  // A 200 with an empty body still counts as a failure, and its message is empty.
  Add(Answer("/empty", 200, ""));
  const Result result = Exchange("http://sp.test/empty");
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.response, "");
}

TEST_F(TransferTest, GzipAnswerIsInflatedByTheWaitNotByTheWorker) {
  Route route = Answer("/gz", 200, "inflated text");
  route.gzip = true;
  Add(route);
  {
    ExchangeRequest request;
    request.url = "http://sp.test/gz";
    SendToServerThread thread(request);
    thread.Join();
    EXPECT_TRUE(thread.gzipped);
    EXPECT_FALSE(server.gzipped);  // the worker never writes into a session
    EXPECT_EQ(thread.response, "");
    EXPECT_EQ(thread.body, sitesim::GzipCompress("inflated text"));
  }
  const Result result = Exchange("http://sp.test/gz");
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.response, "inflated text");
}

TEST_F(TransferTest, DamagedGzipRaisesToTheCallerWithoutHalfText) {
  const std::string good = sitesim::GzipCompress(std::string(5000, 'a') + "end");
  std::string flipped = good;
  flipped[flipped.size() - 6] ^= 0x55;  // the CRC no longer matches
  // The three bodies fail at different points: the trailer CRC, the middle of the deflate data,
  // and the header. Each must raise out of the wait and leave response empty.
  const std::vector<std::string> bodies = {flipped, good.substr(0, good.size() / 2),
                                           "plain, not gzip"};
  for (const std::string& body : bodies) {
    proxy.sim.ClearRoutes();
    Route route = Answer("/bad", 200, body);
    route.headers = {{"Content-Encoding", "gzip"}};
    Add(route);
    server.url = "http://sp.test/bad";
    const auto thread = StartExchange(server);
    // The exception propagates out of WaitForTransfer rather than being turned into a false
    // result.
    EXPECT_THROW(WaitForTransfer(server, thread.get()), CryptoPP::Exception);
    EXPECT_EQ(thread->response, "");
  }
}

TEST_F(TransferTest, AbortDuringASlowBodyStopsTheWorkerAtItsNextCheck) {
  // With dripMs set, the 2000-byte body arrives slowly, which keeps it in flight long enough for
  // the abort to land.
  Route slow = Answer("/slow", 200, std::string(2000, 'x'));
  slow.dripMs = 5;
  Add(slow);
  // The first status message with lParam 0 sets aborted while the body is still arriving, so the
  // worker stops at its next check.
  target.onMessage = [this](const Message& message) {
    if (message.msg == WM_SUBS_STATUS && message.lParam == 0) server.aborted = true;
  };
  server.url = "http://sp.test/slow";
  const auto thread = StartExchange(server);
  // Twenty seconds is only an upper bound; the wait ends sooner because the worker sees the abort.
  EXPECT_FALSE(WaitForTransfer(server, thread.get(), std::chrono::seconds(20)));
  EXPECT_TRUE(thread->IsDone());
  EXPECT_FALSE(thread->failed);  // what was read counts, but the wait still says no
  EXPECT_LT(thread->body.size(), 2000u);
  EXPECT_EQ(server.fileName, "< unknown >");  // a worker that finished still teaches the session
  // The worker ended on its own, so the timeout line is never written.
  EXPECT_FALSE(target.HasLine("The server timed out waiting for the request..."));
}

TEST_F(TransferTest, AbortWhileTheServerNeverAnswersGivesUpAfterTheLimit) {
  Route hang = Answer("/hang", 200, "never");
  // The simulator never sends headers, so the worker blocks until its exchange is closed.
  hang.hangBeforeHeaders = true;
  Add(hang);
  server.url = "http://sp.test/hang";
  // Aborting before the start makes the wait give up at its 100 ms limit and leave the worker
  // abandoned.
  server.aborted = true;
  {
    const auto thread = StartExchange(server);
    EXPECT_FALSE(WaitForTransfer(server, thread.get(), std::chrono::milliseconds(100)));
    EXPECT_TRUE(thread->IsAbandoned());
    // The session is the window's again: the abandoned worker must not write into it.
    server.fileName = "mine";
  }
  // The server never answers: only the closed exchange lets the worker end.
  EXPECT_TRUE(SendToServerThread::WaitForNoWorkers(std::chrono::seconds(10)));
  // The abandoned worker ended without writing into the session, and the timeout line was logged
  // exactly once.
  EXPECT_EQ(server.fileName, "mine");
  EXPECT_EQ(std::count(target.lines.begin(), target.lines.end(),
                       "The server timed out waiting for the request..."),
            1);
}

TEST_F(TransferTest, LineBreaksInRefererNeverStartAHeader) {
  Add(Answer("/r", 200, "ok"));
  server.url = "http://sp.test/r";
  // The CR LF is stripped from the referer, so its tail becomes part of the Referer value instead
  // of starting a header of its own.
  server.referer = "http://sp.test/\r\nX-Injected: 1";
  const auto thread = StartExchange(server);
  ASSERT_TRUE(WaitForTransfer(server, thread.get()));
  const auto request = LastRequest();
  EXPECT_EQ(request.Header("X-Injected"), "");
  EXPECT_EQ(request.Header("Referer"), "http://sp.test/X-Injected: 1");
}

TEST_F(TransferTest, EscapesInTheAddressReachTheServerUnchanged) {
  Add(Answer("/find", 200, "ok"));
  // The percent escapes and the plus reach the server exactly as given, neither decoded nor
  // escaped again.
  ASSERT_TRUE(Exchange("http://sp.test/find?q=%26%32%C3%A9+x").ok);
  EXPECT_EQ(LastRequest().query, "q=%26%32%C3%A9+x");
}

TEST_F(TransferTest, CookiesTravelOnlyToTheSiteThatSetThem) {
  Route a = Answer("/a", 200, "a");
  a.host = "www.site-a.test";
  a.setCookies = {"session=alpha; Path=/"};
  Add(a);
  // /b has no host set, so it is the route that answers site-b.
  Add(Answer("/b", 200, "b"));
  Exchange("http://www.site-a.test/a");
  EXPECT_EQ(server.cookies, "session=alpha");

  Exchange("http://www.site-b.test/b");
  EXPECT_EQ(LastRequest().Header("Cookie"), "");
  EXPECT_EQ(server.cookies, "");  // still refilled, for the new address

  Exchange("http://www.site-a.test/a");
  EXPECT_EQ(LastRequest().Header("Cookie"), "session=alpha");
}

TEST_F(TransferTest, FileNameComesFromTheAnswerHeaders) {
  struct Case {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string fileName;
  };
  // A quoted name keeps its space; in the name= form the quote marks are dropped; a 1100-character
  // name is rejected. An unnamed zip gets noname.zip only from the matching host, and only when
  // the content type is exactly application/zip.
  const std::vector<Case> cases = {
      {"http://sp.test/f",
       {{"Content-Disposition", "attachment; filename=\"a b.zip\""}},
       "a b.zip"},
      {"http://sp.test/f", {{"Content-Disposition", "attachment; name='it''s.zip'"}}, "its.zip"},
      {"http://sp.test/f",
       {{"Content-Disposition", "attachment; filename=" + std::string(1100, 'n')}},
       "< unknown >"},
      {"http://www.podnapisi.test/f", {{"Content-Type", "application/zip"}}, "noname.zip"},
      {"http://sp.test/f", {{"Content-Type", "application/zip"}}, "< unknown >"},
      {"http://www.podnapisi.test/f", {{"Content-Type", "application/zip; x=1"}}, "< unknown >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url + " " + c.fileName);
    proxy.sim.ClearRoutes();
    Route route = Answer("/f", 200, "PK");
    route.headers = c.headers;
    Add(route);
    ASSERT_TRUE(Exchange(c.url).ok);
    EXPECT_EQ(server.fileName, c.fileName);
  }
}

TEST_F(TransferTest, ProgressIsMeasuredAgainstTheGuessWithoutALength) {
  // 51200 bytes are sent without a Content-Length. The final report of 200 means the bytes read
  // came to twice the size the worker assumed.
  Route route = Answer("/big", 200, std::string(51200, 'z'));
  route.contentLength = false;
  Add(route);
  ASSERT_TRUE(Exchange("http://sp.test/big").ok);
  // Progress arrives as posted messages; Pump delivers them before the recorded values are read.
  target.Pump();
  ASSERT_FALSE(target.progress.empty());
  EXPECT_EQ(target.progress.back(), 200);
}

}  // namespace
}  // namespace orvane
