#include "statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap.h"

namespace yabane::study {
namespace {

constexpr double close = 1e-4;

TEST(Statistics, StudentQuantilesMatchThePrintedTables) {
  // t at 97.5 % as every table prints it, to three decimals.
  struct Case {
    double df, t;
  };
  for (const auto [df, t] : {Case{1, 12.706}, Case{3, 3.182}, Case{4, 2.776}, Case{29, 2.045}}) {
    EXPECT_NEAR(studentQuantile(df, 0.975), t, 5e-4) << df << " degrees of freedom";
  }
  // Symmetric about 0, and the normal quantile 1.960 for very many.
  EXPECT_NEAR(studentQuantile(4, 0.025), -2.776, 5e-4);
  EXPECT_NEAR(studentQuantile(1e7, 0.975), 1.960, 5e-4);
}

// 171, 173, ..., 229: thirty values two apart about 200.
std::vector<double> thirtyValues() {
  std::vector<double> values;
  for (int i = 0; i < 30; ++i) values.push_back(171 + 2 * i);
  return values;
}

TEST(Statistics, HandWorkedSamples) {
  // t(0.975) for 1, 4 and 29 degrees of freedom: 12.706205, 2.776445,
  // 2.045230; the interval is mean ± t · sd / √n.
  struct Case {
    std::string name;
    std::vector<double> values;
    double mean, median;
    std::optional<double> sd;
    std::optional<Interval> ci;
  };
  const Case cases[] = {
      // One value: no spread, no interval.
      {"n = 1", {203}, 203, 203, std::nullopt, std::nullopt},
      // Deviations ±4: sd = √((16 + 16) / 1) = 5.656854; sd / √2 = 4;
      // 12.706205 · 4 = 50.824819.
      {"n = 2", {204, 196}, 200, 200, 5.656854, Interval{149.175181, 250.824819}},
      // Sum 1005, mean 201; deviations -11, -6, -1, 4, 14, squares summing
      // to 370; sd = √(370 / 4) = 9.617692; sd / √5 = 4.301163;
      // 2.776445 · 4.301163 = 11.941942.
      {"n = 5", {215, 190, 205, 200, 195}, 201, 200, 9.617692, Interval{189.058058, 212.941942}},
      // Deviations 2 (i - 14.5), i = 0..29, squares summing to
      // 4 · 30 (30² - 1) / 12 = 8990; sd = √(8990 / 29) = √310 = 17.606817;
      // sd / √30 = 3.214550; 2.045230 · 3.214550 = 6.574493. The median is
      // (199 + 201) / 2.
      {"n = 30", thirtyValues(), 200, 200, 17.606817, Interval{193.425507, 206.574493}},
      // All equal: a spread of 0 and no interval, where t · 0 would claim
      // an interval of no width.
      {"no spread", {207, 207, 207}, 207, 207, 0.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(*mean(c.values), c.mean, close);
    EXPECT_NEAR(*median(c.values), c.median, close);
    const auto sd = standardDeviation(c.values);
    const auto ci = meanInterval(c.values);
    ASSERT_EQ(sd.has_value(), c.sd.has_value());
    ASSERT_EQ(ci.has_value(), c.ci.has_value());
    if (!c.sd) continue;
    EXPECT_NEAR(*sd, *c.sd, close);
    EXPECT_EQ(varies(c.values), c.ci.has_value());
    // The standard error is the interval's: its half-width over t.
    EXPECT_NEAR(*standardError(c.values), *c.sd / std::sqrt(double(c.values.size())), close);
    if (!c.ci) continue;
    EXPECT_NEAR(ci->low, c.ci->low, close);
    EXPECT_NEAR(ci->high, c.ci->high, close);
    EXPECT_NEAR((ci->high - ci->low) / 2 / *standardError(c.values),
                studentQuantile(double(c.values.size() - 1), 0.975), close);
  }
}

TEST(Statistics, NoValuesGiveNoAnswer) {
  const std::vector<double> none;
  Random random(1);
  EXPECT_FALSE(mean(none));
  EXPECT_FALSE(median(none));
  EXPECT_FALSE(standardDeviation(none));
  EXPECT_FALSE(meanInterval(none));
  EXPECT_FALSE(bootstrapMeanInterval(none, BootstrapMethod::Percentile, 100, random));
  const std::vector<double> one = {5};
  EXPECT_FALSE(bootstrapMeanInterval(one, BootstrapMethod::Percentile, 100, random));
  EXPECT_FALSE(bootstrapMeanInterval(std::vector<double>{1, 2}, BootstrapMethod::Percentile, 0, random));
  EXPECT_FALSE(welchInterval(one, std::vector<double>{1, 2}));
}

TEST(Statistics, SpreadOfLargeValuesLosesNoDigits) {
  // 1e9 + {1, 2, 3}: a one-pass sum of squares would cancel catastrophically.
  const std::vector<double> values = {1e9 + 1, 1e9 + 2, 1e9 + 3};
  EXPECT_DOUBLE_EQ(*standardDeviation(values), 1.0);
}

TEST(Statistics, WelchIntervalUsesTheSatterthwaiteDegreesOfFreedom) {
  // a = {198, 202}: mean 200, s² = 8, va = 8 / 2 = 4.
  // b = {204, 212, 212, 212}: mean 210, deviations -6, 2, 2, 2, s² = 48 / 3
  // = 16, vb = 16 / 4 = 4.
  // ν = (4 + 4)² / (4² / 1 + 4² / 3) = 64 / 21.333 = 3 (a pooled test would
  // take 4); t(0.975; 3) = 3.182446; se = √8 = 2.828427; d = -10 ± 9.001317.
  const std::vector<double> a = {198, 202}, b = {204, 212, 212, 212};
  const auto interval = welchInterval(a, b);
  ASSERT_TRUE(interval);
  EXPECT_NEAR(interval->low, -19.001317, close);
  EXPECT_NEAR(interval->high, -0.998683, close);
  // Swapped groups: the same interval about +10.
  const auto swapped = welchInterval(b, a);
  EXPECT_NEAR(swapped->low, 0.998683, close);
  EXPECT_NEAR(swapped->high, 19.001317, close);
  // Neither group varies: no interval (not one of zero width, nor a NaN).
  EXPECT_FALSE(welchInterval(std::vector<double>{3, 3}, std::vector<double>{1, 1, 1}));
  EXPECT_FALSE(welchDegreesOfFreedom(std::vector<double>{3, 3}, std::vector<double>{1, 1, 1}));
  // One group varies: an interval from the other's spread of zero.
  EXPECT_TRUE(welchInterval(std::vector<double>{3, 3}, std::vector<double>{1, 2, 3}));
  EXPECT_NEAR(*welchDegreesOfFreedom(a, b), 3, 1e-12);
}

TEST(Statistics, BootstrapOfTwoValues) {
  // A resample of {196, 204} has mean 196, 200 or 204 with chances 1/4,
  // 1/2, 1/4: of 10,000 resamples about 2,500 give 196, so the 250th
  // smallest mean is 196 and the 250th largest 204 (for either to fail,
  // fewer than 250 of 10,000 draws with chance 1/4 would have to land, 51
  // standard deviations below the expected count).
  Random random(3);
  EXPECT_EQ(bootstrapMeanInterval(std::vector<double>{196, 204}, BootstrapMethod::Percentile, 10'000, random),
            (Interval{196, 204}));
}

TEST(Statistics, BootstrapIsDeterminedBySeed) {
  const std::vector<double> values = {190, 195, 200, 205, 215, 221, 198};
  Random first(20261217), second(20261217), other(20261218);
  const auto a = bootstrapMeanInterval(values, BootstrapMethod::Percentile, 2'000, first);
  const auto b = bootstrapMeanInterval(values, BootstrapMethod::Percentile, 2'000, second);
  const auto c = bootstrapMeanInterval(values, BootstrapMethod::Percentile, 2'000, other);
  ASSERT_TRUE(a && c);
  EXPECT_EQ(a, b);  // exactly, not nearly
  EXPECT_NE(a, c);
  // Within the range of the values and about their mean, 200.571.
  EXPECT_GT(a->low, 190);
  EXPECT_LT(a->low, 200.571);
  EXPECT_GT(a->high, 200.571);
  EXPECT_LT(a->high, 221);
}

// Normal draws by the Box-Muller transform from our own generator.
std::vector<double> normalSample(std::size_t n, double mu, double sigma, std::uint64_t seed) {
  Random random(seed);
  const auto uniform = [&] { return (double(random.next() >> 11) + 0.5) / 9007199254740992.0; };
  std::vector<double> values;
  while (values.size() < n) {
    const double r = std::sqrt(-2 * std::log(uniform())), phi = 2 * std::numbers::pi * uniform();
    values.push_back(mu + sigma * r * std::cos(phi));
    values.push_back(mu + sigma * r * std::sin(phi));
  }
  values.resize(n);
  return values;
}

TEST(Statistics, BootstrapAgreesWithTheTIntervalOnALargeNormalSample) {
  // n = 400 draws from N(200, 10²). The percentile bootstrap estimates the
  // 2.5 % and 97.5 % points of the distribution of resampled means, which is
  // nearly normal with standard deviation sd·√((n-1)/n)/√n; the t interval
  // is mean ± t(0.975; 399)·sd/√n. In units of se = sd/√n the two ends
  // differ by
  //   - design: 1.96600 - 1.95996·√(399/400) = 0.0085 se;
  //   - chance: the 250th of 10,000 resampled means is a sample quantile,
  //     of standard deviation √(0.025·0.975/10,000) / φ(1.96) = 0.0016 /
  //     0.0584 = 0.027 se;
  //   - skew: the data are normal, the mean's skew is nil.
  // So each end lies within 0.0085 + 5 · 0.027 = 0.144 se of the t end,
  // allowed 0.15 se. Percentiles of 5 % and 95 % would miss by 0.31 se,
  // resampling without replacement would give a single point.
  const auto values = normalSample(400, 200, 10, 99);
  const double se = *standardDeviation(values) / std::sqrt(400.0);
  const auto t = meanInterval(values);
  Random random(5);
  const auto boot = bootstrapMeanInterval(values, BootstrapMethod::Percentile, 10'000, random);
  ASSERT_TRUE(t && boot);
  EXPECT_NEAR(boot->low, t->low, 0.15 * se);
  EXPECT_NEAR(boot->high, t->high, 0.15 * se);
  EXPECT_NEAR(se, 0.5, 0.05);  // the sample is what it claims to be
}

}  // namespace
}  // namespace yabane::study
