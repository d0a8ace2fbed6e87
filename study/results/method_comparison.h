// Adjustment and forced choice compared on the same figures: for each
// observer and condition measured both ways, the PSE by adjustment (the
// mean final length, summary.h) and the PSE of the psychometric fit
// (fit_table.h), both comparison lengths in px, and their difference
// (forced choice - adjustment) with a 95 % interval; and for each condition
// across the observers measured both ways, the mean difference with
// Student's t 95 % interval and the limits of agreement (Bland & Altman,
// Lancet 1986): mean +- 1.96 sd of the differences.
//
// An observer's interval: the difference +- t * sqrt(se_a^2 + se_f^2), se_a
// the adjustment PSE's standard error (sd / sqrt(n), n - 1 degrees of
// freedom), se_f the forced-choice PSE's, read from its 95 % bootstrap
// interval as its width / (2 * 1.959964); t the 97.5 % quantile of
// Student's t with the Welch-Satterthwaite degrees of freedom
// (se_a^2 + se_f^2)^2 / (se_a^4 / (n - 1)), the fit's part taken as known
// (infinite degrees of freedom). None where either PSE has no interval.
//
// Conditions are matched by label and parameters: a label with other
// parameters in the two tables is not the same figure and is left out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "fit_table.h"
#include "statistics.h"
#include "summary.h"

namespace yabane::study {

struct MethodPair {
  std::string observer;
  std::string condition;
  double adjustmentPsePx = 0, choicePsePx = 0, differencePx = 0;
  std::optional<Interval> differenceCi;
};

struct MethodAgreement {
  std::string condition;
  std::size_t nObservers = 0;
  double meanDifferencePx = 0;
  std::optional<Interval> meanCi;      // Student's t; none below two observers or without spread
  std::optional<double> sdPx;          // of the differences; none below two observers
  std::optional<Interval> limits;      // of agreement: mean +- 1.96 sd
};

struct MethodComparison {
  std::vector<MethodPair> pairs;               // in the summary's order of conditions, observers by name
  std::vector<MethodAgreement> conditions;     // the conditions with a pair, in that order
  bool empty() const { return pairs.empty(); }
};

MethodComparison compareMethods(const Summary& adjustment, const FitTable& choice);

// The comparison as CSV: a row per pair, then a row per condition with the
// observer ALL, the columns observer, condition, n_observers,
// adjustment_pse_px, choice_pse_px, difference_px, difference_ci_low,
// difference_ci_high, sd_px, loa_low, loa_high (the limits of agreement).
std::string methodsCsv(const MethodComparison& comparison);

// The same as a text table for the terminal.
std::string methodsText(const MethodComparison& comparison);

}  // namespace yabane::study
