// The parts of the video file path given with "/prefetch": the file's base name for the title
// box, its folder's name for the history, and the folder the save dialog opens in.
#pragma once

#include <QString>

namespace orvane {

// The name after the last "/" without its last extension; empty when there is no "/".
QString ExtractBaseName(const QString& path);
// The name of the folder holding the file; empty for a file in the root or without a "/".
QString ExtractParentName(const QString& path);
// The folder holding the file; empty when there is no "/".
QString ExtractFolder(const QString& path);

}  // namespace orvane
