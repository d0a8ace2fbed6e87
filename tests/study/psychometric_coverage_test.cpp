// The coverage of the psychometric fit's intervals (psychometric_fit.h's
// method) on seeded data sets of a simulated observer (fit_coverage.h):
// 200 short data sets (8 levels × 40 trials, the lab's condition), B = 99
// refits each; the PSE and the JND must each be covered 95 % of the time
// within 3 Monte-Carlo standard errors (±4.6 points). The long run behind the method's choice,
// with its table, is yabane-fit-bench --coverage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "fit_coverage.h"

namespace yabane::study::fit_simulation {
namespace {

TEST(PsychometricCoverage, IntervalsCoverThePseAndJnd95PercentOfTheTime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a statistical property, checked by the plain build: the sanitizers look for memory errors and "
                  "undefined behaviour, which the other tests of the same code would meet";
#endif
  constexpr std::size_t dataSets = 200;
  const bool percentile = fitIntervalMethod == FitIntervalMethod::Percentile;
  const Coverage c = coverage({8, 40}, dataSets, 99, 31337, !percentile);
  const double pse = 100.0 * double(percentile ? c.psePercentile : c.pseBca) / dataSets;
  const double jnd = 100.0 * double(percentile ? c.jndPercentile : c.jndBca) / dataSets;
  const double limit = 3 * 100 * std::sqrt(0.95 * 0.05 / dataSets);
  EXPECT_NEAR(pse, 95, limit);
  EXPECT_NEAR(jnd, 95, limit);
  std::printf("coverage: PSE %.1f %%, JND %.1f %% (%zu data sets)\n", pse, jnd, dataSets);
}

}  // namespace
}  // namespace yabane::study::fit_simulation
