// The three messages through which searches and downloads report to the window, and the
// target that receives them (the window, the CLI's queue, or a test's queue).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace orvane {

struct SubsServer;

// Message numbers and parameter encodings are those of the window protocol: a progress
// report carries 0x0065 in the high word of wParam and the percentage in the low word. The
// two bases are the first numbers the system leaves to a window class's own messages and to
// the application's.
constexpr uint32_t kUserMessageBase = 0x0400;
constexpr uint32_t kAppMessageBase = 0x8000;
constexpr uint32_t WM_SUBS_STATUS = kUserMessageBase + 100;  // 1124
constexpr uint32_t WM_MOVIE_ADDED = kAppMessageBase + 101;   // 0x8065
constexpr uint32_t WM_SUBS_COUNT = kAppMessageBase + 102;    // 0x8066

constexpr uintptr_t kProgressMark = 0x00650000;

// wParam of a progress report for a percentage (cut to 16 bits, so -1 becomes 0xFFFF).
constexpr uintptr_t ProgressWParam(int32_t percent) {
  return kProgressMark | (static_cast<uint32_t>(percent) & 0xFFFFu);
}
constexpr bool IsProgressWParam(uintptr_t wParam) { return ((wParam >> 16) & 0xFFFFu) == 0x65; }
constexpr int ProgressPercent(uintptr_t wParam) { return static_cast<int>(wParam & 0xFFFFu); }

// lParam of WM_SUBS_COUNT: subtitles in the high word, movies in the low word.
constexpr intptr_t CountLParam(int32_t subtitlesFound, int32_t moviesFound) {
  return static_cast<intptr_t>(((static_cast<uint32_t>(subtitlesFound) & 0xFFFFu) << 16) |
                               (static_cast<uint32_t>(moviesFound) & 0xFFFFu));
}

struct Message {
  uint32_t msg = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Stands for the window handle the session reports to.
class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  // Queue a message; callable from any thread. Never blocks on the receiver.
  virtual void Post(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
  // Deliver a message synchronously; main thread only.
  virtual void Send(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
  // Handle the messages pending now, once; main thread only. Handlers may run inside it.
  virtual void Pump() = 0;
  // Block the main thread until a message is posted or the limit has passed.
  virtual void WaitForMessage(std::chrono::milliseconds limit) = 0;
};

// Stores the line in the session's status record, posts a progress report pointing at that
// record, and pumps the window's messages once so the line shows at once. Main thread only.
void ReportStatus(SubsServer& server, const std::string& text, int32_t percent);

// Posts a bare progress report (lParam 0): moves the progress bar, adds no line.
void PostProgress(SubsServer& server, int32_t percent);

// A reader's subtitle: counts it, posts the running counts and lets the window handle its
// messages once.
void ReportSubtitleFound(SubsServer& server);

// Announces the spare record as the next movie (index movieCount), before it is committed.
void AnnounceNewMovie(SubsServer& server);

// Adds a status line the synchronous way the grab commands use (text form of WM_SUBS_STATUS).
void SendStatusLine(MessageTarget& target, const std::string& text);

}  // namespace orvane
