// The Exec key of a desktop entry, written and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DesktopEntry.h"

namespace orvane {
namespace {

// One Exec value, already unescaped from the file's string syntax, and the argument list a
// launcher should run.
struct ExecCase {
  std::string value;  // as it stands in the file
  std::vector<std::string> argv;
};

class ParseDesktopExecTest : public testing::TestWithParam<ExecCase> {};

// Field codes such as %U, %f, %i, %c and %k are dropped, even inside a word, so "--file=%f"
// becomes "--file=". %% gives %, and an unknown code like %z stays as written. Inside quotes a
// backslash escapes the next character. An unclosed quote still yields its word, \s, \t and a
// literal tab separate words, and an empty value gives no arguments.
TEST_P(ParseDesktopExecTest, SplitsLikeALauncher) {
  EXPECT_EQ(ParseDesktopExec(GetParam().value), GetParam().argv) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseDesktopExecTest,
    testing::Values(ExecCase{"file-roller %U", {"file-roller"}},
                    ExecCase{"\"/opt/a b/unrar\" x %f", {"/opt/a b/unrar", "x"}},
                    ExecCase{"app --file=%f 100%%", {"app", "--file=", "100%"}},
                    ExecCase{"app \"\" %i %c %k", {"app", ""}},
                    ExecCase{R"("a\\\\b" "x\"y" "\$\`")", {R"(a\b)", "x\"y", "$`"}},
                    ExecCase{R"(a\sb	c\td)", {"a", "b", "c", "d"}},
                    ExecCase{"  lead   trail  ", {"lead", "trail"}},
                    ExecCase{"app %z", {"app", "%z"}}, ExecCase{"\"open", {"open"}},
                    ExecCase{"", {}}));

class ExecArgumentTest : public testing::TestWithParam<std::string> {};

// ExecArgument must quote a path so that, followed by more words and a field code, it parses back
// byte for byte. The paths carry spaces, shell signs, quotes, a backslash, a percent, a tab and a
// newline.
TEST_P(ExecArgumentTest, ProgramPathParsesBackUnchanged) {
  const std::string line = ExecArgument(GetParam()) + " /prefetch %f";
  EXPECT_EQ(ParseDesktopExec(line), (std::vector<std::string>{GetParam(), "/prefetch"})) << line;
}

INSTANTIATE_TEST_SUITE_P(Paths, ExecArgumentTest,
                         testing::Values("/usr/bin/orvane", "/opt/My Programs/orvane",
                                         "/x/$HOME/`a`/b\\c/\"q\"/100%/t\tab/n\nl/'s'",
                                         "/odd;&|<>~*?#()"));

}  // namespace
}  // namespace orvane
