/*
 * Turns session events into window messages. The status text and the counters are updated first,
 * even when there is no window to post to.
 */
#include "session/Messages.h"

#include "session/SubsServer.h"

namespace orvane {

void ReportStatus(SubsServer& server, const std::string& text, int32_t percent) {
  server.status.text = text;
  if (!server.window) return;
  // lParam points at server.status, so the handler reads whatever text the record holds when it
  // runs. Pumping at once shows this line before a later report replaces it.
  server.window->Post(WM_SUBS_STATUS, ProgressWParam(percent),
                      reinterpret_cast<intptr_t>(&server.status));
  server.window->Pump();
}

void PostProgress(SubsServer& server, int32_t percent) {
  if (server.window) server.window->Post(WM_SUBS_STATUS, ProgressWParam(percent), 0);
}

void ReportSubtitleFound(SubsServer& server) {
  ++server.status.subtitlesFound;
  if (!server.window) return;
  server.window->Post(WM_SUBS_COUNT, 0,
                      CountLParam(server.status.subtitlesFound, server.status.moviesFound));
  server.window->Pump();
}

void AnnounceNewMovie(SubsServer& server) {
  if (server.window)
    server.window->Post(WM_MOVIE_ADDED, static_cast<uintptr_t>(server.movieCount), 0);
}

void SendStatusLine(MessageTarget& target, const std::string& text) {
  target.Send(WM_SUBS_STATUS, 0, reinterpret_cast<intptr_t>(text.c_str()));
}

}  // namespace orvane
