// An observer session's steps file, "<session>_steps.csv": a header row,
// then a row for each thing the observer did on a trial, in order
// (session_run.h says when each is written):
//   trial          the trial, counted from 1 as in the plan
//   t_ms           how long the trial had been on screen in all, in ms
//   key            "start" (the trial appeared), "undo", or the key of a step
//                  as the window names it ("Right", "Shift+Up", "WheelDown")
//   length, height the comparison's size in pixels after it
// A trial that was on screen when a session stopped has rows and no data
// row; resumed, it starts again with a new "start" row. The format is
// stepsFormat (file_format.h); the header says the version.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "table.h"

namespace yabane::study {

struct StepRow {
  std::int64_t trial = 0;
  std::int64_t tMs = 0;
  std::string key;
  std::int32_t length = 0, height = 0;
  friend bool operator==(const StepRow&, const StepRow&) = default;
};

// The columns of every version of the steps file ever written, oldest first
// (table.h); the last is written today.
const std::vector<TableVersion<StepRow>>& stepsVersions();

// The header row and a step's row as written, each one line ending in "\n".
extern const std::string stepsHeader;
std::string formatStep(const StepRow& step);

// Every row of a steps file's text, of any version this build reads. Throws
// InputError naming the file and the line for a header of no such version,
// and naming the file, the line and the column of the first value that
// cannot be read.
std::vector<StepRow> readSteps(std::string_view text, const std::string& fileName);

}  // namespace yabane::study
