/*
 * Checks fileNameProblem, which returns an empty string for a name it accepts and otherwise one
 * short reason. The first test feeds names that must pass; the second pairs each refused name with
 * its exact reason. Together they fix the rules: length is counted in bytes up to 200, slashes and
 * control characters (C1 included) are refused, and backslashes, inner dots, spaces and non-ASCII
 * text are allowed.
 */
#include "file_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace yabane::study {
namespace {

TEST(FileName, SafeNames) {
  // The 200-byte name sits exactly on the limit, and "a\\b" passing beside "a/b" failing shows
  // only the slash counts as a separator.
  for (const std::string& name : std::vector<std::string>{"a", "inward-30", "内向図形 30°", ".hidden", "a..b", "x y", "α",
                                 std::string(200, 'x'), "\xF0\x9F\x98\x80" /* U+1F600 */,
                                 "\xC2\xA0" /* U+00A0, just after C1 */, "a\\b"}) {
    EXPECT_EQ(fileNameProblem(name), "") << name;
  }
  // 66 three-byte characters: 198 bytes fit, a 67th does not.
  std::string japanese;
  for (int i = 0; i < 66; ++i) japanese += "図";
  EXPECT_EQ(fileNameProblem(japanese), "");
  // The reason names bytes, so 67 characters are refused although far fewer than 200 characters.
  EXPECT_EQ(fileNameProblem(japanese + "図"), "it is longer than 200 bytes");
}

TEST(FileName, UnsafeNames) {
  // std::string("a\0b", 3) keeps the embedded NUL in the name instead of ending it; the C1 cases
  // are valid UTF-8, so they must be refused as control characters, not as encoding errors.
  const std::pair<std::string, std::string> cases[] = {
      {"", "it is empty"},
      {".", "it names a folder"},
      {"..", "it names a folder"},
      {"a/b", "it holds a slash"},
      {"/", "it holds a slash"},
      {std::string("a\0b", 3), "it holds a control character"},
      {"a\x1f", "it holds a control character"},
      {"a\x7f", "it holds a control character"},
      {"a\r", "it holds a control character"},
      {"\xC2\x80", "it holds a control character"},             // C1: U+0080
      {"a\xC2\x9B" "31m", "it holds a control character"},      // the C1 CSI, an escape sequence
      {"\xC2\x9F", "it holds a control character"},             // U+009F
      {"\xff", "it is not valid UTF-8"},
      {"\xe5\x9b", "it is not valid UTF-8"},              // cut short
      {"\xc0\xaf", "it is not valid UTF-8"},              // overlong "/"
      {"\xed\xa0\x80", "it is not valid UTF-8"},          // a surrogate
      {"\xf4\x90\x80\x80", "it is not valid UTF-8"},      // above U+10FFFF
      {std::string(201, 'x'), "it is longer than 200 bytes"},
  };
  for (const auto& [name, problem] : cases) EXPECT_EQ(fileNameProblem(name), problem) << name;
}

}  // namespace
}  // namespace yabane::study
