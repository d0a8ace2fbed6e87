// QUEST+ (A. B. Watson, "QUEST+: A general multidimensional Bayesian adaptive
// psychometric method", Journal of Vision 17(3):10, 2017) for one condition's
// forced-choice trials, with the psychometric function of a point of
// subjective equality:
//
//   p(longer | x) = lapse + (1 - 2 lapse) * Phi((x - pse) / sigma)
//
// x the level shown, an offset in pixels from the condition's shaft length;
// Phi the standard normal distribution function. The parameters (pse, sigma,
// lapse) range over the grid's lists, each equally likely at the start.
// Before each trial the level is the one, of the grid's levels, after whose
// answer the posterior's entropy is least in expectation (over both answers,
// weighted by their probability under the posterior); of equal ones the
// lowest level. Each answer multiplies the posterior by its likelihood.
//
// The JSON object's keys: levels_px (whole numbers), pse_px, sigma_px, lapse
// (lists of numbers, each in ascending order) and trials.
//
// Its state is its grid and the answers so far: replaying the answers of
// trials 1..k gives the state an uninterrupted run had after trial k, so a
// resumed session shows the same next level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "staircase.h"

namespace yabane::study {

// A lapse rate of 0.5 would make every answer a coin toss.
inline constexpr double maxLapse = 0.499;

struct QuestGrid {
  std::vector<std::int32_t> levelsPx;  // levels_px
  std::vector<double> psePx;           // pse_px
  std::vector<double> sigmaPx;         // sigma_px
  std::vector<double> lapse;           // lapse
  std::int32_t trials = 64;            // trials

  bool operator==(const QuestGrid&) const = default;
};

// Throws a ProcedureError naming the first bad value's key (as "pse_px[2]"):
// an empty list; a list not in strictly ascending order; a level or pse
// beyond +-maxOffsetPx; a sigma not above 0; a lapse outside 0 to maxLapse;
// trials outside 1 to maxProcedureTrials.
void check(const QuestGrid& grid);

// Parameters of the psychometric function, as the grids have them.
struct QuestEstimate {
  double psePx, sigmaPx, lapse;
};

class QuestPlus {
 public:
  // Checks the grid (check() above).
  explicit QuestPlus(QuestGrid grid);

  // The grid, then the answers of the trials so far, one by one.
  static QuestPlus replayed(const QuestGrid& grid, std::span<const Answer> answers);

  const QuestGrid& grid() const { return grid_; }
  // The next trial's level.
  std::int32_t levelPx() const { return grid_.levelsPx[next_]; }
  std::int32_t trialsDone() const { return trials_; }
  bool finished() const { return trials_ >= grid_.trials; }

  // The answer to the trial at levelPx(): updates the posterior and chooses
  // the next level. A finished run takes none (std::logic_error).
  void answer(Answer answer);

  // The posterior's mode (of equal ones the first, pse slowest and lapse
  // fastest through the grid) and its mean.
  QuestEstimate mode() const;
  QuestEstimate mean() const;
  // The level that answer() would choose next, the run unchanged.
  std::int32_t levelAfter(Answer answer) const;
  // The mode and the mean that answer() would leave, the run unchanged.
  std::pair<QuestEstimate, QuestEstimate> estimatesAfter(Answer answer) const;
  // Whether a cell at (psePx, sigmaPx) of the posterior that answer() would
  // leave is its largest but for rounding (within a relative 1e-9). Cells
  // equal in exact arithmetic differ in their last bits, and which one is
  // the mode then depends on how erfc and log round: a file of a build that
  // took them from the C library may name another of them than mode().
  bool isModeAfter(Answer answer, double psePx, double sigmaPx) const;

  // The posterior over (pse, sigma, lapse), pse varying slowest: sums to 1.
  std::span<const double> posterior() const { return posterior_; }

  bool operator==(const QuestPlus&) const = default;

 private:
  // The level whose answer leaves the least expected entropy, given the
  // posterior and its logarithm.
  std::size_t chosenLevel(std::span<const double> posterior, std::span<const double> logPosterior) const;
  // The posterior times the answer's likelihood at the level shown, normalised.
  void update(std::vector<double>& posterior, Answer answer) const;
  QuestEstimate modeOf(std::span<const double> posterior) const;
  QuestEstimate meanOf(std::span<const double> posterior) const;

  QuestGrid grid_;
  std::size_t parameters_;  // pse x sigma x lapse
  // p(longer) and p(shorter) and their logs, a row of parameters per level.
  std::vector<double> longer_, shorter_, logLonger_, logShorter_;
  std::vector<double> posterior_, logPosterior_;
  std::size_t next_ = 0;
  std::int32_t trials_ = 0;
};

}  // namespace yabane::study
