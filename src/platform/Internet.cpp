/*
 * Runs HTTP and HTTPS exchanges through libcurl's multi interface, and parses URLs with its URL
 * API. PerformHttp walks a chain of hops. For each hop it cracks the URL, and PerformHop sets up
 * an easy handle with the caller's header block and method. RunHop then drives the handle in a
 * poll loop that an InternetHandle can wake and close from another thread. The header and body
 * callbacks share one HopState: headers are collected, cookies stored, and the transfer is aborted
 * when a redirect will be followed, and body data reaches the caller's sinks only after the final
 * head. A followed redirect returns to PerformHttp, which adjusts method and body by status before
 * the next hop.
 */
#include "platform/Internet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/CookieStore.h"

namespace orvane {

namespace {

// libcurl is initialised once and never cleaned up: an abandoned worker may still be
// inside libcurl while the program ends.
void EnsureCurl() {
  // A function-local static runs its initialiser once even when threads arrive together; a failed
  // init is not retried.
  static const bool initialised = [] {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  }();
  (void)initialised;
}

// How long a silent peer is tolerated; the exchange fails after that like a dead connection.
constexpr long kConnectTimeoutSeconds = 60;
// Together with a LOW_SPEED_LIMIT of one byte per second, a transfer moving less than that for
// this many seconds is aborted.
constexpr long kStallSeconds = 60;
// The longest single poll wait; Close wakes the poll sooner, and stopBody is rechecked at least
// this often.
constexpr long kPollMilliseconds = 1000;

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string TrimBlanks(std::string text) {
  const auto blank = [](unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  };
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// An absent part or any URL API error gives "", so callers test for empty rather than for failure.
std::string GetPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, flags) != CURLUE_OK || value == nullptr) return {};
  std::string text(value);
  curl_free(value);
  return text;
}

bool IsWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

std::optional<std::string> ResolveLocation(const std::string& base, const std::string& location) {
  EnsureCurl();
  UrlHandle url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return std::nullopt;
  std::string resolved = GetPart(url.get(), CURLUPART_URL);
  if (resolved.empty()) return std::nullopt;
  return resolved;
}

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// State of one hop, shared with libcurl's callbacks.
struct HopState {
  // Both point at objects that outlive the hop: the hop is PerformHttp's and the sinks are the
  // caller's.
  const HttpHop* hop = nullptr;
  const HttpSinks* sinks = nullptr;
  // False once kMaxRedirects redirects have been followed; a redirect answer is then handed over
  // as the final answer.
  bool mayFollow = false;
  HttpAnswerHead head;
  bool headComplete = false;   // the final answer's head has been handed over
  bool stoppedBySink = false;  // a sink asked to stop: not an error
  std::optional<std::string> redirectTo;
  int redirectStatus = 0;
};

void StoreCookies(const HttpAnswerHead& head) {
  for (const HttpHeader& header : head.headers) {
    if (EqualNoCase(header.name, "Set-Cookie"))
      CookieStore::Instance().Store(head.url, header.value);
  }
}

