// The supervised wait for a transfer: keeps the window's messages flowing, writes what the
// answer taught back into the session, inflates gzip answers, and carries out an abort with
// a time limit.
#pragma once

#include <chrono>
#include <optional>

namespace orvane {

struct SubsServer;
class SendToServerThread;

constexpr std::chrono::milliseconds kPollPeriod{20};

// True when the worker finished without failing; thread->response then holds the text.
// Whenever the worker finished (aborted or not), its gzip flag, file name and cookie text are
// written into the session; a worker given up after the limit writes nothing. Exceptions from
// inflating a damaged gzip body reach the caller. The abort limit is the session's unless given.
bool WaitForTransfer(SubsServer& server, SendToServerThread* thread,
                     std::optional<std::chrono::milliseconds> abortLimit = std::nullopt);

}  // namespace orvane
