/*
 * Pairs each observer's adjustment PSE with the forced-choice PSE of the same condition, and for
 * each condition reduces the differences to a mean, its interval, an sd and limits of agreement.
 * compareMethods builds the pair rows and the condition rows in one pass over the summary's
 * conditions. methodsCsv hands them to the file writer, while methodsText lays the same values out
 * as aligned terminal text.
 */
#include "method_comparison.h"

#include <cmath>
#include <map>
#include <memory>

#include "csv.h"
#include "methods_file.h"
#include "shown_text.h"
#include "table.h"
#include "text_table.h"

namespace yabane::study {
namespace {

constexpr double z975 = 1.959963984540054;
// Bland and Altman's limits of agreement: mean +- 1.96 sd, as they and the
// header state it (not the normal quantile to more places).
constexpr double agreementFactor = 1.96;

// Gives none when the adjustment row lacks a standard error or positive degrees of freedom, or the
// fit lacks a PSE interval. Example: se_a 1, se_f 1 and 9 df give variance 2 and df 4 / (1 / 9) =
// 36, so t ≈ 2.03 and the half-width ≈ 2.87 px.
std::optional<Interval> pairInterval(const SummaryRow& a, const FitRow& f, double difference) {
  if (!a.sePx || !a.df || !f.pseCi || *a.df <= 0) return std::nullopt;
  const double seA = *a.sePx, seF = (f.pseCi->high - f.pseCi->low) / (2 * z975);
  const double variance = seA * seA + seF * seF;
  // The negated test also rejects NaN, which fails every comparison.
  if (!(variance > 0)) return std::nullopt;
  // With se_a at 0 the whole spread is the fit's, which counts as known, so the normal quantile
  // serves.
  const double df = seA > 0 ? variance * variance / (std::pow(seA, 4) / *a.df) : INFINITY;
  const double t = std::isfinite(df) ? studentQuantile(df, 0.975) : z975;
  const double half = t * std::sqrt(variance);
  return Interval{difference - half, difference + half};
}

// The caller passes at least one difference, which the unchecked *mean needs. Example: differences
// 2, 4 and 6 give mean 4, sd 2 and limits 0.08 to 7.92.
MethodAgreement agreement(const std::string& condition, const std::vector<double>& differences) {
  MethodAgreement a;
  a.condition = condition;
  a.nObservers = differences.size();
  a.meanDifferencePx = *mean(differences);
  a.meanCi = meanInterval(differences);
  a.sdPx = standardDeviation(differences);
  if (a.sdPx) a.limits = Interval{a.meanDifferencePx - agreementFactor * *a.sdPx,
                                    a.meanDifferencePx + agreementFactor * *a.sdPx};
  return a;
}

std::string cell(const std::optional<double>& value) { return value ? formatNumber(*value) : std::string(); }

}  // namespace

MethodComparison compareMethods(const Summary& adjustment, const FitTable& choice) {
  MethodComparison comparison;
  for (std::size_t c = 0; c < adjustment.conditions.size(); ++c) {
    const SummaryCondition& condition = adjustment.conditions[c];
    std::optional<std::size_t> match;
    for (std::size_t f = 0; f < choice.conditions.size(); ++f) {
      // A later entry with the same label and parameters replaces an earlier match.
      if (choice.conditions[f].label == condition.label && choice.conditions[f].parameters == condition.parameters)
        match = f;
    }
    if (!match) continue;
    std::vector<double> differences;
    for (const std::string& observer : adjustment.observers) {
      const SummaryRow* a = adjustment.find(observer, c);
      const FitRow* f = choice.find(observer, *match);
      // An observer measured by only one method adds neither a pair nor a difference.
      if (!a || !f) continue;
      MethodPair pair{observer, condition.label, a->psePx, f->psePx, f->psePx - a->psePx, std::nullopt};
      pair.differenceCi = pairInterval(*a, *f, pair.differencePx);
      differences.push_back(pair.differencePx);
      comparison.pairs.push_back(std::move(pair));
    }
    if (!differences.empty()) comparison.conditions.push_back(agreement(condition.label, differences));
  }
  return comparison;
}

namespace {

// The cells of each row, the pairs' then the conditions'.
std::vector<std::vector<std::string>> cells(const MethodComparison& comparison) {
  std::vector<std::vector<std::string>> rows;
  for (const MethodPair& p : comparison.pairs) {
    // Each row has eleven cells in methodColumns' order; an observer's row puts 1 in n_observers
    // and leaves sd and limits empty, while a condition's row leaves the two PSE cells empty.
    rows.push_back({p.observer, p.condition, "1", formatNumber(p.adjustmentPsePx), formatNumber(p.choicePsePx),
                    formatNumber(p.differencePx), p.differenceCi ? formatNumber(p.differenceCi->low) : "",
                    p.differenceCi ? formatNumber(p.differenceCi->high) : "", "", "", ""});
  }
  for (const MethodAgreement& a : comparison.conditions) {
    rows.push_back({std::string(allObservers), a.condition, std::to_string(a.nObservers), "", "",
                    formatNumber(a.meanDifferencePx), a.meanCi ? formatNumber(a.meanCi->low) : "",
                    a.meanCi ? formatNumber(a.meanCi->high) : "", cell(a.sdPx),
                    a.limits ? formatNumber(a.limits->low) : "", a.limits ? formatNumber(a.limits->high) : ""});
  }
  return rows;
}

// The columns of the file written today (methods_file.h).
const std::vector<std::string> methodColumns = columnNames(methodsVersions().back().columns);

}  // namespace

std::string methodsCsv(const MethodComparison& comparison) { return methodsCsv(methodLines(comparison)); }

std::string methodsText(const MethodComparison& comparison) {
  std::vector<std::vector<std::string>> rows = {methodColumns};
  for (auto& row : cells(comparison)) {
    for (std::string& value : row) value = shownText(value);
    rows.push_back(std::move(row));
  }
  // A plain bool array, because std::vector<bool> offers no contiguous bools for a span;
  // make_unique value-initialises them to false, so observer and condition stay left-aligned.
  const auto right = std::make_unique<bool[]>(methodColumns.size());
  for (std::size_t i = 2; i < methodColumns.size(); ++i) right[i] = true;
  return alignedTable(rows, std::span(right.get(), methodColumns.size()));
}

}  // namespace yabane::study
