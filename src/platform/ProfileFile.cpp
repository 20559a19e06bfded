/*
 * Reads and writes INI-style profile files by parsing the whole text into a list of classified
 * lines, finding or changing one key, and writing every line back unchanged except the edited one.
 * Each getter reads the file afresh, finds the first matching section header, then the first
 * matching key up to the next header, and strips quotes or parses an integer from the value. Each
 * write reads and parses the file, edits the line list with SetProfileValue, formats it and passes
 * it to ReplaceFileAtomically. That function writes a temporary file beside the target, syncs it
 * and renames it over the target. No state is kept between calls except the path and the last
 * error text.
 */
#include "platform/ProfileFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace orvane {

namespace {

// Applied by StripQuotes after the quotes go: a 3000-character value comes back as its first 2047
// characters.
constexpr size_t kMaxValueLength = 2047;

// No '\n' here because ParseProfile has already split on it; '\r' is included so a stray carriage
// return inside a line is trimmed too.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, so bytes of non-ASCII names must match exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// A section is a trimmed line starting with '[' that has a ']' anywhere after it: "[ Main ]" gives
// "Main". A key is a line not starting with ';' that holds '=', split at its first '=': "a = b=c"
// gives name "a", value "b=c". Anything else stays Other.
ProfileLine ClassifyLine(std::string text) {
  ProfileLine line;
  const std::string_view body = Trim(text);
  const size_t close = body.rfind(']');
  if (!body.empty() && body.front() == '[' && close != std::string_view::npos) {
    line.kind = ProfileLine::Kind::Section;
    // close is at least 1 because index 0 is '[', so close - 1 is the length between '[' and the
    // last ']'.
    line.name = Trim(body.substr(1, close - 1));
  } else if (!body.empty() && body.front() != ';' && body.find('=') != std::string_view::npos) {
    const size_t equals = body.find('=');
    line.kind = ProfileLine::Kind::Key;
    line.name = Trim(body.substr(0, equals));
    line.value = Trim(body.substr(equals + 1));
  }
  // name and value were copied out of body, a view into text, before text is moved, since the move
  // can leave that view dangling.
  line.text = std::move(text);
  return line;
}

// Returns lines.size() when absent; only the first header with the name counts, so a repeated
// section later in the file is never read or written.
size_t FindSection(const Profile& profile, const std::string& section) {
  for (size_t i = 0; i < profile.lines.size(); ++i) {
    const ProfileLine& line = profile.lines[i];
    if (line.kind == ProfileLine::Kind::Section && SameName(line.name, section)) return i;
  }
  return profile.lines.size();
}

// The end of the section whose header is at index start: the next header or the end.
size_t SectionEnd(const Profile& profile, size_t start) {
  size_t i = start + 1;
  while (i < profile.lines.size() && profile.lines[i].kind != ProfileLine::Kind::Section) ++i;
  return i;
}

// Searches only between the header and end; a repeated key further down the section is never
// reached.
size_t FindKey(const Profile& profile, size_t start, size_t end, const std::string& key) {
  for (size_t i = start + 1; i < end; ++i) {
    const ProfileLine& line = profile.lines[i];
    if (line.kind == ProfileLine::Kind::Key && SameName(line.name, key)) return i;
  }
  return end;
}

// Comments and blank lines after a section's last key belong to what follows, so a new key
// goes right after that last key (or the header).
size_t AppendPosition(const Profile& profile, size_t start, size_t end) {
  // With the header at 2, keys at 3 and 4, a comment at 5 and the next header at 6, this returns
  // 5, so the new key goes before the comment.
  size_t position = start + 1;
  for (size_t i = start + 1; i < end; ++i) {
    if (profile.lines[i].kind == ProfileLine::Kind::Key) position = i + 1;
  }
  return position;
}

// Only a matching pair at both ends goes: "\"abc\"" gives abc, while "\"abc'" and a lone quote
// stay as written.
std::string StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxValueLength));
}

// from_chars takes no prefix or sign here, so "$-1" fails; a value beyond 32 bits reports out of
// range and fails. "$FF" gives 255.
bool ParseHex(std::string_view digits, int& out) {
  uint32_t value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return false;
  out = static_cast<int>(value);  // $FFFFFFFF reads as -1, as a 32-bit integer would
  return true;
}

