/*
 * Turns the settings taken in an adjustment study into rows of statistics, one per observer and
 * condition plus one ALL row per condition, and writes them as summary.csv, a data dictionary and
 * an aligned table for reading. summarise first rejects a trial taken twice, sorts the conditions,
 * then builds each observer row on its own (observerRow, possibly in parallel). After that it
 * folds each condition's observer rows into its ALL row (acrossRow) and orders the rows. Every row
 * passes through one SummaryLine, and makeColumns' single list of columns drives the CSV writer,
 * the reader of both versions, the dictionary and the shown table. readFlags accepts only what
 * flagText writes, so flags survive a write and read unchanged.
 */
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

#include "bootstrap.h"
#include "csv.h"
#include "parallel.h"
#include "radio_items.h"
#include "summary_input.h"
#include "shown_text.h"
#include "text_table.h"

namespace yabane::study {
namespace {

// One observer's settings in one condition.
using Cell = std::vector<TakenSetting>;

// Throws if a trial of a session was taken twice.
void checkTrialsOnce(const SummaryInput& input) {
  // Each setting as (session index, trial); two settings of one trial of one session give equal
  // pairs.
  std::vector<std::pair<std::uint32_t, std::int64_t>> trials;
  trials.reserve(input.taken());
  for (const auto& [observer, conditions] : input.cells())
    for (const auto& [label, cell] : conditions)
      for (const TakenSetting& s : cell) trials.emplace_back(s.session, s.trial);
  // Sorting puts equal pairs next to each other, so adjacent_find finds a duplicate in one pass:
  // (0,3), (1,2), (0,3) sorts to (0,3), (0,3), (1,2) and stops at the first.
  std::ranges::sort(trials);
  const auto twice = std::ranges::adjacent_find(trials);
  // Only the first duplicate in sort order is reported; the message names it by its session's name
  // and trial.
  if (twice != trials.end())
    throw SummaryError(Message(YABANE_TEXT("study", "%1 appears twice (the same data file given twice?)"),
                               {trialName(input.sessions()[twice->first], twice->second)}));
}

// The condition labels come sorted by byte order from the map, but the key below reorders them.
std::vector<SummaryCondition> sortedConditions(const std::map<std::string, TakenCondition>& taken) {
  std::vector<SummaryCondition> conditions;
  for (const auto& [label, condition] : taken) conditions.push_back({label, condition.parameters});
  // Conditions are ordered by kind, then fin angle, then shaft length; the label only breaks ties,
  // which keeps the order total and the same on every run.
  const auto key = [](const SummaryCondition& c) {
    return std::tuple(c.parameters[Parameter::Kind], c.parameters[Parameter::FinAngle],
                      c.parameters[Parameter::ShaftLength], std::string_view(c.label));
  };
  // A condition's position in this vector is the index that every row's `condition` refers to.
  std::ranges::sort(conditions, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return conditions;
}

// A NaN error in a taken setting marks a size with no calibration; it becomes an empty value here.
std::optional<double> unlessNan(double value) { return std::isnan(value) ? std::nullopt : std::optional(value); }

// The values, if every one is present.
std::optional<std::vector<double>> allOf(const std::vector<std::optional<double>>& values) {
  // One missing value makes the whole set missing, so a mean in mm or degrees is never taken over
  // only some of the settings.
  std::vector<double> out;
  for (const auto& v : values) {
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

// The mean of values that are all present, and its t interval.
void describeError(const std::vector<std::optional<double>>& values, std::optional<double>& meanOut,
                   std::optional<Interval>& interval) {
  // Mean and interval are both empty when any value is missing; meanInterval is also empty for
  // values that do not vary.
  const auto all = allOf(values);
  meanOut = all ? mean(*all) : std::nullopt;
  interval = all ? meanInterval(*all) : std::nullopt;
}

// The constant errors of a row's values in each unit: of the settings, or
// of the observers' constant errors.
struct Errors {
  // The px errors are always present, since the shaft length is always known; the other units may
  // lack a calibration.
  std::vector<double> px;
  std::vector<std::optional<double>> pct, mm, deg;
};

// The statistics of the values themselves (final lengths, or the
// observers' PSEs): the PSE, median, SD, SE, df, both intervals and the
// constant error in each unit with its t intervals.
void describe(SummaryRow& out, std::span<const double> values, const Errors& errors, std::int32_t shaft,
              const SummaryOptions& options, const std::string& condition) {
  // Dereferenced without a check: describe needs at least one value.
  out.psePx = *mean(values);
  out.medianPx = *median(values);
  out.sdPx = standardDeviation(values);
  out.sePx = standardError(values);
  // The t interval's degrees of freedom, n - 1, left empty for a single value.
  if (values.size() >= 2) out.df = double(values.size() - 1);
  out.ci = meanInterval(values);
  // A single value is not flagged, since one value has no spread to speak of; only two or more
  // equal values are.
  out.flags.noSpread = values.size() >= 2 && !varies(values);
  // No bootstrap is run for values that do not vary. A count below minimumBootstrapCount is
  // flagged instead, so the empty interval has a stated reason.
  if (options.bootstrapResamples > 0 && varies(values)) {
    if (values.size() < minimumBootstrapCount) {
      out.flags.fewForBootstrap = true;
    } else {
      // The generator is made from the seed, observer and condition label, not shared, so a row's
      // bootstrap draws do not depend on which rows ran before it or on which thread.
      Random random = rowRandom(options.seed, out.observer, condition);
      out.bootstrap = bootstrapMeanInterval(values, summaryBootstrapMethod, options.bootstrapResamples, random);
    }
  }
  // For an ALL row psePx is the mean of the observers' PSEs, so this equals the mean of their
  // constant errors.
  out.cePx = out.psePx - shaft;
  // A shaft of 0 leaves cePct empty instead of dividing by zero. Shaft 100 and PSE 110 give cePx
  // 10 and cePct 10.
  if (shaft != 0) out.cePct = 100 * out.cePx / shaft;
  // The px interval is taken from the individual errors (settings or observers), not from the PSEs
  // shifted by the shaft.
  out.ceCi = meanInterval(errors.px);
  // cePct is already set from the PSE, so only the interval of the percent errors is kept.
  std::optional<double> unused;
  describeError(errors.pct, unused, out.cePctCi);
  describeError(errors.mm, out.ceMm, out.ceMmCi);
  describeError(errors.deg, out.ceDeg, out.ceDegCi);
}

// One observer's row in one condition, from the observer's settings in the order the caller sorted
// them.
SummaryRow observerRow(const std::string& observer, std::size_t index, const SummaryCondition& condition,
                       const Cell& cell, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = observer;
  out.condition = index;
  out.nObservers = 1;
  // The shaft length is the true length every setting is compared against.
  const std::int32_t shaft = condition.parameters[Parameter::ShaftLength];
  std::vector<double> all, ascending, descending;
  Errors errors;
  for (const TakenSetting& taken : cell) {
    const double px = taken.finalLength;
    // The error in whole px is widened to 64 bits, so the subtraction and the product with 100
    // below cannot overflow a 32-bit int.
    const std::int64_t errorPx = std::int64_t{taken.finalLength} - shaft;
    // The outside test compares 100·|error| with outsidePercent·|shaft| in integers, with no
    // division. An error of exactly outsidePercent % of the shaft is not outside; one px more is.
    const Setting setting{px, double(errorPx), unlessNan(taken.errorPct),
                          100 * std::abs(errorPx) > outsidePercent * std::abs(std::int64_t{shaft}),
                          taken.fast};
    // The row keeps every setting, which lets the caller free the cell afterwards.
    out.settings.push_back(setting);
    out.flags.outside += setting.outside;
    out.flags.fast += setting.fast;
    all.push_back(px);
    errors.px.push_back(setting.errorPx);
    errors.pct.push_back(setting.errorPct);
    (taken.series == Series::Ascending ? ascending : descending).push_back(px);
    errors.mm.push_back(unlessNan(taken.errorMm));
    errors.deg.push_back(unlessNan(taken.errorDeg));
  }
  // nSettings counts all settings, of both series.
  out.nSettings = all.size();
  describe(out, all, errors, shaft, options, condition.label);
  out.ascMeanPx = mean(ascending);
  out.descMeanPx = mean(descending);
  out.nAsc = ascending.size();
  out.nDesc = descending.size();
  // The difference exists only when both series have at least one setting.
  if (out.ascMeanPx && out.descMeanPx) out.seriesDiffPx = *out.ascMeanPx - *out.descMeanPx;
  // Welch's interval does not assume the two series spread alike; it is empty unless each series
  // has two settings and at least one varies.
  out.seriesCi = welchInterval(ascending, descending);
  out.seriesDf = welchDegreesOfFreedom(ascending, descending);
  // Flagged only in the case where Welch's interval is empty because both series have two or more
  // settings, all equal within each series.
  out.flags.seriesNoSpread = ascending.size() >= 2 && descending.size() >= 2 && !varies(ascending) &&
                             !varies(descending);
  return out;
}

// The ALL row of one condition, from that condition's observer rows; each observer counts once,
// whatever their number of settings.
SummaryRow acrossRow(std::size_t index, const SummaryCondition& condition,
                     const std::vector<const SummaryRow*>& observers, const SummaryOptions& options) {
  SummaryRow out;
  out.observer = allObservers;
  out.condition = index;
  out.nObservers = observers.size();
  std::vector<double> pses;
  Errors errors;
  for (const SummaryRow* row : observers) {
    // The values described are the observers' PSEs, so the t and bootstrap intervals are across
    // observers.
    pses.push_back(row->psePx);
    errors.px.push_back(row->cePx);
    errors.pct.push_back(row->cePct);
    errors.mm.push_back(row->ceMm);
    errors.deg.push_back(row->ceDeg);
    // The counts of settings and flags are summed, so the ALL row shows the totals behind it.
    out.nSettings += row->nSettings;
    out.flags.outside += row->flags.outside;
    out.flags.fast += row->flags.fast;
  }
  // describe draws the ALL row's bootstrap from its own generator, made from allObservers and the
  // label.
  describe(out, pses, errors, condition.parameters[Parameter::ShaftLength], options, condition.label);
  // The series over the observers with both, every value over the same ones.
  std::vector<double> asc, desc, diffs;
  for (const SummaryRow* row : observers) {
    // Observers without both series are skipped for all three lists, so the mean of the
    // differences equals the difference of the means.
    if (!row->seriesDiffPx) continue;
    asc.push_back(*row->ascMeanPx);
    desc.push_back(*row->descMeanPx);
    diffs.push_back(*row->seriesDiffPx);
    // nAsc and nDesc count only the settings of the observers used here, not those of the skipped
    // observers.
    out.nAsc += row->nAsc;
    out.nDesc += row->nDesc;
  }
  out.seriesObservers = diffs.size();
  out.ascMeanPx = mean(asc);
  out.descMeanPx = mean(desc);
  out.seriesDiffPx = mean(diffs);
  // A paired t interval: the observers' own differences with n - 1 degrees of freedom, not
  // Welch's.
  out.seriesCi = meanInterval(diffs);
  if (diffs.size() >= 2) out.seriesDf = double(diffs.size() - 1);
  // Flagged when two or more observers all have the same difference, the case meanInterval leaves
  // empty.
  out.flags.seriesNoSpread = diffs.size() >= 2 && !varies(diffs);
  return out;
}

// Flattens a row into the line the CSV and table write, taking kind, fin angle and shaft from its
// condition.
SummaryLine summaryLine(const Summary& summary, const SummaryRow& row) {
  const SummaryCondition& condition = summary.conditions[row.condition];
  const auto low = [](const std::optional<Interval>& i) { return i ? std::optional(i->low) : std::nullopt; };
  const auto high = [](const std::optional<Interval>& i) { return i ? std::optional(i->high) : std::nullopt; };
  // An ALL row's median and SD are across observers, and they go to their own members so each CSV
  // column has one meaning.
  const bool across = row.acrossObservers();
  SummaryLine line;
  line.observer = row.observer;
  line.condition = condition.label;
  line.kind = condition.parameters[Parameter::Kind];
  line.finAngle = condition.parameters[Parameter::FinAngle];
  line.shaftLength = condition.parameters[Parameter::ShaftLength];
  line.nSettings = row.nSettings;
  line.nObservers = row.nObservers;
  line.psePx = row.psePx;
  (across ? line.medianBetweenPx : line.medianPx) = row.medianPx;
  (across ? line.sdBetweenPx : line.sdPx) = row.sdPx;
  line.sePx = row.sePx;
  line.df = row.df;
  // An empty interval gives two empty ends, which the CSV writes as empty cells.
  line.ciLowPx = low(row.ci);
  line.ciHighPx = high(row.ci);
  line.bootLowPx = low(row.bootstrap);
  line.bootHighPx = high(row.bootstrap);
  line.cePx = row.cePx;
  line.cePct = row.cePct;
  line.ceCiLowPct = low(row.cePctCi);
  line.ceCiHighPct = high(row.cePctCi);
  line.ceMm = row.ceMm;
  line.ceCiLowMm = low(row.ceMmCi);
  line.ceCiHighMm = high(row.ceMmCi);
  line.ceDeg = row.ceDeg;
  line.ceCiLowDeg = low(row.ceDegCi);
  line.ceCiHighDeg = high(row.ceDegCi);
  line.ascMeanPx = row.ascMeanPx;
  line.descMeanPx = row.descMeanPx;
  line.nAsc = row.nAsc;
  line.nDesc = row.nDesc;
  line.seriesObservers = row.seriesObservers;
  line.seriesDiffPx = row.seriesDiffPx;
  line.seriesDf = row.seriesDf;
  line.seriesCiLowPx = low(row.seriesCi);
  line.seriesCiHighPx = high(row.seriesCi);
  line.flags = row.flags;
  return line;
}

using LineColumn = Column<SummaryLine>;

// A column of the summary, as summary.csv has it, with how the table for
// reading shows its cells: a text on the left, a count as written, a number
// to the column's decimals; whether that table shows the column at all (it
// leaves out the less used ones, which summary.csv holds); and what the
// column means, for the data dictionary.
struct SummaryColumn {
  // The column's name and its CSV writer and reader.
  LineColumn column;
  // Text columns are aligned left in the table for reading; counts and numbers are aligned right.
  bool text = false;
  int decimals = 0;
  // A number column's value of a line (none for an empty cell); no
  // function for the columns of texts and counts.
  std::function<std::optional<double>(const SummaryLine&)> number;
  // A hidden column is still written to summary.csv and the dictionary; only the table for reading
  // leaves it out.
  bool shown = true;
  SummaryColumnInfo info;
};

// Text and count columns have no number function, so shownCell writes them as the CSV does and
// checkFinite skips them.
SummaryColumn textCell(LineColumn column) { return {std::move(column), true, 0, nullptr, true, {}}; }
SummaryColumn countCell(LineColumn column, bool shown = true) {
  return {std::move(column), false, 0, nullptr, shown, {}};
}

// A plain double is always present; it is wrapped as an optional so every number column reads
// alike.
SummaryColumn numberCell(std::string_view name, double SummaryLine::*member, int decimals) {
  return {numberColumn(name, member), false, decimals,
          [member](const SummaryLine& line) { return std::optional(line.*member); }, true, {}};
}

// An optional number: an empty value gives an empty cell.
SummaryColumn numberCell(std::string_view name, std::optional<double> SummaryLine::*member, int decimals,
                         bool shown = true) {
  return {optionalNumberColumn(name, member), false, decimals,
          [member](const SummaryLine& line) { return line.*member; }, shown, {}};
}

// The column with its entry in the data dictionary.
SummaryColumn described(SummaryColumn c, std::string_view unit, SummaryRows rows, std::string_view meaning) {
  // The dictionary entry takes its name from the column, so the two cannot differ.
  c.info = {c.column.name, unit, rows, meaning};
  return c;
}

// A count that may be absent: empty, or a whole number.
LineColumn optionalCountColumn(std::string_view name, std::optional<std::size_t> SummaryLine::*member) {
  // An empty text reads as no count, and no count writes as an empty text.
  return {name, [member](const SummaryLine& l) { return l.*member ? std::to_string(*(l.*member)) : std::string(); },
          [member](SummaryLine& l, const std::string& t) {
            l.*member = t.empty() ? std::nullopt : std::optional(readWhole<std::size_t>(t));
          }};
}

// The figure kind by the renderer's name; read from the name or the index.
LineColumn kindNameColumn() {
  // Writes the kind's name from kindItems when the index is in range, otherwise the bare number.
  return {"kind",
          [](const SummaryLine& l) {
            return l.kind >= 0 && std::size_t(l.kind) < std::size(kindItems) ? std::string(kindItems[std::size_t(l.kind)])
                                                                             : std::to_string(l.kind);
          },
          [](SummaryLine& l, const std::string& t) {
            // Reads a name first and falls back to a whole number, so a kind written as an index
            // also reads.
            const auto item = radioItem(kindItems, t);
            l.kind = item ? *item : readWhole<std::int32_t>(t);
          }};
}

// The flag texts besides the counts, in the order flagText writes them.
constexpr std::string_view noSpreadWords = "no spread";
// These texts and fewForBootstrapWords must match flagText's items exactly, since readFlags
// compares items to them.
constexpr std::string_view seriesNoSpreadWords = "no spread in the series";
std::string fewForBootstrapWords() { return "no bootstrap below n = " + std::to_string(minimumBootstrapCount); }

// The count just before the words in the item; none if the item is not
// "<count><words>" with a count written as std::to_string writes it.
std::optional<std::size_t> countOf(std::string_view item, std::string_view words) {
  // The item must be longer than the words, so at least one character is left for the count.
  if (item.size() <= words.size() || !item.ends_with(words)) return std::nullopt;
  const std::string_view digits = item.substr(0, item.size() - words.size());
  std::size_t count = 0;
  // from_chars must take every remaining character: "12" plus the words gives 12, but "1x2" or an
  // empty count gives none.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return count;
}

// The flags from their text, which must be what flagText writes.
void readFlags(SummaryLine& line, const std::string& text) {
  // Starts from no flags, so an item left unmatched sets nothing and the check below catches it.
  RowFlags flags;
  for (std::size_t at = 0; at < text.size();) {
    // Items are split at "; ", the separator flagText puts between them; the last item ends at the
    // text's end.
    const std::size_t end = std::min(text.find("; ", at), text.size());
    const std::string_view item = std::string_view(text).substr(at, end - at);
    if (item == noSpreadWords) flags.noSpread = true;
    else if (item == seriesNoSpreadWords) flags.seriesNoSpread = true;
    else if (item == fewForBootstrapWords()) flags.fewForBootstrap = true;
    else if (const auto n = countOf(item, outsideWords())) flags.outside = *n;
    else if (const auto n = countOf(item, fastWords())) flags.fast = *n;
    // Skips the two characters of the separator.
    at = end + 2;
  }
  // The flags must write back to the same text, so unknown items, another order, a repeated item
  // or a count with a leading zero are rejected. A text with the fast count before "no spread"
  // fails, since flagText puts "no spread" first.
  if (flagText(flags) != text)
    throw BadValue{Message(YABANE_TEXT("study", "%1 is not a list of flags as \"%2\""),
                           {quotedText(text), flagText({.outside = 2, .fast = 1, .noSpread = true})})};
  // The line's flags are set only once the text has passed the check.
  line.flags = flags;
}

// How version 1 wrote a statistic that means one thing in an observer's row
// and another in an ALL row, in one column: each row's value in its own
// member. The observer column comes first, so a row's kind is known.
LineColumn sharedColumn(std::string_view name, std::optional<double> SummaryLine::*own,
                        std::optional<double> SummaryLine::*between) {
  // The member is chosen per line by whether the row is ALL, so it relies on the observer column
  // having been read already.
  const auto member = [own, between](const SummaryLine& l) { return l.observer == allObservers ? between : own; };
  return {name, [member](const SummaryLine& l) { return l.*member(l) ? formatNumber(*(l.*member(l))) : std::string(); },
          [member](SummaryLine& l, const std::string& t) { l.*member(l) = readOptionalNumber(t); }};
}

// The columns of version 1, which wrote the kind as its index, one column n
// for settings or observers, and the flags' counts only.
std::vector<LineColumn> versionOneColumns() {
  using L = SummaryLine;
  // Version 1's column order; it is used only to read old files, since writing uses the newest
  // version.
  return {
      textColumn("observer", &L::observer),
      textColumn("condition", &L::condition),
      wholeColumn("kind", &L::kind),
      wholeColumn("fin_angle", &L::finAngle),
      wholeColumn("shaft_length", &L::shaftLength),
      {"n", [](const L& l) { return std::to_string(l.observer == allObservers ? l.nObservers : l.nSettings); },
       [](L& l, const std::string& t) {
         (l.observer == allObservers ? l.nObservers : l.nSettings) = readWhole<std::size_t>(t);
         // Version 1's n holds settings in an observer row and observers in an ALL row; an
         // observer row always stands for one observer.
         if (l.observer != allObservers) l.nObservers = 1;
       }},
      numberColumn("pse_px", &L::psePx),
      sharedColumn("median_px", &L::medianPx, &L::medianBetweenPx),
      sharedColumn("sd_px", &L::sdPx, &L::sdBetweenPx),
      optionalNumberColumn("ci_low_px", &L::ciLowPx),
      optionalNumberColumn("ci_high_px", &L::ciHighPx),
      optionalNumberColumn("boot_low_px", &L::bootLowPx),
      optionalNumberColumn("boot_high_px", &L::bootHighPx),
      numberColumn("ce_px", &L::cePx),
      optionalNumberColumn("ce_pct", &L::cePct),
      optionalNumberColumn("ce_mm", &L::ceMm),
      optionalNumberColumn("ce_deg", &L::ceDeg),
      optionalNumberColumn("asc_mean_px", &L::ascMeanPx),
      optionalNumberColumn("desc_mean_px", &L::descMeanPx),
      optionalNumberColumn("series_diff_px", &L::seriesDiffPx),
      optionalNumberColumn("series_ci_low_px", &L::seriesCiLowPx),
      optionalNumberColumn("series_ci_high_px", &L::seriesCiHighPx),
      {"flags", [](const L& l) { return flagText({.outside = l.flags.outside, .fast = l.flags.fast}); }, readFlags},
  };
}

// The columns written today. Numbers are shown to two decimals, angles in
// degrees to three.
std::vector<SummaryColumn> makeColumns() {
  using L = SummaryLine;
  // Which rows a column has a value in, for the dictionary: all, observer rows only, or ALL rows
  // only.
  constexpr auto every = SummaryRows::Every, own = SummaryRows::Observer, across = SummaryRows::Across;
  // This order is the order of summary.csv's columns, the dictionary and the table for reading.
  return {
      described(textCell(textColumn("observer", &L::observer)), "", every,
                "the observer's name, or ALL in the row across observers"),
      described(textCell(textColumn("condition", &L::condition)), "", every, "the condition's label"),
      described(textCell(kindNameColumn()), "", every, "the figure kind: inward, outward, stacked or brentano"),
      described(countCell(wholeColumn("fin_angle", &L::finAngle)), "degree", every, "the fins' angle"),
      described(countCell(wholeColumn("shaft_length", &L::shaftLength)), "px", every, "the shaft's true length"),
      described(countCell(wholeColumn("n_settings", &L::nSettings)), "count", every,
                "the settings behind the row: the observer's in the condition, or all the observers' in an ALL row"),
      described(countCell(wholeColumn("n_observers", &L::nObservers)), "count", every,
                "the observers behind the row: 1, or in an ALL row those with settings in the condition"),
      described(numberCell("pse_px", &L::psePx, 2), "px", every,
                "the point of subjective equality: the mean of the observer's final lengths, or in an ALL row the "
                "mean of the observers' PSEs, each observer counting once"),
      described(numberCell("median_px", &L::medianPx, 2, false), "px", own, "the median of the observer's final lengths"),
      described(numberCell("median_between_px", &L::medianBetweenPx, 2, false), "px", across,
                "the median of the observers' PSEs"),
      described(numberCell("sd_px", &L::sdPx, 2), "px", own,
                "the standard deviation of the observer's final lengths (n - 1 in the denominator); empty for one "
                "setting"),
      described(numberCell("sd_between_px", &L::sdBetweenPx, 2), "px", across,
                "the standard deviation of the observers' PSEs (n - 1 in the denominator); empty for one observer"),
      described(numberCell("se_px", &L::sePx, 2, false), "px", every,
                "the standard error of pse_px: the standard deviation over the square root of n (sd_px, n_settings; "
                "in an ALL row sd_between_px, n_observers)"),
      described(numberCell("df", &L::df, 2, false), "count", every,
                "the degrees of freedom of the t interval of pse_px: n_settings - 1, or n_observers - 1 in an ALL "
                "row"),
      described(numberCell("ci_low_px", &L::ciLowPx, 2), "px", every,
                "the lower end of Student's t 95 % interval of pse_px (pse_px - t(0.975; df) se_px); empty for one "
                "value or no spread"),
      described(numberCell("ci_high_px", &L::ciHighPx, 2), "px", every, "the upper end of that interval"),
      described(numberCell("boot_low_px", &L::bootLowPx, 2), "px", every,
                "the lower end of the bootstrap 95 % interval of pse_px (summary.json names the method, the "
                "resamples and the seed); empty for too few values or no spread, which the flags say"),
      described(numberCell("boot_high_px", &L::bootHighPx, 2), "px", every, "the upper end of that interval"),
      described(numberCell("ce_px", &L::cePx, 2), "px", every, "the constant error: pse_px - shaft_length"),
      described(numberCell("ce_pct", &L::cePct, 2), "%", every,
                "ce_px in % of shaft_length; empty for a shaft of 0"),
      described(numberCell("ce_ci_low_pct", &L::ceCiLowPct, 2, false), "%", every,
                "the lower end of Student's t 95 % interval of ce_pct: of the settings' error_pct, or in an ALL row "
                "of the observers' ce_pct"),
      described(numberCell("ce_ci_high_pct", &L::ceCiHighPct, 2, false), "%", every, "the upper end of that interval"),
      described(numberCell("ce_mm", &L::ceMm, 2), "mm", every,
                "the constant error in mm: the mean of the settings' errors in mm (error_px / px_per_mm), or in an "
                "ALL row of the observers' ce_mm; empty unless every setting has a calibration"),
      described(numberCell("ce_ci_low_mm", &L::ceCiLowMm, 2, false), "mm", every,
                "the lower end of Student's t 95 % interval of ce_mm, of the same values"),
      described(numberCell("ce_ci_high_mm", &L::ceCiHighMm, 2, false), "mm", every, "the upper end of that interval"),
      described(numberCell("ce_deg", &L::ceDeg, 3), "degree", every,
                "the constant error in degrees of visual angle: the mean of the settings' error_deg, or in an ALL "
                "row of the observers' ce_deg; empty unless every setting has a calibration and a viewing distance"),
      described(numberCell("ce_ci_low_deg", &L::ceCiLowDeg, 3, false), "degree", every,
                "the lower end of Student's t 95 % interval of ce_deg, of the same values"),
      described(numberCell("ce_ci_high_deg", &L::ceCiHighDeg, 3, false), "degree", every,
                "the upper end of that interval"),
      described(numberCell("asc_mean_px", &L::ascMeanPx, 2, false), "px", every,
                "the mean final length of the ascending series: of the observer's settings, or in an ALL row the "
                "mean of the series observers' means"),
      described(numberCell("desc_mean_px", &L::descMeanPx, 2, false), "px", every,
                "the same for the descending series"),
      described(countCell(optionalCountColumn("n_asc", &L::nAsc), false), "count", every,
                "the settings behind asc_mean_px"),
      described(countCell(optionalCountColumn("n_desc", &L::nDesc), false), "count", every,
                "the settings behind desc_mean_px"),
      described(countCell(optionalCountColumn("series_observers", &L::seriesObservers), false), "count", across,
                "the observers with both series, over whom the ALL row's series values are all taken"),
      described(numberCell("series_diff_px", &L::seriesDiffPx, 2), "px", every,
                "asc_mean_px - desc_mean_px: in an ALL row also the mean of the series observers' own differences"),
      described(numberCell("series_df", &L::seriesDf, 2, false), "count", every,
                "the degrees of freedom of the series interval: Welch-Satterthwaite's in an observer's row, "
                "series_observers - 1 in an ALL row"),
      described(numberCell("series_ci_low_px", &L::seriesCiLowPx, 2, false), "px", every,
                "the lower end of the 95 % interval of series_diff_px: Welch's in an observer's row, Student's t of "
                "the observers' differences (paired) in an ALL row"),
      described(numberCell("series_ci_high_px", &L::seriesCiHighPx, 2, false), "px", every,
                "the upper end of that interval"),
      described(textCell({"flags", [](const L& line) { return flagText(line.flags); }, readFlags}), "", every,
                "what a person should look at, joined by '; ': 'no spread' (the values of pse_px are all equal: no "
                "interval), 'no spread in the series' (no interval of series_diff_px, its values all equal), "
                "'no bootstrap below n = N', and the counts of settings outside ±50 % of the shaft "
                "length and of answers faster than 300 ms; never a reason to leave a setting out"),
  };
}

// Built once, on the first call, and shared afterwards; a function-local static is initialised
// once even when several threads call it.
const std::vector<SummaryColumn>& columns() {
  static const std::vector<SummaryColumn> all = makeColumns();
  return all;
}

// Throws unless every number of the row is finite. A data row's numbers are
// finite, and so are the sizes in mm and degrees derived from them within
// the ranges of units.h; rows from elsewhere may be out of them.
void checkFinite(const Summary& summary, const SummaryRow& row) {
  // Checks the row as written, so each number column that would print a value is tested.
  const SummaryLine line = summaryLine(summary, row);
  for (const SummaryColumn& c : columns()) {
    // Text and count columns have no number function and are skipped.
    const std::optional<double> value = c.number ? c.number(line) : std::nullopt;
    if (value && !std::isfinite(*value))
      throw SummaryError(Message(
          YABANE_TEXT("study", "observer %1, condition %2: %3 is not a finite number; the px_per_mm or "
                               "viewing_distance_mm of its data rows is out of range"),
          {quotedText(line.observer), quotedText(line.condition), std::string(c.column.name)}));
  }
}

// A cell of the table for reading.
std::string shownCell(const SummaryColumn& c, const SummaryLine& line) {
  // Text and count cells appear exactly as summary.csv writes them.
  if (!c.number) return c.column.write(line);
  const std::optional<double> value = c.number(line);
  if (!value) return {};
  char text[64];
  // Fixed decimals, rounded by printf: 12.3456 in a two-decimal column shows as 12.35.
  std::snprintf(text, sizeof text, "%.*f", c.decimals, *value);
  return text;
}

}  // namespace

// A linear search over the rows; null when that observer has no row in that condition.
const SummaryRow* Summary::find(std::string_view observer, std::size_t condition) const {
  const auto at = std::ranges::find_if(
      rows, [&](const SummaryRow& r) { return r.observer == observer && r.condition == condition; });
  return at == rows.end() ? nullptr : &*at;
}

// The SummaryInput is given the practice option and collects every data row before the summary is
// made.
Summary summarise(std::span<const DataRow> rows, const SummaryOptions& options) {
  SummaryInput input(options.practice);
  for (const DataRow& row : rows) input.add(row);
  return summarise(std::move(input), options);
}

Summary summarise(SummaryInput&& input, const SummaryOptions& options) {
  // Checked first, so no statistics are computed over a duplicated data file.
  checkTrialsOnce(input);
  Summary summary;
  summary.options = options;
  // The copy of the options records the practice setting the input used.
  summary.options.practice = input.practice();
  summary.conditions = sortedConditions(input.conditions());
  // The keys point into summary.conditions' labels, which stay in place since that vector is not
  // changed afterwards.
  std::map<std::string_view, std::size_t> conditionIndex;
  for (std::size_t i = 0; i < summary.conditions.size(); ++i) conditionIndex[summary.conditions[i].label] = i;

  // Observers in byte order, each observer's conditions in table order.
  SummaryInput::Cells cells = input.takeCells();
  // Pointers into the map's nodes stay valid, since the map is not changed while they are used.
  std::vector<std::tuple<const std::string*, std::size_t, Cell*>> work;
  for (auto& [observer, conditions] : cells) {
    summary.observers.push_back(observer);
    const std::size_t first = work.size();
    for (auto& [label, cell] : conditions) work.emplace_back(&observer, conditionIndex.at(label), &cell);
    // Only this observer's slice is sorted, by condition index, so rows run by observer and then
    // by table order.
    std::sort(work.begin() + std::ptrdiff_t(first), work.end(),
              [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
  }
  std::vector<SummaryRow> byObserver(work.size());
  // Each index writes only its own row and its own cell and only reads the rest, so the calls
  // share no written state.
  forEachInParallel(work.size(), options.threads, [&](std::size_t i) {
    const auto [observer, index, cell] = work[i];
    // Each cell's settings in the order of session and trial.
    std::ranges::sort(*cell, {}, [&](const TakenSetting& s) {
      return std::tuple(std::string_view(input.sessions()[s.session]), s.trial);
    });
    byObserver[i] = observerRow(*observer, index, summary.conditions[index], *cell, options);
    // Swapping with an empty vector frees the cell's memory, since its settings are now held in
    // the row.
    Cell().swap(*cell);  // its settings are in the row now
  });

  // Each condition's observer rows, in observer order.
  std::vector<std::vector<std::size_t>> inCondition(summary.conditions.size());
  // byObserver is in observer order, so each condition's list is too.
  for (std::size_t i = 0; i < byObserver.size(); ++i) inCondition[byObserver[i].condition].push_back(i);
  std::vector<SummaryRow> across;
  for (std::size_t index = 0; index < summary.conditions.size(); ++index) {
    std::vector<const SummaryRow*> rows;
    for (const std::size_t i : inCondition[index]) rows.push_back(&byObserver[i]);
    // Every condition gets an ALL row.
    across.push_back(acrossRow(index, summary.conditions[index], rows, options));
  }

  summary.rows.reserve(byObserver.size() + across.size());
  // ByObserver puts all observer rows first and the ALL rows last; otherwise each condition's
  // observer rows are followed by its ALL row.
  if (options.order == SummaryOrder::ByObserver) {
    summary.rows = std::move(byObserver);
    std::ranges::move(across, std::back_inserter(summary.rows));
  } else {
    for (std::size_t index = 0; index < summary.conditions.size(); ++index) {
      for (const std::size_t i : inCondition[index]) summary.rows.push_back(std::move(byObserver[i]));
      summary.rows.push_back(std::move(across[index]));
    }
  }
  // The first non-finite number throws; this runs after the rows are ordered, so the summary is
  // never returned with one.
  for (const SummaryRow& row : summary.rows) checkFinite(summary, row);
  return summary;
}

// Starts with a space so that a count followed by these words reads naturally, and countOf splits
// at exactly this text.
std::string outsideWords() { return " outside ±" + std::to_string(outsidePercent) + " %"; }
std::string fastWords() { return " faster than " + std::to_string(fastMs) + " ms"; }

// A fixed order, which readFlags' round-trip check relies on. The counts appear only when
// non-zero, and no flags give an empty text.
std::string flagText(const RowFlags& flags) {
  std::vector<std::string> items;
  if (flags.noSpread) items.emplace_back(noSpreadWords);
  if (flags.seriesNoSpread) items.emplace_back(seriesNoSpreadWords);
  if (flags.fewForBootstrap) items.push_back(fewForBootstrapWords());
  if (flags.outside != 0) items.push_back(std::to_string(flags.outside) + outsideWords());
  if (flags.fast != 0) items.push_back(std::to_string(flags.fast) + fastWords());
  std::string text;
  // Items are joined with "; ", with no separator before the first.
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

std::vector<SummaryLine> summaryLines(const Summary& summary) {
  std::vector<SummaryLine> lines;
  for (const SummaryRow& row : summary.rows) lines.push_back(summaryLine(summary, row));
  return lines;
}

// Built once. The version 2 columns come from a fresh makeColumns; versions are listed oldest
// first, so back() is the newest.
const std::vector<TableVersion<SummaryLine>>& summaryVersions() {
  static const std::vector<TableVersion<SummaryLine>> versions = [] {
    std::vector<LineColumn> v2;
    for (const SummaryColumn& c : makeColumns()) v2.push_back(c.column);
    return std::vector<TableVersion<SummaryLine>>{{1, versionOneColumns()}, {2, std::move(v2)}};
  }();
  return versions;
}

std::vector<SummaryColumnInfo> summaryColumnInfo() {
  std::vector<SummaryColumnInfo> info;
  for (const SummaryColumn& c : columns()) info.push_back(c.info);
  return info;
}

std::string summaryCsv(const Summary& summary) { return summaryCsv(summaryLines(summary)); }

std::string summaryCsv(std::span<const SummaryLine> lines) {
  // Always writes the newest version's columns, with a header of their names.
  const std::vector<LineColumn>& written = summaryVersions().back().columns;
  std::string text = csvLine(columnNames(written));
  for (const SummaryLine& line : lines) text += formatRow(written, line);
  return text;
}

// Reads any version listed in summaryVersions.
std::vector<SummaryLine> readSummaryCsv(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, summaryFormat, summaryVersions());
}

std::vector<std::vector<std::string>> summaryTable(const Summary& summary) {
  // The first row holds the names of the shown columns; each line then gives one row of shown
  // cells.
  std::vector<std::vector<std::string>> table(1);
  for (const SummaryColumn& c : columns())
    if (c.shown) table.front().emplace_back(c.column.name);
  for (const SummaryLine& line : summaryLines(summary)) {
    std::vector<std::string>& cells = table.emplace_back();
    for (const SummaryColumn& c : columns())
      if (c.shown) cells.push_back(shownCell(c, line));
  }
  return table;
}

std::string summaryText(const Summary& summary) {
  // Each cell goes through shownText before alignment.
  auto table = summaryTable(summary);
  for (auto& row : table)
    for (std::string& cell : row) cell = shownText(cell);
  const std::size_t count = table.front().size();
  // A bool array rather than std::vector<bool>, whose packed bits cannot be viewed as a span of
  // bool.
  const auto right = std::make_unique<bool[]>(count);
  std::size_t i = 0;
  for (const SummaryColumn& c : columns())
    if (c.shown) right[i++] = !c.text;
  return alignedTable(table, std::span(right.get(), count));
}

}  // namespace yabane::study
