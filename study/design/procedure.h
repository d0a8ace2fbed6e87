// How a design measures: by adjustment (the observer sets the comparison's
// length), or by two-alternative forced choice ("which looks longer?") with
// constant stimuli, staircases or QUEST+.
//
// A forced-choice trial shows the test figure and the comparison side by
// side; the comparison's length is the condition's shaft length plus the
// trial's level, an offset in pixels, and its height is the design's
// comparison_height_px or else the condition's shaft width (the window's
// start height). The JSON design's keys of forced choice:
//   procedure             "adjustment" (default), "constant", "staircase", "quest"
//   levels_px             constant: the levels, whole numbers in ascending
//                         order; each shown `reps` times per condition
//   staircases            staircase: a list of staircase objects
//                         (staircase.h), run for every condition; default two
//                         1-up 1-down staircases starting at +max and -max of
//                         start_offset_px
//   quest                 quest: the grid object (quest_plus.h); default
//                         defaultQuestGrid()
//   side                  where the comparison appears: "balanced" (default:
//                         left and right equally often per condition and
//                         level, or per staircase), "random", "left", "right"
//   exposure_ms           both images shown this long, then a blank screen
//                         until the answer (1 to 600000); absent: until the answer
//   comparison_height_px  the comparison's height, 1 or more; absent: the
//                         condition's shaft width
// A key of one procedure in a design of another is refused, as is each of
// adjustment's own keys in a forced-choice design: nothing is silently
// ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quest_plus.h"
#include "staircase.h"

namespace yabane::study {

enum class Procedure { Adjustment, Constant, Staircase, Quest };
enum class SidePlan { Balanced, Random, Left, Right };

inline constexpr std::int32_t maxExposureMs = 600'000;

struct ForcedChoice {
  std::vector<std::int32_t> levelsPx;     // constant
  std::vector<StaircaseRule> staircases;  // staircase; empty: the default pair
  std::optional<QuestGrid> quest;         // quest; none: defaultQuestGrid()
  SidePlan side = SidePlan::Balanced;
  std::optional<std::int32_t> exposureMs;
  std::optional<std::int32_t> comparisonHeightPx;
};

// The grid of 21 levels from -40 to 40 px, pse -20 to 20 px in steps of 4,
// sigma 2 to 20 px in steps of 2 and lapse 0 to 0.04, 64 trials.
QuestGrid defaultQuestGrid();

// The staircases of a design: its own, or two 1-up 1-down staircases of 4 px
// steps and 40 trials starting at +startOffsetMax and -startOffsetMax,
// bounded at +-max(100, startOffsetMax).
std::vector<StaircaseRule> staircasesOr(const ForcedChoice& choice, std::int32_t startOffsetMax);

std::string_view procedureName(Procedure procedure);  // "adjustment", "constant", ...
std::string_view sidePlanName(SidePlan side);
bool isForcedChoice(Procedure procedure);

}  // namespace yabane::study
