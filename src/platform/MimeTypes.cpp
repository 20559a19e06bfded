/*
 * Finds the MIME type for a file extension from the shared MIME database glob files, reading the
 * user's data folder first and then each system data folder. In each folder, globs2 is read, or
 * globs when globs2 cannot be opened. Only plain "*.ext" patterns are compared, and the highest
 * weight wins across all folders. A __NOGLOBS__ line in a folder hides that type's patterns in the
 * folders read after it.
 */
#include "platform/MimeTypes.h"

#include <fstream>
#include <set>
#include <string_view>
#include <vector>

#include "platform/XdgPaths.h"

namespace orvane {

namespace {

// Weight given to lines of the old globs file, which carries none.
constexpr int kDefaultWeight = 50;

struct Glob {
  int weight = kDefaultWeight;
  std::string type;
  std::string pattern;
  bool caseSensitive = false;
};

std::vector<std::string_view> SplitColons(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // Splits on every colon and keeps empty fields: "50:text/plain:*.txt" gives three fields, and so
  // does "a::b".
  for (size_t colon; (colon = line.find(':', start)) != std::string_view::npos; start = colon + 1) {
    fields.push_back(line.substr(start, colon - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Flags are a comma-separated list, e.g. "cs".
bool HasFlag(std::string_view flags, std::string_view wanted) {
  size_t start = 0;
  // Walks the comma-separated items, so "cs,x" and "x,cs" both contain "cs".
  for (size_t comma; start <= flags.size(); start = comma + 1) {
    comma = flags.find(',', start);
    if (comma == std::string_view::npos) comma = flags.size();
    if (flags.substr(start, comma - start) == wanted) return true;
  }
  return false;
}

// "weight:type:glob[:flags]"
bool ParseGlobs2Line(std::string_view line, Glob& glob) {
  const std::vector<std::string_view> fields = SplitColons(line);
  if (fields.size() < 3 || fields[0].empty()) return false;
  glob.weight = 0;
  for (char c : fields[0]) {
    // Rejects a further digit once the weight exceeds 1000, so the value stays at most 10009 and
    // cannot overflow the int. Any non-digit rejects the line.
    if (c < '0' || c > '9' || glob.weight > 1000) return false;
    glob.weight = glob.weight * 10 + (c - '0');
  }
  glob.type = fields[1];
  glob.pattern = fields[2];
  glob.caseSensitive = fields.size() > 3 && HasFlag(fields[3], "cs");
  return true;
}

// "type:glob"
bool ParseGlobsLine(std::string_view line, Glob& glob) {
  // Splits at the first colon only, so the pattern keeps any later colons. The weight keeps its
  // default.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  glob.type = line.substr(0, colon);
  glob.pattern = line.substr(colon + 1);
  return true;
}

std::vector<Glob> ReadGlobs(const std::string& dir) {
  std::vector<Glob> globs;
  bool weighted = true;
  // globs2 is preferred. If it cannot be opened, globs is tried, and if neither opens, the read
  // loop yields nothing.
  std::ifstream in(dir + "/mime/globs2");
  if (!in) {
    weighted = false;
    in.open(dir + "/mime/globs");
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Declared per line, so a line from the old file starts at the default weight and no field
    // carries over from a rejected line.
    Glob glob;
    if (line.empty() || line.front() == '#') continue;
    if (weighted ? ParseGlobs2Line(line, glob) : ParseGlobsLine(line, glob))
      globs.push_back(std::move(glob));
  }
  return globs;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(const Glob& glob, const std::string& extension) {
  const std::string_view pattern = glob.pattern;
  // Only "*.ext" patterns whose suffix has the extension's length are compared. The extension
  // comes without a dot: "mkv" matches "*.MKV" unless the glob is case-sensitive.
  if (!pattern.starts_with("*.") || pattern.size() - 2 != extension.size()) return false;
  for (size_t i = 0; i < extension.size(); ++i) {
    const char a = pattern[i + 2];
    const char b = extension[i];
    if (glob.caseSensitive ? a != b : LowerAscii(a) != LowerAscii(b)) return false;
  }
  return true;
}

}  // namespace

std::string MimeTypeOfExtension(const std::string& extension) {
  // An empty extension would match a bare "*." pattern, so it returns "" at once.
  if (extension.empty()) return "";
  std::vector<std::string> dirs{DataHome()};
  for (std::string& dir : DataDirs()) dirs.push_back(std::move(dir));

  // "__NOGLOBS__" in a folder drops the globs that less important folders give its type.
  std::set<std::string> dropped;
  std::string best;
  int bestWeight = -1;
  for (const std::string& dir : dirs) {
    std::set<std::string> droppedHere;
    for (const Glob& glob : ReadGlobs(dir)) {
      if (glob.pattern == "__NOGLOBS__") droppedHere.insert(glob.type);
      if (dropped.count(glob.type) || !Matches(glob, extension)) continue;
      // The strict comparison keeps the first of equal weights, so the user folder beats the
      // system folders and an earlier line beats a later one.
      if (glob.weight > bestWeight) {
        best = glob.type;
        bestWeight = glob.weight;
      }
    }
    // Merged only after the folder is read, so a folder's own __NOGLOBS__ hides the type only in
    // folders read later.
    dropped.merge(droppedHere);
  }
  return best;
}

}  // namespace orvane
