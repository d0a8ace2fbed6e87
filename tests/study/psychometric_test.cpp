// The psychometric function and its likelihood (psychometric.h): values
// worked by hand, the three sigmoids at points where they are known, the
// PSE and JND from their closed forms, and the gradient against finite
// differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "psychometric.h"

namespace yabane::study {
namespace {

// A tiny 2AFC data set worked by hand, logistic F with α = 0, β = 1, γ = 0.5,
// λ = 0, so ψ = 0.5 + 0.5 F and F(±ln 3) = 3/4 and 1/4:
//   x = 0:     F = 1/2, ψ = 3/4, n = 4, k = 3: 3 ln(3/4) + 1 ln(1/4)
//   x = ln 3:  F = 3/4, ψ = 7/8, n = 8, k = 7: 7 ln(7/8) + 1 ln(1/8)
//   x = −ln 3: F = 1/4, ψ = 5/8, n = 2, k = 1: 1 ln(5/8) + 1 ln(3/8)
// The first two levels sit at their own k / n, so the saturated model differs
// only at the third, 1/2 where we have 5/8: 2 ln(1/2) against ln(5/8) + ln(3/8),
// deviance 2 (ln(1/4) − ln(15/64)) = 2 ln(16/15).
const std::vector<LevelCounts> handData{{0, 4, 3}, {std::log(3.0), 8, 7}, {-std::log(3.0), 2, 1}};
const PsychometricParameters handFunction{0, 1, 0.5, 0};

TEST(PsychometricLikelihood, WorkedByHand) {
  const double expected = 3 * std::log(0.75) + std::log(0.25) + 7 * std::log(0.875) + std::log(0.125) +
                          std::log(0.625) + std::log(0.375);
  EXPECT_NEAR(logLikelihood(Sigmoid::Logistic, handFunction, handData), expected, 1e-12);
  const double saturated = 3 * std::log(0.75) + std::log(0.25) + 7 * std::log(0.875) + std::log(0.125) +
                           2 * std::log(0.5);
  EXPECT_NEAR(saturatedLogLikelihood(handData), saturated, 1e-12);
  EXPECT_NEAR(deviance(Sigmoid::Logistic, handFunction, handData), 2 * std::log(16.0 / 15.0), 1e-12);
}

TEST(PsychometricLikelihood, LapseAndGuessMoveTheAsymptotes) {
  // γ = 0.1, λ = 0.2: ψ = 0.1 + 0.7 F; at x = 0 (F = 1/2) ψ = 0.45; k = 0 and
  // k = n leave one term each.
  const PsychometricParameters p{0, 1, 0.1, 0.2};
  EXPECT_NEAR(psychometricValue(Sigmoid::Logistic, p, 0), 0.45, 1e-15);
  const std::vector<LevelCounts> none{{0, 5, 0}}, all{{0, 5, 5}};
  EXPECT_NEAR(logLikelihood(Sigmoid::Logistic, p, none), 5 * std::log(0.55), 1e-12);
  EXPECT_NEAR(logLikelihood(Sigmoid::Logistic, p, all), 5 * std::log(0.45), 1e-12);
  // Far out, ψ tends to γ and 1 − λ.
  EXPECT_NEAR(psychometricValue(Sigmoid::Logistic, p, -100), 0.1, 1e-15);
  EXPECT_NEAR(psychometricValue(Sigmoid::Logistic, p, 100), 0.8, 1e-15);
  // A saturated model at 0 and 1 is exact (0 · ln 0 = 0).
  EXPECT_EQ(saturatedLogLikelihood(none), 0);
  EXPECT_EQ(saturatedLogLikelihood(all), 0);
}

TEST(PsychometricLikelihood, StaysFiniteWhereTheFunctionReachesZero) {
  // γ = λ = 0 and a level 50 β below α: F underflows, yet an answer was seen.
  const std::vector<LevelCounts> counts{{-50, 10, 1}, {0, 10, 5}};
  const double value = logLikelihood(Sigmoid::Normal, {0, 1, 0, 0}, counts);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_LT(value, -700);
}

TEST(Sigmoids, KnownPointsAndPsignifitsParameters) {
  const double phi1 = 0.5 * std::erfc(-1 / std::sqrt(2.0));  // Φ(1)
  const struct {
    Sigmoid sigmoid;
    double alpha, beta, x, f;
  } cases[] = {
      {Sigmoid::Normal, 100, 10, 100, 0.5},
      {Sigmoid::Normal, 100, 10, 110, phi1},
      {Sigmoid::Normal, 100, 10, 90, 1 - phi1},
      {Sigmoid::Logistic, 100, 10, 100, 0.5},
      {Sigmoid::Logistic, 100, 10, 100 + 10 * std::log(3.0), 0.75},
      {Sigmoid::Logistic, 100, 10, 100 - 10 * std::log(3.0), 0.25},
      {Sigmoid::Weibull, 100, 3, 100, 1 - std::exp(-1.0)},
      {Sigmoid::Weibull, 100, 3, 200, 1 - std::exp(-8.0)},
      {Sigmoid::Weibull, 100, 3, 0, 0},
      {Sigmoid::Weibull, 100, 3, -5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(sigmoidName(c.sigmoid) + " at " + std::to_string(c.x));
    EXPECT_NEAR(sigmoidValue(c.sigmoid, c.alpha, c.beta, c.x), c.f, 1e-14);
    const SigmoidValues v = sigmoidValues(c.sigmoid, c.alpha, c.beta, c.x);
    EXPECT_NEAR(v.f + v.q, 1, 1e-15);
    if (c.f > 0) {
      EXPECT_NEAR(sigmoidInverse(c.sigmoid, c.alpha, c.beta, c.f), c.x, 1e-9);
    }
  }
  // Far in the tails 1 − F keeps its digits: Φ(−30) (R: pnorm(-30)) and the
  // logistic's 1 / (1 + e^40).
  EXPECT_NEAR(sigmoidValues(Sigmoid::Normal, 0, 1, 30).q / 4.906713927148187e-198, 1, 1e-12);
  EXPECT_NEAR(sigmoidValues(Sigmoid::Normal, 0, 1, -30).f / 4.906713927148187e-198, 1, 1e-12);
  EXPECT_NEAR(sigmoidValues(Sigmoid::Logistic, 0, 1, 40).q / std::exp(-40.0), 1, 1e-12);
}

TEST(Sigmoids, PseAndJndFromTheirClosedForms) {
  const double z75 = 0.6744897501960817;  // Φ⁻¹(0.75)
  EXPECT_NEAR(pointOfSubjectiveEquality(Sigmoid::Normal, 250, 12), 250, 1e-12);
  EXPECT_NEAR(justNoticeableDifference(Sigmoid::Normal, 250, 12), 12 * z75, 1e-10);
  EXPECT_NEAR(pointOfSubjectiveEquality(Sigmoid::Logistic, 250, 12), 250, 1e-12);
  EXPECT_NEAR(justNoticeableDifference(Sigmoid::Logistic, 250, 12), 12 * std::log(3.0), 1e-10);
  // Weibull: F = p at α (−ln(1 − p))^(1/β).
  const double a = 250, b = 4;
  EXPECT_NEAR(pointOfSubjectiveEquality(Sigmoid::Weibull, a, b), a * std::pow(std::log(2.0), 1 / b), 1e-10);
  EXPECT_NEAR(justNoticeableDifference(Sigmoid::Weibull, a, b),
              a * (std::pow(std::log(4.0), 1 / b) - std::pow(std::log(4.0 / 3.0), 1 / b)) / 2, 1e-10);
}

TEST(PsychometricLikelihood, GradientMatchesFiniteDifferences) {
  const std::vector<LevelCounts> counts{{80, 20, 11}, {95, 20, 12}, {100, 20, 14}, {110, 20, 19}, {130, 20, 20}};
  for (const Sigmoid sigmoid : {Sigmoid::Normal, Sigmoid::Logistic, Sigmoid::Weibull}) {
    for (const bool follows : {true, false}) {
      SCOPED_TRACE(sigmoidName(sigmoid) + (follows ? " γ = λ" : " γ fixed"));
      const double beta = sigmoid == Sigmoid::Weibull ? 6 : 12;
      const PsychometricParameters p{102, beta, follows ? 0.03 : 0.5, 0.03};
      const LikelihoodWithGradient l = logLikelihoodWithGradient(sigmoid, p, follows, counts);
      EXPECT_NEAR(l.value, logLikelihood(sigmoid, p, counts), 1e-10);
      const auto at = [&](int which, double h) {
        PsychometricParameters q = p;
        (which == 0 ? q.alpha : which == 1 ? q.beta : q.lapse) += h;
        if (which == 2 && follows) q.guess += h;
        return logLikelihood(sigmoid, q, counts);
      };
      for (int which = 0; which < 3; ++which) {
        const double h = which == 2 ? 1e-6 : 1e-4;
        const double numeric = (at(which, h) - at(which, -h)) / (2 * h);
        EXPECT_NEAR(l.gradient[which], numeric, 1e-5 * std::max(1.0, std::abs(numeric))) << "parameter " << which;
      }
    }
  }
}

}  // namespace
}  // namespace yabane::study
