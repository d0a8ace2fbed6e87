// fit.csv, the table of psychometric fits that `yabane-study fit` writes, as
// a file labs keep (fitFormat, file_format.h): a FitLine per row holds its
// cells as the file has them, so that a table of any version reads and the
// latest is written again byte for byte. The columns of version 1, in
// order: observer, condition, n_trials, n_levels (empty in an ALL row),
// model (normal, logistic or weibull), alpha, beta, guess, lapse (empty in
// an ALL row), pse_px, pse_ci_low, pse_ci_high, jnd_px, jnd_ci_low,
// jnd_ci_high, ce_px, ce_pct, ce_mm, ce_deg, log_likelihood, deviance,
// deviance_p (each empty where it has no value), flags (fitFlagWords
// joined by "; " in that order, or empty). Observer and condition may be
// empty: a counts table need not name them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fit_table.h"
#include "table.h"

namespace yabane::study {

struct FitLine {
  std::string observer, condition;
  std::int64_t nTrials = 0;
  std::optional<std::int64_t> nLevels;
  std::string model;
  std::optional<double> alpha, beta, guess, lapse;
  double psePx = 0;
  std::optional<double> pseCiLow, pseCiHigh;
  double jndPx = 0;
  std::optional<double> jndCiLow, jndCiHigh, cePx, cePct, ceMm, ceDeg, logLikelihood, deviance, devianceP;
  std::string flags;
  friend bool operator==(const FitLine&, const FitLine&) = default;
};

// The row of the table as fit.csv holds it.
FitLine fitLine(const FitTable& table, const FitRow& row);

// The columns of every version of fit.csv ever written, oldest first; the
// last is written today.
const std::vector<TableVersion<FitLine>>& fitVersions();

std::string fitCsv(std::span<const FitLine> lines);

// Every line of a fit.csv's text, of any version this build reads; throws
// InputError naming the file and line for a header of no such version, and
// the file, line and column of the first value that cannot be read.
std::vector<FitLine> readFitCsv(std::string_view text, const std::string& fileName);

// The name of the line's first number that is not finite, if any.
std::optional<std::string_view> nonFiniteColumn(const FitLine& line);

}  // namespace yabane::study
