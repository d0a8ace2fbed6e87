#include "bootstrap.h"

#include <algorithm>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace yabane::study {
namespace {

// The probabilities at the two ends of an interval.
constexpr double lowerProbability = (1 - confidenceLevel) / 2;
constexpr double upperProbability = 1 - lowerProbability;

constexpr double infinity = std::numeric_limits<double>::infinity();

double normalQuantile(double probability) {
  return boost::math::quantile(boost::math::normal(), probability);
}

double normalProbability(double z) { return boost::math::cdf(boost::math::normal(), z); }

// A sample of the values as how often each value was drawn: the frequencies
// f* of Davison & Hinkley §2.7. The sums run over the values in their own
// order, weighted by the counts, so that resamples that hold the same values
// (the sample itself among them) have the same mean to the last bit, however
// the draws fell: a tie with the sample's mean is a real tie, never rounding.
struct Moments {
  double mean;
  double variance;  // with n - 1 in the denominator
  bool spread;      // not every value drawn is the same
};

Moments moments(std::span<const double> values, std::span<const std::uint32_t> counts, double n) {
  double sum = 0, lowest = infinity, highest = -infinity;
  for (std::size_t j = 0; j < values.size(); ++j) {
    if (counts[j] == 0) continue;
    sum += counts[j] * values[j];
    lowest = std::min(lowest, values[j]);
    highest = std::max(highest, values[j]);
  }
  const double m = sum / n;
  double squares = 0;
  for (std::size_t j = 0; j < values.size(); ++j) squares += counts[j] * (values[j] - m) * (values[j] - m);
  return {m, squares / (n - 1), lowest < highest};
}

// A resample's t statistic, (mean* - mean) / (s* / √n). A resample whose
// values are all the same has s* = 0: its t is taken at its limit as s*
// shrinks to 0, +∞ or -∞ by the side its mean falls on (0 on the mean
// itself), and it stays among the B statistics. Dropping it instead (as R's
// boot.ci does with every non-finite statistic) would take out exactly the
// resamples farthest out in their own units, narrowing the interval most at
// small n, where such resamples are common (n = 4: 4 / 4⁴ = 1.6 % of them;
// n = 3: 11 %). Where the ±∞ reach the quantiles the interval has no finite
// end and there is none.
double tStatistic(const Moments& resample, double mean, double n) {
  if (!resample.spread) return resample.mean > mean ? infinity : resample.mean < mean ? -infinity : 0.0;
  return (resample.mean - mean) / std::sqrt(resample.variance / n);
}

struct Resamples {
  Moments sample;
  std::vector<double> means;
  std::vector<double> ts;
};

// B resamples of n values each, every index drawn uniformly from [0, n);
// their t statistics only when asked for.
Resamples resample(std::span<const double> values, std::size_t resamples, bool studentize, Random& random) {
  const double n = double(values.size());
  std::vector<std::uint32_t> counts(values.size(), 1);
  Resamples r{moments(values, counts, n), std::vector<double>(resamples), {}};
  if (studentize) r.ts.resize(resamples);
  const IndexDrawer draw(values.size());
  for (std::size_t b = 0; b < resamples; ++b) {
    std::ranges::fill(counts, 0);
    for (std::size_t i = 0; i < values.size(); ++i) ++counts[draw(random)];
    const Moments m = moments(values, counts, n);
    r.means[b] = m.mean;
    if (studentize) r.ts[b] = tStatistic(m, r.sample.mean, n);
  }
  return r;
}

std::optional<Interval> finite(double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return std::nullopt;
  return Interval{low, high};
}

std::optional<Interval> percentileInterval(std::span<double> means) {
  return finite(resampleQuantile(means, lowerProbability), resampleQuantile(means, upperProbability));
}

// mean - se · t*(0.975) to mean - se · t*(0.025), se = s / √n.
std::optional<Interval> studentizedInterval(std::span<double> ts, const Moments& sample, double n) {
  const double se = std::sqrt(sample.variance / n);
  return finite(sample.mean - se * resampleQuantile(ts, upperProbability),
                sample.mean - se * resampleQuantile(ts, lowerProbability));
}

}  // namespace

