// Descriptive statistics and 95 % intervals of a mean, for the settings of
// an adjustment study (bootstrap intervals: bootstrap.h). Every function
// takes the values as they are, in any order. Where the values cannot give
// an answer (no values; one value for a spread or an interval; values that
// do not vary for an interval) the result is std::nullopt: never an
// infinite or NaN number, nor an interval of zero width, that a table would
// print as if it meant something.
#pragma once

#include <cstddef>
#include <optional>
#include <span>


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

// The standard error of the mean, s / √n; none for fewer than two values.
std::optional<double> standardError(std::span<const double> values);

// Whether the values differ at all: false for fewer than two values or
// values all equal. An interval of such values would have zero width, a
// certainty the data cannot give, so every interval below is none then.
bool varies(std::span<const double> values);

// Student's t interval of the mean, with n - 1 degrees of freedom; none for
// values that do not vary.
std::optional<Interval> meanInterval(std::span<const double> values);

// Welch's interval of mean(a) - mean(b), which does not assume that the two
// groups spread alike; none unless each group has two values or more and
// one of them varies.
std::optional<Interval> welchInterval(std::span<const double> a, std::span<const double> b);

// The Welch–Satterthwaite degrees of freedom of that interval (a real
// number, between the smaller group's n - 1 and n_a + n_b - 2); none where
// the interval is none.
std::optional<double> welchDegreesOfFreedom(std::span<const double> a, std::span<const double> b);

}  // namespace yabane::study
