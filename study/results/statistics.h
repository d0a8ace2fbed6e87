// Descriptive statistics and 95 % intervals of a mean, for the settings of
// an adjustment study. Every function takes the values as they are, in any
// order. Where the values cannot give an answer (no values; one value for a
// spread or an interval) the result is std::nullopt: never an infinite or
// NaN number that a table would print as if it meant something.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "random.h"

namespace yabane::study {

// The confidence of every interval below.
inline constexpr double confidenceLevel = 0.95;

struct Interval {
  double low = 0;
  double high = 0;
  friend bool operator==(const Interval&, const Interval&) = default;
};

std::optional<double> mean(std::span<const double> values);

// The middle value, or the mean of the two middle values for an even count.
std::optional<double> median(std::span<const double> values);

// The sample standard deviation, with n - 1 in the denominator; none for
// fewer than two values.
std::optional<double> standardDeviation(std::span<const double> values);

// The quantile of Student's t distribution with the given degrees of freedom
// (any positive real number) at the given probability, from Boost.Math.
double studentQuantile(double degreesOfFreedom, double probability);

// Student's t interval of the mean; none for fewer than two values.
std::optional<Interval> meanInterval(std::span<const double> values);

// The percentile bootstrap interval of the mean from `resamples` resamples,
// each drawn from `random`; none for fewer than two values or no resamples.
// The same values and the same state of `random` give the same interval.
std::optional<Interval> bootstrapInterval(std::span<const double> values, std::size_t resamples,
                                          Random& random);

// Welch's interval of mean(a) - mean(b), which does not assume that the two
// groups spread alike; none unless each group has two values or more.
std::optional<Interval> welchInterval(std::span<const double> a, std::span<const double> b);

}  // namespace yabane::study
