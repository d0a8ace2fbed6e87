// An observer session's steps file, "<session>_steps.csv": a header row,
// then a row for each thing the observer did and each thing that befell the
// session, in order (session_run.h says when each is written). Version 2's
// columns:
//   attempt        the run of yabane-session that wrote the row: 1 for the
//                  session's start, 2 after its first resumption, and so on
//                  (the record's "started" and each "resumed"). A trial
//                  that was on screen at a kill or a stop is shown again in
//                  the next attempt: its rows of the highest attempt are
//                  those that led to its data row.
//   trial          the trial on screen, or the one to come when none is (a
//                  break, a pause or the instructions between two trials),
//                  counted from 1 as in the plan
//   t_ms           how long that trial had been on screen in all in this
//                  attempt, in ms: the time it was paused, on the
//                  instructions or not yet shown is not counted
//   key            what happened:
//                    "start"         the trial appeared, first in this attempt
//                    a step's key    as the window names it ("Right",
//                                    "Shift+Up", "WheelDown"), or "undo"
//                    "pause"         Escape showed the pause screen
//                    "instructions"  F1 showed the instructions
//                    "resume"        Space left the pause or the
//                                    instructions for the screen before
//                                    (the pairs nest as brackets do)
//                    "break"         the break screen appeared
//                    "stop"          the session stopped before its end (the
//                                    observer, the window closed, SIGTERM)
//                    "killed"        the attempt ended without a word (a
//                                    kill, a crash, a power cut): written
//                                    when the next attempt starts, with the
//                                    attempt's number and its last row's
//                                    trial, t_ms, size and time, the last
//                                    known moment before the end
//   length, height the comparison's size in pixels after it
//   time_utc       the wall clock then, "2026-12-17T10:15:03.250Z"
// Version 1 (read still, and written on to the end of a session whose file
// is of that version) had the columns trial, t_ms, key, length, height and
// the keys "start", the steps' and "undo" alone: its rows read with attempt
// 0 and an empty time_utc. The format is stepsFormat (file_format.h); the
// header says the version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan.h"
#include "table.h"

namespace yabane::study {

struct StepRow {
  std::int64_t attempt = 0;  // 0: not in the file (version 1)
  std::int64_t trial = 0;
  std::int64_t tMs = 0;
  std::string key;
  std::int32_t length = 0, height = 0;
  std::string timeUtc;  // empty: not in the file (version 1)
  friend bool operator==(const StepRow&, const StepRow&) = default;
};

// The keys of the rows that are no step (see above).
namespace stepKeys {
inline constexpr std::string_view start = "start", undo = "undo", pause = "pause", instructions = "instructions",
                                  resume = "resume", breakScreen = "break", stop = "stop", killed = "killed";
}

// The columns of every version of the steps file ever written, oldest first
// (table.h); the last is written today.
const std::vector<TableVersion<StepRow>>& stepsVersions();

// The header row and a step's row as written in the version (today's when
// not given), each one line ending in "\n".
std::string stepsHeaderOf(int version);
extern const std::string stepsHeader;
std::string formatStep(const StepRow& step, int version = stepsFormat.version);

// Every row of a steps file's text, of any version this build reads. Throws
// InputError naming the file and the line for a header of no such version,
// and naming the file, the line and the column of the first value that
// cannot be read.
std::vector<StepRow> readSteps(std::string_view text, const std::string& fileName);

// The same, with the version of the file's header.
struct StepsTable {
  int version = 0;
  std::vector<StepRow> rows;
};
StepsTable readStepsTable(std::string_view text, const std::string& fileName);

// The "killed" row that ends the last attempt in the rows of a steps file of
// version 2 when its session was interrupted: the last row's attempt and
// time_utc, for `next`, the first trial without a data row, with the last
// row's t_ms and size when that row is of `next`, else 0 and its start size.
// Nothing when there is no row or the last one already ends its attempt
// ("stop", "killed").
std::optional<StepRow> killedRow(const std::vector<StepRow>& rows, const Trial& next);
// The same for the trial numbered `next`, whose comparison starts at that
// length and height (a forced-choice trial's size).
std::optional<StepRow> killedRow(const std::vector<StepRow>& rows, std::int64_t next, std::int32_t length,
                                 std::int32_t height);

}  // namespace yabane::study