// Called when the blank line after a head arrives. Returns false to stop the transfer.
bool FinishHead(HopState& state) {
  if (state.head.status >= 100 && state.head.status < 200) {
    state.head.status = 0;  // an interim answer: the real head follows
    state.head.headers.clear();
    return true;
  }
  // Cookies are stored against this hop's URL, which after a redirect differs from the request's
  // URL.
  state.head.url = state.hop->url;
  StoreCookies(state.head);
  // A Location that is missing, empty, unresolvable or not http/https leaves the redirect answer
  // to be handed over like any final answer.
  if (state.mayFollow && IsRedirect(state.head.status)) {
    const auto location = state.head.Find("Location");
    if (location && !location->empty()) {
      const auto target = ResolveLocation(state.hop->url, *location);
      const auto parts = target ? CrackUrl(*target) : std::nullopt;
      if (parts) {
        state.redirectTo = *target;
        state.redirectStatus = state.head.status;
        // False makes OnHeaderLine return 0, which aborts the transfer; headComplete stays false,
        // so RunHop reports a redirect rather than an answer.
        return false;
      }
    }
  }
  state.headComplete = true;
  if (state.sinks->onHead && !state.sinks->onHead(state.head)) {
    state.stoppedBySink = true;
    return false;
  }
  return true;
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<HopState*>(user);
  const size_t length = size * count;
  std::string line(data, length);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The empty line ends a head; returning anything other than length makes libcurl abort.
  if (line.empty()) return FinishHead(state) ? length : 0;
  // A status line starts a head, again after an interim answer; the status is the number after the
  // first space, e.g. "HTTP/1.1 302 Found" gives 302.
  if (line.rfind("HTTP/", 0) == 0) {
    state.head.headers.clear();
    const size_t space = line.find(' ');
    state.head.status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
    return length;
  }
  const size_t colon = line.find(':');
  if (colon != std::string::npos) {
    state.head.headers.push_back(
        {TrimBlanks(line.substr(0, colon)), TrimBlanks(line.substr(colon + 1))});
  }
  return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<HopState*>(user);
  const size_t length = size * count;
  if (!state.headComplete) return length;  // body of an interim or redirect answer
  if (state.sinks->onBody && !state.sinks->onBody(data, length)) {
    state.stoppedBySink = true;
    return 0;
  }
  return length;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool HasHeader(const std::vector<std::string>& lines, const std::string& name) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    const size_t colon = line.find(':');
    return colon != std::string::npos && EqualNoCase(TrimBlanks(line.substr(0, colon)), name);
  });
}

curl_slist* BuildHeaderList(const HttpRequest& request, const HttpHop& hop) {
  // Asked once per hop, so the caller can fit the header block to each URL, for instance its
  // cookies.
  std::vector<std::string> lines =
      request.headerBlock ? request.headerBlock(hop) : std::vector<std::string>{};
  curl_slist* list = nullptr;
  for (const std::string& line : lines)
    list = curl_slist_append(list, StripLineBreaks(line).c_str());
  // Directives to libcurl, not header lines: never wait for "100 Continue", and never add a
  // Content-Type the caller did not write.
  list = curl_slist_append(list, "Expect:");
  if (!hop.body.empty() && !HasHeader(lines, "Content-Type"))
    list = curl_slist_append(list, "Content-Type:");
  return list;
}

void SetMethod(CURL* easy, const HttpHop& hop) {
  // A body always goes through POSTFIELDS with an explicit size, so bytes after a NUL are sent
  // too; a method other than POST that has a body only renames the request.
  if (!hop.body.empty() || hop.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, hop.body.c_str());
    if (hop.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  } else if (hop.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
}

enum class HopEnd { Answered, Redirect, SendFailed, Cancelled };

HopEnd RunHop(CURL* easy, HopState& state, InternetHandle& handle) {
  // Each hop gets its own multi handle; Attach lets Close wake this loop's poll from another
  // thread.
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  curl_multi_add_handle(multi.get(), easy);
  handle.Attach(multi.get());
  bool cancelled = false;
  bool stopped = false;
  for (;;) {
    if (handle.IsClosed()) {
      cancelled = true;
      break;
    }
    // stopBody is asked only after the final head, so an interim or redirect answer is never cut
    // short this way.
    if (state.headComplete && state.sinks->stopBody && state.sinks->stopBody()) {
      stopped = true;
      break;
    }
    int running = 0;
    // running reaches 0 once the transfer ends for any reason, including a callback returning 0.
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK || running == 0) break;
    curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
  }
  handle.Detach();
  CURLcode code = CURLE_OK;
  int left = 0;
  // Draining every message leaves code with the result of the last finished transfer.
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
    if (message->msg == CURLMSG_DONE) code = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), easy);
  if (cancelled) return HopEnd::Cancelled;
  if (state.redirectTo) return HopEnd::Redirect;
  // Once the final head was handed over, the exchange counts as answered even if the transfer then
  // failed or a sink stopped it; failing before that head is a send failure.
  if (stopped || state.headComplete) return HopEnd::Answered;  // a cut body keeps what came
  (void)code;
  return HopEnd::SendFailed;
}

