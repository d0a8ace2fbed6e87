/*
 * Tabulates the QUEST+ likelihoods once per grid and steps a posterior over (pse, sigma, lapse)
 * through the answers. The constructor checks the grid, stores p(longer), p(shorter) and their
 * logs for every level and parameter cell, starts from a uniform posterior and picks the first
 * level. answer() multiplies in the likelihood at the level last chosen, renormalises, recomputes
 * the log posterior and chooses again. The *After methods run the same update on a copy, so they
 * leave the run's state untouched.
 */
#include "quest_plus.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>

#include "number_range.h"
#include "portable_math.h"
#include "table.h"

namespace yabane::study {

namespace {

std::string element(const char* key, std::size_t i) { return std::string(key) + "[" + std::to_string(i) + "]"; }

// A list of numbers, each one within range, in strictly ascending order.
template <typename Number>
void checkList(const std::vector<Number>& values, const char* key, NumberRange range) {
  if (values.empty()) throw ProcedureError(key, YABANE_TEXT("study", "empty"));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!range.holds(v)) throw ProcedureError(element(key, i), rangeText(range));
    if (i == 0) continue;
    const double before = values[i - 1];
    if (v == before)
      throw ProcedureError(element(key, i), Message(YABANE_TEXT("study", "%1 is listed twice"), {formatNumber(v)}));
    // A falling value reports the range from its predecessor upward: levels 4 then 2 name
    // levels_px[1] with the range 4 to the list's upper bound.
    if (v < before) throw ProcedureError(element(key, i), rangeText({before, range.high}));
  }
}

}  // namespace

void check(const QuestGrid& grid) {
  const NumberRange offsets{-maxOffsetPx, maxOffsetPx};
  checkList(grid.levelsPx, "levels_px", offsets);
  checkList(grid.psePx, "pse_px", offsets);
  // checkList's range for sigma admits 0, so this test must come first to refuse it; written as
  // !(> 0), it is also true for NaN.
  for (std::size_t i = 0; i < grid.sigmaPx.size(); ++i)
    if (!(grid.sigmaPx[i] > 0)) throw ProcedureError(element("sigma_px", i), YABANE_TEXT("study", "must be a number above 0"));
  checkList(grid.sigmaPx, "sigma_px", {0, maxOffsetPx});
  checkList(grid.lapse, "lapse", {0, maxLapse});
  if (grid.trials < 1 || grid.trials > maxProcedureTrials)
    throw ProcedureError("trials", Message(YABANE_TEXT("study", "a whole number from %1 to %2"),
                                           {std::string("1"), std::to_string(maxProcedureTrials)}));
}

QuestPlus::QuestPlus(QuestGrid grid) : grid_(std::move(grid)) {
  check(grid_);
  // Cells run pse-major with lapse fastest, and each table holds one such row per level, so
  // (level, cell i) sits at level * parameters_ + i.
  parameters_ = grid_.psePx.size() * grid_.sigmaPx.size() * grid_.lapse.size();
  const std::size_t cells = grid_.levelsPx.size() * parameters_;
  longer_.reserve(cells);
  shorter_.reserve(cells);
  for (const std::int32_t x : grid_.levelsPx)
    for (const double pse : grid_.psePx)
      for (const double sigma : grid_.sigmaPx)
        for (const double lapse : grid_.lapse) {
          // Phi(z) = erfc(-z / sqrt 2) / 2, and p(shorter) from Phi(-z) rather
          // than 1 - p(longer), which would lose its digits where it is small.
          // erfc and log are portable_math.h's, the same bits in the browser.
          const double z = (x - pse) / sigma;
          longer_.push_back(lapse + (1 - 2 * lapse) * 0.5 * portable::erfc(-z / std::numbers::sqrt2));
          shorter_.push_back(lapse + (1 - 2 * lapse) * 0.5 * portable::erfc(z / std::numbers::sqrt2));
        }
  for (const double p : longer_) logLonger_.push_back(portable::log(p));
  for (const double p : shorter_) logShorter_.push_back(portable::log(p));
  // With the default grid, 11 pse values x 10 sigmas x 5 lapses gives 550 cells, each starting at
  // 1/550.
  posterior_.assign(parameters_, 1.0 / static_cast<double>(parameters_));
  logPosterior_.assign(parameters_, portable::log(posterior_[0]));
  next_ = chosenLevel(posterior_, logPosterior_);
}

QuestPlus QuestPlus::replayed(const QuestGrid& grid, std::span<const Answer> answers) {
  QuestPlus quest(grid);
  for (const Answer a : answers) quest.answer(a);
  return quest;
}

void QuestPlus::update(std::vector<double>& posterior, Answer answer) const {
  // The row is that of next_, the level just shown, so answer() must update before it recomputes
  // next_.
  const double* likelihood = (answer == Answer::Longer ? longer_ : shorter_).data() + next_ * parameters_;
  double sum = 0;
  // A single pass multiplies in place and accumulates the normaliser, which is the answer's
  // probability under the current posterior.
  for (std::size_t i = 0; i < parameters_; ++i) sum += posterior[i] *= likelihood[i];
  for (std::size_t i = 0; i < parameters_; ++i) posterior[i] /= sum;
}

