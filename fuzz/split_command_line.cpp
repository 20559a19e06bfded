// SplitCommandLine on any command line.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "download/Unpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> args = orvane::SplitCommandLine(line);
  // At most one argument per byte plus one, so an empty line gives at most one argument.
  FUZZ_REQUIRE(args.size() <= line.size() + 1);
  size_t bytes = 0;
  for (const std::string& arg : args) bytes += arg.size();
  // Separators and quotes are only removed, so the arguments together hold no more bytes than the
  // line.
  FUZZ_REQUIRE(bytes <= line.size());
  // Without quotes and backslashes, blanks alone separate the arguments.
  if (line.find_first_of("\"\\") == std::string::npos) {
    std::string spaced = line;
    // Tabs become spaces so getline splits on both. For example, "a\tb  c" gives a, b, c; the
    // empty pieces from runs of blanks are dropped below.
    for (char& c : spaced) c = c == '\t' ? ' ' : c;
    std::vector<std::string> words;
    std::istringstream stream(spaced);
    for (std::string word; std::getline(stream, word, ' ');) {
      if (!word.empty()) words.push_back(word);
    }
    FUZZ_REQUIRE(args == words);
  }
  return 0;
}
