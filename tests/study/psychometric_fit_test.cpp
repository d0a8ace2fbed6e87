// The psychometric fit (psychometric_fit.h): parameters recovered from
// near-noiseless counts in each asymptote mode; the optimum no lower than a
// fine brute-force scan of the whole box and no lower than any nearby point;
// the deviance's p against χ² with 2 df in closed form; the flags; merged
// levels; bad input refused with its problem named; the bootstrap's draws
// and their determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "psychometric_fit.h"

namespace yabane::study {
namespace {

FitOptions fitOptions(Sigmoid sigmoid, std::optional<double> guess = {}, std::optional<double> lapse = {},
                      double maxLapse = defaultMaxLapse) {
  return {sigmoid, guess, lapse, maxLapse};
}

// k = n ψ(x) rounded, at 9 levels from α − 3 s to α + 3 s.
std::vector<LevelCounts> expectedCounts(Sigmoid sigmoid, const PsychometricParameters& p, double from, double to,
                                        std::int64_t n) {
  std::vector<LevelCounts> counts;
  for (int i = 0; i < 9; ++i) {
    const double x = from + (to - from) * i / 8;
    counts.push_back({x, n, std::llround(double(n) * psychometricValue(sigmoid, p, x))});
  }
  return counts;
}

TEST(PsychometricFit, RecoversTheFunctionFromNearlyNoiselessCounts) {
  const struct {
    std::string name;
    FitOptions options;
    PsychometricParameters truth;
    double from, to;
  } cases[] = {
      {"normal, lapse equal", {Sigmoid::Normal, std::nullopt, std::nullopt, 0.06}, {250, 20, 0.02, 0.02}, 190, 310},
      {"logistic, guess 0.5", {Sigmoid::Logistic, 0.5, std::nullopt, 0.06}, {250, 12, 0.5, 0.01}, 190, 310},
      {"weibull, guess 0.5, lapse 0", {Sigmoid::Weibull, 0.5, 0.0, 0.06}, {250, 5, 0.5, 0}, 120, 400},
      {"normal, lapse equal fixed 0.03", {Sigmoid::Normal, std::nullopt, 0.03, 0.06}, {250, 20, 0.03, 0.03}, 190, 310},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto counts = expectedCounts(c.options.sigmoid, c.truth, c.from, c.to, 1'000'000);
    const PsychometricFit fit = fitPsychometric(counts, c.options);
    EXPECT_NEAR(fit.parameters.alpha, c.truth.alpha, 0.01 * c.truth.beta);
    EXPECT_NEAR(fit.parameters.beta, c.truth.beta, 0.01 * c.truth.beta);
    EXPECT_NEAR(fit.parameters.guess, c.truth.guess, 1e-3);
    EXPECT_NEAR(fit.parameters.lapse, c.truth.lapse, 1e-3);
    EXPECT_NEAR(fit.pse, pointOfSubjectiveEquality(c.options.sigmoid, c.truth.alpha, c.truth.beta), 0.01 * c.truth.beta);
    EXPECT_EQ(fit.freeParameters, c.options.lapse ? 2 : 3);
    EXPECT_EQ(fit.degreesOfFreedom, 9 - fit.freeParameters);
    // Only the rounding of k is left: a deviance near 0.
    EXPECT_LT(fit.deviance, 0.1);
  }
}

// Short seeded data sets (6 levels × 20 trials) of a normal observer with
// lapses, fitted with γ = λ free: the fit's log-likelihood is at least that
// of every point of a scan 4 times finer than its grid over the whole box
// (α within 2 spans of the levels, β / span from 0.005 to 5, λ in steps of
// 0.005), and no step of 10⁻⁴ of a span or of λ from it gains 1e-9.
TEST(PsychometricFit, ReachesTheMaximum) {
  Random random(77);
  const FitOptions options;
  for (int set = 0; set < 8; ++set) {
    std::vector<LevelCounts> counts;
    for (int i = 0; i < 6; ++i) {
      const double x = 80 + 8 * i;
      counts.push_back({x, 20, binomialDraw(random, 20, psychometricValue(Sigmoid::Normal, {100, 10, 0.04, 0.04}, x))});
    }
    const PsychometricFit fit = fitPsychometric(counts, options);
    double best = -INFINITY;
    for (int a = 0; a <= 100; ++a) {
      for (int b = 0; b <= 60; ++b) {
        for (int l = 0; l <= 12; ++l) {
          const double lapse = 0.005 * l;
          const PsychometricParameters p{40 + 1.2 * a, 40 * 0.005 * std::pow(1000.0, b / 60.0), lapse, lapse};
          best = std::max(best, logLikelihood(Sigmoid::Normal, p, counts));
        }
      }
    }
    EXPECT_GE(fit.logLikelihood, best - 1e-9) << "data set " << set;
    for (int which = 0; which < 3; ++which) {
      for (const double sign : {-1.0, 1.0}) {
        PsychometricParameters q = fit.parameters;
        (which == 0 ? q.alpha : which == 1 ? q.beta : q.lapse) += sign * (which == 2 ? 1e-4 : 40e-4);
        q.guess = q.lapse;
        if (q.lapse < 0 || q.lapse > options.maxLapse) continue;
        EXPECT_LE(logLikelihood(Sigmoid::Normal, q, counts), fit.logLikelihood + 1e-9) << set << ' ' << which;
      }
    }
  }
}

TEST(PsychometricFit, DevianceAndItsPValue) {
  // λ fixed at 0 with a fixed γ: 2 free parameters, 4 levels, 2 df, where the
  // χ² upper tail is exp(−D / 2).
  const std::vector<LevelCounts> counts{{1, 30, 16}, {2, 30, 22}, {3, 30, 23}, {4, 30, 29}};
  const PsychometricFit fit = fitPsychometric(counts, {Sigmoid::Logistic, 0.5, 0.0, 0.06});
  EXPECT_EQ(fit.degreesOfFreedom, 2);
  ASSERT_TRUE(fit.deviancePValue);
  EXPECT_NEAR(*fit.deviancePValue, std::exp(-fit.deviance / 2), 1e-12);
  EXPECT_NEAR(fit.deviance, deviance(Sigmoid::Logistic, fit.parameters, counts), 1e-9);
  EXPECT_GT(fit.deviance, 0.5);  // the third level lies clearly off any logistic through the others
  // As many free parameters as levels: no test.
  const std::vector<LevelCounts> three{{1, 30, 16}, {2, 30, 22}, {4, 30, 29}};
  EXPECT_FALSE(fitPsychometric(three, {}).deviancePValue);
}

TEST(PsychometricFit, Flags) {
  const struct {
    std::string name;
    std::vector<LevelCounts> counts;
    FitOptions options;
    bool pseOutside, lapseAtBound, fewGraded;
  } cases[] = {
      {"well inside", {{80, 20, 1}, {90, 20, 5}, {100, 20, 10}, {110, 20, 15}, {120, 20, 19}}, {}, false, false, false},
      {"PSE below the levels", {{110, 20, 17}, {120, 20, 19}, {130, 20, 19}, {140, 20, 20}}, {}, true, false, false},
      {"lapses above the bound",
       {{80, 40, 20}, {90, 40, 26}, {100, 40, 30}, {110, 40, 34}, {120, 40, 34}, {130, 40, 34}},
       {Sigmoid::Normal, 0.5, std::nullopt, 0.06},
       false,
       true,
       false},
      {"two graded levels", {{80, 20, 0}, {90, 20, 6}, {100, 20, 14}, {110, 20, 20}}, {}, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PsychometricFit fit = fitPsychometric(c.counts, c.options);
    EXPECT_EQ(fit.pseOutsideLevels, c.pseOutside) << fit.pse;
    EXPECT_EQ(fit.lapseAtBound, c.lapseAtBound) << fit.parameters.lapse;
    EXPECT_EQ(fit.fewGradedLevels, c.fewGraded);
  }
}

TEST(PsychometricFit, RowsOfOneLevelAreAddedUp) {
  const std::vector<LevelCounts> split{{100, 10, 5}, {90, 20, 4}, {100, 10, 7}, {110, 20, 18}, {120, 20, 19}};
  const std::vector<LevelCounts> merged{{90, 20, 4}, {100, 20, 12}, {110, 20, 18}, {120, 20, 19}};
  const PsychometricFit a = fitPsychometric(split, {}), b = fitPsychometric(merged, {});
  EXPECT_EQ(a.parameters.alpha, b.parameters.alpha);
  EXPECT_EQ(a.deviance, b.deviance);
  EXPECT_EQ(a.degreesOfFreedom, 4 - 3);
}

TEST(PsychometricFit, RefusesBadInput) {
  using P = FitInputError::Problem;
  const std::vector<LevelCounts> good{{1, 10, 5}, {2, 10, 8}};
  const struct {
    std::string name;
    std::vector<LevelCounts> counts;
    FitOptions options;
    P problem;
    std::string message;
  } cases[] = {
      {"k > n", {{1, 10, 5}, {2, 10, 11}}, {}, P::MoreAnswersThanTrials, "row 2 (level 2): k = 11 answers of n = 10"},
      {"n = 0", {{1, 0, 0}, {2, 10, 8}}, {}, P::NoTrials, "row 1 (level 1): no trials"},
      {"negative k", {{1, 10, -1}, {2, 10, 8}}, {}, P::NegativeCount, "row 1 (level 1): a count below 0"},
      {"one level", {{1, 10, 5}}, {}, P::TooFewLevels, "a psychometric function needs at least two"},
      {"one level twice", {{1, 10, 5}, {1, 10, 6}}, {}, P::TooFewLevels, "a psychometric function needs"},
      {"no rows", {}, {}, P::TooFewLevels, "a psychometric function needs"},
      {"NaN level", {{NAN, 10, 5}, {2, 10, 8}}, {}, P::LevelNotFinite, "row 1: the level is not a finite number"},
      {"Weibull at 0", {{0, 10, 5}, {2, 10, 8}}, fitOptions(Sigmoid::Weibull), P::LevelNotPositive, "row 1 (level 0): the Weibull"},
      {"bound 0.5", good, {Sigmoid::Normal, std::nullopt, std::nullopt, 0.5}, P::LapseOutOfRange, "the lapse rate's"},
      {"bound below 0", good, {Sigmoid::Normal, std::nullopt, std::nullopt, -0.01}, P::LapseOutOfRange, "the lapse"},
      {"bound NaN", good, {Sigmoid::Normal, std::nullopt, std::nullopt, NAN}, P::LapseOutOfRange, "the lapse"},
      {"fixed lapse 0.6", good, fitOptions(Sigmoid::Normal, std::nullopt, 0.6), P::LapseOutOfRange, "a fixed lapse rate"},
      {"guess 1", good, fitOptions(Sigmoid::Normal, 1.0), P::GuessOutOfRange, "a fixed guess rate"},
      {"guess + lapse 1", good, {Sigmoid::Normal, 0.95, std::nullopt, 0.06}, P::GuessOutOfRange, "the guess rate and"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      fitPsychometric(c.counts, c.options);
      ADD_FAILURE() << "accepted";
    } catch (const FitInputError& e) {
      EXPECT_EQ(e.problem(), c.problem);
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(FitBootstrap, BinomialDrawsHaveTheirMeanAndSpread) {
  Random random(5);
  const int draws = 20000;
  double sum = 0, squares = 0;
  for (int i = 0; i < draws; ++i) {
    const double k = double(binomialDraw(random, 40, 0.3));
    sum += k;
    squares += k * k;
  }
  const double mean = sum / draws, variance = squares / draws - mean * mean;
  EXPECT_NEAR(mean, 12, 4 * std::sqrt(8.4 / draws));  // n p, with n p (1 − p) = 8.4
  EXPECT_NEAR(variance, 8.4, 0.4);
  EXPECT_EQ(binomialDraw(random, 40, 0), 0);
  EXPECT_EQ(binomialDraw(random, 40, 1), 40);
}

TEST(FitBootstrap, SameSeedSameIntervals) {
  const std::vector<LevelCounts> counts{{80, 20, 2}, {90, 20, 6}, {100, 20, 11}, {110, 20, 15}, {120, 20, 19}};
  const FitOptions options;
  const PsychometricFit fit = fitPsychometric(counts, options);
  Random a(9), b(9), c(10);
  const FitIntervals first = fitIntervals(counts, options, fit, 200, a), again = fitIntervals(counts, options, fit, 200, b),
                     other = fitIntervals(counts, options, fit, 200, c);
  ASSERT_TRUE(first.pse && first.jnd);
  EXPECT_EQ(first.pse, again.pse);
  EXPECT_EQ(first.jnd, again.jnd);
  EXPECT_NE(first.pse, other.pse);
  EXPECT_LT(first.pse->low, fit.pse);
  EXPECT_GT(first.pse->high, fit.pse);
  EXPECT_LT(first.jnd->low, fit.jnd);
  EXPECT_GT(first.jnd->high, fit.jnd);
}

}  // namespace
}  // namespace yabane::study
