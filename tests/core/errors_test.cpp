// The text and the title of a failure report.
#include "errors.h"

#include <gtest/gtest.h>

#include <string>

#include "int_text.h"

namespace yabane {
namespace {

TEST(ReportText, AddsAFullStopUnlessTheLastByteIsAtMostFullStop) {
  struct Case {
    std::string message, expected;
  };
  const Case cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"abc.", "abc."},
      {"abc ", "abc "},
      {"abc'", "abc'"},
      {"f(x)", "f(x)"},
      {"a,", "a,"},
      {"a-", "a-"},
      {"a!", "a!"},
      {".", "."},
      // 0x2F and above get the full stop.
      {"a/", "a/."},
      {"a0", "a0."},
      {"a:", "a:."},
      {"Z", "Z."},
      // A message that ends in a Japanese character always gets it.
      {"'x' は整数ではありません", "'x' は整数ではありません."},
      {"ストリームへの書き込みエラー", "ストリームへの書き込みエラー."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(reportText(c.message), c.expected);
  }
}

TEST(ReportText, OfAConversionFailure) {
  try {
    StrToInt("");
    FAIL() << "the empty text was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(reportText(e.what()), "'' は整数ではありません.");
  }
}

// A NUL byte in the text, as a paste can bring: the message carries the
// whole text, though what(), a C string, ends at the NUL.
TEST(Exception, CarriesTheWholeMessage) {
  const std::string text("5\0 7<b>", 7);
  const std::string expected = "'" + text + "' は整数ではありません";
  try {
    StrToInt(text);
    FAIL() << "a text with a NUL byte was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.message(), expected);
    EXPECT_EQ(reportText(e.message()), expected + ".");
    EXPECT_STREQ(e.what(), "'5");
    const Exception copy = e;
    EXPECT_EQ(copy.message(), expected);
  }
}

}  // namespace
}  // namespace yabane
