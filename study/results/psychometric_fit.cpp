/*
 * Fits a psychometric function by maximum likelihood and builds bootstrap intervals for its PSE
 * and JND. fitPsychometric checks the options, then merges and sorts the counts. fitChecked then
 * scores a coarse grid in the rescaled coordinates that Search holds, and climbs from the grid's
 * best points with bounded L-BFGS. fitResamples redraws the counts from the fitted ψ and refits
 * each draw from the fit's parameters; intervalsFromResamples turns the refits into percentile and
 * BCa intervals, the latter with an acceleration from a jackknife over single trials. Counts
 * reaching fitChecked must be sorted with at least two levels, as checkedCounts leaves them.
 */
#include "psychometric_fit.h"

#include <algorithm>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>
#include <map>
#include <nlopt.hpp>
#include <sstream>

#include "bootstrap.h"

namespace yabane::study {
namespace {

using Problem = FitInputError::Problem;

std::string rowText(std::size_t row, double level) {
  std::ostringstream out;
  // 17 significant digits tell apart two levels that differ only in their last bits.
  out.precision(17);
  out << "row " << row + 1 << " (level " << level << ")";
  return out.str();
}

void checkOptions(const FitOptions& options) {
  const auto lapseOk = [](double v) { return v >= 0 && v < 0.5; };
  if (!lapseOk(options.maxLapse))
    throw FitInputError(Problem::LapseOutOfRange, "the lapse rate's bound must lie in [0, 0.5)");
  if (options.lapse && !lapseOk(*options.lapse))
    throw FitInputError(Problem::LapseOutOfRange, "a fixed lapse rate must lie in [0, 0.5)");
  if (options.guess) {
    if (!(*options.guess >= 0 && *options.guess < 1))
      throw FitInputError(Problem::GuessOutOfRange, "a fixed guess rate must lie in [0, 1)");
    // With a free lapse rate its upper bound is used, so every λ the search may try keeps 1 − γ −
    // λ above 0.
    if (*options.guess + options.lapse.value_or(options.maxLapse) >= 1)
      throw FitInputError(Problem::GuessOutOfRange, "the guess rate and the lapse rate must add up to less than 1");
  }
}

// The counts checked, sorted by level, rows of one level added up.
std::vector<LevelCounts> checkedCounts(std::span<const LevelCounts> counts, Sigmoid sigmoid) {
  std::map<double, LevelCounts> byLevel;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const LevelCounts& c = counts[i];
    if (!std::isfinite(c.level))
      throw FitInputError(Problem::LevelNotFinite, "row " + std::to_string(i + 1) + ": the level is not a finite number");
    if (c.n < 0 || c.k < 0)
      throw FitInputError(Problem::NegativeCount, rowText(i, c.level) + ": a count below 0");
    if (c.n == 0) throw FitInputError(Problem::NoTrials, rowText(i, c.level) + ": no trials (n = 0)");
    if (c.k > c.n)
      throw FitInputError(Problem::MoreAnswersThanTrials, rowText(i, c.level) + ": k = " + std::to_string(c.k) +
                                                              " answers of n = " + std::to_string(c.n) + " trials");
    if (sigmoid == Sigmoid::Weibull && c.level <= 0)
      throw FitInputError(Problem::LevelNotPositive, rowText(i, c.level) + ": the Weibull needs levels above 0");
    // Rows of equal level add their n and k, e.g. (100, 10, 3) and (100, 5, 1) become (100, 15,
    // 4); the map also sorts the levels, which Search reads as lowest first and highest last.
    LevelCounts& merged = byLevel.try_emplace(c.level, LevelCounts{c.level, 0, 0}).first->second;
    merged.n += c.n;
    merged.k += c.k;
  }
  if (byLevel.size() < 2)
    throw FitInputError(Problem::TooFewLevels, "a psychometric function needs at least two different levels");
  std::vector<LevelCounts> out;
  for (const auto& [level, c] : byLevel) out.push_back(c);
  return out;
}

// The search's coordinates (a, b, λ) and the parameters they stand for; see
// the header.
class Search {
 public:
  Search(std::span<const LevelCounts> counts, const FitOptions& options)
      : counts_(counts), options_(options), lapseFree_(!options.lapse) {
    // Scaling by the levels' range lets one box suit any unit; the Weibull, defined for x > 0, is
    // placed on ln x.
    const bool logScale = options.sigmoid == Sigmoid::Weibull;
    const double low = place(counts.front().level, logScale), high = place(counts.back().level, logScale);
    mid_ = (low + high) / 2;
    span_ = high - low;
  }

