// File-name extensions to MIME types through the shared-mime-info glob lists.
#pragma once

#include <string>

namespace orvane {

// The MIME type for files ending in "." + extension (no dot given), from mime/globs2 (or the
// older mime/globs) in DataHome() and DataDirs(): the heaviest matching "*.ext" glob wins,
// letter case ignored unless the glob is marked case-sensitive. "" when nothing matches.
std::string MimeTypeOfExtension(const std::string& extension);

}  // namespace orvane
