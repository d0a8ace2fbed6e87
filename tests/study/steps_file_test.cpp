#include "steps_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_error_check.h"

namespace yabane::study {
namespace {

TEST(StepsFile, RowsAreLinesThatReadBack) {
  EXPECT_EQ(stepsHeader, "trial,t_ms,key,length,height\n");
  EXPECT_EQ(formatStep({1, 900, "Right", 180, 87}), "1,900,Right,180,87\n");
  // Sizes wrap as 32-bit values and may go below 0; a key is quoted where
  // it needs to be.
  const std::vector<StepRow> steps = {
      {1, 0, "start", 180, 50},
      {1, 9'223'372'036'854'775'807, "Shift+Down", -2147483647 - 1, 2147483647},
      {2, 12, "a,\"b\"", 0, -1},
  };
  std::string text = stepsHeader;
  for (const StepRow& step : steps) text += formatStep(step);
  EXPECT_NE(text.find("\"a,\"\"b\"\"\""), std::string::npos);
  EXPECT_EQ(readSteps(text, "s.csv"), steps);
}

TEST(StepsFile, FaultsNameTheLineAndColumn) {
  using namespace std::string_literals;
  const std::string good = stepsHeader + "1,0,start,180,50\n";
  const std::pair<std::string, std::string> cases[] = {
      {good + "1,900,Right,18x1,50\n", "s.csv:3: column 'length': '18x1' is not a whole number in range"},
      {good + "1,900,,181,50\n", "s.csv:3: column 'key': empty"},
      {good + "1,900,Right,2147483648,50\n", "s.csv:3: column 'length': '2147483648' is not a whole number in range"},
      {good + "1,900,Ri\0ght,181,50\n"s, "s.csv:3: column 'key': 'Ri\\x00ght' holds a NUL byte"},
      // A line cut short, as a power cut may leave the last one.
      {good + "1,900,Rig", "s.csv:3: 3 fields where the header has 5"},
      {"trial,t_ms,key\n", "s.csv:1: the header is not that of a steps file version this build reads"},
  };
  for (const auto& [text, message] : cases) expectInputError([&] { readSteps(text, "s.csv"); }, message);
}

}  // namespace
}  // namespace yabane::study
