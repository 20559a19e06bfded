// Finding an installed archiver to propose as the unpacker.
#pragma once

#include <optional>
#include <string>

namespace orvane {

struct DetectedUnpacker {
  std::string program;      // absolute path of an existing file
  std::string commandLine;  // template with $file and $path, or "" when the program is unknown
};

// First the desktop's default application for RAR archives (mimeapps.list in the XDG config
// and data folders, then that entry's Exec program); then unrar, 7z, unar and bsdtar on PATH.
// A known command-line unpacker comes with its own template.
std::optional<DetectedUnpacker> DetectUnpacker();

// The template for a known unpacker's file name ("unrar", "7z", "unar", "bsdtar"), else "".
std::string UnpackerTemplateFor(const std::string& programName);

}  // namespace orvane
