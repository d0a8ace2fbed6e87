#include "statistics.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <utility>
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

std::optional<double> standardError(std::span<const double> values) {
  if (values.size() < 2) return std::nullopt;
  return std::sqrt(variance(values, *mean(values)) / double(values.size()));
}

bool varies(std::span<const double> values) {
  return std::ranges::any_of(values, [&](double x) { return x != values.front(); });
}

std::optional<Interval> meanInterval(std::span<const double> values) {
  if (!varies(values)) return std::nullopt;
  // mean ± t(0.975; n - 1) · s / √n
  const double n = double(values.size());
  const double m = *mean(values);
  const double halfWidth = studentQuantile(n - 1, upperProbability) * std::sqrt(variance(values, m) / n);
  return Interval{m - halfWidth, m + halfWidth};
}

namespace {

// The squared standard errors of the two means, va = s_a² / n_a and
// vb = s_b² / n_b; none unless each group has two values and one varies.
std::optional<std::pair<double, double>> welchVariances(std::span<const double> a, std::span<const double> b) {
  if (a.size() < 2 || b.size() < 2 || (!varies(a) && !varies(b))) return std::nullopt;
  return std::pair(variance(a, *mean(a)) / double(a.size()), variance(b, *mean(b)) / double(b.size()));
}

// ν = (va + vb)² / (va² / (n_a - 1) + vb² / (n_b - 1)), Welch–Satterthwaite.
double satterthwaite(double va, double vb, std::size_t na, std::size_t nb) {
  return (va + vb) * (va + vb) / (va * va / double(na - 1) + vb * vb / double(nb - 1));
}

}  // namespace

std::optional<double> welchDegreesOfFreedom(std::span<const double> a, std::span<const double> b) {
  const auto v = welchVariances(a, b);
  if (!v) return std::nullopt;
  return satterthwaite(v->first, v->second, a.size(), b.size());
}

std::optional<Interval> welchInterval(std::span<const double> a, std::span<const double> b) {
  // d = mean(a) - mean(b) and its standard error se = √(va + vb); the
  // interval is d ± t(0.975; ν) · se.
  const auto v = welchVariances(a, b);
  if (!v) return std::nullopt;
  const auto [va, vb] = *v;
  const double d = *mean(a) - *mean(b);
  const double halfWidth = studentQuantile(satterthwaite(va, vb, a.size(), b.size()), upperProbability) *
                           std::sqrt(va + vb);
  return Interval{d - halfWidth, d + halfWidth};
}

}  // namespace yabane::study