void QuestPlus::answer(Answer answer) {
  if (finished()) throw std::logic_error("QuestPlus::answer: the run has ended");
  update(posterior_, answer);
  // The logs are taken afresh from the normalised posterior, so chosenLevel works with the logs of
  // the very values it multiplies.
  for (std::size_t i = 0; i < parameters_; ++i) logPosterior_[i] = portable::log(posterior_[i]);
  ++trials_;
  next_ = chosenLevel(posterior_, logPosterior_);
}

std::int32_t QuestPlus::levelAfter(Answer answer) const {
  std::vector<double> posterior = posterior_;
  update(posterior, answer);
  std::vector<double> logPosterior(parameters_);
  for (std::size_t i = 0; i < parameters_; ++i) logPosterior[i] = portable::log(posterior[i]);
  return grid_.levelsPx[chosenLevel(posterior, logPosterior)];
}

std::pair<QuestEstimate, QuestEstimate> QuestPlus::estimatesAfter(Answer answer) const {
  std::vector<double> posterior = posterior_;
  update(posterior, answer);
  return {modeOf(posterior), meanOf(posterior)};
}

bool QuestPlus::isModeAfter(Answer answer, double psePx, double sigmaPx) const {
  std::vector<double> posterior = posterior_;
  update(posterior, answer);
  const double largest = *std::ranges::max_element(posterior);
  const std::size_t lapses = grid_.lapse.size(), sigmas = grid_.sigmaPx.size();
  // A cell's pse index is i / (lapses * sigmas) and its sigma index is (i / lapses) % sigmas;
  // every lapse at the given pse and sigma is tried.
  for (std::size_t i = 0; i < parameters_; ++i)
    if (grid_.psePx[i / lapses / sigmas] == psePx && grid_.sigmaPx[i / lapses % sigmas] == sigmaPx &&
        posterior[i] >= largest * (1 - 1e-9))
      return true;
  return false;
}

std::size_t QuestPlus::chosenLevel(std::span<const double> posterior, std::span<const double> logPosterior) const {
  // After an answer of probability P = sum(a) whose posterior is a / P, the
  // entropy is -sum((a / P) log(a / P)); weighted by P and summed over both
  // answers that is -sum(a log a) - sum(b log b) + P log P + Q log Q, where
  // log a = log posterior + log likelihood needs no logarithm here. 0 log 0
  // is 0.
  const auto aLogA = [](double a, double logA) { return a > 0 ? a * logA : 0.0; };
  std::size_t best = 0;
  // The strict < keeps the lowest level among equal expectations.
  double least = HUGE_VAL;
  for (std::size_t level = 0; level < grid_.levelsPx.size(); ++level) {
    const std::size_t row = level * parameters_;
    double p = 0, q = 0, sum = 0;
    for (std::size_t i = 0; i < parameters_; ++i) {
      const double a = posterior[i] * longer_[row + i];
      const double b = posterior[i] * shorter_[row + i];
      p += a;
      q += b;
      // A posterior cell of 0 has a log of -inf, but a and b are then 0 too, and aLogA returns 0
      // before it multiplies.
      sum += aLogA(a, logPosterior[i] + logLonger_[row + i]) + aLogA(b, logPosterior[i] + logShorter_[row + i]);
    }
    const double expected = -sum + aLogA(p, portable::log(p)) + aLogA(q, portable::log(q));
    if (expected < least) {
      least = expected;
      best = level;
    }
  }
  return best;
}

QuestEstimate QuestPlus::mode() const { return modeOf(posterior_); }

QuestEstimate QuestPlus::mean() const { return meanOf(posterior_); }

QuestEstimate QuestPlus::modeOf(std::span<const double> posterior) const {
  std::size_t best = 0;
  // The strict > keeps the first maximum in storage order.
  for (std::size_t i = 1; i < parameters_; ++i)
    if (posterior[i] > posterior[best]) best = i;
  const std::size_t lapses = grid_.lapse.size(), sigmas = grid_.sigmaPx.size();
  return {grid_.psePx[best / lapses / sigmas], grid_.sigmaPx[best / lapses % sigmas], grid_.lapse[best % lapses]};
}

QuestEstimate QuestPlus::meanOf(std::span<const double> posterior) const {
  QuestEstimate mean{0, 0, 0};
  std::size_t i = 0;
  // The loops nest in the constructor's order, so i walks the cells as they are stored.
  for (const double pse : grid_.psePx)
    for (const double sigma : grid_.sigmaPx)
      for (const double lapse : grid_.lapse) {
        mean.psePx += posterior[i] * pse;
        mean.sigmaPx += posterior[i] * sigma;
        mean.lapse += posterior[i] * lapse;
        ++i;
      }
  return mean;
}

}  // namespace yabane::study
