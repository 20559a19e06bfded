/*
 * Connects the session's fields to the worker. The request is built from the session's fields at
 * the moment the worker starts, and the answer's learned fields are written back once it is done.
 */
#include "session/SessionExchange.h"

#include "session/Messages.h"
#include "session/SubsServer.h"
#include "transfer/SendToServerThread.h"

namespace orvane {

ExchangeRequest RequestOf(const SubsServer& server) {
  ExchangeRequest request;
  request.method = server.method;
  request.url = server.url;
  request.referer = server.referer;
  request.body = server.postData;
  request.sendCookies = server.sendCookies;
  request.storeCookies = server.storeCookies;
  return request;
}

ProgressSink ProgressOf(const SubsServer& server) {
  MessageTarget* window = server.window;
  if (!window) return {};
  // Capturing only the window pointer keeps the sink independent of the session, but the window
  // must outlive the worker.
  return [window](int32_t percent) { window->Post(WM_SUBS_STATUS, ProgressWParam(percent), 0); };
}

std::unique_ptr<SendToServerThread> StartExchange(const SubsServer& server) {
  return std::make_unique<SendToServerThread>(RequestOf(server), ProgressOf(server));
}

void LearnFromAnswer(SubsServer& server, const ExchangeAnswer& answer) {
  server.gzipped = answer.gzipped;
  server.fileName = answer.fileName;
  if (answer.cookies)
    server.cookies = answer.cookies->size() < server.cookiesSize ? *answer.cookies : std::string();
}

}  // namespace orvane
