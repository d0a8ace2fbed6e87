// How often the psychometric fit's 95 % intervals (psychometric_fit.h) cover
// the PSE and JND of the simulated observer that made the data: a normal
// observer, α = 100 px, β = 10 px, γ = λ = 0.02, asked at `levels` levels
// from 80 to 120 px in equal steps, `trials` times each, fitted with the
// default options (γ = λ free in [0, 0.06]). Both interval methods from one
// set of refits per data set. Shared by psychometric_coverage_test (few
// data sets, in CI) and yabane-fit-bench --coverage (the long run behind
// psychometric_fit.h's choice).
//
// The data sets come from a Random of their own, seeded by the run's seed,
// and the refits from another: the first k data sets of a run are the same
// whatever the run's length or B.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "psychometric_fit.h"
#include "random.h"

namespace yabane::study::fit_simulation {

inline constexpr PsychometricParameters observer{100, 10, 0.02, 0.02};

struct Design {
  int levels;
  std::int64_t trials;
};

// Covered counts over `dataSets` data sets.
struct Coverage {
  std::size_t dataSets = 0;
  std::size_t psePercentile = 0, pseBca = 0, jndPercentile = 0, jndBca = 0;
};

inline std::vector<LevelCounts> observerData(const Design& design, Random& random) {
  std::vector<LevelCounts> counts;
  for (int i = 0; i < design.levels; ++i) {
    const double x = 80 + 40.0 * i / (design.levels - 1);
    counts.push_back({x, design.trials,
                      binomialDraw(random, design.trials, psychometricValue(Sigmoid::Normal, observer, x))});
  }
  return counts;
}

// With `bca` false only the percentile intervals are made (BCa's jackknife
// left out) and the BCa counts stay 0.
inline Coverage coverage(const Design& design, std::size_t dataSets, std::size_t resamples, std::uint64_t seed,
                         bool bca = true) {
  const double pse = pointOfSubjectiveEquality(Sigmoid::Normal, observer.alpha, observer.beta);
  const double jnd = justNoticeableDifference(Sigmoid::Normal, observer.alpha, observer.beta);
  const auto covers = [](const std::optional<Interval>& i, double v) { return i && i->low <= v && v <= i->high; };
  Random data(seed), draws(seed + 1);
  const FitOptions options;
  Coverage out;
  for (std::size_t s = 0; s < dataSets; ++s) {
    const std::vector<LevelCounts> counts = observerData(design, data);
    const PsychometricFit fit = fitPsychometric(counts, options);
    FitResamples r = fitResamples(counts, options, fit, resamples, draws);
    const FitIntervalsByMethod i =
        bca ? intervalsFromResamples(counts, options, fit, std::move(r))
            : FitIntervalsByMethod{{resamplePercentileInterval(r.pses), resamplePercentileInterval(r.jnds)}, {}};
    ++out.dataSets;
    out.psePercentile += covers(i.percentile.pse, pse);
    out.pseBca += covers(i.bca.pse, pse);
    out.jndPercentile += covers(i.percentile.jnd, jnd);
    out.jndBca += covers(i.bca.jnd, jnd);
  }
  return out;
}

}  // namespace yabane::study::fit_simulation
