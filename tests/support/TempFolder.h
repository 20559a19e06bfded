// A private folder for one test, removed with everything in it, and the files tests put in
// their folders.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvane::test {

inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the file, creating its folders.
inline void WriteWhole(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A shell script with that body, marked executable.
inline void WriteProgram(const std::filesystem::path& file, const std::string& body) {
  WriteWhole(file, "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The names in the folder itself, sorted.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A file inside, its folders created; its path.
  std::filesystem::path Put(const std::string& name, const std::string& text) const {
    WriteWhole(path_ / name, text);
    return path_ / name;
  }

  // A shell script inside, marked executable; its path.
  std::filesystem::path Program(const std::string& name, const std::string& body = "exit 0") const {
    WriteProgram(path_ / name, body);
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace orvane::test
