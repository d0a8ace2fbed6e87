// A message's English: its arguments filled into the text in one pass, and
// InputError's frame, whose what() stays the English of its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_error.h"
#include "message.h"

namespace yabane::study {
namespace {

TEST(Filled, EachPlaceholderOnceAndArgumentsAsTheyAre) {
  const std::vector<std::string> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  const struct {
    std::string pattern;
    std::vector<std::string> arguments;
    std::string filled;
  } cases[] = {
      {"%1 and %2", {"x", "y"}, "x and y"},
      {"%2 before %1", {"x", "y"}, "y before x"},
      {"%1%1", {"ab"}, "abab"},
      // An argument's own placeholders, percent signs and backslashes stay.
      {"%1 then %2", {"%2", "%1"}, "%2 then %1"},
      {"'%1'", {"100% \\n \\%1 %%"}, "'100% \\n \\%1 %%'"},
      // A % with no argument's number stays as written.
      {"95 % of %1; %3 %0 %", {"x"}, "95 % of x; %3 %0 %"},
      {"%10 %1", ten, "j a"},
      {"%10", {"x"}, "x0"},
      {"", {"x"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(filled(c.pattern, c.arguments), c.filled) << c.pattern;
}

TEST(Message, EnglishOfNestedMessages) {
  const Message inner(YABANE_TEXT("test", "%1 is not %2"), {std::string("'x'"), YABANE_TEXT("test", "a number")});
  const Message outer(YABANE_TEXT("test", "%1: %2"), {std::string("f.csv"), inner});
  EXPECT_EQ(outer.english(), "f.csv: 'x' is not a number");
  EXPECT_EQ(Message(std::string("%1 as it is")).english(), "%1 as it is");
  EXPECT_EQ(Message(YABANE_TEXT("test", "no arguments: %1")).english(), "no arguments: %1");
}

TEST(InputError, WhatIsTheEnglishOfTheFramedMessage) {
  const Message message(YABANE_TEXT("test", "%1 is wrong"), {std::string("'%1'")});
  const struct {
    InputError error;
    std::string what;
  } cases[] = {
      {InputError("d.csv", 3, "fin-angle", message), "d.csv:3: column 'fin-angle': '%1' is wrong"},
      {InputError("d.csv", 3, "", message), "d.csv:3: '%1' is wrong"},
      {InputError("d.csv", 0, "reps", message), "d.csv: column 'reps': '%1' is wrong"},
      {InputError("d.csv", 0, "", message), "d.csv: '%1' is wrong"},
      {InputError::atKey("d.json", "blocks[1]", message), "d.json: key 'blocks[1]': '%1' is wrong"},
      // The file's name escaped as shown_text.h has it.
      {InputError("a\x1b.csv", 1, "", std::string("x")), "a\\x1b.csv:1: x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.what(), c.what);
    EXPECT_EQ(c.error.message().english(), c.what);
  }
}

}  // namespace
}  // namespace yabane::study