  unsigned dimension() const { return lapseFree_ ? 3 : 2; }
  bool lapseFree() const { return lapseFree_; }

  PsychometricParameters parameters(const double* x) const {
    PsychometricParameters p;
    if (options_.sigmoid == Sigmoid::Weibull) {
      // α = exp(mid + span · a) and β = e^−b / span, so 1/β, the spread on the log scale, is span
      // · e^b, like the other sigmoids' β.
      p.alpha = std::exp(mid_ + span_ * x[0]);
      p.beta = std::exp(-x[1]) / span_;
    } else {
      // Levels 100 to 400 give mid 250 and span 300, so a = 0.1 and b = 0 mean α = 280 and β =
      // 300.
      p.alpha = mid_ + span_ * x[0];
      p.beta = span_ * std::exp(x[1]);
    }
    p.lapse = lapseFree_ ? x[2] : *options_.lapse;
    // Without a fixed guess rate γ moves with λ, matching the guessFollowsLapse flag that
    // valueWithGradient passes.
    p.guess = options_.guess.value_or(p.lapse);
    return p;
  }

  // The coordinates of parameters, inside the box.
  std::vector<double> coordinates(const PsychometricParameters& p) const {
    std::vector<double> x(dimension());
    if (options_.sigmoid == Sigmoid::Weibull) {
      x[0] = (std::log(p.alpha) - mid_) / span_;
      x[1] = -std::log(p.beta * span_);
    } else {
      x[0] = (p.alpha - mid_) / span_;
      x[1] = std::log(p.beta / span_);
    }
    if (lapseFree_) x[2] = p.lapse;
    // Non-finite coordinates, such as the log of a non-positive Weibull α, become 0 instead of
    // reaching NLopt.
    for (unsigned i = 0; i < x.size(); ++i) x[i] = std::isfinite(x[i]) ? std::clamp(x[i], lower()[i], upper()[i]) : 0;
    return x;
  }

  std::vector<double> lower() const {
    // a stays within ±5.5 spans of the middle level, and β from 1/1000 to 100 spans (for the
    // Weibull, 1/β does); λ runs from 0 to maxLapse.
    std::vector<double> v{-5.5, std::log(1e-3)};
    if (lapseFree_) v.push_back(0);
    return v;
  }
  std::vector<double> upper() const {
    std::vector<double> v{5.5, std::log(1e2)};
    if (lapseFree_) v.push_back(options_.maxLapse);
    return v;
  }

  double value(const double* x) {
    ++evaluations_;
    return logLikelihood(options_.sigmoid, parameters(x), counts_);
  }

  // F and 1 − F at each level for the α and β of x.
  void sigmoidValuesAt(const double* x, std::vector<SigmoidValues>& values) const {
    const PsychometricParameters p = parameters(x);
    values.clear();
    for (const LevelCounts& c : counts_) values.push_back(sigmoidValues(options_.sigmoid, p.alpha, p.beta, c.level));
  }

  // The log-likelihood at x, given sigmoidValuesAt(x).
  double value(const double* x, std::span<const SigmoidValues> values) {
    ++evaluations_;
    const PsychometricParameters p = parameters(x);
    return logLikelihood(values, p.guess, p.lapse, counts_);
  }

  // The log-likelihood and its gradient in the search's coordinates.
  double valueWithGradient(const double* x, double* gradient) {
    ++evaluations_;
    const PsychometricParameters p = parameters(x);
    const LikelihoodWithGradient l = logLikelihoodWithGradient(options_.sigmoid, p, !options_.guess, counts_);
    // Chain rule: for normal and logistic ∂α/∂a = span and ∂β/∂b = β; for the Weibull ∂α/∂a = α ·
    // span and ∂β/∂b = −β.
    if (options_.sigmoid == Sigmoid::Weibull) {
      gradient[0] = l.gradient[0] * p.alpha * span_;
      gradient[1] = -l.gradient[1] * p.beta;
    } else {
      gradient[0] = l.gradient[0] * span_;
      gradient[1] = l.gradient[1] * p.beta;
    }
    if (lapseFree_) gradient[2] = l.gradient[2];
    return l.value;
  }

