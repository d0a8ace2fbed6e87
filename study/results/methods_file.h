// <name>_methods.csv, the comparison of adjustment and forced choice that
// `yabane-study summary` writes beside summary.csv (method_comparison.h), as
// a file labs keep (methodsFormat, file_format.h): a MethodLine per row
// holds its cells as the file has them, so that a table of any version
// reads and the latest is written again byte for byte. The columns of
// version 1: observer (ALL in a condition's row), condition, n_observers,
// adjustment_pse_px, choice_pse_px (empty in an ALL row), difference_px,
// difference_ci_low, difference_ci_high, sd_px, loa_low, loa_high (the
// last three empty in an observer's row), each empty where it has no value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "method_comparison.h"
#include "table.h"

namespace yabane::study {

struct MethodLine {
  std::string observer, condition;
  std::int64_t nObservers = 0;
  std::optional<double> adjustmentPsePx, choicePsePx;
  double differencePx = 0;
  std::optional<double> differenceCiLow, differenceCiHigh, sdPx, loaLow, loaHigh;
  friend bool operator==(const MethodLine&, const MethodLine&) = default;
};

// The comparison's rows as the file holds them: the pairs', then the conditions'.
std::vector<MethodLine> methodLines(const MethodComparison& comparison);

// The columns of every version ever written, oldest first; the last is written today.
const std::vector<TableVersion<MethodLine>>& methodsVersions();

std::string methodsCsv(std::span<const MethodLine> lines);

// Every line of a methods file's text, of any version this build reads;
// throws InputError naming the file, line and column of the first value
// that cannot be read, or the file and line of a header of no such version.
std::vector<MethodLine> readMethodsCsv(std::string_view text, const std::string& fileName);

}  // namespace yabane::study
