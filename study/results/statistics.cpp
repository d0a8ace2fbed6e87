#include "statistics.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <vector>

namespace yabane::study {
namespace {

// The probability below the upper end of a two-sided interval.
constexpr double upperProbability = 1 - (1 - confidenceLevel) / 2;

// The sample variance s^2 = sum (x - mean)^2 / (n - 1), in two passes so
// that large values with a small spread lose no digits.
double variance(std::span<const double> values, double m) {
  double sum = 0;
  for (const double x : values) sum += (x - m) * (x - m);
  return sum / double(values.size() - 1);
}

}  // namespace

std::optional<double> mean(std::span<const double> values) {
  if (values.empty()) return std::nullopt;
  double sum = 0;
  for (const double x : values) sum += x;
  return sum / double(values.size());
}

std::optional<double> median(std::span<const double> values) {
  if (values.empty()) return std::nullopt;
  std::vector<double> sorted(values.begin(), values.end());
  std::ranges::sort(sorted);
  const std::size_t half = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}

std::optional<double> standardDeviation(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  return std::sqrt(variance(values, *mean(values)));
}

double studentQuantile(double degreesOfFreedom, double probability) {
  return boost::math::quantile(boost::math::students_t(degreesOfFreedom), probability);
}

std::optional<Interval> meanInterval(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  // mean ± t(0.975; n - 1) · s / √n
  const double n = double(values.size());
  const double m = *mean(values);
  const double halfWidth = studentQuantile(n - 1, upperProbability) * std::sqrt(variance(values, m) / n);
  return Interval{m - halfWidth, m + halfWidth};
}

std::optional<Interval> bootstrapInterval(std::span<const double> values, std::size_t resamples,
                                          Random& random) {
  if (values.size() < 2 || resamples == 0) return std::nullopt;
  // Each resample draws n values with replacement, each index uniformly
  // from [0, n), and keeps their mean. The interval runs from the k-th
  // smallest of the B means to the k-th largest, k = ⌊(B + 1) · 0.025⌋ and
  // at least 1 (for B = 10,000: the 250th smallest and the 250th largest,
  // the 250th and 9,751st in order).
  const std::size_t n = values.size();
  std::vector<double> means(resamples);
  for (double& m : means) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += values[random.below(n)];
    m = sum / double(n);
  }
  std::ranges::sort(means);
  static_assert(confidenceLevel == 0.95, "k is (B + 1) / 40");
  const std::size_t k = std::max<std::size_t>(1, (resamples + 1) / 40);
  return Interval{means[k - 1], means[resamples - k]};
}

std::optional<Interval> welchInterval(std::span<const double> a, std::span<const double> b) {
  if (a.size() < 2 || b.size() < 2) return std::nullopt;
  // d = mean(a) - mean(b), its standard error se = √(va + vb) with
  // va = s_a² / n_a and vb = s_b² / n_b, and the Welch–Satterthwaite degrees
  // of freedom ν = (va + vb)² / (va² / (n_a - 1) + vb² / (n_b - 1));
  // the interval is d ± t(0.975; ν) · se.
  const double ma = *mean(a), mb = *mean(b);
  const double d = ma - mb;
  const double va = variance(a, ma) / double(a.size());
  const double vb = variance(b, mb) / double(b.size());
  // Neither group varies: the difference is what it is, and ν is 0 / 0.
  if (va + vb == 0) return Interval{d, d};
  const double nu = (va + vb) * (va + vb) / (va * va / double(a.size() - 1) + vb * vb / double(b.size() - 1));
  const double halfWidth = studentQuantile(nu, upperProbability) * std::sqrt(va + vb);
  return Interval{d - halfWidth, d + halfWidth};
}

}  // namespace yabane::study
