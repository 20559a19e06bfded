// Handing a saved archive to the external unpacker.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

struct UnpackerSettings {
  std::string program;      // path of the unpacker
  std::string commandLine;  // template with $file and $path (any letter case)
  bool keepArchive = false;
};

// The template with every "$file" replaced by the archive path, then every "$path" (in the
// result) by the folder; matching ignores letter case.
std::string ExpandUnpackerTemplate(const std::string& tmpl, const std::string& archive,
                                   const std::string& folder);

// The folder an archive is in, absolute and ending in "/": what "$path" stands for.
std::string FolderWithSlash(const std::filesystem::path& archive);

// Splits a command line into arguments by the Windows rules (blanks separate, double quotes
// group, backslashes escape only before a double quote).
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Runs the unpacker on one archive (no shell) and waits for it; deletes the archive afterwards
// unless keepArchive is set. Returns the unpacker's exit status, or -1 when it could not be
// started (the archive then stays).
int RunUnpacker(const UnpackerSettings& settings, const std::string& archive,
                const std::string& folder);

}  // namespace orvane
