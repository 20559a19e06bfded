// Profile (INI) files with the classic semantics: case-insensitive section and key names, one
// pair of quotes stripped on reading, write-through writes that keep every other line.
#pragma once

#include <string>
#include <vector>

namespace orvane {

struct ProfileLine {
  enum class Kind { Other, Section, Key };
  Kind kind = Kind::Other;
  std::string text;   // the line as written, without its line end
  std::string name;   // section or key name, blanks trimmed
  std::string value;  // a key's value, blanks trimmed, quotes still on

  bool operator==(const ProfileLine&) const = default;
};

struct Profile {
  std::vector<ProfileLine> lines;

  bool operator==(const Profile&) const = default;
};

// Splits text into lines ("\n" or "\r\n") and classifies each. Blank lines, ";" comments,
// lines without "=" and keys before the first section are kept as they are but never found.
Profile ParseProfile(const std::string& text);
// Every line's text followed by "\n".
std::string FormatProfile(const Profile& profile);

// Replaces the file's contents through a temporary file in the same folder (synced, then
// renamed over it). On failure returns false, leaves the file as it was and puts the system's
// error text into error.
bool ReplaceFileAtomically(const std::string& path, const std::string& content, std::string& error);

class ProfileFile {
 public:
  explicit ProfileFile(std::string path);

  const std::string& Path() const { return path_; }

  // The value, or def when the file, section or key is missing. Blanks around the value and
  // one pair of matching quotes (" or ') go; at most 2047 characters are returned.
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& def) const;
  // Decimal with an optional sign, or hexadecimal after "0x", "0X" or "$"; anything else,
  // or a number out of range, gives def.
  int GetInt(const std::string& section, const std::string& key, int def) const;
  // Set when the integer is not 0.
  bool GetFlag(const std::string& section, const std::string& key, bool def) const;

  // Each write reads the file, replaces the key's line or appends it to its section (a new
  // section goes to the end) and replaces the file at once. False when the file could not be
  // read or written; LastError() then tells why.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInt(const std::string& section, const std::string& key, int value);
  bool WriteFlag(const std::string& section, const std::string& key, bool value);

  const std::string& LastError() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

// The value of key in section of a parsed profile as GetString reads it; false when missing.
bool FindProfileValue(const Profile& profile, const std::string& section, const std::string& key,
                      std::string& value);
// Sets key in section as a write does (replace the line, append to the section, or append
// a new section).
void SetProfileValue(Profile& profile, const std::string& section, const std::string& key,
                     const std::string& value);

}  // namespace orvane
