/*
 * Evaluates the three sigmoids, their inverses, the psychometric function built on them, and the
 * binomial log-likelihood of level counts with its gradient. sigmoidPoint is the one place where
 * F, 1 − F and their derivatives are computed. Every value, likelihood and gradient function reads
 * from it, and the saturated model and the deviance reuse binomialTerm.
 */
#include "psychometric.h"

#include <algorithm>
#include <boost/math/special_functions/erf.hpp>
#include <cmath>
#include <limits>

namespace yabane::study {
namespace {

// F, 1 − F (each computed directly, so that neither loses its digits where
// the other is near 1) and F's derivatives by α and β.
struct SigmoidPoint {
  double f = 0;
  double q = 1;
  double byAlpha = 0;
  double byBeta = 0;
};

// The smaller of F and 1 − F from the tail, the larger from it: each keeps
// its digits far out.
SigmoidPoint sigmoidPoint(Sigmoid sigmoid, double alpha, double beta, double x) {
  switch (sigmoid) {
    case Sigmoid::Normal: {
      const double z = (x - alpha) / beta;
      // 0.5 · (2/√π) · (1/√2) is 1/√(2π), the standard normal density's constant.
      const double density = std::exp(-0.5 * z * z) * (0.5 * M_2_SQRTPI * M_SQRT1_2);
      // erfc of |z| gives the smaller tail directly, so far from α it keeps digits that 1 − Φ
      // would round away.
      const double tail = 0.5 * std::erfc(std::abs(z) * M_SQRT1_2);
      const double f = z < 0 ? tail : 1 - tail, q = z < 0 ? 1 - tail : tail;
      return {f, q, -density / beta, -density * z / beta};
    }
    case Sigmoid::Logistic: {
      const double z = (x - alpha) / beta;
      const double e = std::exp(-std::abs(z));
      // Using e^−|z| keeps the exponent non-positive, so exp cannot overflow for large |z|; the
      // logistic's slope is F(1 − F), hence f · q below.
      const double small = e / (1 + e), large = 1 / (1 + e);
      const double f = z < 0 ? small : large, q = z < 0 ? large : small;
      return {f, q, -f * q / beta, -f * q * z / beta};
    }
    case Sigmoid::Weibull: {
      // At or below 0 the Weibull is 0 with no slope, which is the default SigmoidPoint.
      if (x <= 0) return {};
      const double u = std::pow(x / alpha, beta);
      const double q = std::exp(-u);
      // expm1 keeps F's digits when u is tiny; the derivatives follow from dF/du = e^−u with du/dα
      // = −βu/α and du/dβ = u ln(x/α).
      return {-std::expm1(-u), q, -q * beta * u / alpha, q * u * std::log(x / alpha)};
    }
  }
  return {};
}

constexpr double smallest = std::numeric_limits<double>::min();

// k ln p + (n − k) ln(1 − p), given p and 1 − p, with 0 · ln 0 = 0.
double binomialTerm(const LevelCounts& c, double p, double notP) {
  double sum = 0;
  // Clamping to the smallest positive double turns a ψ of 0 where a correct answer was seen into a
  // large finite penalty instead of −∞.
  if (c.k > 0) sum += double(c.k) * std::log(std::max(p, smallest));
  if (c.n > c.k) sum += double(c.n - c.k) * std::log(std::max(notP, smallest));
  return sum;
}

}  // namespace

std::string sigmoidName(Sigmoid sigmoid) {
  switch (sigmoid) {
    case Sigmoid::Normal: return "normal";
    case Sigmoid::Logistic: return "logistic";
    case Sigmoid::Weibull: return "weibull";
  }
  return "?";
}

double sigmoidValue(Sigmoid sigmoid, double alpha, double beta, double x) {
  return sigmoidPoint(sigmoid, alpha, beta, x).f;
}

double sigmoidInverse(Sigmoid sigmoid, double alpha, double beta, double p) {
  switch (sigmoid) {
    // −√2 erfc⁻¹(2p) is Φ⁻¹(p), which is 0 at p = 0.5, so that case returns α.
    case Sigmoid::Normal: return alpha - beta * M_SQRT2 * boost::math::erfc_inv(2 * p);
    case Sigmoid::Logistic: return alpha + beta * std::log(p / (1 - p));
    case Sigmoid::Weibull: return alpha * std::pow(-std::log1p(-p), 1 / beta);
  }
  return 0;
}

SigmoidValues sigmoidValues(Sigmoid sigmoid, double alpha, double beta, double x) {
  const SigmoidPoint s = sigmoidPoint(sigmoid, alpha, beta, x);
  return {s.f, s.q};
}

double psychometricValue(Sigmoid sigmoid, const PsychometricParameters& p, double x) {
  return p.guess + (1 - p.guess - p.lapse) * sigmoidValue(sigmoid, p.alpha, p.beta, x);
}

double pointOfSubjectiveEquality(Sigmoid sigmoid, double alpha, double beta) {
  return sigmoidInverse(sigmoid, alpha, beta, 0.5);
}

double justNoticeableDifference(Sigmoid sigmoid, double alpha, double beta) {
  return (sigmoidInverse(sigmoid, alpha, beta, 0.75) - sigmoidInverse(sigmoid, alpha, beta, 0.25)) / 2;
}

double logLikelihood(Sigmoid sigmoid, const PsychometricParameters& p, std::span<const LevelCounts> counts) {
  const double scale = 1 - p.guess - p.lapse;
  double sum = 0;
  for (const LevelCounts& c : counts) {
    const SigmoidPoint s = sigmoidPoint(sigmoid, p.alpha, p.beta, c.level);
    // 1 − ψ is formed as λ + scale · (1 − F) rather than by subtraction, so its digits survive
    // where ψ is near 1.
    sum += binomialTerm(c, p.guess + scale * s.f, p.lapse + scale * s.q);
  }
  return sum;
}

double logLikelihood(std::span<const SigmoidValues> values, double guess, double lapse,
                     std::span<const LevelCounts> counts) {
  const double scale = 1 - guess - lapse;
  double sum = 0;
  for (std::size_t i = 0; i < counts.size(); ++i)
    sum += binomialTerm(counts[i], guess + scale * values[i].f, lapse + scale * values[i].q);
  return sum;
}

LikelihoodWithGradient logLikelihoodWithGradient(Sigmoid sigmoid, const PsychometricParameters& p,
                                                 bool guessFollowsLapse, std::span<const LevelCounts> counts) {
  const double scale = 1 - p.guess - p.lapse;
  LikelihoodWithGradient out;
  for (const LevelCounts& c : counts) {
    const SigmoidPoint s = sigmoidPoint(sigmoid, p.alpha, p.beta, c.level);
    // Clamped before the division in byPsi, so a zero probability cannot divide by zero.
    const double psi = std::max(p.guess + scale * s.f, smallest);
    const double notPsi = std::max(p.lapse + scale * s.q, smallest);
    out.value += binomialTerm(c, psi, notPsi);
    // d/dψ of k ln ψ + (n − k) ln(1 − ψ).
    const double byPsi = double(c.k) / psi - double(c.n - c.k) / notPsi;
    out.gradient[0] += byPsi * scale * s.byAlpha;
    out.gradient[1] += byPsi * scale * s.byBeta;
    // With γ held, ∂ψ/∂λ = −F; with γ = λ it is 1 − 2F, written q − f.
    out.gradient[2] += byPsi * (guessFollowsLapse ? s.q - s.f : -s.f);
  }
  return out;
}

double saturatedLogLikelihood(std::span<const LevelCounts> counts) {
  double sum = 0;
  for (const LevelCounts& c : counts) {
    // Each level's own share maximises its term, so this sum bounds any fitted log-likelihood from
    // above.
    const double share = double(c.k) / double(c.n);
    sum += binomialTerm(c, share, 1 - share);
  }
  return sum;
}

double deviance(Sigmoid sigmoid, const PsychometricParameters& p, std::span<const LevelCounts> counts) {
  return 2 * (saturatedLogLikelihood(counts) - logLikelihood(sigmoid, p, counts));
}

}  // namespace yabane::study