bool ParseDecimal(std::string_view text, int& out) {
  // from_chars rejects a leading '+', so it is removed here; the check below keeps "+-5" from
  // passing as a number.
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  if (plus && text.starts_with('-')) return false;
  // A number outside int reports out of range, and trailing text such as "12abc" leaves end short,
  // so both fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseInteger(std::string_view text, int& out) {
  // "$10" and "0x10" both give 16, while "-0x10" goes to the decimal path and fails at the 'x'.
  if (text.starts_with('$')) return ParseHex(text.substr(1), out);
  if (text.starts_with("0x") || text.starts_with("0X")) return ParseHex(text.substr(2), out);
  return ParseDecimal(text, out);
}

// Turns an errno value into the system's message for LastError().
std::string ErrorText(int number) { return std::generic_category().message(number); }

// A missing file reads as empty; any other failure is an error.
bool ReadWholeFile(const std::string& path, std::string& text, int& number) {
  text.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    number = errno;
    // ENOENT returns true with empty text, so a missing file behaves like an empty profile on
    // reads and writes alike.
    return number == ENOENT;
  }
  char buffer[8192];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  // errno is taken before close, which could overwrite it.
  number = got < 0 ? errno : 0;
  close(fd);
  return got == 0;
}

std::string ResolveLink(const std::string& path) {
  struct stat info {};
  // Only a symbolic link is resolved, so the rename later replaces the file it points to instead
  // of the link; when lstat or realpath fails the path is used as given.
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved = real;
  // realpath with a null buffer allocates with malloc, so the result is freed here.
  free(real);
  return resolved;
}

bool WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    // write may take fewer bytes than asked, so the loop resumes at done; an interrupted call is
    // retried.
    const ssize_t wrote = write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A zero-byte write sets no errno, so EIO gives the caller something to report.
      if (wrote == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// A plain rename would replace a write-protected file; the profile semantics refuse that.
int CheckTarget(const std::filesystem::path& target, mode_t& mode) {
  struct stat info {};
  // A missing target is no error and keeps the default mode passed in.
  if (stat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  // A target the caller cannot write is refused before any temporary file exists.
  if (access(target.c_str(), W_OK) != 0) return errno;
  // Permission bits plus setuid, setgid and sticky are kept so the replacement gets the same mode.
  mode = info.st_mode & 07777;
  return 0;
}

int WriteTemporary(const std::string& temp, int fd, const std::string& content, mode_t mode) {
  // mkostemp creates the file with mode 0600, so fchmod gives it the target's mode; the chain
  // stops at the first failing step and reports its errno.
  int number = WriteAll(fd, content) && fchmod(fd, mode) == 0 && fsync(fd) == 0 ? 0 : errno;
  // close always runs, but its error is kept only when nothing earlier failed.
  if (close(fd) != 0 && number == 0) number = errno;
  // On any failure the temporary file is removed so no stray dot-file stays in the folder.
  if (number != 0) unlink(temp.c_str());
  return number;
}

void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Makes the rename itself durable; failures are ignored because the file has already been
  // replaced.
  fsync(fd);
  close(fd);
}

}  // namespace

// Each '\n' ends a line and trailing '\r's are cut, so "a=1\r\n[s]" gives "a=1" and "[s]". A final
// '\n' adds no empty line, and empty text gives no lines.
Profile ParseProfile(const std::string& text) {
  Profile profile;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t cut = end;
    while (cut > start && text[cut - 1] == '\r') --cut;
    profile.lines.push_back(ClassifyLine(text.substr(start, cut - start)));
    start = end + 1;
  }
  return profile;
}

// Every line ends in '\n', so a CRLF file is written back with LF endings and a file without a
// final newline gains one.
std::string FormatProfile(const Profile& profile) {
  std::string text;
  for (const ProfileLine& line : profile.lines) {
    text += line.text;
    text += '\n';
  }
  return text;
}

