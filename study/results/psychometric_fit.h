// The maximum-likelihood psychometric function (psychometric.h) of one
// observer in one condition, from two-alternative forced-choice counts per
// level, its goodness of fit, and parametric-bootstrap intervals of its PSE
// and JND.
//
// The search. α and β are always free. The asymptotes follow FitOptions:
// γ = λ free in [0, maxLapse] ("lapse equal", the default for "which is
// longer?"), a fixed γ with λ free in [0, maxLapse] (detection-style data),
// or λ fixed (0 or a value) with γ fixed or equal to it. The search runs in
// scaled coordinates: for normal and logistic a = (α − mid) / R and
// b = ln(β / R), R the span of the levels and mid its middle; for the
// Weibull the same in ln x (ln α, and 1/β as the spread in ln x). The box
// is a ∈ [−5.5, 5.5] (α within five spans beyond the levels), β / R in
// [10⁻³, 10²]; a fit whose α or β ends on that box is as far as the data
// can tell (a step, or no slope), and its PSE flag or wide intervals show it.
// It evaluates a grid (11 α × 7 β × 3 λ: 0, max/2, max) and climbs from its
// best point at each λ (the likelihood can peak once with λ at 0 and again
// with a steeper F and λ > 0) and from the starts the caller adds, by
// NLopt's bounded L-BFGS with the exact gradient, each again from where it
// stopped until a round gains less than 10⁻⁹ in log-likelihood; the best
// end is the fit. On psignifit 2.5.6's example data its
// deviance is at most psignifit's (tests/study/psychometric_oracle_test).
//
// The intervals. B data sets are drawn from the fitted function at the
// tested levels and trial counts (binomial draws of our own from random.h's
// Random, so the same seed gives the same numbers on every machine), each is
// fitted again as the data were (the grid, and the fit as one more start),
// and the 95 % interval of the
// PSE and of the JND is read from the B refits. Method: the percentile
// interval or BCa (bootstrap.h's bcaInterval, its acceleration from the
// jackknife over single trials). Coverage (%) of the generating observer's
// PSE and JND, normal observer, α = 100 px, β = 10 px, γ = λ = 0.02, fitted
// with γ = λ free in [0, 0.06], levels α ± 2β in equal steps, B = 499,
// 500 seeded data sets a cell (Monte-Carlo standard error ±1.0 point), from
// `yabane-fit-bench --coverage 500 499` (bench/fit_bench.cpp):
//
//   levels × trials   PSE perc  PSE BCa   JND perc  JND BCa
//    5 × 20             93.0      91.6      90.6      91.6
//    8 × 20             95.4      95.6      93.6      92.0
//    8 × 40             94.4      94.8      96.4      92.4
//
// The percentile interval: both methods hold 95 % for the PSE within
// Monte-Carlo error from 8 × 20 on, but BCa misses it for the JND by 2.6 to
// 3 points there (its jackknife acceleration over single trials moves the
// JND's ends the wrong way), where the percentile is within 1.4 points; at
// the very short 5 × 20 neither reaches 93 % for the JND. The percentile also
// needs no jackknife refits. Shorter runs (200 data sets, B = 99, four
// seeds) put the percentile's coverage at 8 × 40 at 91 to 94.5 % for the
// PSE and 93.5 to 98.5 % for the JND, at 8 × 20 at 91 to 92.5 % for the PSE:
// with few trials it runs a little narrow for the PSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "psychometric.h"
#include "random.h"
#include "statistics.h"

