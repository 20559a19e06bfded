#include "desktop/Version.h"

#include <algorithm>
#include <cstring>

namespace orvane {

bool ReadFileVersion(char* buffer, std::size_t bufferSize, const char* fileName) {
  if (buffer == nullptr || bufferSize == 0) {
    return false;
  }
  // Executables here carry no version resource; the only version known is the one this
  // program was built with.
  if (fileName != nullptr) {
    return false;
  }
  static constexpr char kVersion[] = ORVANE_VERSION;
  const std::size_t length = std::min(sizeof(kVersion) - 1, bufferSize - 1);
  std::memcpy(buffer, kVersion, length);
  buffer[length] = '\0';
  return true;
}

}  // namespace orvane
