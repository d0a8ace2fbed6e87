// Bootstrap intervals of a mean at the confidence of statistics.h, from B
// resamples of the values drawn with replacement. Three methods, all from the
// same resamples:
//   - percentile: the middle 95 % of the resample means (Efron & Tibshirani,
//     An Introduction to the Bootstrap, 1993, ch. 13);
//   - BCa, bias-corrected and accelerated: the percentiles moved by the
//     resample means' median bias z0 and by the skewness of the values, the
//     acceleration a (Efron & Tibshirani ch. 14; Davison & Hinkley, Bootstrap
//     Methods and their Application, 1997, §5.3.2);
//   - studentized (bootstrap-t): the mean ± the quantiles of each resample's
//     t statistic, times the values' standard error (Efron & Tibshirani
//     ch. 12.5; Davison & Hinkley §5.2.1).
// Where the values cannot give an interval (fewer than two values, or no
// spread: every value the same) or the method's ends are not finite numbers,
// the result is std::nullopt, as in statistics.h.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "random.h"
#include "statistics.h"

namespace yabane::study {

enum class BootstrapMethod { Percentile, Bca, Studentized };

// The method yabane-study summary prints, and the fewest values it prints it
// for: below that count its cell is left empty and flagged. Coverage (%) of
// the true mean by the 95 % intervals, 10,000 seeded data sets a cell
// (Monte-Carlo standard error ±0.22 points at 95 %), B = 999, from
// `yabane-bootstrap-bench --coverage` (bench/bootstrap_bench.cpp);
// lognormal σ = 0.15 is the right skew of length settings, σ = 0.5 and the
// exponential clearly skewed ones:
//
//   n                    2     3     4     5     6     8    10    12    16
//   normal      t      94.9  94.9  94.9  94.8  94.8  94.7  95.2  95.2  95.3
//               perc   49.7  74.6  80.1  83.7  85.7  88.2  90.4  91.4  92.5
//               BCa    49.7  72.1  80.2  83.7  85.9  88.3  90.1  91.4  92.2
//               stud     -     -   95.8  94.7  94.6  94.7  95.2  95.2  95.2
//   lognormal   t      95.2  94.4  94.6  94.6  94.8  94.6  95.0  94.8  94.6
//   σ = 0.15    perc   50.1  74.8  79.8  83.3  86.1  88.4  90.3  91.0  91.9
//               BCa    50.1  72.6  79.7  83.6  86.4  88.2  90.3  90.9  91.8
//               stud     -     -   95.3  95.0  94.5  94.7  95.0  95.0  94.8
//   lognormal   t      94.1  92.3  91.8  91.8  91.9  91.9  92.5  92.0  92.7
//   σ = 0.5     perc   48.6  72.4  77.3  80.3  82.8  86.1  88.4  88.7  90.4
//               BCa    48.6  70.4  77.7  81.3  83.2  86.6  88.8  88.9  90.9
//               stud     -     -   94.5  93.7  93.3  93.9  94.4  93.8  94.4
//   exponential t      91.5  88.8  87.8  88.1  88.9  89.2  90.3  90.6  91.2
//               perc   47.4  70.9  74.2  78.4  81.4  84.2  86.5  87.8  89.1
//               BCa    47.4  69.2  75.5  80.2  83.1  86.0  87.9  89.0  90.2
//               stud     -     -   93.6  92.9  93.2  93.5  94.3  94.5  94.4
//
// The percentile and BCa intervals stay below 93 % at every n up to 16: both
// read the spread of the resample means, which is the values' spread with n
// in its denominator, too narrow by √((n - 1) / n) and without t's wider
// tails. The studentized interval holds 95 % within Monte-Carlo error on
// normal and settings-like data from n = 4 on, and 93 % within Monte-Carlo
// error (92.9 at the least) on the clearly skewed ones. At n = 2 and 3 it gives none by its own rule (its
// resamples without spread, 50 % and 11 %, reach its ends): no bootstrap
// method reaches 93 % there. It is wider than t: the median of its width over
// t's is 1.9 at n = 4, 1.3 at n = 5, 1.1 at n = 8, 1.02 at n = 16.
inline constexpr BootstrapMethod summaryBootstrapMethod = BootstrapMethod::Studentized;
inline constexpr std::size_t minimumBootstrapCount = 4;

// The three intervals from one set of `resamples` resamples drawn from
// `random`. The same values and the same state of `random` give the same
// intervals.
struct BootstrapIntervals {
  std::optional<Interval> percentile;
  std::optional<Interval> bca;
  std::optional<Interval> studentized;
};
BootstrapIntervals bootstrapIntervals(std::span<const double> values, std::size_t resamples, Random& random);

// One method's interval, from the same draws as bootstrapIntervals.
std::optional<Interval> bootstrapMeanInterval(std::span<const double> values, BootstrapMethod method,
                                              std::size_t resamples, Random& random);

// The parts of the methods, each stated once, for tests and the check
// against R's boot package.

// The value below which `probability` of the B statistics lie, the
// ((B + 1) · probability)-th smallest; between two order statistics, the
// normal quantile scale interpolates (Davison & Hinkley eq. 5.8, R's
// boot:::norm.inter); below the first or beyond the last, the extreme one.
// Reorders `statistics` (a selection, not a sort). For B > 0.
double resampleQuantile(std::span<double> statistics, double probability);

// BCa's acceleration for the mean: the skewness of the jackknife influence
// values, a = Σ d³ / (6 (Σ d²)^(3/2)) with d = x - mean (Efron & Tibshirani
// eq. 14.15; for the mean the jackknife's and the exact influence values
// are the same d).
double meanAcceleration(std::span<const double> values);

// BCa's bias correction z0 = Φ⁻¹(share of the resample means below the
// mean), a resample mean equal to it counting half (see bootstrap.cpp).
// Infinite when every resample mean lies on one side.
double biasCorrection(std::span<const double> resampleMeans, double mean);

// The BCa interval from the resample means, the mean and the acceleration.
// Reorders `resampleMeans`.
std::optional<Interval> bcaInterval(std::span<double> resampleMeans, double mean, double acceleration);

}  // namespace yabane::study
