// A process-wide test seam: when an answerer is set, every exchange first asks it, and an
// answer it gives is read exactly like one from the network, without any socket. The fuzz
// targets use it to serve posters, movie pages and look-ups from memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Internet.h"

namespace orvane {

struct LocalAnswer {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// nullopt lets the exchange go to the network as usual.
using LocalAnswerer =
    std::function<std::optional<LocalAnswer>(const std::string& method, const std::string& url)>;

// Sets the answerer for every later exchange; an empty one removes it. Callable from any thread.
void SetLocalAnswerer(LocalAnswerer answerer);

// The set answerer's answer for this request, or nullopt (none set, or it declined).
std::optional<LocalAnswer> AskLocalAnswerer(const std::string& method, const std::string& url);

// Hands the answer to the sinks the way PerformHttp hands a network answer: the head first,
// then the body in one piece unless the head sink declines it. A local answer is final: no
// redirect is followed and no cookie is stored.
HttpOutcome DeliverLocalAnswer(const LocalAnswer& answer, const std::string& url,
                               const HttpSinks& sinks);

}  // namespace orvane
