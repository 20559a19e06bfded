// The program's version text, as shown on the About tab.
#pragma once

#include <cstddef>

namespace orvane {

// The About tab reads into a zero-filled buffer of this size, so at most 127 characters.
constexpr std::size_t kVersionBufferSize = 128;

// Copies a file's version text ("0.0.1.22") into the buffer, cut to bufferSize - 1 characters
// and NUL-terminated. A null file name means the program itself. False, with the buffer left
// as it was, when there is no buffer or the version is not known.
bool ReadFileVersion(char* buffer, std::size_t bufferSize, const char* fileName = nullptr);

}  // namespace orvane
