/*
 * Collects forced-choice answers per observer, condition and level, and turns them into the fit
 * table. FitInput merges counts-table rows and single trials into cells, and tallies each cell's
 * trials by screen calibration for the mm and degree errors. fitTable sorts the conditions and
 * checks every cell before any fit. It then fits each observer's cell on worker threads, builds
 * one ALL row per condition from those rows, orders the rows as options.order asks, and finally
 * rejects any row with a non-finite number.
 */
#include "fit_table.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "csv.h"
#include "fit_file.h"
#include "parallel.h"
#include "shown_text.h"
#include "table.h"
#include "units.h"

namespace yabane::study {
namespace {

Message groupName(const std::string& observer, const std::string& condition) {
  return Message(YABANE_TEXT("study", "observer %1, condition %2"), {quotedText(observer), quotedText(condition)});
}

// Conditions without parameters (from counts tables) compare as a default Parameters, so among
// themselves they fall back to ordering by label.
std::vector<FitCondition> sortedConditions(const std::map<std::string, std::optional<Parameters>>& taken) {
  std::vector<FitCondition> conditions;
  for (const auto& [label, parameters] : taken) conditions.push_back({label, parameters});
  const auto key = [](const FitCondition& c) {
    const Parameters p = c.parameters.value_or(Parameters{});
    return std::tuple(p[Parameter::Kind], p[Parameter::FinAngle], p[Parameter::ShaftLength], std::string_view(c.label));
  };
  std::ranges::sort(conditions, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return conditions;
}

// The mean over the trials of each trial's value, if every trial has one.
std::optional<double> meanOverTrials(
    const FitInput::Cell& cell,
    const std::function<std::optional<double>(std::optional<double>, std::optional<double>)>& value) {
  // A mean weighted by each calibration's trial count: 10 trials giving 2 and 30 giving 4 yield
  // (20 + 120) / 40 = 3.5. One calibration without a value empties the result, and so do
  // counts-table cells, whose single calibration has neither value.
  double sum = 0;
  std::int64_t trials = 0;
  for (const auto& [calibration, count] : cell.calibrations) {
    const std::optional<double> v = value(calibration.first, calibration.second);
    if (!v) return std::nullopt;
    sum += *v * double(count);
    trials += count;
  }
  return trials == 0 ? std::nullopt : std::optional(sum / double(trials));
}

void checkCell(const std::string& observer, const std::string& condition, const FitInput::Cell& cell,
               const FitOptions& options) {
  // The keys of levels are distinct, so this counts different levels, not rows.
  if (cell.levels.size() < 2)
    throw FitTableError(Message(YABANE_TEXT("study", "%1: %2 level; a psychometric function needs at least two "
                                                     "different levels"),
                                {groupName(observer, condition), std::to_string(cell.levels.size())}));
  // levels is ordered by key, so begin() is the smallest level; if it is above 0, all levels are.
  if (options.sigmoid == Sigmoid::Weibull && cell.levels.begin()->first <= 0)
    throw FitTableError(Message(YABANE_TEXT("study", "%1: the level %2 is not above 0, as the Weibull needs"),
                                {groupName(observer, condition), formatNumber(cell.levels.begin()->first)}));
}

FitRow observerRow(const std::string& observer, std::size_t index, const FitCondition& condition,
                   const FitInput::Cell& cell, const FitTableOptions& options) {
  FitRow row;
  row.observer = observer;
  row.condition = index;
  // Map order makes counts ascend by level, as FitRow::counts promises.
  for (const auto& [level, counts] : cell.levels) {
    row.counts.push_back(counts);
    row.nTrials += counts.n;
  }
  PsychometricFit fit;
  try {
    fit = fitPsychometric(row.counts, options.fit);
  } catch (const FitInputError& e) {
    throw FitTableError(Message(YABANE_TEXT("study", "%1: %2"), {groupName(observer, condition.label), std::string(e.what())}));
  }
  row.fit = fit;
  row.psePx = fit.pse;
  row.jndPx = fit.jnd;
  if (options.resamples > 0) {
    // The generator depends only on seed, observer and label, so a row's intervals do not change
    // with the thread that fits it or with other rows.
    Random random = rowRandom(options.seed, observer, condition.label);
    const FitIntervals intervals = fitIntervals(row.counts, options.fit, fit, options.resamples, random);
    row.pseCi = intervals.pse;
    row.jndCi = intervals.jnd;
  }
  if (const auto shaft = condition.shaft()) {
    row.cePx = fit.pse - *shaft;
    // The percentage is skipped for a zero shaft to avoid dividing by it; a PSE of 105 px with a
    // 100 px shaft gives ce_px 5 and ce_pct 5.
    if (*shaft != 0) row.cePct = 100 * *row.cePx / *shaft;
    row.ceMm = meanOverTrials(cell, [&](std::optional<double> pxPerMm, std::optional<double>) {
      return pxPerMm ? std::optional(*row.cePx / *pxPerMm) : std::nullopt;
    });
    // Per calibration, the angle of the PSE minus the angle of the shaft, both converted to mm at
    // that viewing distance, then weighted by trials.
    row.ceDeg = meanOverTrials(cell, [&](std::optional<double> pxPerMm, std::optional<double> distance) {
      if (!pxPerMm || !distance) return std::optional<double>();
      return std::optional(visualAngleDeg(fit.pse / *pxPerMm, *distance) -
                           visualAngleDeg(*shaft / *pxPerMm, *distance));
    });
  }
  return row;
}

// The mean of the values if every one is present.
std::optional<double> meanOfAll(const std::vector<std::optional<double>>& values) {
  std::vector<double> all;
  for (const auto& v : values) {
    if (!v) return std::nullopt;
    all.push_back(*v);
  }
  return mean(all);
}

FitRow acrossRow(std::size_t index, const FitCondition& condition, const std::vector<const FitRow*>& observers) {
  FitRow row;
  row.observer = allObservers;
  row.condition = index;
  row.nObservers = observers.size();
  std::vector<double> pses, jnds;
  std::vector<std::optional<double>> mm, deg;
  for (const FitRow* r : observers) {
    row.nTrials += r->nTrials;
    pses.push_back(r->psePx);
    jnds.push_back(r->jndPx);
    mm.push_back(r->ceMm);
    deg.push_back(r->ceDeg);
  }
  // pses holds at least one value: each condition label enters conditions() together with a cell
  // of some observer.
  row.psePx = *mean(pses);
  row.jndPx = *mean(jnds);
  row.pseCi = meanInterval(pses);
  row.jndCi = meanInterval(jnds);
  // No spread needs at least two observers whose PSEs are all equal; one observer simply has no
  // interval.
  row.noSpread = pses.size() >= 2 && !varies(pses);
  if (const auto shaft = condition.shaft()) {
    row.cePx = row.psePx - *shaft;
    if (*shaft != 0) row.cePct = 100 * *row.cePx / *shaft;
    // Empty unless every observer has the value, so the ALL row never averages over a subset.
    row.ceMm = meanOfAll(mm);
    row.ceDeg = meanOfAll(deg);
  }
  return row;
}

// Throws unless every number of the row is finite (levels far apart may
// give a span of no finite size).
void checkFinite(const FitTable& table, const FitRow& row) {
  // The check runs on the line as fit.csv would write it, so it covers exactly the written
  // numbers, intervals and constant errors included.
  if (const auto column = nonFiniteColumn(fitLine(table, row)))
    throw FitTableError(Message(YABANE_TEXT("study", "%1: %2 is not a finite number; the levels are too far apart"),
                                {groupName(row.observer, table.conditions[row.condition].label),
                                 std::string(*column)}));
}

}  // namespace

std::optional<std::int32_t> FitCondition::shaft() const {
  return parameters ? std::optional((*parameters)[Parameter::ShaftLength]) : std::nullopt;
}

void FitInput::add(const CountsRow& row) {
  // A counts-table condition enters with no parameters; an entry that already exists is left as it
  // is.
  conditions_.try_emplace(row.condition);
  Cell& cell = cells_[row.observer][row.condition];
  // Rows of the same level are summed: n = 10, k = 3 and n = 5, k = 4 at level 100 become n = 15,
  // k = 7.
  LevelCounts& merged = cell.levels.try_emplace(row.counts.level, LevelCounts{row.counts.level, 0, 0}).first->second;
  merged.n += row.counts.n;
  merged.k += row.counts.k;
  // Counts rows are tallied under the calibration with neither value, which keeps ce_mm and ce_deg
  // empty for such cells.
  cell.calibrations[{}] += row.counts.n;
  trials_ += row.counts.n;
}

void FitInput::addTrial(const std::string& observer, const std::string& condition, const Parameters& parameters,
                        double level, bool longer, std::optional<double> pxPerMm,
                        std::optional<double> viewingDistanceMm, const Message& where) {
  if (observer == allObservers)
    throw FitTableError(Message(YABANE_TEXT("study", "%1: the observer name %2 is kept for the rows across observers"),
                                {where, quotedText(allObservers)}));
  // The first trial of a condition fixes its parameters and remembers where it was seen, so a
  // later mismatch can name both places.
  const auto [known, added] = conditions_.try_emplace(condition, parameters);
  if (added) conditionFirst_.emplace(condition, where);
  else if (known->second != parameters)
    throw FitTableError(Message(YABANE_TEXT("study", "%1: condition %2 has other parameters than in %3"),
                                {where, quotedText(condition), conditionFirst_.at(condition)}));
  Cell& cell = cells_[observer][condition];
  LevelCounts& counts = cell.levels.try_emplace(level, LevelCounts{level, 0, 0}).first->second;
  ++counts.n;
  // The bool adds 1 only for a "longer" answer.
  counts.k += longer;
  ++cell.calibrations[{pxPerMm, viewingDistanceMm}];
  ++trials_;
}

const FitRow* FitTable::find(std::string_view observer, std::size_t condition) const {
  const auto at = std::ranges::find_if(
      rows, [&](const FitRow& r) { return r.observer == observer && r.condition == condition; });
  return at == rows.end() ? nullptr : &*at;
}

FitTable fitTable(const FitInput& input, const FitTableOptions& options) {
  FitTable table;
  table.options = options;
  // Row::condition values index this sorted vector, so it must be fixed before any row is built.
  table.conditions = sortedConditions(input.conditions());
  std::map<std::string_view, std::size_t> conditionIndex;
  for (std::size_t i = 0; i < table.conditions.size(); ++i) conditionIndex[table.conditions[i].label] = i;

  // Observers in byte order, each observer's conditions in table order.
  std::vector<std::tuple<const std::string*, std::size_t, const FitInput::Cell*>> work;
  // cells() is a std::map, so observers come in byte order and each observer's conditions in label
  // order; the sort below reorders them into table order.
  for (const auto& [observer, conditions] : input.cells()) {
    table.observers.push_back(observer);
    const std::size_t first = work.size();
    for (const auto& [label, cell] : conditions) {
      // Every cell is checked before the parallel fits start, so a bad cell throws before any
      // fitting work.
      checkCell(observer, label, cell, options.fit);
      work.emplace_back(&observer, conditionIndex.at(label), &cell);
    }
    // Only the slice just added for this observer is sorted, leaving earlier observers in place.
    std::sort(work.begin() + std::ptrdiff_t(first), work.end(),
              [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
  }
  std::vector<FitRow> byObserver(work.size());
  // Each task writes only its own slot of byObserver, and the pointers in work point into input,
  // which outlives the loop.
  forEachInParallel(work.size(), options.threads, [&](std::size_t i) {
    const auto [observer, index, cell] = work[i];
    byObserver[i] = observerRow(*observer, index, table.conditions[index], *cell, options);
  });

  std::vector<std::vector<std::size_t>> inCondition(table.conditions.size());
  // byObserver is in observer order, so each condition's list names its observers in byte order.
  for (std::size_t i = 0; i < byObserver.size(); ++i) inCondition[byObserver[i].condition].push_back(i);
  std::vector<FitRow> across;
  for (std::size_t index = 0; index < table.conditions.size(); ++index) {
    std::vector<const FitRow*> rows;
    for (const std::size_t i : inCondition[index]) rows.push_back(&byObserver[i]);
    // The ALL rows are built from pointers into byObserver, so they must be complete before the
    // moves below empty those rows.
    across.push_back(acrossRow(index, table.conditions[index], rows));
  }
  if (options.order == SummaryOrder::ByObserver) {
    // By observer: every observer row in work order, then the ALL rows in condition order.
    table.rows = std::move(byObserver);
    std::ranges::move(across, std::back_inserter(table.rows));
  } else {
    for (std::size_t index = 0; index < table.conditions.size(); ++index) {
      for (const std::size_t i : inCondition[index]) table.rows.push_back(std::move(byObserver[i]));
      table.rows.push_back(std::move(across[index]));
    }
  }
  // Checked in final table order, so the error names the first offending row as the file would
  // list it.
  for (const FitRow& row : table.rows) checkFinite(table, row);
  return table;
}

std::string fitFlagText(const FitRow& row) {
  // The entries must follow fitFlagWords' order; ALL rows have no fit, so only no spread can be
  // set on them.
  const bool set[] = {row.noSpread, row.fit && row.fit->pseOutsideLevels, row.fit && row.fit->lapseAtBound,
                      row.fit && row.fit->fewGradedLevels};
  std::vector<std::string_view> items;
  for (std::size_t i = 0; i < fitFlagWords.size(); ++i)
    if (set[i]) items.push_back(fitFlagWords[i]);
  std::string text;
  // Items are joined by "; " with no separator before the first item, which is the form
  // flagsColumn reads back.
  for (const std::string_view item : items) (text += text.empty() ? "" : "; ") += item;
  return text;
}

}  // namespace yabane::study
