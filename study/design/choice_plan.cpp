/*
 * Builds the plan of a forced-choice study from a design and a seed, and writes, reads and
 * summarises plan files. makeChoicePlan takes every draw from one Random in a fixed order: each
 * condition's own sequence (sequences, constantSequence), then their interleaving (merged), then
 * the comparison's sides (drawSides). Adding, removing or moving a draw changes the plan that
 * every seed gives. Files are written with the last entry of choicePlanVersions, and
 * readChoicePlan picks the entry that the file's header names.
 */
#include "choice_plan.h"

#include <map>
#include <tuple>

#include "choice_columns.h"
#include "design_columns.h"
#include "file_format.h"
#include "input_error.h"
#include "random.h"
#include "shown_text.h"

namespace yabane::study {
namespace {

// One condition's trials in their own order, before the merge.
using Sequence = std::vector<ChoiceTrial>;

// Fills the fields that all of a condition's trials share. The comparison's height is the design's
// fixed height where one is set, else the condition's ShaftWidth; staircase and offsetPx stay at
// their defaults.
ChoiceTrial slot(const Design& design, const Condition& c) {
  ChoiceTrial t;
  t.condition = c.label;
  t.procedure = design.procedure;
  t.parameters = c.parameters;
  t.comparisonHeight = design.choice.comparisonHeightPx.value_or(c.parameters[Parameter::ShaftWidth]);
  return t;
}

Sequence constantSequence(const Design& design, const Condition& c, Random& random) {
  const std::vector<std::int32_t>& levels = design.choice.levelsPx;
  Sequence sequence;
  for (std::int32_t rep = 0; rep < design.repsOf(c); ++rep) {
    std::vector<std::int32_t> round = levels;
    random.shuffle(round);
    // Every trial pushed below has offsetPx set, so the dereference holds. below(size - 1) gives 0
    // to size - 2, so the swap partner is one of positions 1 to size - 1: with four levels, a draw
    // of 2 swaps positions 0 and 3.
    if (!sequence.empty() && round.size() > 1 && round.front() == *sequence.back().offsetPx)
      std::swap(round[0], round[1 + random.below(round.size() - 1)]);
    for (std::int32_t level : round) {
      ChoiceTrial t = slot(design, c);
      t.offsetPx = level;
      sequence.push_back(std::move(t));
    }
  }
  return sequence;
}

std::vector<Sequence> sequences(const Design& design, Random& random) {
  std::vector<Sequence> all;
  for (const Condition& c : design.conditions) {
    switch (design.procedure) {
      case Procedure::Constant:
        all.push_back(constantSequence(design, c, random));
        break;
      case Procedure::Staircase: {
        // The staircases are numbered from 1 in rule order, so staircase s uses rules[s - 1];
        // ChoiceProgress looks its rule up the same way.
        const std::vector<StaircaseRule> rules = staircasesOr(design.choice, design.startOffsetMax);
        for (std::size_t s = 0; s < rules.size(); ++s) {
          ChoiceTrial t = slot(design, c);
          t.staircase = static_cast<std::int32_t>(s + 1);
          all.emplace_back(std::size_t(rules[s].trials), t);
        }
        break;
      }
      case Procedure::Quest:
        // One sequence per condition, with as many identical slots as the grid's trials; the
        // default grid is used where the design sets none.
        all.emplace_back(std::size_t(design.choice.quest.value_or(defaultQuestGrid()).trials), slot(design, c));
        break;
      // An adjustment design adds no sequences, so its forced-choice plan is empty.
      case Procedure::Adjustment:
        break;
    }
  }
  return all;
}

std::vector<ChoiceTrial> merged(std::vector<Sequence> all, Random& random) {
  std::size_t left = 0;
  for (const Sequence& s : all) left += s.size();
  std::vector<std::size_t> taken(all.size(), 0);
  std::vector<ChoiceTrial> plan;
  plan.reserve(left);
  // Each step draws uniformly among all trials still left and walks the sequences, subtracting
  // each one's remaining count until the draw falls inside one. With 3 and 2 left, a draw of 4
  // passes the first (4 - 3 = 1) and lands in the second. Each sequence keeps its own order, and
  // trials are numbered from 1 by their place in the plan.
  for (; left > 0; --left) {
    std::uint64_t draw = random.below(left);
    std::size_t s = 0;
    for (; draw >= all[s].size() - taken[s]; ++s) draw -= all[s].size() - taken[s];
    plan.push_back(std::move(all[s][taken[s]++]));
    plan.back().trial = static_cast<std::int64_t>(plan.size());
  }
  return plan;
}

void drawSides(std::vector<ChoiceTrial>& plan, SidePlan side, Random& random) {
  // "random" draws one side per trial, while "left" and "right" put every trial on that side,
  // without any draws.
  if (side != SidePlan::Balanced) {
    for (ChoiceTrial& t : plan) {
      if (side == SidePlan::Random) t.comparisonSide = random.below(2) == 0 ? Side::Left : Side::Right;
      else t.comparisonSide = side == SidePlan::Left ? Side::Left : Side::Right;
    }
    return;
  }
  // The groups in the order of their first trial, so the draws follow the plan.
  using Group = std::tuple<std::string, std::int32_t, std::optional<std::int32_t>>;
  std::map<Group, std::vector<std::size_t>> members;
  std::vector<Group> order;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    // The key separates each level of a constant condition, each staircase (whose offsetPx is
    // empty), and a condition's QUEST+ run (staircase 0, no level).
    const Group g{plan[i].condition, plan[i].staircase, plan[i].offsetPx};
    auto& list = members[g];
    if (list.empty()) order.push_back(g);
    list.push_back(i);
  }
  for (const Group& g : order) {
    const std::vector<std::size_t>& list = members[g];
    std::vector<Side> sides(list.size(), Side::Left);
    // The first half, rounded down, are Left and the rest Right; an odd group's last side is then
    // drawn. Five trials give 2 Left and 3 Right, and the draw makes the split 2/3 or 3/2 before
    // the shuffle.
    for (std::size_t i = list.size() / 2; i < list.size(); ++i) sides[i] = Side::Right;
    if (list.size() % 2 == 1) sides.back() = random.below(2) == 0 ? Side::Left : Side::Right;
    random.shuffle(sides);
    for (std::size_t i = 0; i < list.size(); ++i) plan[list[i]].comparisonSide = sides[i];
  }
}

// This order is the file's column order for version 1, with the parameters' columns appended by
// name after the fixed ones.
std::vector<Column<ChoiceTrial>> columnsV1() {
  std::vector<Column<ChoiceTrial>> c = {
      wholeColumn("trial", &ChoiceTrial::trial),
      textColumn("condition", &ChoiceTrial::condition),
      procedureColumn("procedure", &ChoiceTrial::procedure),
      staircaseColumn("staircase", &ChoiceTrial::staircase),
      optionalWholeColumn("offset_px", &ChoiceTrial::offsetPx),
      wholeColumn("comparison_height", &ChoiceTrial::comparisonHeight),
      sideColumn("comparison_side", &ChoiceTrial::comparisonSide),
  };
  appendParameterColumns(c, &ChoiceTrial::parameters, Items::ByName);
  return c;
}

const std::vector<Column<ChoiceTrial>>& columns() { return choicePlanVersions().back().columns; }

}  // namespace

