// The file-manager verb "Search for subtitles...": a desktop entry of the program's own that
// offers it for the MIME types of the chosen extensions.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// The entries of a file-type list such as "avi;mpg": ";" and "," separate, dots and blanks are
// dropped, control characters trimmed off each entry's ends. A separator at the very end adds
// no entry; two in a row give an empty one.
std::vector<std::string> SplitTypeList(const std::string& text);

// DataHome()/applications/orvane-search-subtitles.desktop
std::string ShellEntryPath();

// Adds (or, with remove, drops) the MIME type of every listed extension to the entry's
// MimeType= list; extensions without a known type are skipped. The entry is rewritten with
// programPath as its program, and deleted when no type remains. Failures are silent; the
// result tells only whether the entry ended up as wanted.
bool ApplyShellIntegration(const std::string& typeListText, bool remove,
                           const std::string& programPath);

}  // namespace orvane
