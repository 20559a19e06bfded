// The session's side of an exchange: the request block of the session becomes a request
// value, the worker's progress goes to the session's window, and what the answer taught (the
// gzip flag, the file name, the cookie text) is written back into the session.
#pragma once

#include <memory>

#include "transfer/Exchange.h"

namespace orvane {

struct SubsServer;
class SendToServerThread;

// The request the session's fields describe now.
ExchangeRequest RequestOf(const SubsServer& server);

// Posts each percentage to the session's window as a bare progress report; nothing without a
// window. The window is captured, not the session.
ProgressSink ProgressOf(const SubsServer& server);

// Starts a worker for the session's request block, reporting to its window.
std::unique_ptr<SendToServerThread> StartExchange(const SubsServer& server);

// Writes the answer's learned fields into the session. Main thread only, after the worker is
// done; a cookie text that does not fit the session's buffer leaves the buffer empty.
void LearnFromAnswer(SubsServer& server, const ExchangeAnswer& answer);

}  // namespace orvane
