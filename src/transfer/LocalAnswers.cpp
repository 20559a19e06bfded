/*
 * Holds one process-wide, optional answerer that can serve requests without the network, and
 * passes its answer through the same sinks a network exchange uses. The answerer is kept in a
 * shared pointer behind a mutex, so an answerer that is running stays alive even if it is replaced
 * at that moment.
 */
#include "transfer/LocalAnswers.h"

#include <memory>
#include <mutex>

namespace orvane {

namespace {

struct AnswererSlot {
  std::mutex mutex;
  std::shared_ptr<const LocalAnswerer> answerer;
};

AnswererSlot& Slot() {
  // The slot is never freed, so no destructor runs at exit.
  static AnswererSlot* slot = new AnswererSlot;  // workers may still ask it during exit
  return *slot;
}

}  // namespace

void SetLocalAnswerer(LocalAnswerer answerer) {
  // An empty function clears the slot, and AskLocalAnswerer then returns nullopt.
  auto shared = answerer ? std::make_shared<const LocalAnswerer>(std::move(answerer)) : nullptr;
  std::lock_guard lock(Slot().mutex);
  Slot().answerer = std::move(shared);
}

std::optional<LocalAnswer> AskLocalAnswerer(const std::string& method, const std::string& url) {
  std::shared_ptr<const LocalAnswerer> answerer;
  {
    std::lock_guard lock(Slot().mutex);
    answerer = Slot().answerer;
  }
  // Called outside the lock, so an answerer may itself set another one.
  return answerer ? (*answerer)(method, url) : std::nullopt;
}

HttpOutcome DeliverLocalAnswer(const LocalAnswer& answer, const std::string& url,
                               const HttpSinks& sinks) {
  HttpAnswerHead head;
  head.status = answer.status;
  head.url = url;
  for (const auto& [name, value] : answer.headers) head.headers.push_back(HttpHeader{name, value});
  // With no onHead the body is wanted; if onHead returns false, the body is skipped.
  const bool wantBody = !sinks.onHead || sinks.onHead(head);
  const bool stopped = sinks.stopBody && sinks.stopBody();
  if (wantBody && !stopped && !answer.body.empty() && sinks.onBody) {
    sinks.onBody(answer.body.data(), answer.body.size());
  }
  // The result is Completed even when the body was skipped or empty.
  return HttpOutcome::Completed;
}

}  // namespace orvane
