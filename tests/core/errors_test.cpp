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

TEST(ApplicationTitle, FileNameCutAtFirstDotWithTheRestInLowerCase) {
  struct Case {
    std::string path, expected;
  };
  const Case cases[] = {
      {"/opt/STIM.EXE", "Stim"},
      {"/usr/local/bin/yabane", "yabane"},
      {"/usr/local/bin/YaBaNe", "Yabane"},
      {"Project1.exe", "Project1"},
      {"./a.b.c", "a"},
      {"/home/x.y/STIM", "Stim"},
      {"/tmp/ABC.DEF.GHI", "Abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(applicationTitle(c.path), c.expected);
  }
}

}  // namespace
}  // namespace yabane
