// The plan of a forced-choice study: every trial in the order it is run,
// with its condition, the comparison's side and height and, for constant
// stimuli, its level. An adaptive procedure's levels are left to the
// answers (choice_progress.h): its plan is the schedule of which
// condition's staircase or QUEST+ run comes when. Like the adjustment plan
// (plan.h), a pure function of the design and the seed.
//
// The draws, in this order, all from one Random seeded with the seed:
//   1. each condition's own sequence, in the conditions file's order:
//      constant: `reps` rounds, each the levels in a shuffled order; a round
//      that would start with the level the last one ended with has its first
//      level swapped with one drawn from the rest, so no level of a condition
//      comes twice in a row where the levels are two or more;
//      staircase: each staircase's `trials` slots, one sequence per
//      staircase; quest: the grid's `trials` slots;
//   2. the merge of all sequences into one: each next trial taken from a
//      sequence drawn with a chance proportional to what it has left, so
//      every interleaving is equally likely;
//   3. the comparison's side, per group (a condition's level, a staircase,
//      a condition's QUEST+ run): "balanced" puts half of the group's trials
//      on each side (an odd one drawn) and shuffles them; "random" draws
//      each side; "left" and "right" put all there.
// A staircase that ends early by its reversals leaves its later slots
// unused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "message.h"
#include "parameters.h"
#include "plan.h"
#include "table.h"

namespace yabane::study {

struct ChoiceTrial {
  std::int64_t trial = 0;  // counted from 1
  std::string condition;
  Procedure procedure = Procedure::Constant;
  std::int32_t staircase = 0;            // 1, 2, ... within its condition; 0 for none
  std::optional<std::int32_t> offsetPx;  // constant: the level; adaptive: none
  std::int32_t comparisonHeight = 0;
  Side comparisonSide = Side::Right;
  Parameters parameters;
  friend bool operator==(const ChoiceTrial&, const ChoiceTrial&) = default;
};

// The comparison's length on the trial: the condition's shaft length plus
// the level (none set: 0), wrapping as a 32-bit value as the window's sizes do.
inline std::int32_t comparisonLengthOf(const ChoiceTrial& trial) {
  return static_cast<std::int32_t>(std::int64_t{trial.parameters[Parameter::ShaftLength]} + trial.offsetPx.value_or(0));
}

// The plan of a forced-choice design with this seed.
std::vector<ChoiceTrial> makeChoicePlan(const Design& design, std::uint64_t seed);

// The plan file of a forced-choice session (choicePlanFormat, file_format.h):
// trial, condition, procedure, staircase (empty for none), offset_px (empty
// where the answers choose), comparison_height, comparison_side, then the
// parameters' columns.
std::string choicePlanHeader();
std::string formatChoicePlan(const std::vector<ChoiceTrial>& plan);
const std::vector<TableVersion<ChoiceTrial>>& choicePlanVersions();
// Throws InputError as readPlan does.
std::vector<ChoiceTrial> readChoicePlan(std::string_view text, const std::string& fileName);

// One line per condition in the design's order: "<condition>: 8 levels x 4
// reps, 32 trials", "<condition>: 2 staircases, at most 80 trials" or
// "<condition>: QUEST+, 64 trials"; choicePlanCounts() the same in English,
// each ending in a line break.
std::vector<Message> choicePlanCountLines(const Design& design, const std::vector<ChoiceTrial>& plan);
std::string choicePlanCounts(const Design& design, const std::vector<ChoiceTrial>& plan);

}  // namespace yabane::study