HopEnd PerformHop(const HttpRequest& request, const HttpHop& hop, bool mayFollow,
                  InternetHandle& handle, const HttpSinks& sinks, std::string& redirectTo,
                  int& redirectStatus) {
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return HopEnd::SendFailed;
  std::unique_ptr<curl_slist, ListDeleter> headers(BuildHeaderList(request, hop));
  HopState state;
  state.hop = &hop;
  state.sinks = &sinks;
  state.mayFollow = mayFollow;
  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_URL, hop.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeaderLine);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 65536L);
  SetMethod(e, hop);
  const HopEnd end = RunHop(e, state, handle);
  if (end == HopEnd::Redirect) {
    redirectTo = *state.redirectTo;
    redirectStatus = state.redirectStatus;
  }
  return end;
}

}  // namespace

void InternetHandle::Close() {
  // The flag is set before the wakeup, so the woken loop finds the handle closed at its next
  // check.
  closed_.store(true, std::memory_order_release);
  Wake();
}

void InternetHandle::Wake() {
  std::lock_guard lock(mutex_);
  // Holding the mutex means Detach cannot run between the null check and the wakeup, and RunHop
  // frees the multi handle only after Detach.
  if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void InternetHandle::Attach(void* multi) {
  std::lock_guard lock(mutex_);
  multi_ = multi;
}

void InternetHandle::Detach() {
  std::lock_guard lock(mutex_);
  multi_ = nullptr;
}

std::optional<std::string> HttpAnswerHead::Find(const std::string& name) const {
  for (const HttpHeader& header : headers) {
    if (EqualNoCase(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::optional<UrlParts> CrackUrl(const std::string& url) {
  EnsureCurl();
  UrlHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  UrlParts parts;
  parts.scheme = GetPart(handle.get(), CURLUPART_SCHEME);
  if (!IsWebScheme(parts.scheme)) return std::nullopt;
  parts.host = GetPart(handle.get(), CURLUPART_HOST);
  if (parts.host.empty()) return std::nullopt;
  parts.port = std::atoi(GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
  parts.path = GetPart(handle.get(), CURLUPART_PATH);
  if (parts.path.empty()) parts.path.assign(1, '/');
  const std::string query = GetPart(handle.get(), CURLUPART_QUERY);
  if (!query.empty()) parts.extra = "?" + query;
  return parts;
}

HttpOutcome PerformHttp(const HttpRequest& request, InternetHandle& handle,
                        const HttpSinks& sinks) {
  EnsureCurl();
  HttpHop hop{request.url, {}, request.method, request.body};
  // hops counts redirects followed so far; at kMaxRedirects the next redirect answer is returned
  // as the final answer instead of being followed.
  for (int hops = 0;; ++hops) {
    const auto parts = CrackUrl(hop.url);
    if (!parts) return HttpOutcome::BadUrl;
    hop.parts = *parts;
    std::string next;
    int status = 0;
    switch (PerformHop(request, hop, hops < kMaxRedirects, handle, sinks, next, status)) {
      case HopEnd::Answered:
        return HttpOutcome::Completed;
      case HopEnd::SendFailed:
        return HttpOutcome::SendFailed;
      case HopEnd::Cancelled:
        return HttpOutcome::Cancelled;
      case HopEnd::Redirect:
        break;
    }
    // hop.parts is refreshed from the new URL at the top of the loop, and a new URL that fails to
    // crack ends the exchange as BadUrl.
    hop.url = next;
    // Like a browser: 303, and 301 or 302 after a POST, continue as a GET without body;
    // 307 and 308 repeat the request as it was.
    if (status == 303 || ((status == 301 || status == 302) && hop.method == "POST")) {
      hop.method = "GET";
      hop.body.clear();
    }
  }
}

std::string StripLineBreaks(std::string text) {
  // Used on each header line before it reaches libcurl, so no caller text can carry CR or LF into
  // the request.
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
  return text;
}

}  // namespace orvane