bool FindProfileValue(const Profile& profile, const std::string& section, const std::string& key,
                      std::string& value) {
  const size_t start = FindSection(profile, section);
  if (start == profile.lines.size()) return false;
  const size_t end = SectionEnd(profile, start);
  const size_t at = FindKey(profile, start, end, key);
  if (at == end) return false;
  // The value keeps its quotes; GetString strips them.
  value = profile.lines[at].value;
  return true;
}

void SetProfileValue(Profile& profile, const std::string& section, const std::string& key,
                     const std::string& value) {
  // A value is one line: a line break in it would start a new key or section.
  ProfileLine line = ClassifyLine(key + "=" + value.substr(0, value.find_first_of("\r\n")));
  // The key line goes through ClassifyLine so its name and value fields match what a later parse
  // would give.
  const size_t start = FindSection(profile, section);
  if (start == profile.lines.size()) {
    // A new section is appended after everything else, including trailing comments.
    profile.lines.push_back(ClassifyLine("[" + section + "]"));
    profile.lines.push_back(std::move(line));
    return;
  }
  const size_t end = SectionEnd(profile, start);
  const size_t at = FindKey(profile, start, end, key);
  if (at != end) {
    // The whole line is replaced, so spacing or text written on that line is lost.
    profile.lines[at] = std::move(line);
  } else {
    const size_t position = AppendPosition(profile, start, end);
    profile.lines.insert(profile.lines.begin() + static_cast<std::ptrdiff_t>(position),
                         std::move(line));
  }
}

bool ReplaceFileAtomically(const std::string& path, const std::string& content,
                           std::string& error) {
  // Resolving a link first puts the temporary file in the real target's folder, on the same file
  // system, which the rename needs.
  const std::filesystem::path target = ResolveLink(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // For "/home/u/app.ini" the template is "/home/u/.app.ini.XXXXXX"; mkostemp fills in the X's in
  // place, hence the non-const temp.data().
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // Mode for a file that does not exist yet; fchmod ignores the umask, so it ends up exactly 0644.
  mode_t mode = 0644;
  int number = CheckTarget(target, mode);
  const int fd = number == 0 ? mkostemp(temp.data(), O_CLOEXEC) : -1;
  if (number == 0 && fd < 0) number = errno;
  if (number == 0) number = WriteTemporary(temp, fd, content, mode);
  // rename replaces the target in one step, so readers see either the old or the new file; on
  // failure the temporary file is removed.
  if (number == 0 && rename(temp.c_str(), target.c_str()) != 0) {
    number = errno;
    unlink(temp.c_str());
  }
  if (number != 0) {
    error = ErrorText(number);
    return false;
  }
  SyncFolder(folder);
  return true;
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::GetString(const std::string& section, const std::string& key,
                                   const std::string& def) const {
  std::string text;
  int number = 0;
  std::string value;
  // A missing file reads as empty and so yields def, as does any read error.
  if (!ReadWholeFile(path_, text, number) ||
      !FindProfileValue(ParseProfile(text), section, key, value)) {
    return def;
  }
  return StripQuotes(value);
}

int ProfileFile::GetInt(const std::string& section, const std::string& key, int def) const {
  int value = 0;
  // An empty or missing value fails ParseDecimal and gives def.
  return ParseInteger(GetString(section, key, ""), value) ? value : def;
}

bool ProfileFile::GetFlag(const std::string& section, const std::string& key, bool def) const {
  // Any non-zero value, -1 included, reads as true.
  return GetInt(section, key, def ? 1 : 0) != 0;
}

bool ProfileFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
  std::string text;
  int number = 0;
  // A missing file reads as empty, so the first write creates it. error_ is set only on failure
  // and keeps its old text after a success.
  if (!ReadWholeFile(path_, text, number)) {
    error_ = ErrorText(number);
    return false;
  }
  Profile profile = ParseProfile(text);
  SetProfileValue(profile, section, key, value);
  return ReplaceFileAtomically(path_, FormatProfile(profile), error_);
}

bool ProfileFile::WriteInt(const std::string& section, const std::string& key, int value) {
  // Written in decimal, which GetInt reads back.
  return WriteString(section, key, std::to_string(value));
}

bool ProfileFile::WriteFlag(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

}  // namespace orvane
