#include "plan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "design_columns.h"
#include "random.h"
#include "shown_text.h"
#include "table.h"
#include "trial_order.h"
#include "wrap32.h"

namespace yabane::study {
namespace {

// Each condition's series, rep by rep, split as the design asks.
std::vector<std::vector<Series>> drawSeries(const Design& design, Random& random) {
  std::vector<std::vector<Series>> all;
  for (const Condition& c : design.conditions) {
    const std::int32_t n = design.repsOf(c);
    std::vector<Series> series;
    if (design.series == SeriesChoice::Both) {
      series.assign(static_cast<std::size_t>(n / 2), Series::Ascending);
      series.insert(series.end(), static_cast<std::size_t>(n / 2), Series::Descending);
      if (n % 2 == 1) series.push_back(random.below(2) == 0 ? Series::Ascending : Series::Descending);
      random.shuffle(series);
    } else {
      const bool up = design.series == SeriesChoice::Ascending;
      series.assign(static_cast<std::size_t>(n), up ? Series::Ascending : Series::Descending);
    }
    all.push_back(std::move(series));
  }
  return all;
}

// Shorter for ascending, longer for descending, wrapping as the spin boxes do.
std::int32_t startSize(std::int32_t size, Series series, std::int64_t offset) {
  const Wrap32 by(static_cast<std::int32_t>(offset));
  return (series == Series::Ascending ? Wrap32(size) - by : Wrap32(size) + by).v;
}

// The blocks' names in the order the design lists them, else as they first
// appear in the conditions file.
std::vector<std::string> listedBlocks(const Design& design) {
  return design.blocks.empty() ? blockNames(design.conditions) : design.blocks;
}

// Row `row` of a balanced Latin square of n: each block comes at each place,
// and after each other block, equally often over its rows (n rows for an even
// n, 2n for an odd n, the second n the first reversed).
std::vector<std::size_t> latinSquareRow(std::size_t n, std::size_t row) {
  std::vector<std::size_t> first;
  for (std::size_t i = 0, low = 0, high = n; first.size() < n; ++i)
    first.push_back(i % 2 == 0 ? low++ : --high);
  std::vector<std::size_t> order;
  for (const std::size_t b : first) order.push_back((b + row) % n);
  if (n % 2 == 1 && (row / n) % 2 == 1) std::ranges::reverse(order);
  return order;
}

std::vector<std::string> blockOrder(const Design& design, Random& random, std::string_view observer) {
  std::vector<std::string> blocks = listedBlocks(design);
  if (design.blockOrder == BlockOrder::Random) random.shuffle(blocks);
  if (design.blockOrder == BlockOrder::Counterbalanced && blocks.size() > 1) {
    const std::int64_t number = observerNumber(observer).value_or(1);
    const std::size_t rows = blocks.size() % 2 == 0 ? blocks.size() : 2 * blocks.size();
    std::vector<std::string> ordered;
    for (const std::size_t b : latinSquareRow(blocks.size(), static_cast<std::size_t>(number - 1) % rows))
      ordered.push_back(blocks[b]);
    blocks = std::move(ordered);
  }
  return blocks;
}

// The conditions' indices trial by trial: block after block, each in the
// design's order.
std::vector<std::size_t> conditionOrder(const Design& design, Random& random, std::string_view observer) {
  std::vector<std::size_t> order;
  for (const std::string& block : blockOrder(design, random, observer)) {
    std::vector<std::size_t> members;
    std::vector<std::int64_t> counts;
    for (std::size_t c = 0; c < design.conditions.size(); ++c) {
      if (design.conditions[c].block != block) continue;
      members.push_back(c);
      counts.push_back(design.repsOf(design.conditions[c]));
    }
    const std::vector<std::size_t> inBlock =
        design.order == Order::Random ? randomOrder(counts, random) : sequentialOrder(counts);
    for (const std::size_t i : inBlock) order.push_back(members[i]);
  }
  return order;
}

// Practice trials: each of a condition drawn from them all, of either series
// where the design has both.
std::vector<Trial> practiceTrials(const Design& design, Random& random) {
  std::vector<Trial> trials;
  std::vector<std::int64_t> reps(design.conditions.size(), 0);
  for (std::int32_t i = 0; i < design.practice; ++i) {
    const std::size_t c = random.below(design.conditions.size());
    Trial t;
    t.practice = true;
    t.condition = design.conditions[c].label;
    t.block = design.conditions[c].block;
    t.rep = ++reps[c];
    t.parameters = design.conditions[c].parameters;
    if (design.series == SeriesChoice::Both)
      t.series = random.below(2) == 0 ? Series::Ascending : Series::Descending;
    else
      t.series = design.series == SeriesChoice::Ascending ? Series::Ascending : Series::Descending;
    trials.push_back(std::move(t));
  }
  return trials;
}

// Balanced sides: within each condition and series of the trials that are
// not practice, half on each side, one more on a side drawn at random where
// the count is odd, in a shuffled order; a practice trial's side is drawn
// on its own.
void drawSides(const Design& design, std::vector<Trial>& plan, Random& random) {
  if (design.testSide != TestSide::Balanced) {
    for (Trial& t : plan) t.testSide = design.testSide == TestSide::Right ? Side::Right : Side::Left;
    return;
  }
  std::map<std::pair<std::string, Series>, std::vector<Trial*>> groups;
  for (Trial& t : plan) {
    if (t.practice)
      t.testSide = random.below(2) == 0 ? Side::Left : Side::Right;
    else
      groups[{t.condition, t.series}].push_back(&t);
  }
  for (const Condition& c : design.conditions) {
    for (const Series series : {Series::Ascending, Series::Descending}) {
      const std::vector<Trial*>& trials = groups[{c.label, series}];
      std::vector<Side> sides(trials.size() / 2, Side::Left);
      sides.insert(sides.end(), trials.size() / 2, Side::Right);
      if (trials.size() % 2 == 1) sides.push_back(random.below(2) == 0 ? Side::Left : Side::Right);
      random.shuffle(sides);
      for (std::size_t i = 0; i < trials.size(); ++i) trials[i]->testSide = sides[i];
    }
  }
}

void drawShifts(const Design& design, std::vector<Trial>& plan, Random& random) {
  if (design.jitterPx == 0) return;
  const auto shift = [&] {
    return static_cast<std::int32_t>(random.between(-design.jitterPx, design.jitterPx));
  };
  for (Trial& t : plan) {
    t.testShift.x = shift();
    t.testShift.y = shift();
    t.comparisonShift.x = shift();
    t.comparisonShift.y = shift();
  }
}

}  // namespace

std::optional<std::int64_t> observerNumber(std::string_view observer) {
  std::size_t digits = 0;
  while (digits < observer.size() && digits < 9 && std::isdigit(static_cast<unsigned char>(observer[observer.size() - 1 - digits])))
    ++digits;
  if (digits == 0) return std::nullopt;
  const std::int64_t number = std::stoll(std::string(observer.substr(observer.size() - digits)));
  return number == 0 ? std::nullopt : std::optional(number);
}

std::optional<Message> blockOrderFault(const Design& design, std::string_view observer) {
  if (design.blockOrder != BlockOrder::Counterbalanced || observerNumber(observer)) return std::nullopt;
  return Message(YABANE_TEXT("study", "the design counterbalances its blocks by observer, and the observer id %1 ends in no "
                             "number from 1 (as S01, S02, ...)"),
                 {quotedText(observer)});
}

std::string blockOrderProblem(const Design& design, std::string_view observer) {
  const std::optional<Message> fault = blockOrderFault(design, observer);
  return fault ? fault->english() : std::string();
}

// All the chance in a plan is drawn from one Random seeded with the seed, in
// this order: (1) for each condition in file order, when the series are
// "both", the series of an odd repetition (below(2): 0 ascending), then a
// Fisher-Yates shuffle of its list of series; (2) for a random block order,
// a shuffle of the blocks; (3) for the random order, within each block in
// turn, one weighted draw per trial (randomOrder); (4) for each practice
// trial, its condition and, where the series are "both", its series; (5) for
// each trial in order, practice first, its length offset and, when the
// height is adjusted, its height offset; (6) for balanced sides, each
// practice trial's side in order, then for each condition in file order and
// each series (ascending first), an odd trial's side and a shuffle; (7) with
// jitter, for each trial in order, the shifts of the test (x, y) and the
// comparison (x, y). A design without blocks, practice, balanced sides or
// jitter draws (1), (3) and (5) only, as plans always have.
std::vector<Trial> makePlan(const Design& design, std::uint64_t seed, std::string_view observer) {
  Random random(seed);
  const std::vector<std::vector<Series>> series = drawSeries(design, random);
  const std::vector<std::size_t> order = conditionOrder(design, random, observer);

  std::vector<Trial> plan = practiceTrials(design, random);
  std::vector<std::int64_t> reps(design.conditions.size(), 0);
  for (const std::size_t c : order) {
    const Condition& condition = design.conditions[c];
    Trial t;
    t.condition = condition.label;
    t.block = condition.block;
    t.rep = ++reps[c];
    t.series = series[c][static_cast<std::size_t>(t.rep - 1)];
    t.parameters = condition.parameters;
    plan.push_back(std::move(t));
  }
  for (std::size_t i = 0; i < plan.size(); ++i) {
    Trial& t = plan[i];
    t.trial = static_cast<std::int64_t>(i) + 1;
    const auto offset = [&] { return random.between(design.startOffsetMin, design.startOffsetMax); };
    t.startLength = startSize(t.parameters[Parameter::ShaftLength], t.series, offset());
    const std::int32_t width = t.parameters[Parameter::ShaftWidth];
    t.startHeight = design.adjustHeight ? startSize(width, t.series, offset()) : width;
  }
  drawSides(design, plan, random);
  drawShifts(design, plan, random);
  return plan;
}

namespace {

std::vector<Column<Trial>> planColumnsV1() {
  std::vector<Column<Trial>> c = {
      wholeColumn("trial", &Trial::trial),
      textColumn("condition", &Trial::condition),
      wholeColumn("rep", &Trial::rep),
      seriesColumn("series", &Trial::series),
      wholeColumn("start_length", &Trial::startLength),
      wholeColumn("start_height", &Trial::startHeight),
  };
  appendParameterColumns(c, &Trial::parameters);
  return c;
}

// Version 2: each trial's practice flag, block, test side and shifts, and
// the radio groups' parameters by name.
std::vector<Column<Trial>> planColumnsV2() {
  std::vector<Column<Trial>> c = {
      wholeColumn("trial", &Trial::trial),
      textColumn("condition", &Trial::condition),
      wholeColumn("rep", &Trial::rep),
      seriesColumn("series", &Trial::series),
  };
  const auto placement = trialPlacementColumns(&Trial::practice, &Trial::block, &Trial::testSide, &Trial::testShift,
                                               &Trial::comparisonShift);
  c.insert(c.end(), placement.begin(), placement.end());
  c.push_back(wholeColumn("start_length", &Trial::startLength));
  c.push_back(wholeColumn("start_height", &Trial::startHeight));
  appendParameterColumns(c, &Trial::parameters, Items::ByName);
  return c;
}

// The columns written today: those of the latest version.
const std::vector<Column<Trial>>& planColumns() { return planVersions().back().columns; }

}  // namespace

const std::vector<TableVersion<Trial>>& planVersions() {
  static const std::vector<TableVersion<Trial>> versions = {{1, planColumnsV1()}, {2, planColumnsV2()}};
  return versions;
}

std::string planHeader() { return csvLine(columnNames(planColumns())); }

std::string formatTrial(const Trial& trial) { return formatRow(planColumns(), trial); }

std::string formatPlan(const std::vector<Trial>& plan) {
  std::string text = planHeader();
  for (const Trial& t : plan) text += formatTrial(t);
  return text;
}

std::vector<Trial> readPlan(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  const auto& columns = headerVersion(records.front(), fileName, planFormat, planVersions()).columns;
  std::vector<Trial> plan = readRows(records, columns, fileName);
  checkTrialNumbers(plan, records, fileName);
  return plan;
}

std::vector<Message> planCountLines(const Design& design, const std::vector<Trial>& plan) {
  std::map<std::string, std::pair<int, int>> counts;
  std::int64_t practice = 0;
  for (const Trial& t : plan) {
    if (t.practice) {
      ++practice;
      continue;
    }
    ++(t.series == Series::Ascending ? counts[t.condition].first : counts[t.condition].second);
  }
  std::vector<Message> lines;
  if (practice != 0) lines.emplace_back(YABANE_TEXT("study", "practice: %1 trials first"), std::vector<Message>{std::to_string(practice)});
  for (const Condition& c : design.conditions) {
    const auto [up, down] = counts[c.label];
    lines.emplace_back(YABANE_TEXT("study", "%1: %2 ascending, %3 descending"),
                       std::vector<Message>{c.label, std::to_string(up), std::to_string(down)});
  }
  return lines;
}

std::string planCounts(const Design& design, const std::vector<Trial>& plan) {
  std::string text;
  for (const Message& line : planCountLines(design, plan)) text += line.english() + "\n";
  return text;
}

}  // namespace yabane::study