  std::size_t evaluations() const { return evaluations_; }

 private:
  static double place(double level, bool logScale) { return logScale ? std::log(level) : level; }

  std::span<const LevelCounts> counts_;
  // Held by reference, as are the counts, so a Search must not outlive the options and counts it
  // was built from.
  const FitOptions& options_;
  bool lapseFree_;
  double mid_ = 0;
  double span_ = 1;
  std::size_t evaluations_ = 0;
};

// The best point seen, whatever NLopt reports when it stops.
struct Climb {
  Search* search;
  std::vector<double> best;
  double bestValue = -std::numeric_limits<double>::infinity();
};

double objective(unsigned n, const double* x, double* gradient, void* data) {
  Climb& climb = *static_cast<Climb*>(data);
  // L-BFGS asks for the gradient; a null gradient pointer gets the plain value.
  const double value = gradient ? climb.search->valueWithGradient(x, gradient) : climb.search->value(x);
  // Recording every improvement lets climb keep the best point even when NLopt throws or returns a
  // worse one.
  if (value > climb.bestValue) {
    climb.bestValue = value;
    climb.best.assign(x, x + n);
  }
  return value;
}

// The starts of the climbs: the grid's best point at each of its lapse
// rates (the likelihood can have a maximum with λ at 0 and another with a
// steeper F and λ > 0), and the given starts.
std::vector<std::vector<double>> gridStarts(Search& search, double maxLapse,
                                            std::span<const PsychometricParameters> starts) {
  const std::vector<double> lapses =
      search.lapseFree() ? std::vector<double>{0, maxLapse / 2, maxLapse} : std::vector<double>{0};
  std::vector<std::vector<double>> best(lapses.size());
  std::vector<double> bestValue(lapses.size(), -std::numeric_limits<double>::infinity());
  const double spreads[] = {0.02, 0.05, 0.1, 0.2, 0.4, 0.8, 1.6};
  std::vector<double> x(search.dimension());
  std::vector<SigmoidValues> values;
  // 11 locations from −0.75 to 0.75 by 0.15, times 7 spreads, give 77 grid points, each scored at
  // every lapse rate.
  for (int i = 0; i <= 10; ++i) {
    x[0] = -0.75 + 0.15 * i;
    for (const double spread : spreads) {
      x[1] = std::log(spread);
      // F does not depend on λ, so it is computed once per (a, b) and reused for each lapse rate.
      search.sigmoidValuesAt(x.data(), values);
      for (std::size_t j = 0; j < lapses.size(); ++j) {
        if (search.lapseFree()) x[2] = lapses[j];
        const double v = search.value(x.data(), values);
        if (v > bestValue[j]) bestValue[j] = v, best[j] = x;
      }
    }
  }
  // Given starts are mapped into the box and climbed alongside the grid's.
  for (const PsychometricParameters& p : starts) best.push_back(search.coordinates(p));
  return best;
}

// Climbs from each start by bounded L-BFGS, round after round until a round
// gains less than 1e-9; the best end.
std::vector<double> climb(Search& search, const std::vector<std::vector<double>>& starts) {
  // One optimiser serves every start; set_max_objective below points its callback at the current
  // start's state.
  nlopt::opt opt(nlopt::LD_LBFGS, search.dimension());
  opt.set_lower_bounds(search.lower());
  opt.set_upper_bounds(search.upper());
  opt.set_ftol_abs(1e-12);
  opt.set_xtol_rel(1e-12);
  opt.set_maxeval(1000);
  Climb best{&search, {}};
  for (const std::vector<double>& x : starts) {
    Climb state{&search, x};
    // Seeds the best point with the start itself, so a climb that never improves still returns it.
    state.bestValue = search.value(x.data());
    opt.set_max_objective(objective, &state);
    for (int round = 0; round < 20; ++round) {
      const double before = state.bestValue;
      // Each round restarts L-BFGS from the best point so far, giving up to 20 rounds of at most
      // 1000 evaluations each.
      std::vector<double> point = state.best;
      double value = 0;
      try {
        opt.optimize(point, value);
      } catch (const std::runtime_error&) {
        // Stopped by rounding or a failed line search: the best point seen
        // stands, and the next round starts from it.
      }
      if (state.bestValue - before < 1e-9) break;
    }
    if (state.bestValue > best.bestValue) best = state;
  }
  return best.best;
}

double chiSquaredUpperTail(double value, int degreesOfFreedom) {
  // gamma_q(ν/2, x/2) is the chi-squared survival function; a negative value is clamped to 0,
  // which gives 1.
  return boost::math::gamma_q(degreesOfFreedom / 2.0, std::max(value, 0.0) / 2);
}

// The fit of checked, merged counts.
PsychometricFit fitChecked(std::span<const LevelCounts> counts, const FitOptions& options,
                           std::span<const PsychometricParameters> starts) {
  Search search(counts, options);
  const std::vector<double> best = climb(search, gridStarts(search, options.maxLapse, starts));
  PsychometricFit fit;
  fit.sigmoid = options.sigmoid;
  fit.parameters = search.parameters(best.data());
  const PsychometricParameters& p = fit.parameters;
  fit.pse = pointOfSubjectiveEquality(options.sigmoid, p.alpha, p.beta);
  fit.jnd = justNoticeableDifference(options.sigmoid, p.alpha, p.beta);
  fit.logLikelihood = logLikelihood(options.sigmoid, p, counts);
  // The clamp keeps rounding from making the deviance negative.
  fit.deviance = std::max(0.0, 2 * (saturatedLogLikelihood(counts) - fit.logLikelihood));
  fit.freeParameters = int(search.dimension());
  // Example: five levels with a free lapse rate fit three parameters and leave two degrees of
  // freedom; with none left the p-value is not set.
  fit.degreesOfFreedom = int(counts.size()) - fit.freeParameters;
  if (fit.degreesOfFreedom > 0) fit.deviancePValue = chiSquaredUpperTail(fit.deviance, fit.degreesOfFreedom);
  fit.pseOutsideLevels = fit.pse < counts.front().level || fit.pse > counts.back().level;
  fit.lapseAtBound = search.lapseFree() && p.lapse >= options.maxLapse - 1e-6;
  // A level counts as graded when some but not all of its answers were correct.
  fit.fewGradedLevels = std::ranges::count_if(counts, [](const LevelCounts& c) { return c.k > 0 && c.k < c.n; }) < 3;
  fit.evaluations = search.evaluations();
  return fit;
}

// BCa's acceleration of the PSE and JND from the jackknife over single
// trials: each level's trials left out one at a time, the correct ones all
// alike and the others all alike, so two refits a level, each weighted by
// how many trials it stands for (Efron & Tibshirani eq. 14.15).
std::pair<double, double> jackknifeAcceleration(std::span<const LevelCounts> counts, const FitOptions& options,
                                                const PsychometricFit& fit) {
  struct Leaveout {
    double weight, pse, jnd;
  };
  std::vector<Leaveout> leaveouts;
  const PsychometricParameters start[] = {fit.parameters};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    for (const bool correct : {true, false}) {
      // All trials of one kind at a level give the same leave-one-out data, so one refit stands
      // for k or n − k of them; a weight of 0 skips the case, which also keeps k from going
      // negative.
      const std::int64_t weight = correct ? counts[i].k : counts[i].n - counts[i].k;
      if (weight == 0) continue;
      std::vector<LevelCounts> less(counts.begin(), counts.end());
      less[i].n -= 1;
      if (correct) less[i].k -= 1;
      // A level whose only trial is removed disappears, and a set left with one level is not
      // refitted.
      if (less[i].n == 0) less.erase(less.begin() + std::ptrdiff_t(i));
      if (less.size() < 2) continue;
      // The full fit is passed as an extra start, so each refit can begin beside it.
      const PsychometricFit f = fitChecked(less, options, start);
      leaveouts.push_back({double(weight), f.pse, f.jnd});
    }
  }
  const auto acceleration = [&](double Leaveout::*statistic) {
    double total = 0, mean = 0;
    for (const Leaveout& l : leaveouts) total += l.weight, mean += l.weight * (l.*statistic);
    mean /= total;
    double squares = 0, cubes = 0;
    for (const Leaveout& l : leaveouts) {
      const double d = mean - l.*statistic;
      squares += l.weight * d * d;
      cubes += l.weight * d * d * d;
    }
    // a = Σ w d³ / (6 (Σ w d²)^{3/2}) with d = mean − θᵢ; leave-outs that all agree give 0.
    return squares > 0 ? cubes / (6 * std::pow(squares, 1.5)) : 0.0;
  };
  return {acceleration(&Leaveout::pse), acceleration(&Leaveout::jnd)};
}

}  // namespace

