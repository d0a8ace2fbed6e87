// How often the mean's 95 % intervals cover the true mean, on seeded data
// sets drawn from populations whose mean is known: the Student t interval of
// statistics.h and the three bootstrap intervals of bootstrap.h, the latter
// from one set of resamples per data set. Shared by bootstrap_coverage_test
// (few data sets, in CI) and yabane-bootstrap-bench (the long run that chose
// the summary's method, and the data sets for R's coverage).
//
// The data sets come from a Random of their own, seeded by the population,
// n and the run's seed, and the resamples from another: the first k data
// sets of a run are the same whatever the run's length, the resampling or
// the methods.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "random.h"
#include "statistics.h"

namespace yabane::study::simulation {

// A uniform draw from (0, 1): the top 53 bits, centred in their step.
inline double uniform(Random& random) { return (double(random.next() >> 11) + 0.5) * 0x1p-53; }

// A standard normal draw by Box and Muller's transform (one of its pair).
inline double standardNormal(Random& random) {
  const double u = uniform(random), v = uniform(random);
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

struct Population {
  std::string name;
  double mean;
  std::function<double(Random&)> draw;
};

// A lognormal population exp(σ z), z standard normal: its mean is
// exp(σ² / 2), its skewness (e^σ² + 2) √(e^σ² - 1), 0.46 at σ = 0.15 and 1.75
// at σ = 0.5.
inline Population lognormal(double sigma, std::string name) {
  return {std::move(name), std::exp(sigma * sigma / 2),
          [sigma](Random& r) { return std::exp(sigma * standardNormal(r)); }};
}

// Normal; lognormal σ = 0.15, the right skew of length settings (a setting's
// spread grows with its length); lognormal σ = 0.5 and exponential (skewness
// 2), clearly skewed.
inline Population normal() { return {"normal", 0, standardNormal}; }
inline Population settingsSkew() { return lognormal(0.15, "lognormal 0.15"); }
inline Population strongSkew() { return lognormal(0.5, "lognormal 0.5"); }
inline Population exponential() {
  return {"exponential", 1, [](Random& r) { return -std::log(uniform(r)); }};
}
inline std::vector<Population> populations() { return {normal(), settingsSkew(), strongSkew(), exponential()}; }

enum Method { T, Percentile, Bca, Studentized, methodCount };
inline constexpr std::array<const char*, methodCount> methodNames = {"t", "percentile", "BCa", "studentized"};

struct Tally {
  std::size_t covered = 0;
  std::size_t none = 0;  // data sets without an interval (counted as not covering)
  void add(const std::optional<Interval>& interval, double trueMean) {
    if (!interval) ++none;
    else covered += interval->low <= trueMean && trueMean <= interval->high;
  }
};

struct Coverage {
  std::size_t dataSets = 0;
  std::array<Tally, methodCount> tallies;
  // Each bootstrap interval's width over the t interval's of the same data
  // set, where both are given.
  std::array<std::vector<double>, methodCount> widthRatios;
  double share(Method m) const { return double(tallies[m].covered) / double(dataSets); }
  // The Monte-Carlo standard error of a share near p.
  double standardError(double p) const { return std::sqrt(p * (1 - p) / double(dataSets)); }
  void add(Method m, const std::optional<Interval>& interval, const std::optional<Interval>& t,
           double trueMean) {
    tallies[m].add(interval, trueMean);
    if (interval && t && t->high > t->low)
      widthRatios[m].push_back((interval->high - interval->low) / (t->high - t->low));
  }
};

// The seed of a population's data sets of n values in a run with this seed.
inline std::uint64_t dataSeed(const Population& p, std::size_t n, std::uint64_t seed) {
  std::uint64_t name = 0;
  for (const char c : p.name) name = name * 31 + std::uint8_t(c);
  return seed * 1000003u + name % 1000u * 1000u + n;
}

// The first `dataSets` data sets of n values of a population.
inline std::vector<std::vector<double>> dataSets(const Population& p, std::size_t n, std::size_t count,
                                                 std::uint64_t seed) {
  Random random(dataSeed(p, n, seed));
  std::vector<std::vector<double>> sets(count, std::vector<double>(n));
  for (auto& set : sets)
    for (double& x : set) x = p.draw(random);
  return sets;
}

inline Coverage coverage(const Population& p, std::size_t n, std::size_t count, std::size_t resamples,
                         std::uint64_t seed) {
  Coverage c;
  c.dataSets = count;
  Random resampling(~seed);
  for (const auto& values : dataSets(p, n, count, seed)) {
    const std::optional<Interval> t = meanInterval(values);
    c.tallies[T].add(t, p.mean);
    const BootstrapIntervals b = bootstrapIntervals(values, resamples, resampling);
    c.add(Percentile, b.percentile, t, p.mean);
    c.add(Bca, b.bca, t, p.mean);
    c.add(Studentized, b.studentized, t, p.mean);
  }
  return c;
}

}  // namespace yabane::study::simulation