namespace yabane::study {

inline constexpr double defaultMaxLapse = 0.06;
inline constexpr std::size_t defaultFitResamples = 2000;

struct FitOptions {
  Sigmoid sigmoid = Sigmoid::Normal;
  std::optional<double> guess;  // a fixed γ; none: γ = λ
  std::optional<double> lapse;  // a fixed λ; none: free in [0, maxLapse]
  double maxLapse = defaultMaxLapse;
};

// Counts or options that no fit can take. what() says what is wrong and
// where (the row, counted from 1 in the order given, and its level).
class FitInputError : public std::invalid_argument {
 public:
  enum class Problem {
    NoTrials,             // n = 0 at a level
    NegativeCount,        // n or k below 0
    MoreAnswersThanTrials,  // k > n
    LevelNotFinite,
    LevelNotPositive,     // a level ≤ 0 for the Weibull
    TooFewLevels,         // fewer than two distinct levels
    LapseOutOfRange,      // maxLapse or a fixed λ outside [0, 0.5)
    GuessOutOfRange,      // a fixed γ outside [0, 1), or γ + λ ≥ 1
  };
  FitInputError(Problem problem, const std::string& what) : std::invalid_argument(what), problem_(problem) {}
  Problem problem() const { return problem_; }

 private:
  Problem problem_;
};

struct PsychometricFit {
  Sigmoid sigmoid = Sigmoid::Normal;
  PsychometricParameters parameters;
  double pse = 0;
  double jnd = 0;
  double logLikelihood = 0;  // psychometric.h's, without the binomial coefficients
  double deviance = 0;       // over the counts per level, against the saturated model
  int freeParameters = 0;    // 2, or 3 with λ free
  int degreesOfFreedom = 0;  // levels − freeParameters, of deviancePValue's χ²
  // P(χ²(degreesOfFreedom) ≥ deviance), the asymptotic test of the fit; none
  // for degreesOfFreedom ≤ 0.
  std::optional<double> deviancePValue;
  bool pseOutsideLevels = false;   // the PSE below the lowest or above the highest level
  bool lapseAtBound = false;       // a free λ at maxLapse (at 0 is an observer without lapses)
  bool fewGradedLevels = false;    // fewer than three levels with 0 < k < n
  std::size_t evaluations = 0;     // of the log-likelihood (with its gradient), grid included
};

// Checks the counts and options (FitInputError), merges rows of the same
// level, and fits. `starts` are further points to start from, beside the
// grid's best (the bootstrap adds the fit it draws from).
PsychometricFit fitPsychometric(std::span<const LevelCounts> counts, const FitOptions& options,
                                std::span<const PsychometricParameters> starts = {});

enum class FitIntervalMethod { Percentile, Bca };

// The method the intervals use: see the table above.
inline constexpr FitIntervalMethod fitIntervalMethod = FitIntervalMethod::Percentile;

struct FitIntervals {
  std::optional<Interval> pse;
  std::optional<Interval> jnd;
};

// The 95 % intervals of the fit's PSE and JND from `resamples` parametric
// bootstrap refits drawn from `random`; `fit` is fitPsychometric's result
// on the same counts and options.
FitIntervals fitIntervals(std::span<const LevelCounts> counts, const FitOptions& options, const PsychometricFit& fit,
                          std::size_t resamples, Random& random, FitIntervalMethod method = fitIntervalMethod);

// The parts, for tests and the coverage run.

// The number of n trials answered "correct" when each is with probability p:
// n uniform draws of 53 bits from `random`, each counted when below p.
std::int64_t binomialDraw(Random& random, std::int64_t n, double p);

// The refits' PSEs and JNDs of one set of bootstrap data sets, and both
// methods' intervals of each from them.
struct FitResamples {
  std::vector<double> pses;
  std::vector<double> jnds;
};
FitResamples fitResamples(std::span<const LevelCounts> counts, const FitOptions& options, const PsychometricFit& fit,
                          std::size_t resamples, Random& random);
// The middle 95 % of the statistics (bootstrap.h's resampleQuantile); none
// where an end is not finite.
std::optional<Interval> resamplePercentileInterval(std::vector<double> statistics);
struct FitIntervalsByMethod {
  FitIntervals percentile;
  FitIntervals bca;
};
FitIntervalsByMethod intervalsFromResamples(std::span<const LevelCounts> counts, const FitOptions& options,
                                            const PsychometricFit& fit, FitResamples resamples);

}  // namespace yabane::study
