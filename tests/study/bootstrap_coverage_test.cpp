// The coverage of the intervals yabane-study summary prints, the t interval
// and bootstrap.h's summary method from minimumBootstrapCount values on, on
// seeded data sets at n = 4, 8, 16: each must cover the true mean 95 % of
// the time within 3 Monte-Carlo standard errors (±2.1 points with 1,000 data
// sets). On the clearly skewed population (lognormal σ = 0.5) no method
// holds 95 % at these n; the bootstrap must hold at least the 93 % below
// which the summary would rather print nothing, the t interval is not
// asked to (it holds 91 to 93 %: the table in bootstrap.h). The percentile
// bootstrap, which the summary printed before, fails the same check at n = 4
// (about 80 %), shown below so that the check is known to bite.
#include <gtest/gtest.h>

#include <string>

#include "bootstrap.h"
#include "coverage_simulation.h"

namespace yabane::study::simulation {
namespace {

constexpr std::size_t dataSetCount = 1000;
constexpr std::size_t resampleCount = 999;
constexpr std::uint64_t seed = 2024;

Method summaryMethod() {
  switch (summaryBootstrapMethod) {
    case BootstrapMethod::Percentile: return Percentile;
    case BootstrapMethod::Bca: return Bca;
    case BootstrapMethod::Studentized: return Studentized;
  }
  return Studentized;
}

// Within 3 standard errors of `target`, or, with `atLeast`, not more than 3
// below it.
testing::AssertionResult covers(const Coverage& c, Method m, double target, bool atLeast) {
  const double share = c.share(m), error = 3 * c.standardError(target);
  const bool ok = atLeast ? share >= target - error : std::abs(share - target) <= error;
  return (ok ? testing::AssertionSuccess() : testing::AssertionFailure())
         << methodNames[m] << " covers " << 100 * share << " %, wanted " << (atLeast ? "at least " : "")
         << 100 * target << " % ± " << 100 * error << " (" << c.tallies[m].none << " without an interval)";
}

struct Case {
  Population population;
  double target;
  bool atLeast;
  bool checksT;
};

TEST(BootstrapCoverage, PrintedIntervalsCoverTheTrueMean) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a statistical property, checked by the plain build: the sanitizers look for memory errors and "
                  "undefined behaviour, which the other tests of the same code would meet";
#endif
  const Case cases[] = {
      {normal(), 0.95, false, true},
      {settingsSkew(), 0.95, false, true},
      {strongSkew(), 0.93, true, false},
  };
  for (const Case& c : cases) {
    for (const std::size_t n : {4u, 8u, 16u}) {
      SCOPED_TRACE(c.population.name + ", n = " + std::to_string(n));
      const Coverage coverage = simulation::coverage(c.population, n, dataSetCount, resampleCount, seed);
      if (c.checksT) {
        EXPECT_TRUE(covers(coverage, T, c.target, c.atLeast));
      }
      if (n >= minimumBootstrapCount) {
        EXPECT_TRUE(covers(coverage, summaryMethod(), c.target, c.atLeast));
      }
    }
  }
}

TEST(BootstrapCoverage, TheCheckFailsThePercentileIntervalAtFourValues) {
  const Coverage coverage = simulation::coverage(normal(), 4, dataSetCount, resampleCount, seed);
  EXPECT_FALSE(covers(coverage, Percentile, 0.95, false));
  EXPECT_FALSE(covers(coverage, Percentile, 0.93, true));
}

}  // namespace
}  // namespace yabane::study::simulation
