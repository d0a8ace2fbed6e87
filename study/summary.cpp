/*
 * Summarises observers' adjusted lengths by condition. summarise checks the rows with conditionsOf
 * and orders the conditions by kind, fin angle, shaft length and label. It groups the rows by
 * observer and condition, builds one observerRow per group and one acrossRow per condition from
 * those rows, and arranges them as the options ask. cells turns a row into its column texts
 * through a number formatter, and checkFinite, summaryCsv and summaryTable all go through it, so
 * the columns are listed once.
 */
#include "summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "csv.h"
#include "shown_text.h"
#include "text_table.h"

namespace yabane::study {
namespace {

// One observer's data rows in one condition.
using Cell = std::vector<const DataRow*>;

std::string trialName(const DataRow& row) {
  return "session " + quotedText(row.session) + " trial " + std::to_string(row.trial);
}

// Every condition, each with the first row that names it, after checking
// that the rows can be summarised together.
std::map<std::string, const DataRow*> conditionsOf(std::span<const DataRow> rows) {
  std::map<std::string, const DataRow*> first;
  std::set<std::pair<std::string, std::int64_t>> trials;
  for (const DataRow& row : rows) {
    // allObservers marks the rows across observers, so data using it as a name would be mistaken
    // for them.
    if (row.observer == allObservers)
      throw SummaryError(trialName(row) + ": the observer name " + quotedText(allObservers) +
                         " is kept for the rows across observers");
    // Each (session, trial) pair may appear once; a repeat is refused instead of being counted
    // twice.
    if (!trials.emplace(row.session, row.trial).second)
      throw SummaryError(trialName(row) + " appears twice (the same data file given twice?)");
    // The first row keeps the condition's parameters, and any later row naming that condition must
    // carry equal parameters.
    const auto [at, added] = first.emplace(row.condition, &row);
    if (!added && at->second->parameters != row.parameters)
      throw SummaryError(trialName(row) + ": condition " + quotedText(row.condition) +
                         " has other parameters than in " + trialName(*at->second));
  }
  return first;
}

std::vector<SummaryCondition> sortedConditions(const std::map<std::string, const DataRow*>& first) {
  std::vector<SummaryCondition> conditions;
  for (const auto& [label, row] : first) conditions.push_back({label, row->parameters});
  const auto key = [](const SummaryCondition& c) {
    return std::tuple(c.parameters[Parameter::Kind], c.parameters[Parameter::FinAngle],
                      c.parameters[Parameter::ShaftLength], std::string_view(c.label));
  };
  // The label comes last in the key, so conditions with equal kind, fin angle and shaft length are
  // ordered by label bytes.
  std::ranges::sort(conditions, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return conditions;
}

// A generator for one row's bootstrap: the seed mixed with the FNV-1a hash of
// "<observer>\x1f<condition>", so that each row draws its own sequence.
Random rowRandom(std::uint64_t seed, std::string_view observer, std::string_view condition) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto add = [&hash](std::string_view bytes) {
    for (const char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  };
  add(observer);
  // The separator keeps ("ab", "c") and ("a", "bc") from hashing the same bytes.
  add("\x1f");
  add(condition);
  // The same seed, observer and condition always give the same bootstrap interval, whatever the
  // order in which rows are summarised.
  return Random(seed ^ hash);
}

std::optional<double> meanOfAll(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values) {
    // One missing value leaves the whole mean empty, unlike present, which drops missing values.
    if (!v) return std::nullopt;
    present.push_back(*v);
  }
  return mean(present);
}

std::vector<double> present(const std::vector<std::optional<double>>& values) {
  std::vector<double> out;
  for (const auto& v : values)
    if (v) out.push_back(*v);
  return out;
}

// The statistics of the values themselves: n, the PSE, median, SD, both
// intervals and the constant error in pixels and percent.
void describe(SummaryRow& out, std::span<const double> values, std::int32_t shaft,
              const SummaryOptions& options, const std::string& condition) {
  // values is never empty here. Every cell holds at least one row, and every condition has at
  // least one observer row, so dereferencing mean and median holds.
  out.n = values.size();
  out.psePx = *mean(values);
  out.medianPx = *median(values);
  out.sdPx = standardDeviation(values);
  out.ci = meanInterval(values);
  Random random = rowRandom(options.seed, out.observer, condition);
  out.bootstrap = bootstrapInterval(values, options.bootstrapResamples, random);
  // For example, a PSE of 330 with a 300 px shaft gives 30 px and 10 %. With a zero shaft the
  // percentage stays empty.
  out.cePx = out.psePx - shaft;
  if (shaft != 0) out.cePct = 100 * out.cePx / shaft;
}

SummaryRow observerRow(const std::string& observer, std::size_t index, const SummaryCondition& condition,
                       const Cell& cell, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = observer;
  out.condition = index;
  const std::int32_t shaft = condition.parameters[Parameter::ShaftLength];
  std::vector<double> all, ascending, descending;
  std::vector<std::optional<double>> errorMm, errorDeg;
  for (const DataRow* row : cell) {
    // Works on a copy, so completeDerived leaves the caller's rows unchanged.
    DataRow derived = *row;
    completeDerived(derived);
    const double px = derived.finalLength;
    // A setting is outside when its error exceeds half the shaft: with a 300 px shaft, an error of
    // 160 (320 > 300) is outside and 150 is not. The shaft is widened to 64 bits before std::abs.
    // Under 300 ms counts as fast.
    const Setting setting{px, 2 * std::abs(derived.errorPx) > std::abs(std::int64_t{shaft}), row->rtMs < 300};
    out.settings.push_back(setting);
    out.outside += setting.outside;
    out.fast += setting.fast;
    all.push_back(px);
    (row->series == Series::Ascending ? ascending : descending).push_back(px);
    // For example, a 12 px error at 4 px/mm gives 3 mm. A row without a length in mm adds an empty
    // value, which empties ceMm for the cell.
    errorMm.push_back(derived.finalLengthMm ? std::optional(double(derived.errorPx) / *derived.pxPerMm)
                                            : std::nullopt);
    errorDeg.push_back(derived.errorDeg);
  }
  describe(out, all, shaft, options, condition.label);
  out.ceMm = meanOfAll(errorMm);
  out.ceDeg = meanOfAll(errorDeg);
  out.ascMeanPx = mean(ascending);
  out.descMeanPx = mean(descending);
  // The series difference exists only when both series have settings; welchInterval is given the
  // two lists as they are.
  if (out.ascMeanPx && out.descMeanPx) out.seriesDiffPx = *out.ascMeanPx - *out.descMeanPx;
  out.seriesCi = welchInterval(ascending, descending);
  return out;
}

SummaryRow acrossRow(std::size_t index, const SummaryCondition& condition,
                     const std::vector<const SummaryRow*>& observers, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = allObservers;
  out.condition = index;
  std::vector<double> pses;
  std::vector<std::optional<double>> ceMm, ceDeg, asc, desc, diffs;
  for (const SummaryRow* row : observers) {
    // Each observer's PSE is one value, so n counts observers and the SD is the spread between
    // them.
    pses.push_back(row->psePx);
    ceMm.push_back(row->ceMm);
    ceDeg.push_back(row->ceDeg);
    asc.push_back(row->ascMeanPx);
    desc.push_back(row->descMeanPx);
    diffs.push_back(row->seriesDiffPx);
    out.outside += row->outside;
    out.fast += row->fast;
  }
  describe(out, pses, condition.parameters[Parameter::ShaftLength], options, condition.label);
  out.ceMm = meanOfAll(ceMm);
  out.ceDeg = meanOfAll(ceDeg);
  // The series means and difference use the observers that have them, ignoring missing ones. The
  // interval is meanInterval over the differences, not a Welch interval.
  out.ascMeanPx = mean(present(asc));
  out.descMeanPx = mean(present(desc));
  out.seriesDiffPx = mean(present(diffs));
  out.seriesCi = meanInterval(present(diffs));
  return out;
}

// The text of each cell of a row; `number` writes a value of the column.
std::vector<std::string> cells(const Summary& summary, const SummaryRow& row,
                               const std::function<std::string(double, std::string_view)>& number) {
  // row.condition indexes summary.conditions.
  const SummaryCondition& condition = summary.conditions[row.condition];
  const auto optional = [&](const std::optional<double>& v, std::string_view column) {
    return v ? number(*v, column) : std::string();
  };
  const auto low = [](const std::optional<Interval>& i) { return i ? std::optional(i->low) : std::nullopt; };
  const auto high = [](const std::optional<Interval>& i) { return i ? std::optional(i->high) : std::nullopt; };
  return {
      row.observer,
      condition.label,
      std::to_string(condition.parameters[Parameter::Kind]),
      std::to_string(condition.parameters[Parameter::FinAngle]),
      std::to_string(condition.parameters[Parameter::ShaftLength]),
      std::to_string(row.n),
      number(row.psePx, "pse_px"),
      number(row.medianPx, "median_px"),
      optional(row.sdPx, "sd_px"),
      optional(low(row.ci), "ci_low_px"),
      optional(high(row.ci), "ci_high_px"),
      optional(low(row.bootstrap), "boot_low_px"),
      optional(high(row.bootstrap), "boot_high_px"),
      number(row.cePx, "ce_px"),
      optional(row.cePct, "ce_pct"),
      optional(row.ceMm, "ce_mm"),
      optional(row.ceDeg, "ce_deg"),
      optional(row.ascMeanPx, "asc_mean_px"),
      optional(row.descMeanPx, "desc_mean_px"),
      optional(row.seriesDiffPx, "series_diff_px"),
      optional(low(row.seriesCi), "series_ci_low_px"),
      optional(high(row.seriesCi), "series_ci_high_px"),
      flagText(row.outside, row.fast),
  };
}

// Throws unless every number of the row is finite. A data row's numbers are
// finite, and so are the sizes in mm and degrees derived from them within
// the ranges of units.h; rows from elsewhere may be out of them.
void checkFinite(const Summary& summary, const SummaryRow& row) {
  // cells is called only for its callback, which throws at the first non-finite number in column
  // order; the returned texts are discarded.
  cells(summary, row, [&](double value, std::string_view column) {
    if (!std::isfinite(value))
      throw SummaryError("observer " + quotedText(row.observer) + ", condition " +
                         quotedText(summary.conditions[row.condition].label) + ": " + std::string(column) +
                         " is not a finite number; the px_per_mm or viewing_distance_mm of its data rows is out "
                         "of range");
    return std::string();
  });
}

std::string fixed(double value, std::string_view column) {
  char text[64];
  // ce_deg gets 3 decimals and every other column 2, e.g. 12.3456 becomes "12.35".
  std::snprintf(text, sizeof text, "%.*f", column == "ce_deg" ? 3 : 2, value);
  return text;
}

}  // namespace

// Returns the first row matching both the observer and the condition, or nullptr.
const SummaryRow* Summary::find(std::string_view observer, std::size_t condition) const {
  const auto at = std::ranges::find_if(
      rows, [&](const SummaryRow& r) { return r.observer == observer && r.condition == condition; });
  return at == rows.end() ? nullptr : &*at;
}

Summary summarise(std::span<const DataRow> rows, const SummaryOptions& options) {
  Summary summary;
  summary.options = options;
  summary.conditions = sortedConditions(conditionsOf(rows));
  std::map<std::string, std::size_t> conditionIndex;
  for (std::size_t i = 0; i < summary.conditions.size(); ++i) conditionIndex[summary.conditions[i].label] = i;

  // observer -> condition -> rows, observers in byte order.
  std::map<std::string, std::map<std::size_t, Cell>> cells;
  // at() always finds the label, since the conditions were built from these same rows.
  for (const DataRow& row : rows) cells[row.observer][conditionIndex.at(row.condition)].push_back(&row);
  for (auto& [observer, conditions] : cells)
    for (auto& [index, cell] : conditions)
      std::ranges::sort(cell, {}, [](const DataRow* r) { return std::tie(r->session, r->trial); });
  // The map's keys give the observers in byte order.
  for (const auto& [observer, unused] : cells) summary.observers.push_back(observer);

  std::vector<SummaryRow> byObserver;
  for (const auto& [observer, conditions] : cells)
    for (const auto& [index, cell] : conditions)
      byObserver.push_back(observerRow(observer, index, summary.conditions[index], cell, options));

  std::vector<SummaryRow> across;
  // Every condition gets an across row, even one with a single observer.
  for (std::size_t index = 0; index < summary.conditions.size(); ++index) {
    std::vector<const SummaryRow*> inCondition;
    for (const SummaryRow& row : byObserver)
      if (row.condition == index) inCondition.push_back(&row);
    across.push_back(acrossRow(index, summary.conditions[index], inCondition, options));
  }

  // By observer, every observer's rows come first, observer by observer, followed by all the
  // across rows. Otherwise each condition's observer rows are followed by its across row.
  if (options.order == SummaryOrder::ByObserver) {
    summary.rows = std::move(byObserver);
    summary.rows.insert(summary.rows.end(), across.begin(), across.end());
  } else {
    for (std::size_t index = 0; index < summary.conditions.size(); ++index) {
      for (const SummaryRow& row : byObserver)
        if (row.condition == index) summary.rows.push_back(row);
      summary.rows.push_back(across[index]);
    }
  }
  // Runs on the final rows, so a failure names the first offending row in output order.
  for (const SummaryRow& row : summary.rows) checkFinite(summary, row);
  return summary;
}

std::string flagText(std::size_t outside, std::size_t fast) {
  std::string text;
  // For example, 2 and 1 give "2 outside ±50 %; 1 faster than 300 ms", and zero for both gives an
  // empty text.
  if (outside != 0) text = std::to_string(outside) + " outside ±50 %";
  if (fast != 0) text += (text.empty() ? "" : "; ") + std::to_string(fast) + " faster than 300 ms";
  return text;
}

std::string summaryCsv(const Summary& summary) {
  const std::vector<std::string> header(summaryColumns.begin(), summaryColumns.end());
  std::string text = csvLine(header);
  // The CSV writes every column with formatNumber, whereas the table rounds through fixed.
  const auto number = [](double v, std::string_view) { return formatNumber(v); };
  for (const SummaryRow& row : summary.rows) text += csvLine(cells(summary, row, number));
  return text;
}

std::vector<std::vector<std::string>> summaryTable(const Summary& summary) {
  std::vector<std::vector<std::string>> table{{summaryColumns.begin(), summaryColumns.end()}};
  for (const SummaryRow& row : summary.rows) table.push_back(cells(summary, row, fixed));
  return table;
}

std::string summaryText(const Summary& summary) {
  auto table = summaryTable(summary);
  for (auto& row : table)
    for (std::string& cell : row) cell = shownText(cell);
  std::array<bool, summaryColumns.size()> right;
  right.fill(true);
  // The observer, condition and flags columns are left-aligned, and every numeric column is
  // right-aligned.
  right.front() = right[1] = right.back() = false;  // observer, condition, flags
  return alignedTable(table, right);
}

}  // namespace yabane::study
