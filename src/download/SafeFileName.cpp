#include "download/SafeFileName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace orvane {

namespace {

constexpr size_t kMaxNameBytes = 255;  // the longest name most file systems take

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void TrimBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

// Cuts to the byte limit, backing up so that no UTF-8 sequence loses its tail.
void CapLength(std::string& text) {
  if (text.size() <= kMaxNameBytes) return;
  size_t cut = kMaxNameBytes;
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
       ++back) {
    --cut;
  }
  text.resize(cut);
}

mode_t CurrentUmask() {
  // umask() can only be read by setting it, which would race with other threads creating files.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

// mkstemp creates the file private; give it the mode a plain create (or the old file) would have.
mode_t TargetMode(const std::filesystem::path& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
    return existing.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string SettleFileName(const std::string& fileName, const std::string& caption) {
  if (fileName == "noname.zip") return caption + ".zip";
  if (fileName == "< unknown >") return caption;
  return fileName;
}

std::string SafeFileName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string safe = slash == std::string::npos ? name : name.substr(slash + 1);
  std::erase_if(safe, IsControl);
  // A double quote would regroup the unpacker's arguments when the name is put into a quoted
  // template such as e "$file" "$path".
  std::erase(safe, '"');
  TrimBlanks(safe);
  CapLength(safe);
  TrimBlanks(safe);
  if (safe == "." || safe == "..") return {};
  return safe;
}

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::error_code& failure) {
  failure.clear();
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // A short fixed stem: the target's own name may already be as long as a name can be.
  const std::string pattern = (folder / ".orvane-XXXXXX").string();
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    failure = std::error_code(errno, std::generic_category());
    return false;
  }
  int error = 0;
  if (fchmod(fd, TargetMode(target)) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.data(), target.c_str()) != 0) error = errno;
  if (error == 0) return true;
  unlink(temp.data());
  failure = std::error_code(error, std::generic_category());
  return false;
}

bool WriteFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::string& errorText) {
  std::error_code error;
  if (WriteFileAtomically(target, bytes, error)) return true;
  errorText = CannotWriteText(target.string(), error);
  return false;
}

std::string CannotWriteText(const std::string& what, const std::error_code& error) {
  return "Cannot write " + what + ": " + std::strerror(error.value());
}

}  // namespace orvane
