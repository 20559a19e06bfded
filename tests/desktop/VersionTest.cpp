/*
 * Tests ReadFileVersion, which writes the running program's version text into a caller's buffer.
 * It cuts the text to fit with a NUL and leaves bytes past the given size alone. It fails for a
 * null buffer, a zero size or a different file.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "desktop/Version.h"

namespace orvane {
namespace {

TEST(ReadFileVersion, ProgramVersionFillsTheAboutLabel) {
  std::array<char, kVersionBufferSize> buffer{};
  ASSERT_TRUE(ReadFileVersion(buffer.data(), buffer.size(), nullptr));
  EXPECT_EQ(" Orvane v" + std::string(buffer.data()), " Orvane v0.0.1.22");
}

TEST(ReadFileVersion, CutsTheTextToTheBuffer) {
  struct Case {
    std::size_t size;
    const char* text;
  };
  // A size n keeps n-1 characters plus the NUL: size 5 gives "0.0.", and size 1 only the NUL.
  const Case cases[] = {{1, ""}, {5, "0.0."}, {8, "0.0.1.2"}, {9, "0.0.1.22"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string buffer(c.size + 2, '#');  // two guard bytes after the given size
    ASSERT_TRUE(ReadFileVersion(buffer.data(), c.size));
    EXPECT_EQ(buffer.substr(0, c.size), std::string(c.text) + '\0');
    EXPECT_EQ(buffer.substr(c.size), "##");
  }
}

TEST(ReadFileVersion, FailsWithoutBufferOrForOtherFiles) {
  EXPECT_FALSE(ReadFileVersion(nullptr, kVersionBufferSize, nullptr));
  std::string buffer(8, '#');
  EXPECT_FALSE(ReadFileVersion(buffer.data(), 0, nullptr));
  EXPECT_FALSE(ReadFileVersion(buffer.data(), buffer.size(), "/bin/sh"));
  // Failed calls leave the buffer untouched.
  EXPECT_EQ(buffer, std::string(8, '#'));
}

}  // namespace
}  // namespace orvane
