// The download request shared by the grab commands, and the row-to-record lookup.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

struct SubsServer;
struct SUBTITLE_INFO;

// Runs one supervised exchange for the archive. On success the buffer holds the whole
// archive and the result is the file name the answer gave; otherwise the result is empty.
std::string DownloadSubtitle(SubsServer& server, const std::string& address, std::string& buffer,
                             const std::string& postBody, bool usePost);

// The first subtitle of the movie whose name equals the text exactly, or nullptr.
SUBTITLE_INFO* FindSubtitleByName(SubsServer& server, const std::string& name, int32_t movieIndex);

}  // namespace orvane