double resampleQuantile(std::span<double> statistics, double probability) {
  const std::size_t count = statistics.size();
  const double position = double(count + 1) * probability;
  const double k = std::floor(position);
  if (k < 1) return *std::ranges::min_element(statistics);
  if (k >= double(count)) return *std::ranges::max_element(statistics);
  const auto at = statistics.begin() + std::ptrdiff_t(k) - 1;
  std::ranges::nth_element(statistics, at);
  const double below = *at;
  if (position == k) return below;
  const double above = *std::min_element(at + 1, statistics.end());
  if (below == above) return below;  // also keeps ∞ - ∞ out
  const double zk = normalQuantile(k / double(count + 1));
  const double zNext = normalQuantile((k + 1) / double(count + 1));
  return below + (normalQuantile(probability) - zk) / (zNext - zk) * (above - below);
}

double meanAcceleration(std::span<const double> values) {
  const double m = *mean(values);
  double squares = 0, cubes = 0;
  for (const double x : values) {
    squares += (x - m) * (x - m);
    cubes += (x - m) * (x - m) * (x - m);
  }
  return cubes / (6 * std::pow(squares, 1.5));
}

// Efron & Tibshirani's eq. 14.14 counts the resample means below the mean
// only. The mean's bootstrap distribution is discrete, and for few values
// (settings in whole pixels above all) a good share of the resample means
// equal the mean exactly: every reordering of the sample itself, n! / nⁿ of
// them, 9 % at n = 4. Counting those below would push z0 off 0 for
// symmetric data (to -0.12 at n = 4) and the interval to one side; counting
// them half is the mid-rank of the tie. R's boot.ci counts them not at all;
// where no resample mean equals the mean the two agree.
double biasCorrection(std::span<const double> resampleMeans, double mean) {
  double below = 0;
  for (const double m : resampleMeans) below += m < mean ? 1.0 : m == mean ? 0.5 : 0.0;
  // Boost's quantile throws at 0 and 1 rather than give ∓∞.
  if (below == 0) return -infinity;
  if (below == double(resampleMeans.size())) return infinity;
  return normalQuantile(below / double(resampleMeans.size()));
}

// The percentiles Φ(z0 + (z0 + z) / (1 - a (z0 + z))) for z = Φ⁻¹(0.025)
// and Φ⁻¹(0.975) (Efron & Tibshirani eq. 14.10).
std::optional<Interval> bcaInterval(std::span<double> resampleMeans, double mean, double acceleration) {
  const double z0 = biasCorrection(resampleMeans, mean);
  if (!std::isfinite(z0) || !std::isfinite(acceleration)) return std::nullopt;
  double ends[2];
  const double probabilities[2] = {lowerProbability, upperProbability};
  for (int i = 0; i < 2; ++i) {
    const double z = z0 + normalQuantile(probabilities[i]);
    const double denominator = 1 - acceleration * z;
    if (denominator <= 0) return std::nullopt;
    ends[i] = resampleQuantile(resampleMeans, normalProbability(z0 + z / denominator));
  }
  return finite(ends[0], ends[1]);
}

namespace {

bool givesInterval(std::span<const double> values, std::size_t resamples) {
  return values.size() >= 2 && resamples > 0 && std::ranges::min(values) < std::ranges::max(values);
}

std::optional<Interval> intervalOf(Resamples& r, BootstrapMethod method, std::span<const double> values) {
  switch (method) {
    case BootstrapMethod::Percentile: return percentileInterval(r.means);
    case BootstrapMethod::Bca: return bcaInterval(r.means, r.sample.mean, meanAcceleration(values));
    case BootstrapMethod::Studentized: return studentizedInterval(r.ts, r.sample, double(values.size()));
  }
  return std::nullopt;
}

}  // namespace

BootstrapIntervals bootstrapIntervals(std::span<const double> values, std::size_t resamples, Random& random) {
  if (!givesInterval(values, resamples)) return {};
  Resamples r = resample(values, resamples, true, random);
  return {intervalOf(r, BootstrapMethod::Percentile, values), intervalOf(r, BootstrapMethod::Bca, values),
          intervalOf(r, BootstrapMethod::Studentized, values)};
}

std::optional<Interval> bootstrapMeanInterval(std::span<const double> values, BootstrapMethod method,
                                              std::size_t resamples, Random& random) {
  if (!givesInterval(values, resamples)) return std::nullopt;
  Resamples r = resample(values, resamples, method == BootstrapMethod::Studentized, random);
  return intervalOf(r, method, values);
}

}  // namespace yabane::study
