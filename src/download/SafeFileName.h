// Naming and writing downloaded files.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace orvane {

// The grab's naming rule: exactly "noname.zip" becomes caption + ".zip", exactly
// "< unknown >" becomes the caption alone; any other name stays.
std::string SettleFileName(const std::string& fileName, const std::string& caption);

// Reduces a name that came from a server or a site to one safe file name: no folder part,
// no "/", NUL or control characters, never "." or "..". Empty when nothing usable is left.
std::string SafeFileName(const std::string& name);

// Writes the bytes to a temporary file in the target's folder and renames it over the target,
// so the target is written whole or not at all. False (and error set) on failure.
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::error_code& error);
// The same, with the failure told as CannotWriteText(target, error).
bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::string& errorText);

// "Cannot write " + what + ": " + the system's reason.
std::string CannotWriteText(const std::string& what, const std::error_code& error);

}  // namespace orvane
