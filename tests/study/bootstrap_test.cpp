#include "bootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

namespace yabane::study {
namespace {

// Statistics 1..count in a scrambled order: the quantile must not depend on
// the order it is given.
std::vector<double> scrambled(std::size_t count) {
  std::vector<double> statistics(count);
  std::iota(statistics.begin(), statistics.end(), 1.0);
  std::ranges::shuffle(statistics, std::mt19937(5));
  return statistics;
}

TEST(Bootstrap, QuantileIsTheOrderStatisticOrInterpolatedOnTheNormalScale) {
  // B = 999: (B + 1) · 0.025 = 25, the 25th smallest exactly.
  std::vector<double> thousand = scrambled(999);
  EXPECT_EQ(resampleQuantile(thousand, 0.025), 25);
  EXPECT_EQ(resampleQuantile(thousand, 0.975), 975);
  // B = 100: positions 2.525 and 98.475, between order statistics; R:
  // boot:::norm.inter(1:100, c(0.025, 0.975)).
  std::vector<double> hundred = scrambled(100);
  EXPECT_NEAR(resampleQuantile(hundred, 0.025), 2.566901739306191, 1e-12);
  EXPECT_NEAR(resampleQuantile(hundred, 0.975), 98.433098260693811, 1e-12);
  // Beyond the ends, the extreme statistics.
  EXPECT_EQ(resampleQuantile(hundred, 0.001), 1);
  EXPECT_EQ(resampleQuantile(hundred, 0.999), 100);
  // Infinite neighbours give an infinite end, never NaN.
  std::vector<double> infinite = {-INFINITY, -INFINITY, -INFINITY, 0, 1, 2};
  EXPECT_EQ(resampleQuantile(infinite, 0.4), -INFINITY);
}

TEST(Bootstrap, AccelerationIsTheSkewOfTheDeviations) {
  // {1, 2, 4, 9}: deviations -3, -2, 0, 5 from 4; Σd² = 38, Σd³ = 90.
  const std::vector<double> values = {9, 1, 4, 2};
  EXPECT_NEAR(meanAcceleration(values), 90 / (6 * std::pow(38.0, 1.5)), 1e-15);
  EXPECT_EQ(meanAcceleration(std::vector<double>{1, 2, 3}), 0);
  // It does not change with the unit or the origin.
  EXPECT_NEAR(meanAcceleration(std::vector<double>{100, 20, 50, 30}), meanAcceleration(values), 1e-15);
}

TEST(Bootstrap, BiasCorrectionCountsTiesWithTheMeanHalf) {
  const std::vector<double> means = {1, 2, 3, 4, 5};
  EXPECT_EQ(biasCorrection(means, 3), 0);  // 2 below, 1 tie: 2.5 of 5
  EXPECT_NEAR(biasCorrection(means, 2.5), -0.2533471031357997, 1e-12);  // Φ⁻¹(0.4)
  EXPECT_EQ(biasCorrection(means, 0.5), -INFINITY);
  EXPECT_EQ(biasCorrection(means, 5.5), INFINITY);
}

TEST(Bootstrap, BcaFromGivenResampleMeansMatchesR) {
  // 999 resample means 10 (b / 1000)², the mean 2.6 (509 of them below),
  // the acceleration of {1, 2, 4, 9}. R: boot:::bca.ci(NULL, t0 = 2.6,
  // t = t, L = x - mean(x)), which reads positions 44.69 and 989.17.
  std::vector<double> means(999);
  for (std::size_t b = 0; b < means.size(); ++b) means[b] = 10 * std::pow(double(b + 1) / 1000, 2);
  std::ranges::shuffle(means, std::mt19937(8));
  const double a = meanAcceleration(std::vector<double>{1, 2, 4, 9});
  EXPECT_NEAR(biasCorrection(means, 2.6), 0.023839063182251347, 1e-12);
  const std::optional<Interval> bca = bcaInterval(means, 2.6, a);
  ASSERT_TRUE(bca);
  EXPECT_NEAR(bca->low, 0.019971940568563169, 1e-12);
  EXPECT_NEAR(bca->high, 9.7844843125194689, 1e-12);
}

TEST(Bootstrap, NoIntervalWithoutTwoValuesSpreadOrResamples) {
  Random random(1);
  for (const std::vector<double>& values : std::vector<std::vector<double>>{{}, {5}, {7, 7, 7, 7}}) {
    const BootstrapIntervals b = bootstrapIntervals(values, 999, random);
    EXPECT_FALSE(b.percentile || b.bca || b.studentized) << values.size() << " values";
  }
  EXPECT_FALSE(bootstrapMeanInterval(std::vector<double>{1, 2}, BootstrapMethod::Percentile, 0, random));
}

TEST(Bootstrap, StudentizedKeepsResamplesWithoutSpreadAsInfinite) {
  // Of 3 values, 3 / 27 of the resamples draw one value thrice: with their
  // t at ±∞, 5.6 % on each side, both 2.5 % ends are infinite and there is
  // no interval. Dropped, the rest would give one.
  Random random(2);
  const std::vector<double> three = {1, 2, 4};
  EXPECT_FALSE(bootstrapMeanInterval(three, BootstrapMethod::Studentized, 999, random));
  EXPECT_TRUE(bootstrapMeanInterval(three, BootstrapMethod::Percentile, 999, random));
  // Of 4 values, 4 / 256: 0.8 % a side, inside the ends.
  const std::optional<Interval> four =
      bootstrapMeanInterval(std::vector<double>{1, 2, 4, 9}, BootstrapMethod::Studentized, 999, random);
  ASSERT_TRUE(four);
  EXPECT_TRUE(std::isfinite(four->low) && std::isfinite(four->high));
  EXPECT_LT(four->low, 4);
  EXPECT_GT(four->high, 4);
}

TEST(Bootstrap, SymmetricWholePixelSettingsGiveACentredBca) {
  // Settings in whole pixels, symmetric about 201: a = 0, and the resample
  // means are symmetric about 201, 9 % of them equal to it (every reordering
  // of the sample, among others). Counted half, z0 ≈ 0 and the interval is
  // centred; counted as not below (Efron & Tibshirani's count, R's), z0 ≈
  // -0.12 and both ends move down by about a pixel.
  const std::vector<double> settings = {198, 200, 202, 204};
  Random random(3);
  const std::optional<Interval> bca = bootstrapMeanInterval(settings, BootstrapMethod::Bca, 9999, random);
  ASSERT_TRUE(bca);
  EXPECT_NEAR((bca->low + bca->high) / 2, 201, 0.25);
}

TEST(Bootstrap, SameDrawsGiveTheSameIntervalsAndEachMethodItsOwn) {
  const std::vector<double> values = {3.1, 4.7, 2.2, 5.9, 4.4, 3.8, 6.3, 2.9};
  Random first(4), second(4);
  const BootstrapIntervals all = bootstrapIntervals(values, 999, first);
  ASSERT_TRUE(all.percentile && all.bca && all.studentized);
  EXPECT_EQ(bootstrapMeanInterval(values, BootstrapMethod::Studentized, 999, second), all.studentized);
  Random third(4), fourth(4);
  EXPECT_EQ(bootstrapMeanInterval(values, BootstrapMethod::Bca, 999, third), all.bca);
  EXPECT_EQ(bootstrapMeanInterval(values, BootstrapMethod::Percentile, 999, fourth), all.percentile);
  // The three differ, and each holds the mean.
  EXPECT_NE(*all.percentile, *all.bca);
  EXPECT_NE(*all.percentile, *all.studentized);
  for (const Interval& i : {*all.percentile, *all.bca, *all.studentized}) {
    EXPECT_LT(i.low, *mean(values));
    EXPECT_GT(i.high, *mean(values));
  }
}

}  // namespace
}  // namespace yabane::study
