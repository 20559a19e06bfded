#include "transfer/SendToServerThread.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/CookieStore.h"
#include "platform/Internet.h"
#include "transfer/LocalAnswers.h"

namespace orvane {

const char* const kAgentString =
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; GTB5; .NET CLR 1.1.4322; .NET CLR "
    "2.0.50727)";
const char* const kUserAgentValue =
    "(compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322; .NET CLR 2.0.50727; "
    "InfoPath.1)";

namespace {

const char* const kNoConnection = "Can't connect to server. Please check your internet connection.";
const char* const kCantConnect = "Can't connect to server ";

// A header value is read into a 1024-byte buffer: a longer one (with its NUL) reads as empty.
constexpr size_t kHeaderBuffer = 1024;
constexpr uint32_t kGuessGzipLength = 15360;
constexpr uint32_t kGuessPlainLength = 25600;

std::string QueryHeader(const HttpAnswerHead& head, const char* name) {
  const auto value = head.Find(name);
  if (!value || value->size() >= kHeaderBuffer) return {};
  return *value;
}

std::string HostLine(const UrlParts& parts) {
  const bool defaultPort = (parts.scheme == "http" && parts.port == 80) ||
                           (parts.scheme == "https" && parts.port == 443);
  return "Host: " + parts.host + (defaultPort ? "" : ":" + std::to_string(parts.port));
}

std::vector<std::string> HeaderBlock(const ExchangeRequest& request, const HttpHop& hop) {
  std::vector<std::string> lines = {
      "Connection: Keep-Alive",
      "Accept-Encoding: gzip, deflate",
      "Accept: */*",
      "Referer: " + StripLineBreaks(request.referer),
      std::string("User-Agent: ") + kUserAgentValue,
      HostLine(hop.parts),
  };
  if (hop.method == "POST") {
    lines.push_back("Content-Type: application/x-www-form-urlencoded");
    lines.push_back("Content-Length: " + std::to_string(hop.body.size()));
  }
  if (request.sendCookies) {
    // Only the cookies of this request's own address, so one site's session never travels to
    // another site.
    const std::string cookies = CookieStore::Instance().Query(hop.url);
    if (!cookies.empty()) lines.push_back("Cookie: " + StripLineBreaks(cookies));
  }
  return lines;
}

// Reads the answer's head into the outcome; false when the status is not 200.
bool ReadHead(const HttpAnswerHead& head, const ExchangeRequest& request, ExchangeAnswer& out,
              uint32_t& expected) {
  out.status = head.status;
  out.gzipped = QueryHeader(head, "Content-Encoding").find("gzip") != std::string::npos;
  if (auto name = ContentDispositionFileName(QueryHeader(head, "Content-Disposition"))) {
    out.fileName = *name;
  } else if (QueryHeader(head, "Content-Type") == "application/zip" &&
             request.url.find("podnapisi") != std::string::npos) {
    out.fileName = "noname.zip";
  } else {
    out.fileName = "< unknown >";
  }
  expected =
      static_cast<uint32_t>(std::strtoul(QueryHeader(head, "Content-Length").c_str(), nullptr, 10));
  if (expected == 0) expected = out.gzipped ? kGuessGzipLength : kGuessPlainLength;
  if (head.status != 200) {
    out.failed = true;
    out.response = HttpStatusMessage(head.status);
    return false;
  }
  return true;
}

}  // namespace

struct SendToServerThread::Control {
  std::mutex mutex;  // guards every write into the thread object and every progress report
  std::condition_variable doneSignal;
  bool finished = false;
  bool abandoned = false;
  std::atomic<bool> terminate{false};
  // Created before the worker starts and never replaced, so any thread may use it.
  InternetHandle internet;
};

namespace {

using Control = SendToServerThread::Control;

// Runs fn under the publication lock unless the worker has been given up.
template <typename Fn>
bool Publish(Control& control, Fn fn) {
  std::lock_guard lock(control.mutex);
  if (control.abandoned) return false;
  fn();
  return true;
}

ExchangeAnswer Exchange(Control& control, const ExchangeRequest& request,
                        const ProgressSink& progress) {
  ExchangeAnswer out;
  const auto parts = CrackUrl(request.url);
  if (!parts) {
    out.failed = true;
    out.response = kNoConnection;
    return out;
  }

  HttpRequest http;
  http.method = request.method;
  http.url = request.url;
  http.body = request.body.c_str();  // the body ends at its first zero byte
  http.headerBlock = [&request](const HttpHop& hop) { return HeaderBlock(request, hop); };

  bool headRead = false;
  uint32_t expected = kGuessPlainLength;
  uint32_t count = 0;
  HttpSinks sinks;
  sinks.onHead = [&](const HttpAnswerHead& head) {
    headRead = true;
    return ReadHead(head, request, out, expected);
  };
  sinks.onBody = [&](const char* data, size_t size) {
    out.body.append(data, size);
    count += static_cast<uint32_t>(size);
    const uint32_t percent = count * 100u / expected;  // 32-bit arithmetic, as the bar expects
    Publish(control, [&] {
      if (progress) progress(static_cast<int32_t>(percent));
    });
    return !control.terminate.load();
  };
  sinks.stopBody = [&] { return control.terminate.load(); };

  // Test seam: an answer given locally goes through the same sinks, without libcurl.
  const auto local = AskLocalAnswerer(request.method, request.url);
  const HttpOutcome outcome = local ? DeliverLocalAnswer(*local, request.url, sinks)
                                    : PerformHttp(http, control.internet, sinks);
  if (request.storeCookies) out.cookies = CookieStore::Instance().Query(request.url);
  if (outcome == HttpOutcome::BadUrl) {
    out.failed = true;
    out.response = kNoConnection;
  } else if (!headRead) {
    out.failed = true;
    out.response = kCantConnect + parts->host;
  }
  return out;
}

void Finish(ExchangeAnswer& out) {
  if (out.body.empty() && !out.failed) {
    out.failed = true;
    out.response.clear();
  } else if (!out.gzipped && !out.body.empty()) {
    out.response = out.body;
  }
}

// Counts running workers so that an exit or a test can wait for abandoned ones, and keeps the
// threads of abandoned workers so they are joined rather than left to end on their own.
struct WorkerCount {
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  std::vector<std::thread> abandoned;
};

WorkerCount& Workers() {
  static WorkerCount* count = new WorkerCount;  // outlives abandoned workers at exit
  return *count;
}

struct WorkerScope {
  WorkerScope() {
    std::lock_guard lock(Workers().mutex);
    ++Workers().running;
  }
  ~WorkerScope() {
    std::lock_guard lock(Workers().mutex);
    --Workers().running;
    Workers().changed.notify_all();
  }
};

}  // namespace

int SendToServerThread::RunningWorkers() {
  std::lock_guard lock(Workers().mutex);
  return Workers().running;
}

bool SendToServerThread::WaitForNoWorkers(std::chrono::milliseconds limit) {
  std::vector<std::thread> finished;
  {
    std::unique_lock lock(Workers().mutex);
    if (!Workers().changed.wait_for(lock, limit, [] { return Workers().running == 0; }))
      return false;
    finished.swap(Workers().abandoned);
  }
  // Their work is over; joining waits for the threads' own end (thread-local clean-up included).
  for (std::thread& thread : finished) thread.join();
  return true;
}

std::string HttpStatusMessage(int status) {
  static const std::map<int, const char*> messages = {
      {302, "Server not available."},
      {401, "Error 401 - The requested resource requires user authentication."},
      {403, "Error 403 - The server understood the request, but is refusing to fulfill it."},
      {404, "Error 404 - File not found - The server has not found anything matching the request."},
      {406, "Error 406 - No responses acceptable to the client were found."},
      {407, "Error 407 - Proxy authentication required."},
      {408, "Error 408 - The server timed out waiting for the request."},
      {410,
       "Error 410 - The requested resource is no longer available at the server, and no "
       "forwarding address is known."},
      {411,
       "Error 411 - The server refuses to accept the request without a defined Content-Length."},
      {500,
       "Error 500 - The server encountered an unexpected condition that prevented it from "
       "fulfilling the request."},
      {503, "Error 503 - The service is temporarily overloaded."},
      {504, "Error 504 - The request was timed out waiting for a gateway."},
  };
  const auto found = messages.find(status);
  return found != messages.end() ? found->second : "Server error " + std::to_string(status);
}

std::optional<std::string> ContentDispositionFileName(const std::string& value) {
  const size_t name = value.find("name=");
  if (name == std::string::npos) return std::nullopt;
  std::string fileName = value.substr(name + 5);
  std::erase_if(fileName, [](char c) { return c == '"' || c == '\''; });
  return fileName;
}

SendToServerThread::SendToServerThread(ExchangeRequest request, ProgressSink progress)
    : control_(std::make_shared<Control>()) {
  auto scope = std::make_shared<WorkerScope>();
  worker_ = std::thread([control = control_, self = this, request = std::move(request),
                         progress = std::move(progress), scope] {
    ExchangeAnswer out = Exchange(*control, request, progress);
    Finish(out);
    std::lock_guard lock(control->mutex);
    if (control->abandoned) return;  // this object is no longer ours
    static_cast<ExchangeAnswer&>(*self) = std::move(out);
    self->done.store(true, std::memory_order_release);
    control->finished = true;
    control->doneSignal.notify_all();
  });
}

SendToServerThread::~SendToServerThread() {
  if (IsAbandoned()) {
    std::lock_guard lock(Workers().mutex);
    Workers().abandoned.push_back(std::move(worker_));
  } else {
    Join();
  }
}

void SendToServerThread::Terminate() {
  control_->terminate.store(true);
  control_->internet.Wake();
}

bool SendToServerThread::WaitDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(control_->mutex);
  return control_->doneSignal.wait_for(lock, limit, [this] { return control_->finished; });
}

void SendToServerThread::Join() {
  if (worker_.joinable()) worker_.join();
}

void SendToServerThread::Abandon() {
  {
    std::lock_guard lock(control_->mutex);
    control_->abandoned = true;
  }
  // Given up first, so the worker's end finds nothing of ours to write into.
  control_->internet.Close();
}

bool SendToServerThread::IsAbandoned() const {
  std::lock_guard lock(control_->mutex);
  return control_->abandoned;
}

}  // namespace orvane
