// The manual page of orvane-cli against the program's own --help: the same options, commands,
// exit statuses and environment variables, so that neither is changed without the other.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PackageSupport.h"

namespace orvane::package {
namespace {

using Words = std::set<std::string>;

// One thing both texts list: where each lists it and how a mention looks there. An empty
// section is the whole text; in the manual page, itemsOnly keeps only the tag lines of .TP items.
struct Listing {
  const char* what;
  const char* helpSection;
  const char* helpPattern;
  const char* manSection;
  bool itemsOnly;
  const char* manPattern;
};

const Listing kListings[] = {
    {"options", "", "(--[a-z][a-z0-9-]*)", "", false, "(--[a-z][a-z0-9-]*)"},
    {"commands", "Usage:", "^  orvane-cli (\\w+)", "COMMANDS", true, "^\\.BI? (\\w+)"},
    {"exit statuses", "Exit status:", "^  (\\d+) ", "EXIT STATUS", true, "^\\.B (\\d+)$"},
    {"environment", "Environment:", "\\b(\\w+_proxy)\\b", "ENVIRONMENT", true,
     "\\b(\\w+_proxy)\\b"},
};

// Names the case in test listings.
void PrintTo(const Listing& listing, std::ostream* out) { *out << listing.what; }

Words Collect(const std::vector<std::string>& lines, const std::string& pattern) {
  const std::regex re(pattern);
  Words words;
  for (const std::string& line : lines) {
    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator();
         ++it) {
      words.insert((*it)[1].str());
    }
  }
  return words;
}

// A help section runs from its heading line to the next line that does not start indented.
std::vector<std::string> HelpSection(const std::vector<std::string>& lines,
                                     const std::string& heading) {
  if (heading.empty()) return lines;
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines) {
    if (inside && !line.starts_with(' ')) break;
    if (inside) section.push_back(line);
    inside = inside || line == heading;
  }
  return section;
}

// The page's source with hyphens unescaped and font changes dropped; comment lines left out.
std::vector<std::string> ManLines(const std::string& source) {
  std::string text = std::regex_replace(source, std::regex(R"(\\-)"), "-");
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(text)) {
    if (!line.starts_with(".\\\"")) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ManSection(const std::vector<std::string>& lines,
                                    const std::string& heading, bool itemsOnly) {
  std::vector<std::string> section;
  bool inside = heading.empty();
  bool afterTp = false;
  for (const std::string& line : lines) {
    if (line.starts_with(".SH ")) {
      if (inside && !heading.empty()) break;
      inside = inside || line == ".SH " + heading || line == ".SH \"" + heading + "\"";
      continue;
    }
    if (inside && (!itemsOnly || afterTp)) section.push_back(line);
    afterTp = line == ".TP";
  }
  return section;
}

class ManPageTest : public ::testing::TestWithParam<Listing> {};

TEST_P(ManPageTest, ListsWhatHelpLists) {
  const Listing& listing = GetParam();
  const CommandResult help = RunCommand(ShellQuote(ORVANE_CLI_BIN) + " --help");
  ASSERT_EQ(help.status, 0) << help.output;
  const Words inHelp =
      Collect(HelpSection(SplitLines(help.output), listing.helpSection), listing.helpPattern);
  const std::vector<std::string> page =
      ManLines(ReadWholeFile(ORVANE_SOURCE_DIR "/packaging/orvane-cli.1"));
  const Words inPage =
      Collect(ManSection(page, listing.manSection, listing.itemsOnly), listing.manPattern);
  ASSERT_FALSE(inHelp.empty()) << "no " << listing.what << " found in --help";
  EXPECT_EQ(inPage, inHelp) << listing.what;
}

INSTANTIATE_TEST_SUITE_P(CliHelp, ManPageTest, ::testing::ValuesIn(kListings),
                         [](const ::testing::TestParamInfo<Listing>& info) {
                           std::string name = info.param.what;
                           for (char& c : name) c = (c == ' ') ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace orvane::package
