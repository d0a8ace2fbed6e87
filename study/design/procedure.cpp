/*
 * Supplies the forced-choice defaults and names: a fixed QUEST+ grid, the staircase pair used when
 * a design lists no staircases of its own, and the JSON spellings of the procedure and side
 * enumerations.
 */
#include "procedure.h"

#include <algorithm>

namespace yabane::study {

QuestGrid defaultQuestGrid() {
  QuestGrid grid;
  for (std::int32_t x = -40; x <= 40; x += 4) grid.levelsPx.push_back(x);
  for (int pse = -20; pse <= 20; pse += 4) grid.psePx.push_back(pse);
  for (int sigma = 2; sigma <= 20; sigma += 2) grid.sigmaPx.push_back(sigma);
  grid.lapse = {0, 0.01, 0.02, 0.03, 0.04};
  grid.trials = 64;
  return grid;
}

std::vector<StaircaseRule> staircasesOr(const ForcedChoice& choice, std::int32_t startOffsetMax) {
  if (!choice.staircases.empty()) return choice.staircases;
  StaircaseRule rule;
  // The bound is at least 100 px, so a start offset of 30 gives bounds of -100 to 100 and starts
  // of +30 and -30; an offset of 150 widens the bounds to +-150, so both starts still lie inside
  // them.
  rule.maxPx = std::max(100, startOffsetMax);
  rule.minPx = -rule.maxPx;
  StaircaseRule descending = rule, ascending = rule;
  descending.startPx = startOffsetMax;
  ascending.startPx = -startOffsetMax;
  return {descending, ascending};
}

std::string_view procedureName(Procedure procedure) {
  switch (procedure) {
    case Procedure::Adjustment: return "adjustment";
    case Procedure::Constant: return "constant";
    case Procedure::Staircase: return "staircase";
    case Procedure::Quest: return "quest";
  }
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return "";
}

std::string_view sidePlanName(SidePlan side) {
  switch (side) {
    case SidePlan::Balanced: return "balanced";
    case SidePlan::Random: return "random";
    case SidePlan::Left: return "left";
    case SidePlan::Right: return "right";
  }
  return "";
}

bool isForcedChoice(Procedure procedure) { return procedure != Procedure::Adjustment; }

}  // namespace yabane::study
