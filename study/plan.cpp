#include "plan.h"

#include <algorithm>
#include <map>

#include "random.h"
#include "table.h"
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

// Sequential: cycles through the conditions in file order, one trial of each
// condition that has trials left per cycle.
std::vector<std::size_t> sequentialOrder(std::vector<std::int64_t> left) {
  std::vector<std::size_t> order;
  for (bool more = true; more;) {
    more = false;
    for (std::size_t c = 0; c < left.size(); ++c) {
      if (left[c] == 0) continue;
      order.push_back(c);
      more = --left[c] > 0 || more;
    }
  }
  return order;
}

// Random: trial by trial, a condition is drawn with a weight of its trials
// left, among those that may come next: not the one just placed, and leaving
// trials that can still be ordered with no condition twice in a row (with n
// trials left before the draw, the drawn one keeps at most (n - 1) / 2 and
// every other at most n / 2, which is both needed and enough). Where the
// counts allow no such order, one condition holds more than half the trials:
// it comes next unless it was just placed, else any other does, so its
// unavoidable repeats are as few as can be and come at the end.
std::vector<std::size_t> randomOrder(std::vector<std::int64_t> left, Random& random) {
  std::int64_t n = 0;
  for (const auto l : left) n += l;
  std::vector<std::size_t> order;
  std::size_t last = left.size();  // none yet
  std::vector<std::size_t> candidates;
  for (; n > 0; --n) {
    const auto top = static_cast<std::size_t>(std::max_element(left.begin(), left.end()) - left.begin());
    std::int64_t second = 0;
    for (std::size_t c = 0; c < left.size(); ++c) {
      if (c != top) second = std::max(second, left[c]);
    }
    candidates.clear();
    for (std::size_t c = 0; c < left.size(); ++c) {
      const std::int64_t others = c == top ? second : left[top];
      if (left[c] > 0 && c != last && 2 * (left[c] - 1) <= n - 1 && 2 * others <= n) candidates.push_back(c);
    }
    if (candidates.empty() && top != last) candidates.push_back(top);
    for (std::size_t c = 0; candidates.empty() && c < left.size(); ++c) {
      if (left[c] > 0 && c != last) candidates.push_back(c);
    }
    if (candidates.empty()) candidates.push_back(last);

    std::int64_t weights = 0;
    for (const auto c : candidates) weights += left[c];
    auto draw = static_cast<std::int64_t>(random.below(static_cast<std::uint64_t>(weights)));
    std::size_t chosen = candidates.front();
    for (const auto c : candidates) {
      if (draw < left[c]) {
        chosen = c;
        break;
      }
      draw -= left[c];
    }
    order.push_back(chosen);
    --left[chosen];
    last = chosen;
  }
  return order;
}

// Shorter for ascending, longer for descending, wrapping as the spin boxes do.
std::int32_t startSize(std::int32_t size, Series series, std::int64_t offset) {
  const Wrap32 by(static_cast<std::int32_t>(offset));
  return (series == Series::Ascending ? Wrap32(size) - by : Wrap32(size) + by).v;
}

}  // namespace

// All the chance in a plan is drawn from one Random seeded with the seed, in
// this order: (1) for each condition in file order, when the series are
// "both", the series of an odd repetition (below(2): 0 ascending), then a
// Fisher-Yates shuffle of its list of series; (2) for the random order, one
// weighted draw per trial (randomOrder); (3) for each trial in order, its
// length offset and, when the height is adjusted, its height offset.
std::vector<Trial> makePlan(const Design& design, std::uint64_t seed) {
  Random random(seed);
  const std::vector<std::vector<Series>> series = drawSeries(design, random);
  std::vector<std::int64_t> counts;
  for (const Condition& c : design.conditions) counts.push_back(design.repsOf(c));
  const std::vector<std::size_t> order =
      design.order == Order::Random ? randomOrder(counts, random) : sequentialOrder(counts);

  std::vector<Trial> plan;
  std::vector<std::int64_t> reps(design.conditions.size(), 0);
  for (const std::size_t c : order) {
    const Condition& condition = design.conditions[c];
    Trial t;
    t.trial = static_cast<std::int64_t>(plan.size()) + 1;
    t.condition = condition.label;
    t.rep = ++reps[c];
    t.series = series[c][static_cast<std::size_t>(t.rep - 1)];
    t.parameters = condition.parameters;
    const auto offset = [&] { return random.between(design.startOffsetMin, design.startOffsetMax); };
    t.startLength = startSize(t.parameters[Parameter::ShaftLength], t.series, offset());
    const std::int32_t width = t.parameters[Parameter::ShaftWidth];
    t.startHeight = design.adjustHeight ? startSize(width, t.series, offset()) : width;
    plan.push_back(std::move(t));
  }
  return plan;
}

namespace {

const std::vector<Column<Trial>>& planColumns() {
  static const std::vector<Column<Trial>> columns = [] {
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
  }();
  return columns;
}

}  // namespace

std::string planHeader() { return csvLine(columnNames(planColumns())); }

std::string formatTrial(const Trial& trial) { return formatRow(planColumns(), trial); }

std::string formatPlan(const std::vector<Trial>& plan) {
  std::string text = planHeader();
  for (const Trial& t : plan) text += formatTrial(t);
  return text;
}

std::vector<Trial> readPlan(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  if (records.front().fields != columnNames(planColumns()))
    throw InputError(fileName, records.front().line, "", "the header is not that of a plan: " + planHeader());
  std::vector<Trial> plan = readRows(records, planColumns(), fileName);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].trial != static_cast<std::int64_t>(i) + 1)
      throw InputError(fileName, records[i + 1].line, "trial",
                       "trial " + std::to_string(plan[i].trial) + " where trial " + std::to_string(i + 1) +
                           " comes next");
  }
  return plan;
}

std::string planCounts(const Design& design, const std::vector<Trial>& plan) {
  std::map<std::string, std::pair<int, int>> counts;
  for (const Trial& t : plan) ++(t.series == Series::Ascending ? counts[t.condition].first : counts[t.condition].second);
  std::string text;
  for (const Condition& c : design.conditions) {
    const auto [up, down] = counts[c.label];
    text += c.label + ": " + std::to_string(up) + " ascending, " + std::to_string(down) + " descending\n";
  }
  return text;
}

}  // namespace yabane::study
