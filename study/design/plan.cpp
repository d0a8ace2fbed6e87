#include "plan.h"

#include <algorithm>
#include <bit>
#include <map>

#include "random.h"
#include "design_columns.h"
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

// The trials left per condition (0 or more each), with their sums in a
// Fenwick tree over the conditions in file order and the number of
// conditions at each count: taking a trial and finding the condition in
// whose share a number falls cost O(log conditions), the largest count O(1).
class TrialsLeft {
 public:
  explicit TrialsLeft(const std::vector<std::int64_t>& counts)
      : left_(counts), sums_(counts.size() + 1), most_(counts.empty() ? 0 : *std::ranges::max_element(counts)) {
    having_.resize(static_cast<std::size_t>(most_) + 1);
    for (std::size_t i = 1; i <= counts.size(); ++i) {
      total_ += counts[i - 1];
      ++having_[static_cast<std::size_t>(counts[i - 1])];
      sums_[i] += counts[i - 1];
      if (const std::size_t up = i + (i & -i); up <= counts.size()) sums_[up] += sums_[i];
    }
  }

  std::int64_t of(std::size_t c) const { return left_[c]; }
  std::int64_t total() const { return total_; }
  std::int64_t most() const { return most_; }

  // One trial of c, which has one left, is placed.
  void take(std::size_t c) {
    const auto count = static_cast<std::size_t>(left_[c]--);
    --total_;
    --having_[count];
    ++having_[count - 1];
    if (having_[static_cast<std::size_t>(most_)] == 0) --most_;
    for (std::size_t i = c + 1; i < sums_.size(); i += i & -i) --sums_[i];
  }

  // The condition in whose share draw falls, the shares of trials left laid
  // end to end in file order, leaving out that of `skipped` (or none, for an
  // index past the last condition), for 0 <= draw < the sum of those shares.
  std::size_t shareHolding(std::int64_t draw, std::size_t skipped) const {
    std::size_t before = 0;  // conditions [0, before) lie wholly below draw
    for (std::size_t step = std::bit_floor(left_.size()); step > 0; step /= 2) {
      const std::size_t next = before + step;
      if (next > left_.size()) continue;
      // sums_[next] holds the conditions [before, next).
      std::int64_t sum = sums_[next];
      if (skipped >= before && skipped < next) sum -= left_[skipped];
      if (draw >= sum) {
        draw -= sum;
        before = next;
      }
    }
    return before;
  }

 private:
  std::vector<std::int64_t> left_;
  std::vector<std::int64_t> sums_;    // sums_[i]: conditions [i - (i & -i), i), i & -i being i's lowest bit
  std::vector<std::int64_t> having_;  // having_[k]: the number of conditions with k trials left
  std::int64_t total_ = 0, most_ = 0;
};

// Random: trial by trial, one condition is drawn, each with a weight of its
// trials left, among those that may come next. With n trials left: while no
// condition holds more than n / 2 of them, every condition with trials left
// but the one just placed may come next, and each keeps an order with no
// condition twice in a row possible. Once one holds more, it comes next
// unless it was just placed, else the first other condition in file order
// with trials left does, else it again: holding (n + 1) / 2, it keeps a
// repeat-free order possible, and beyond that, where none is, its
// unavoidable repeats are as few as can be and come at the end. Every trial
// makes one draw, random.below(the total weight of those that may come
// next), even when only one may; the number drawn falls in one condition's
// share, the shares laid end to end in file order. A trial costs
// O(log conditions).
std::vector<std::size_t> randomOrder(const std::vector<std::int64_t>& counts, Random& random) {
  TrialsLeft left(counts);
  const std::size_t none = counts.size();
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(left.total()));
  for (std::size_t last = none; left.total() > 0; last = order.back()) {
    const std::int64_t n = left.total();
    const std::int64_t others = n - (last == none ? 0 : left.of(last));  // all but the last's
    std::size_t chosen = last;
    if (2 * left.most() <= n) {
      chosen = left.shareHolding(static_cast<std::int64_t>(random.below(static_cast<std::uint64_t>(others))), last);
    } else {
      // The largest share is more than half of them all, so the middle falls in it.
      const std::size_t top = left.shareHolding(n / 2, none);
      if (top != last) {
        chosen = top;
      } else if (others > 0) {
        chosen = left.shareHolding(0, last);
      }
      random.below(static_cast<std::uint64_t>(left.of(chosen)));  // one draw for every trial
    }
    left.take(chosen);
    order.push_back(chosen);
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

// The columns written today: those of the latest version.
const std::vector<Column<Trial>>& planColumns() { return planVersions().back().columns; }

}  // namespace

const std::vector<TableVersion<Trial>>& planVersions() {
  static const std::vector<TableVersion<Trial>> versions = {{1, planColumnsV1()}};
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
