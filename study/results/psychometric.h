// The psychometric function of a forced-choice task and its likelihood:
//   ψ(x) = γ + (1 − γ − λ) · F(x)
// the probability of the answer counted as "correct" (in "which is longer?",
// "the comparison") at level x, a comparison length in px or any level of a
// counts table. γ is the guess rate (ψ far below), λ the lapse rate (1 − ψ
// far above). F is one of three sigmoids, each as psignifit 2 defines it, so
// that α and β compare with that program's:
//   normal    F = Φ((x − α) / β)
//   logistic  F = 1 / (1 + exp(−(x − α) / β))
//   Weibull   F = 1 − exp(−(x / α)^β), 0 for x ≤ 0
// The data are counts per level: of n trials at a level, k answered so.
// The fit that maximises the likelihood is psychometric_fit.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace yabane::study {

enum class Sigmoid { Normal, Logistic, Weibull };

// "normal", "logistic", "weibull".
std::string sigmoidName(Sigmoid sigmoid);

struct PsychometricParameters {
  double alpha = 0;  // location (Weibull: scale, > 0)
  double beta = 1;   // spread (Weibull: shape), > 0
  double guess = 0;  // γ
  double lapse = 0;  // λ
};

// The counts at one level.
struct LevelCounts {
  double level = 0;
  std::int64_t n = 0;  // trials
  std::int64_t k = 0;  // of them answered "correct"
};

// F at x.
double sigmoidValue(Sigmoid sigmoid, double alpha, double beta, double x);

// F and 1 − F at x, each to its own digits where it is tiny.
struct SigmoidValues {
  double f = 0;
  double q = 1;
};
SigmoidValues sigmoidValues(Sigmoid sigmoid, double alpha, double beta, double x);

// The x where F = p, for 0 < p < 1.
double sigmoidInverse(Sigmoid sigmoid, double alpha, double beta, double p);

// ψ at x.
double psychometricValue(Sigmoid sigmoid, const PsychometricParameters& p, double x);

// The point of subjective equality, x where F = 0.5 (normal and logistic: α;
// Weibull: α (ln 2)^(1/β)).
double pointOfSubjectiveEquality(Sigmoid sigmoid, double alpha, double beta);

// The just-noticeable difference, half the distance from x at F = 0.25 to x
// at F = 0.75 (normal: 0.6745 β; logistic: β ln 3).
double justNoticeableDifference(Sigmoid sigmoid, double alpha, double beta);

// The binomial log-likelihood of the counts without the binomial
// coefficients, which no parameter changes:
//   Σ k ln ψ(x) + (n − k) ln(1 − ψ(x))
// with 0 · ln 0 = 0. A probability of 0 where an answer was seen counts as
// the smallest positive double, so that the value stays finite for a search.
double logLikelihood(Sigmoid sigmoid, const PsychometricParameters& p, std::span<const LevelCounts> counts);

// The same from F and 1 − F at each level (`values`, in the counts' order),
// for a search that tries several γ and λ with one α and β.
double logLikelihood(std::span<const SigmoidValues> values, double guess, double lapse,
                     std::span<const LevelCounts> counts);

// The same with its derivatives by α, β and λ, the latter with γ held
// (guessFollowsLapse false) or with γ = λ moving together (true).
struct LikelihoodWithGradient {
  double value = 0;
  std::array<double, 3> gradient{};  // ∂/∂α, ∂/∂β, ∂/∂λ
};
LikelihoodWithGradient logLikelihoodWithGradient(Sigmoid sigmoid, const PsychometricParameters& p,
                                                 bool guessFollowsLapse, std::span<const LevelCounts> counts);

// The saturated model's log-likelihood, each level at its own k / n.
double saturatedLogLikelihood(std::span<const LevelCounts> counts);

// The deviance, 2 (saturated − ours): ≥ 0, 0 only for a perfect fit.
double deviance(Sigmoid sigmoid, const PsychometricParameters& p, std::span<const LevelCounts> counts);

}  // namespace yabane::study
