// The trial plan: every trial of a study in the order it is run, with the
// comparison's start size. A plan is a pure function of the design and the
// seed: the same two give the same plan, byte for byte, on every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "design.h"
#include "input_error.h"
#include "parameters.h"
#include "series.h"
#include "table.h"

namespace yabane::study {

// Which side of the screen the test image is shown on; the comparison is on
// the other.
enum class Side { Left, Right };

// How far an image is moved from its place, in stimulus pixels (right and
// down are positive).
struct Shift {
  std::int32_t x = 0, y = 0;
  friend bool operator==(const Shift&, const Shift&) = default;
};

struct Trial {
  std::int64_t trial = 0;  // counted from 1
  std::string condition;
  std::int64_t rep = 0;  // the condition's how-manieth trial, counted from 1
  Series series = Series::Ascending;
  std::int32_t startLength = 0, startHeight = 0;
  Parameters parameters;
  bool practice = false;   // a practice trial, left out of the results
  std::string block;       // the condition's block; empty without blocks
  Side testSide = Side::Left;
  Shift testShift, comparisonShift;  // the jitter, within the design's jitter_px
  friend bool operator==(const Trial&, const Trial&) = default;
};

// The plan of the design with this seed.
//
// Start sizes: an ascending trial starts offset pixels shorter than the
// shaft, a descending one offset pixels longer, the offset drawn uniformly
// from [startOffsetMin, startOffsetMax] for each trial; sums wrap as 32-bit
// values, as the window's spin boxes do. The start height is the shaft width;
// when the design adjusts the height, it is moved the same way as the length
// (lower for ascending, taller for descending) by a second offset drawn from
// the same range, as the window's start values move both sizes together.
//
// Practice trials come first, numbered from 1 like the rest; then the
// conditions' trials, block after block: in the design's list or the
// conditions file's order, shuffled, or counterbalanced by the observer's
// number (observerNumber: observer n takes row n - 1 of a balanced Latin
// square of the blocks, its rows taken in turn). Within a block, the design's
// order. Where the test is shown, and how far each image is shifted, is
// drawn last (see plan.cpp for the order of every draw).
std::vector<Trial> makePlan(const Design& design, std::uint64_t seed, std::string_view observer = {});

// The number an observer id ends in ("S07" 7), none for an id that ends in
// no digit or in 0 only.
std::optional<std::int64_t> observerNumber(std::string_view observer);

// Why the plan of the design cannot be made for this observer (blocks
// counterbalanced by observer, and an id without a number); nothing if it
// can. blockOrderProblem() is the same in English, empty if it can.
std::optional<Message> blockOrderFault(const Design& design, std::string_view observer);
std::string blockOrderProblem(const Design& design, std::string_view observer);

// A plan file (planFormat, file_format.h): the header "trial,condition,rep,
// series,start_length,start_height," then the parameters' columns, and one
// row per trial.
std::string planHeader();
std::string formatTrial(const Trial& trial);
std::string formatPlan(const std::vector<Trial>& plan);

// The columns of every version of the plan file ever written, oldest first
// (table.h); the last is written today.
const std::vector<TableVersion<Trial>>& planVersions();

// Every trial of a plan file's text, of any version this build reads.
// Throws InputError naming the file and the line for a header of no such
// version, naming the file, the line and the column of the first value that
// cannot be read, and for trial numbers that do not run 1, 2, 3...
std::vector<Trial> readPlan(std::string_view text, const std::string& fileName);

// Throws InputError naming the file, the line and the column "trial" of the
// first trial of a plan's records (the header first) whose number is not
// its place in the plan: 1, 2, 3...
template <typename PlannedTrial>
void checkTrialNumbers(const std::vector<PlannedTrial>& plan, const std::vector<CsvRecord>& records,
                       const std::string& fileName) {
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].trial != static_cast<std::int64_t>(i) + 1)
      throw InputError(fileName, records[i + 1].line, "trial",
                       Message(YABANE_TEXT("study", "trial %1 where trial %2 comes next"),
                               {std::to_string(plan[i].trial), std::to_string(i + 1)}));
  }
}

// The count of trials per condition and series, one line each in the
// design's order: "<condition>: 2 ascending, 2 descending", after a line
// "practice: 3 trials first" where the plan has practice trials. planCounts()
// is the lines in English, each ending in a line break.
std::vector<Message> planCountLines(const Design& design, const std::vector<Trial>& plan);
std::string planCounts(const Design& design, const std::vector<Trial>& plan);

}  // namespace yabane::study