std::vector<ChoiceTrial> makeChoicePlan(const Design& design, std::uint64_t seed) {
  Random random(seed);
  std::vector<ChoiceTrial> plan = merged(sequences(design, random), random);
  drawSides(plan, design.choice.side, random);
  return plan;
}

const std::vector<TableVersion<ChoiceTrial>>& choicePlanVersions() {
  // Built once, on the first call; columns() writes with the last entry.
  static const std::vector<TableVersion<ChoiceTrial>> versions = {{1, columnsV1()}};
  return versions;
}

std::string choicePlanHeader() { return csvLine(columnNames(columns())); }

std::string formatChoicePlan(const std::vector<ChoiceTrial>& plan) {
  std::string text = choicePlanHeader();
  for (const ChoiceTrial& t : plan) text += formatRow(columns(), t);
  return text;
}

std::vector<ChoiceTrial> readChoicePlan(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  const auto& version = headerVersion(records.front(), fileName, choicePlanFormat, choicePlanVersions());
  std::vector<ChoiceTrial> plan = readRows(records, version.columns, fileName);
  checkTrialNumbers(plan, records, fileName);
  return plan;
}

std::vector<Message> choicePlanCountLines(const Design& design, const std::vector<ChoiceTrial>& plan) {
  std::vector<Message> lines;
  for (const Condition& c : design.conditions) {
    std::int64_t n = 0;
    // Counts the plan's trials with this condition's label; the comparison adds 1 or 0.
    for (const ChoiceTrial& t : plan) n += t.condition == c.label;
    const std::string label = quotedText(c.label), trials = std::to_string(n);
    switch (design.procedure) {
      case Procedure::Constant:
        lines.emplace_back(YABANE_TEXT("study", "%1: %2 levels x %3 reps, %4 trials"),
                           std::vector<Message>{label, std::to_string(design.choice.levelsPx.size()),
                                                        std::to_string(design.repsOf(c)), trials});
        break;
      case Procedure::Staircase: {
        const std::size_t staircases = staircasesOr(design.choice, design.startOffsetMax).size();
        // Staircases may end early by their reversals, hence "at most"; one staircase takes the
        // singular wording.
        if (staircases == 1)
          lines.emplace_back(YABANE_TEXT("study", "%1: 1 staircase, at most %2 trials"), std::vector<Message>{label, trials});
        else
          lines.emplace_back(YABANE_TEXT("study", "%1: %2 staircases, at most %3 trials"),
                             std::vector<Message>{label, std::to_string(staircases), trials});
        break;
      }
      default:
        lines.emplace_back(YABANE_TEXT("study", "%1: QUEST+, %2 trials"), std::vector<Message>{label, trials});
        break;
    }
  }
  return lines;
}

std::string choicePlanCounts(const Design& design, const std::vector<ChoiceTrial>& plan) {
  std::string text;
  // Each line is rendered in English and ends with a line break.
  for (const Message& line : choicePlanCountLines(design, plan)) text += line.english() + "\n";
  return text;
}

}  // namespace yabane::study
