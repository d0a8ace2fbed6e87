// The psychometric fits of a forced-choice study (psychometric_fit.h): for
// each observer and condition, the maximum-likelihood ψ(x) = γ + (1 − γ −
// λ) F(x) of the answers "the comparison is longer" per level, its PSE and
// JND with their parametric-bootstrap 95 % intervals, the constant error
// where the levels are comparison lengths of a known shaft, and the fit's
// goodness; and a row per condition across observers, observer "ALL",
// computed from the observers' fitted values so that every observer counts
// once, however many trials each ran. Every condition has its ALL row, also
// with one observer (no interval then), so that a script can always pick
// the ALL rows.
//
// The answers come from forced-choice data files (each trial: its level,
// the comparison's length in px, and whether the comparison was answered
// longer) or from counts tables (counts_table.h: counts per level, no shaft,
// so no constant error). Rows of the same observer, condition and level are
// merged, from any file.
//
// An observer's row: the fit's α, β, γ and λ, the PSE (x where F = 0.5) and
// the JND ((x at F = 0.75 − x at F = 0.25) / 2) with their percentile
// intervals from options.resamples refits, the constant error of the PSE
// (ce_px = PSE − shaft length, ce_pct in % of the shaft; in mm and degrees
// the mean over the trials of the PSE's error converted by each trial's own
// px_per_mm and viewing distance, as units.h converts: so one calibration
// gives PSE error / px_per_mm; empty unless every trial has the
// calibration), the log-likelihood, the deviance and its p, and the flags:
// "PSE outside the tested levels", "lapse at its bound" (a free λ at
// --max-lapse), "fewer than three levels with 0 < k < n".
//
// The ALL row: n_trials (all the observers' trials), the model; pse_px and
// jnd_px the means of the observers' PSEs and JNDs, each with Student's t
// 95 % interval of those values (statistics.h's meanInterval; none for one
// observer or values all equal, then flagged "no spread"); ce_px = pse_px −
// shaft length and ce_pct; ce_mm and ce_deg the means of the observers'
// values where every observer has one. Its n_levels, α, β, γ, λ,
// log-likelihood, deviance and p are empty: they belong to one fit.
//
// Order: conditions by figure kind, fin angle, shaft length, then label (a
// counts table's by label), observers by name (byte order), as summary.h
// orders them; by condition each condition's observers, its ALL row last;
// by observer each observer's conditions, the ALL rows of every condition
// after them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "counts_table.h"
#include "message.h"
#include "parameters.h"
#include "psychometric_fit.h"
#include "statistics.h"
#include "summary.h"

namespace yabane::study {

// The seed of the bootstrap when none is given: the same command gives the
// same numbers.
inline constexpr std::uint64_t defaultFitSeed = 1;

struct FitTableOptions {
  FitOptions fit{};
  std::size_t resamples = defaultFitResamples;  // 0: no intervals
  // Each row's refits draw from their own generator, seeded from this seed
  // and the row's observer and condition: a row's intervals do not change
  // when other files are added, nor with the number of threads.
  std::uint64_t seed = defaultFitSeed;
  SummaryOrder order = SummaryOrder::ByCondition;
  unsigned threads = 0;  // the rows are fitted on this many threads (0: every core)
};

// Answers that cannot be fitted together: an observer named ALL, a
// condition with other parameters than before, a condition of an observer
// with fewer than two levels, or levels the model cannot take; the message
// names the observer and condition (or the trial).
class FitTableError : public std::runtime_error, public WithMessage {
 public:
  explicit FitTableError(const Message& message) : std::runtime_error(message.english()), WithMessage(message) {}
};

struct FitCondition {
  std::string label;
  std::optional<Parameters> parameters;  // from data files; none from counts tables
  // The shaft's length in px, where the levels are comparison lengths.
  std::optional<std::int32_t> shaft() const;
};

// The answers of a fit, taken one row or trial at a time.
class FitInput {
 public:
  // A row of a counts table (already checked by its reader).
  void add(const CountsRow& row);
  // A forced-choice trial: its observer, condition and the condition's
  // parameters, its level (the comparison's length, px), whether the
  // comparison was answered longer, and the screen's calibration. Throws
  // FitTableError for an observer named ALL or a condition whose parameters
  // differ from those it had before (`where` names the trial).
  void addTrial(const std::string& observer, const std::string& condition, const Parameters& parameters, double level,
                bool longer, std::optional<double> pxPerMm, std::optional<double> viewingDistanceMm,
                const Message& where);

  // One observer's answers in one condition.
  struct Cell {
    std::map<double, LevelCounts> levels;
    // The trials of each calibration (px_per_mm, viewing distance).
    std::map<std::pair<std::optional<double>, std::optional<double>>, std::int64_t> calibrations;
  };
  using Cells = std::map<std::string, std::map<std::string, Cell>>;  // by observer, then condition
  const Cells& cells() const { return cells_; }
  const std::map<std::string, std::optional<Parameters>>& conditions() const { return conditions_; }
  std::int64_t trials() const { return trials_; }

 private:
  Cells cells_;
  std::map<std::string, std::optional<Parameters>> conditions_;
  std::map<std::string, Message> conditionFirst_;  // where each condition was first seen
  std::int64_t trials_ = 0;
};

struct FitRow {
  std::string observer;       // or allObservers
  std::size_t condition = 0;  // in FitTable::conditions
  std::int64_t nTrials = 0;
  std::size_t nObservers = 1;
  // An observer's counts, one per level in order of level; empty in an ALL row.
  std::vector<LevelCounts> counts;
  std::optional<PsychometricFit> fit;  // none in an ALL row
  double psePx = 0, jndPx = 0;
  std::optional<Interval> pseCi, jndCi;
  std::optional<double> cePx, cePct, ceMm, ceDeg;
  bool noSpread = false;  // an ALL row whose observers' PSEs are all equal

  bool acrossObservers() const { return observer == allObservers; }
};

struct FitTable {
  FitTableOptions options;
  std::vector<FitCondition> conditions;  // in table order
  std::vector<std::string> observers;    // in table order, without ALL
  std::vector<FitRow> rows;              // in table order

  const FitRow* find(std::string_view observer, std::size_t condition) const;
};

// Fits every observer's answers in every condition. Throws FitTableError
// (before any fit) for a condition of an observer with fewer than two
// levels, or with a level at or below 0 for the Weibull, and for options
// that fitPsychometric refuses (its FitInputError's text after the
// observer and condition).
FitTable fitTable(const FitInput& input, const FitTableOptions& options = {});

// The names of the columns, in order.
std::vector<std::string> fitColumnNames();

// The flags' words, in the order fitFlagText writes them.
inline constexpr std::array<std::string_view, 4> fitFlagWords = {
    "no spread", "PSE outside the tested levels", "lapse at its bound", "fewer than three levels with 0 < k < n"};

// The flags of a row, joined by "; ", empty for none.
std::string fitFlagText(const FitRow& row);

// The table as CSV (fit_file.h): the header, then a line per row. Numbers
// in the shortest form that reads back as the same double; a value that
// does not exist is empty.
std::string fitCsv(const FitTable& table);

}  // namespace yabane::study
