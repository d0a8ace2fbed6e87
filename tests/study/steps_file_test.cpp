/*
 * Tests the steps CSV: formatStep writes a row as one line under stepsHeader, and readSteps or
 * readStepsTable parse it back with the file's version. Input faults are reported by file, line
 * and column. killedRow builds the row that closes an attempt cut off mid-session.
 */
#include "steps_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input_error_check.h"

namespace yabane::study {
namespace {

// A fixed UTC time with milliseconds, used for time_utc in most rows.
const std::string t0 = "2026-12-17T10:15:00.900Z";

TEST(StepsFile, RowsAreLinesThatReadBack) {
  EXPECT_EQ(stepsHeader, "attempt,trial,t_ms,key,length,height,time_utc\n");
  // StepRow fields follow the header: attempt, trial, t_ms, key, length, height, time_utc.
  EXPECT_EQ(formatStep({2, 1, 900, "Right", 180, 87, t0}), "2,1,900,Right,180,87," + t0 + "\n");
  // Sizes wrap as 32-bit values and may go below 0; a key is quoted where
  // it needs to be.
  const std::vector<StepRow> steps = {
      {1, 1, 0, "start", 180, 50, t0},
      {1, 1, 9'223'372'036'854'775'807, "Shift+Down", -2147483647 - 1, 2147483647, t0},
      {3, 2, 12, "a,\"b\"", 0, -1, "2026-12-17T23:59:59.999Z"},
  };
  std::string text = stepsHeader;
  for (const StepRow& step : steps) text += formatStep(step);
  // A key holding a comma and quotes is written quoted, with each inner quote doubled.
  EXPECT_NE(text.find("\"a,\"\"b\"\"\""), std::string::npos);
  // Reading back gives the same rows, including an int64 maximum for t_ms and both int32 extremes.
  EXPECT_EQ(readSteps(text, "s.csv"), steps);
  // The header written now is that of version 2.
  EXPECT_EQ(readStepsTable(text, "s.csv").version, 2);
}

// Version 1, without attempt and time, reads with attempt 0 and no time,
// and is still written for a session whose file is of that version.
TEST(StepsFile, VersionOneReadsAndIsWrittenInItsOwnColumns) {
  EXPECT_EQ(stepsHeaderOf(1), "trial,t_ms,key,length,height\n");
  // The version 1 line drops attempt and time_utc.
  EXPECT_EQ(formatStep({2, 1, 900, "Right", 180, 87, t0}, 1), "1,900,Right,180,87\n");
  const StepsTable read = readStepsTable("trial,t_ms,key,length,height\n1,900,Right,180,87\n", "s.csv");
  EXPECT_EQ(read.version, 1);
  // Read from version 1, attempt becomes 0 and time_utc empty.
  EXPECT_EQ(read.rows, (std::vector<StepRow>{{0, 1, 900, "Right", 180, 87, ""}}));
}

TEST(StepsFile, FaultsNameTheLineAndColumn) {
  using namespace std::string_literals;
  const std::string good = stepsHeader + "1,1,0,start,180,50," + t0 + "\n";
  const std::pair<std::string, std::string> cases[] = {
      {good + "1,1,900,Right,18x1,50," + t0 + "\n", "s.csv:3: column 'length': '18x1' is not a whole number in range"},
      {good + "1,1,900,,181,50," + t0 + "\n", "s.csv:3: column 'key': empty"},
      {good + "1,1,900,Right,2147483648,50," + t0 + "\n",
       "s.csv:3: column 'length': '2147483648' is not a whole number in range"},
      {good + "1,1,900,Ri\0ght,181,50,"s + t0 + "\n", "s.csv:3: column 'key': 'Ri\\x00ght' holds a NUL byte"},
      {good + "x,1,900,Right,181,50," + t0 + "\n", "s.csv:3: column 'attempt': 'x' is not a whole number"},
      // A time cut short, as a power cut may leave the last line.
      {good + "1,1,900,Right,181,50,2026-12-17T10:1\n",
       "s.csv:3: column 'time_utc': '2026-12-17T10:1' is not a UTC time such as 2026-12-17T10:15:03.250Z"},
      {good + "1,1,900,Right,181,50,\n", "s.csv:3: column 'time_utc': '' is not a UTC time"},
      {good + "1,1,900,Rig", "s.csv:3: 4 fields where the header has 7"},
      {"trial,t_ms,key\n", "s.csv:1: the header is not that of a steps file version this build reads"},
  };
  // 2147483648 is one past the int32 maximum, and "1,1,900,Rig" gives 4 fields against the
  // header's 7.
  for (const auto& [text, message] : cases) expectInputError([&] { readSteps(text, "s.csv"); }, message);
}

// The row that ends an attempt that was killed: the last known moment.
TEST(StepsFile, AKilledRowCarriesTheLastKnownMoment) {
  // The trial being run; its start length and height are used when no row of it has been written
  // yet.
  Trial third;
  third.trial = 3;
  third.startLength = 140;
  third.startHeight = 40;
  const StepRow onScreen{2, 3, 1500, "Left", 139, 40, t0};
  const StepRow confirmedBefore{2, 2, 800, "Right", 201, 40, t0};
  struct Case {
    const char* name;
    std::vector<StepRow> rows;
    std::optional<StepRow> killed;
  };
  // A row is made only when the last row is of a trial still running or paused. It keeps that
  // row's t_ms, size and time, with the key "killed". When the last row is of an earlier trial,
  // the new row is trial 3 at t_ms 0 with its start size and the last row's time. A stop or killed
  // row, or no row at all, gives nullopt.
  const Case cases[] = {
      {"the trial on screen", {confirmedBefore, onScreen}, StepRow{2, 3, 1500, "killed", 139, 40, t0}},
      {"between trials", {confirmedBefore}, StepRow{2, 3, 0, "killed", 140, 40, t0}},
      {"paused", {onScreen, {2, 3, 1500, "pause", 139, 40, "2026-12-17T10:16:00.000Z"}},
       StepRow{2, 3, 1500, "killed", 139, 40, "2026-12-17T10:16:00.000Z"}},
      {"after a stop", {onScreen, {2, 3, 1500, "stop", 139, 40, t0}}, std::nullopt},
      {"killed already", {onScreen, {2, 3, 1500, "killed", 139, 40, t0}}, std::nullopt},
      {"no row", {}, std::nullopt},
  };
  // The attempt, 2, comes from the rows, since this Trial sets none.
  for (const Case& c : cases) EXPECT_EQ(killedRow(c.rows, third), c.killed) << c.name;
}

}  // namespace
}  // namespace yabane::study
