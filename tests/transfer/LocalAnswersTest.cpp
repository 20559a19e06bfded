// Answers given from memory go through the same header and body rules as network answers.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "transfer/LocalAnswers.h"
#include "transfer/SendToServerThread.h"

namespace orvane {
namespace {

// One canned answer, together with whether the wait succeeds, the worker's response text and the
// file name left in the session.
struct Case {
  LocalAnswer answer;
  bool ok;
  std::string response;
  std::string fileName;
};

TEST(LocalAnswersTest, AreReadLikeNetworkAnswers) {
  // Cases: a named attachment; an empty 200 body, which fails with an empty message; a 404, which
  // fails with the fixed status text; and an unnamed zip, which is given noname.zip.
  const std::vector<Case> cases = {
      {{200, {{"Content-Disposition", "attachment; filename=\"a b.zip\""}}, "PK"},
       true,
       "PK",
       "a b.zip"},
      {{200, {}, ""}, false, "", "< unknown >"},
      {{404, {}, "missing"},
       false,
       "Error 404 - File not found - The server has not found anything matching the request.",
       "< unknown >"},
      {{200, {{"Content-Type", "application/zip"}}, "PK"}, true, "PK", "noname.zip"},
  };
  test::RecordingTarget target;
  SubsServer server(&target);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    // Anything other than a GET to the matching host returns nullopt and falls through. c is
    // captured by reference and stays alive for the whole exchange.
    SetLocalAnswerer(
        [&c](const std::string& method, const std::string& url) -> std::optional<LocalAnswer> {
          if (method != "GET" || url.find("podnapisi") == std::string::npos) return std::nullopt;
          return c.answer;
        });
    server.url = "http://www.podnapisi.test/x";
    const auto thread = StartExchange(server);
    EXPECT_EQ(WaitForTransfer(server, thread.get()), c.ok);
    EXPECT_EQ(thread->response, c.response);
    EXPECT_EQ(server.fileName, c.fileName);
  }
  // Clears the answerer so later tests in the same process take the network path again.
  SetLocalAnswerer({});
}

}  // namespace
}  // namespace orvane
