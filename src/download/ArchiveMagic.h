// Telling an archive's kind from its first bytes, for naming a saved archive.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// "zip", "rar", "7z" or "gz" when the bytes begin with that kind's signature (zip: a local
// file header, an empty archive's end record or a spanned archive's marker; RAR 4 and 5),
// else "".
std::string_view ArchiveExtensionFromMagic(std::string_view bytes);

// True when the name ends in an extension: a dot that does not begin the name, followed by
// 1 to 5 letters and digits with at least one letter. "12345", "Movie.2010" and
// "Movie.DVDRip-GROUP" have none; "a.zip", "a.srt" and "a.tar.gz" have one.
bool HasFileExtension(std::string_view name);

// A saved archive's name with "." and the extension its bytes show appended when the name has
// no extension ("48213" holding a RAR becomes "48213.rar"); otherwise the name as it is.
std::string AddArchiveExtension(const std::string& name, std::string_view bytes);

}  // namespace orvane
