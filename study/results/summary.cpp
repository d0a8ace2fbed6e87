#include "summary.h"

#include <algorithm>
#include <iterator>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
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
    if (row.observer == allObservers)
      throw SummaryError(trialName(row) + ": the observer name " + quotedText(allObservers) +
                         " is kept for the rows across observers");
    if (!trials.emplace(row.session, row.trial).second)
      throw SummaryError(trialName(row) + " appears twice (the same data file given twice?)");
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
  add("\x1f");
  add(condition);
  return Random(seed ^ hash);
}

std::optional<double> meanOfAll(const std::vector<std::optional<double>>& values) {
  std::vector<double> present;
  for (const auto& v : values) {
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

// The statistics of the values themselves (final lengths, or the
// observers' PSEs): n, the PSE, median, SD, both intervals and the constant
// error in pixels and percent; and the t intervals of the constant error,
// of the values' errors in px and in % (none for a shaft of 0).
void describe(SummaryRow& out, std::span<const double> values, std::span<const double> errorsPx,
              const std::vector<std::optional<double>>& errorsPct, std::int32_t shaft,
              const SummaryOptions& options, const std::string& condition) {
  out.n = values.size();
  out.psePx = *mean(values);
  out.medianPx = *median(values);
  out.sdPx = standardDeviation(values);
  out.ci = meanInterval(values);
  Random random = rowRandom(options.seed, out.observer, condition);
  out.bootstrap = bootstrapInterval(values, options.bootstrapResamples, random);
  out.cePx = out.psePx - shaft;
  if (shaft != 0) out.cePct = 100 * out.cePx / shaft;
  out.ceCi = meanInterval(errorsPx);
  out.cePctCi = meanInterval(present(errorsPct));
}

SummaryRow observerRow(const std::string& observer, std::size_t index, const SummaryCondition& condition,
                       const Cell& cell, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = observer;
  out.condition = index;
  const std::int32_t shaft = condition.parameters[Parameter::ShaftLength];
  std::vector<double> all, ascending, descending, errorPx;
  std::vector<std::optional<double>> errorPct, errorMm, errorDeg;
  for (const DataRow* row : cell) {
    DataRow derived = *row;
    completeDerived(derived);
    const double px = derived.finalLength;
    const Setting setting{px, double(derived.errorPx), derived.errorPct,
                          100 * std::abs(derived.errorPx) > outsidePercent * std::abs(std::int64_t{shaft}),
                          row->rtMs < fastMs};
    out.settings.push_back(setting);
    out.outside += setting.outside;
    out.fast += setting.fast;
    all.push_back(px);
    errorPx.push_back(setting.errorPx);
    errorPct.push_back(setting.errorPct);
    (row->series == Series::Ascending ? ascending : descending).push_back(px);
    errorMm.push_back(derived.finalLengthMm ? std::optional(double(derived.errorPx) / *derived.pxPerMm)
                                            : std::nullopt);
    errorDeg.push_back(derived.errorDeg);
  }
  describe(out, all, errorPx, errorPct, shaft, options, condition.label);
  out.ceMm = meanOfAll(errorMm);
  out.ceDeg = meanOfAll(errorDeg);
  out.ascMeanPx = mean(ascending);
  out.descMeanPx = mean(descending);
  if (out.ascMeanPx && out.descMeanPx) out.seriesDiffPx = *out.ascMeanPx - *out.descMeanPx;
  out.seriesCi = welchInterval(ascending, descending);
  return out;
}

SummaryRow acrossRow(std::size_t index, const SummaryCondition& condition,
                     const std::vector<const SummaryRow*>& observers, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = allObservers;
  out.condition = index;
  std::vector<double> pses, cePx;
  std::vector<std::optional<double>> cePct, ceMm, ceDeg, asc, desc, diffs;
  for (const SummaryRow* row : observers) {
    pses.push_back(row->psePx);
    cePx.push_back(row->cePx);
    cePct.push_back(row->cePct);
    ceMm.push_back(row->ceMm);
    ceDeg.push_back(row->ceDeg);
    asc.push_back(row->ascMeanPx);
    desc.push_back(row->descMeanPx);
    diffs.push_back(row->seriesDiffPx);
    out.outside += row->outside;
    out.fast += row->fast;
  }
  describe(out, pses, cePx, cePct, condition.parameters[Parameter::ShaftLength], options, condition.label);
  out.ceMm = meanOfAll(ceMm);
  out.ceDeg = meanOfAll(ceDeg);
  out.ascMeanPx = mean(present(asc));
  out.descMeanPx = mean(present(desc));
  out.seriesDiffPx = mean(present(diffs));
  out.seriesCi = meanInterval(present(diffs));
  return out;
}

SummaryLine summaryLine(const Summary& summary, const SummaryRow& row) {
  const SummaryCondition& condition = summary.conditions[row.condition];
  const auto low = [](const std::optional<Interval>& i) { return i ? std::optional(i->low) : std::nullopt; };
  const auto high = [](const std::optional<Interval>& i) { return i ? std::optional(i->high) : std::nullopt; };
  SummaryLine line;
  line.observer = row.observer;
  line.condition = condition.label;
  line.kind = condition.parameters[Parameter::Kind];
  line.finAngle = condition.parameters[Parameter::FinAngle];
  line.shaftLength = condition.parameters[Parameter::ShaftLength];
  line.n = row.n;
  line.psePx = row.psePx;
  line.medianPx = row.medianPx;
  line.sdPx = row.sdPx;
  line.ciLowPx = low(row.ci);
  line.ciHighPx = high(row.ci);
  line.bootLowPx = low(row.bootstrap);
  line.bootHighPx = high(row.bootstrap);
  line.cePx = row.cePx;
  line.cePct = row.cePct;
  line.ceMm = row.ceMm;
  line.ceDeg = row.ceDeg;
  line.ascMeanPx = row.ascMeanPx;
  line.descMeanPx = row.descMeanPx;
  line.seriesDiffPx = row.seriesDiffPx;
  line.seriesCiLowPx = low(row.seriesCi);
  line.seriesCiHighPx = high(row.seriesCi);
  line.outside = row.outside;
  line.fast = row.fast;
  return line;
}

using LineColumn = Column<SummaryLine>;

// A column of the summary, as summary.csv has it, with how the table for
// reading shows its cells: a text on the left, a count as written, a number
// to the column's decimals.
struct SummaryColumn {
  LineColumn column;
  bool text = false;
  int decimals = 0;
  // A number column's value of a line (none for an empty cell); no
  // function for the columns of texts and counts.
  std::function<std::optional<double>(const SummaryLine&)> number;
};

SummaryColumn textCell(LineColumn column) { return {std::move(column), true, 0, nullptr}; }
SummaryColumn countCell(LineColumn column) { return {std::move(column), false, 0, nullptr}; }

SummaryColumn numberCell(std::string_view name, double SummaryLine::*member, int decimals) {
  return {numberColumn(name, member), false, decimals,
          [member](const SummaryLine& line) { return std::optional(line.*member); }};
}

SummaryColumn numberCell(std::string_view name, std::optional<double> SummaryLine::*member, int decimals) {
  return {optionalNumberColumn(name, member), false, decimals,
          [member](const SummaryLine& line) { return line.*member; }};
}

// The count just before the words in the text; 0 where they are not.
std::size_t countBefore(const std::string& text, std::string_view words) {
  const std::size_t at = text.find(words);
  if (at == std::string::npos) return 0;
  std::size_t start = at;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  std::size_t count = 0;
  std::from_chars(text.data() + start, text.data() + at, count);  // stays 0 for no digits or too many
  return count;
}

// The flags' counts from their text, which must be what flagText writes.
void readFlags(SummaryLine& line, const std::string& text) {
  line.outside = countBefore(text, outsideWords());
  line.fast = countBefore(text, fastWords());
  if (flagText(line.outside, line.fast) != text)
    throw BadValue{quotedText(text) + " is not a count of flagged settings as \"" + flagText(2, 1) + "\""};
}

// Numbers are shown to two decimals, angles in degrees to three.
std::vector<SummaryColumn> makeColumns() {
  using L = SummaryLine;
  return {
      textCell(textColumn("observer", &L::observer)),
      textCell(textColumn("condition", &L::condition)),
      countCell(wholeColumn("kind", &L::kind)),
      countCell(wholeColumn("fin_angle", &L::finAngle)),
      countCell(wholeColumn("shaft_length", &L::shaftLength)),
      countCell(wholeColumn("n", &L::n)),
      numberCell("pse_px", &L::psePx, 2),
      numberCell("median_px", &L::medianPx, 2),
      numberCell("sd_px", &L::sdPx, 2),
      numberCell("ci_low_px", &L::ciLowPx, 2),
      numberCell("ci_high_px", &L::ciHighPx, 2),
      numberCell("boot_low_px", &L::bootLowPx, 2),
      numberCell("boot_high_px", &L::bootHighPx, 2),
      numberCell("ce_px", &L::cePx, 2),
      numberCell("ce_pct", &L::cePct, 2),
      numberCell("ce_mm", &L::ceMm, 2),
      numberCell("ce_deg", &L::ceDeg, 3),
      numberCell("asc_mean_px", &L::ascMeanPx, 2),
      numberCell("desc_mean_px", &L::descMeanPx, 2),
      numberCell("series_diff_px", &L::seriesDiffPx, 2),
      numberCell("series_ci_low_px", &L::seriesCiLowPx, 2),
      numberCell("series_ci_high_px", &L::seriesCiHighPx, 2),
      textCell({"flags", [](const L& line) { return flagText(line.outside, line.fast); }, readFlags}),
  };
}

// The columns written and shown today.
const std::vector<SummaryColumn>& columns() {
  static const std::vector<SummaryColumn> all = makeColumns();
  return all;
}

// Throws unless every number of the row is finite. A data row's numbers are
// finite, and so are the sizes in mm and degrees derived from them within
// the ranges of units.h; rows from elsewhere may be out of them.
void checkFinite(const Summary& summary, const SummaryRow& row) {
  const SummaryLine line = summaryLine(summary, row);
  for (const SummaryColumn& c : columns()) {
    const std::optional<double> value = c.number ? c.number(line) : std::nullopt;
    if (value && !std::isfinite(*value))
      throw SummaryError("observer " + quotedText(line.observer) + ", condition " + quotedText(line.condition) + ": " +
                         std::string(c.column.name) +
                         " is not a finite number; the px_per_mm or viewing_distance_mm of its data rows is out "
                         "of range");
  }
}

// A cell of the table for reading.
std::string shownCell(const SummaryColumn& c, const SummaryLine& line) {
  if (!c.number) return c.column.write(line);
  const std::optional<double> value = c.number(line);
  if (!value) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", c.decimals, *value);
  return text;
}

}  // namespace

const SummaryRow* Summary::find(std::string_view observer, std::size_t condition) const {
  const auto at = std::ranges::find_if(
      rows, [&](const SummaryRow& r) { return r.observer == observer && r.condition == condition; });
  return at == rows.end() ? nullptr : &*at;
}

Summary summarise(std::span<const DataRow> rows, const SummaryOptions& options) {
  const auto isPractice = [](const DataRow& r) { return r.practice; };
  if (!options.practice && std::ranges::any_of(rows, isPractice)) {
    std::vector<DataRow> analysed;
    std::ranges::remove_copy_if(rows, std::back_inserter(analysed), isPractice);
    SummaryOptions all = options;
    all.practice = true;  // none left
    Summary summary = summarise(analysed, all);
    summary.options = options;
    return summary;
  }
  Summary summary;
  summary.options = options;
  summary.conditions = sortedConditions(conditionsOf(rows));
  std::map<std::string, std::size_t> conditionIndex;
  for (std::size_t i = 0; i < summary.conditions.size(); ++i) conditionIndex[summary.conditions[i].label] = i;

  // observer -> condition -> rows, observers in byte order.
  std::map<std::string, std::map<std::size_t, Cell>> cells;
  for (const DataRow& row : rows) cells[row.observer][conditionIndex.at(row.condition)].push_back(&row);
  for (auto& [observer, conditions] : cells)
    for (auto& [index, cell] : conditions)
      std::ranges::sort(cell, {}, [](const DataRow* r) { return std::tie(r->session, r->trial); });
  for (const auto& [observer, unused] : cells) summary.observers.push_back(observer);

  std::vector<SummaryRow> byObserver;
  for (const auto& [observer, conditions] : cells)
    for (const auto& [index, cell] : conditions)
      byObserver.push_back(observerRow(observer, index, summary.conditions[index], cell, options));

  std::vector<SummaryRow> across;
  for (std::size_t index = 0; index < summary.conditions.size(); ++index) {
    std::vector<const SummaryRow*> inCondition;
    for (const SummaryRow& row : byObserver)
      if (row.condition == index) inCondition.push_back(&row);
    across.push_back(acrossRow(index, summary.conditions[index], inCondition, options));
  }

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
  for (const SummaryRow& row : summary.rows) checkFinite(summary, row);
  return summary;
}

std::string outsideWords() { return " outside ±" + std::to_string(outsidePercent) + " %"; }
std::string fastWords() { return " faster than " + std::to_string(fastMs) + " ms"; }

std::string flagText(std::size_t outside, std::size_t fast) {
  std::string text;
  if (outside != 0) text = std::to_string(outside) + outsideWords();
  if (fast != 0) text += (text.empty() ? "" : "; ") + std::to_string(fast) + fastWords();
  return text;
}

std::vector<SummaryLine> summaryLines(const Summary& summary) {
  std::vector<SummaryLine> lines;
  for (const SummaryRow& row : summary.rows) lines.push_back(summaryLine(summary, row));
  return lines;
}

const std::vector<TableVersion<SummaryLine>>& summaryVersions() {
  static const std::vector<TableVersion<SummaryLine>> versions = [] {
    std::vector<LineColumn> v1;
    for (const SummaryColumn& c : makeColumns()) v1.push_back(c.column);
    return std::vector<TableVersion<SummaryLine>>{{1, std::move(v1)}};
  }();
  return versions;
}

std::string summaryCsv(const Summary& summary) { return summaryCsv(summaryLines(summary)); }

std::string summaryCsv(std::span<const SummaryLine> lines) {
  const std::vector<LineColumn>& written = summaryVersions().back().columns;
  std::string text = csvLine(columnNames(written));
  for (const SummaryLine& line : lines) text += formatRow(written, line);
  return text;
}

std::vector<SummaryLine> readSummaryCsv(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, summaryFormat, summaryVersions());
}

std::vector<std::vector<std::string>> summaryTable(const Summary& summary) {
  std::vector<std::vector<std::string>> table(1);
  for (const SummaryColumn& c : columns()) table.front().emplace_back(c.column.name);
  for (const SummaryLine& line : summaryLines(summary)) {
    std::vector<std::string>& cells = table.emplace_back();
    for (const SummaryColumn& c : columns()) cells.push_back(shownCell(c, line));
  }
  return table;
}

std::string summaryText(const Summary& summary) {
  auto table = summaryTable(summary);
  for (auto& row : table)
    for (std::string& cell : row) cell = shownText(cell);
  const auto right = std::make_unique<bool[]>(columns().size());
  for (std::size_t i = 0; i < columns().size(); ++i) right[i] = !columns()[i].text;
  return alignedTable(table, std::span(right.get(), columns().size()));
}

}  // namespace yabane::study
