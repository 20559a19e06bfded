// Poster pictures: fetching one into a picture, and looking one up on the movie database.
#pragma once

#include <string>

namespace orvane {

struct SubsServer;
class JpegPicture;

// Fetches the address through the session (blocking, no message pumping, not abortable) and
// loads the answer into the picture. Leaves url and referer set to the address.
bool FetchPicture(SubsServer& server, const std::string& address, JpegPicture& picture);

// The poster address scraped from the movie database's answer, or empty.
std::string FindImdbPoster(SubsServer& server, const std::string& text, bool byTitleNumber);

}  // namespace orvane