PsychometricFit fitPsychometric(std::span<const LevelCounts> counts, const FitOptions& options,
                                std::span<const PsychometricParameters> starts) {
  checkOptions(options);
  const std::vector<LevelCounts> checked = checkedCounts(counts, options.sigmoid);
  return fitChecked(checked, options, starts);
}

std::int64_t binomialDraw(Random& random, std::int64_t n, double p) {
  std::int64_t k = 0;
  // Scaled by 2^−53, the shifted draw lies in [0, 1) when next() yields 64 bits; each trial
  // succeeds below p, so k is Binomial(n, p) after n steps.
  for (std::int64_t i = 0; i < n; ++i) k += double(random.next() >> 11) * 0x1p-53 < p;
  return k;
}

FitResamples fitResamples(std::span<const LevelCounts> counts, const FitOptions& options, const PsychometricFit& fit,
                          std::size_t resamples, Random& random) {
  checkOptions(options);
  // The merged counts keep their levels and n; each resample overwrites only k.
  std::vector<LevelCounts> drawn = checkedCounts(counts, options.sigmoid);
  std::vector<double> psi;
  for (const LevelCounts& c : drawn) psi.push_back(psychometricValue(options.sigmoid, fit.parameters, c.level));
  const PsychometricParameters start[] = {fit.parameters};
  FitResamples out;
  out.pses.reserve(resamples);
  out.jnds.reserve(resamples);
  for (std::size_t b = 0; b < resamples; ++b) {
    // Draws stay within 0 to n at the same levels, so fitChecked's preconditions hold without
    // checking again.
    for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i].k = binomialDraw(random, drawn[i].n, psi[i]);
    const PsychometricFit refit = fitChecked(drawn, options, start);
    out.pses.push_back(refit.pse);
    out.jnds.push_back(refit.jnd);
  }
  return out;
}

std::optional<Interval> resamplePercentileInterval(std::vector<double> statistics) {
  const double tail = (1 - confidenceLevel) / 2;
  // With confidenceLevel 0.95 the tail is 0.025, giving the 2.5 % and 97.5 % quantiles.
  const Interval interval{resampleQuantile(statistics, tail), resampleQuantile(statistics, 1 - tail)};
  if (!std::isfinite(interval.low) || !std::isfinite(interval.high)) return std::nullopt;
  return interval;
}

FitIntervalsByMethod intervalsFromResamples(std::span<const LevelCounts> counts, const FitOptions& options,
                                            const PsychometricFit& fit, FitResamples resamples) {
  FitIntervalsByMethod out;
  out.percentile = {resamplePercentileInterval(resamples.pses), resamplePercentileInterval(resamples.jnds)};
  const std::vector<LevelCounts> checked = checkedCounts(counts, options.sigmoid);
  // The jackknife costs up to two full refits per level on top of the resamples.
  const auto [psePull, jndPull] = jackknifeAcceleration(checked, options, fit);
  out.bca = {bcaInterval(resamples.pses, fit.pse, psePull), bcaInterval(resamples.jnds, fit.jnd, jndPull)};
  return out;
}

FitIntervals fitIntervals(std::span<const LevelCounts> counts, const FitOptions& options, const PsychometricFit& fit,
                          std::size_t resamples, Random& random, FitIntervalMethod method) {
  FitResamples r = fitResamples(counts, options, fit, resamples, random);
  // The percentile route skips the jackknife entirely.
  if (method == FitIntervalMethod::Percentile) return {resamplePercentileInterval(r.pses), resamplePercentileInterval(r.jnds)};
  return intervalsFromResamples(counts, options, fit, std::move(r)).bca;
}

}  // namespace yabane::study
