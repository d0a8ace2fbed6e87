// The results of an adjustment study: for each observer and condition, the
// point of subjective equality (PSE, the mean of the final lengths the
// observer set) with its 95 % intervals and its constant error (CE = PSE -
// the shaft's true length); and a row per condition across observers,
// observer "ALL", computed from the observers' PSEs so that every observer
// counts once, however many settings each made. Every condition has its ALL
// row, also when one observer made all its settings (one observer, no
// interval), so a script can always pick the ALL rows.
//
// The rows across observers:
//   pse_px, median, SD, SE, df and both intervals: of the observers' PSEs;
//   ce_px = pse_px - shaft length; ce_pct, ce_mm, ce_deg and their t
//     intervals: of the observers' values, where every observer has one;
//   the series (ascending and descending means, their difference and its
//     interval): over the observers who have both series, so that the
//     difference of the means is the mean of the differences; the
//     difference's interval is Student's t interval of the observers' own
//     differences, each observer compared with themselves as in a paired
//     design;
//   n_settings and the flags: the counts of all the observers' settings.
//
// Flags mark settings for a person to look at; none is ever left out of any
// statistic. A setting is flagged when it lies outside ±50 % of the shaft
// length (|final - shaft| > |shaft| / 2) or when the answer came faster than
// 300 ms (rt_ms < 300). A row is flagged "no spread" when the values of its
// PSE are all equal: its intervals are left empty rather than shown as
// intervals of zero width ("no spread in the series" for the interval of
// the series' difference alone); and when its bootstrap interval is left
// out because too few values stand behind it (bootstrap.h). The flag text
// lists each, e.g. "no spread; 2 outside ±50 %; 1 faster than 300 ms", and
// is empty when nothing is flagged.
//
// Order: conditions by figure kind, then fin angle, then shaft length, then
// label; observers by name (byte order). So the table does not depend on the
// order of the files or of the rows in them. By condition, each condition's
// observers come together, its ALL row last; by observer, each observer's
// conditions come together, and the ALL rows of every condition follow last.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data_file.h"
#include "message.h"
#include "parameters.h"
#include "statistics.h"
#include "summary_input.h"
#include "table.h"

namespace yabane::study {

// The observer of the rows across observers; no observer may be called so.
inline constexpr std::string_view allObservers = "ALL";

enum class SummaryOrder { ByCondition, ByObserver };

struct SummaryOptions {
  std::size_t bootstrapResamples = 10'000;  // 0: no bootstrap intervals
  // Each row's bootstrap draws from its own generator, seeded from this seed
  // and the row's observer and condition: a row's interval does not change
  // when other files are added to the summary.
  std::uint64_t seed = 1;
  SummaryOrder order = SummaryOrder::ByCondition;
  // Whether practice trials count; they are left out unless asked.
  bool practice = false;
  // The rows are worked out on this many threads (0: every core); each row
  // draws from its own generator, so the summary is the same for any count.
  unsigned threads = 0;
};

// One condition as its data rows give it.
struct SummaryCondition {
  std::string label;
  Parameters parameters;
};

// The flags' thresholds: a setting is outside when its error is more than
// outsidePercent % of the shaft's length, fast when it was answered in less
// than fastMs.
inline constexpr int outsidePercent = 50;
inline constexpr std::int64_t fastMs = 300;

// The words after each flag's count in the flag text: " outside ±50 %" and
// " faster than 300 ms".
std::string outsideWords();
std::string fastWords();

// One final length that an observer set, and its error as the data row
// gives it (error_px, error_pct; none for a shaft of 0).
struct Setting {
  double px = 0;
  double errorPx = 0;
  std::optional<double> errorPct;
  bool outside = false;  // outside ±50 % of the shaft length
  bool fast = false;     // answered faster than 300 ms
};

// What a row's flags say besides its settings' counts.
struct RowFlags {
  std::size_t outside = 0, fast = 0;  // flagged settings of each kind
  bool noSpread = false;              // the PSE's values are all equal: no interval
  bool seriesNoSpread = false;        // the series' values are all equal: no series interval
  bool fewForBootstrap = false;       // too few values for the bootstrap interval
  friend bool operator==(const RowFlags&, const RowFlags&) = default;
};

struct SummaryRow {
  std::string observer;  // or allObservers
  std::size_t condition = 0;  // in Summary::conditions
  // An observer's settings in the order of the data; empty in an ALL row.
  std::vector<Setting> settings;

  std::size_t nSettings = 0;   // the settings behind the row
  std::size_t nObservers = 0;  // 1, or the observers of an ALL row
  // Of the values whose mean is the PSE: the settings, or in an ALL row the
  // observers' PSEs.
  double psePx = 0, medianPx = 0;
  std::optional<double> sdPx, sePx, df;
  std::optional<Interval> ci, bootstrap;
  double cePx = 0;
  std::optional<double> cePct, ceMm, ceDeg;
  // The constant error's 95 % t intervals in px, % of the shaft, mm and
  // degrees: of the settings' errors, or in an ALL row of the observers'
  // constant errors.
  std::optional<Interval> ceCi, cePctCi, ceMmCi, ceDegCi;
  std::optional<double> ascMeanPx, descMeanPx, seriesDiffPx, seriesDf;
  std::size_t nAsc = 0, nDesc = 0;  // settings in each series behind the means
  // In an ALL row, the observers behind the series values (those with both
  // series); none in an observer's row.
  std::optional<std::size_t> seriesObservers;
  std::optional<Interval> seriesCi;
  RowFlags flags;

  bool acrossObservers() const { return observer == allObservers; }
};

struct Summary {
  SummaryOptions options;
  std::vector<SummaryCondition> conditions;  // in table order
  std::vector<std::string> observers;        // in table order, without ALL
  std::vector<SummaryRow> rows;              // in table order

  // The row of that observer (or ALL) and condition; none if there is none.
  const SummaryRow* find(std::string_view observer, std::size_t condition) const;
};

// Rows that cannot be summarised together: an observer named ALL, one
// condition label with different parameters, or the same trial of a session
// twice (the same file given twice); the message names the session and trial.
// Or rows from which a number of the table would be infinite or NaN (a
// px_per_mm far outside the data file's range); the message names the row
// and the column. No such number is ever written.
class SummaryError : public std::runtime_error, public WithMessage {
 public:
  explicit SummaryError(const Message& message) : std::runtime_error(message.english()), WithMessage(message) {}
};

// The summary of rows taken one at a time (summary_input.h); options.practice
// is the input's.
Summary summarise(SummaryInput&& input, const SummaryOptions& options = {});
// The summary of these rows.
Summary summarise(std::span<const DataRow> rows, const SummaryOptions& options = {});

// A row of the table as summary.csv holds it, in the order of its columns:
// the identifying columns observer, condition, kind, fin_angle and
// shaft_length, then the statistics, then the flags (written as flagText
// has them). A value that does not exist is none. Where a statistic means
// one thing in an observer's row and another in an ALL row, each has its
// own column: median_px and sd_px are of an observer's settings,
// median_between_px and sd_between_px of the observers' PSEs.
struct SummaryLine {
  std::string observer, condition;
  std::int32_t kind = 0, finAngle = 0, shaftLength = 0;
  std::size_t nSettings = 0, nObservers = 0;
  double psePx = 0;
  std::optional<double> medianPx, medianBetweenPx, sdPx, sdBetweenPx, sePx, df;
  std::optional<double> ciLowPx, ciHighPx, bootLowPx, bootHighPx;
  double cePx = 0;
  std::optional<double> cePct, ceCiLowPct, ceCiHighPct, ceMm, ceCiLowMm, ceCiHighMm, ceDeg, ceCiLowDeg, ceCiHighDeg;
  std::optional<double> ascMeanPx, descMeanPx;
  std::optional<std::size_t> nAsc, nDesc, seriesObservers;
  std::optional<double> seriesDiffPx, seriesDf, seriesCiLowPx, seriesCiHighPx;
  RowFlags flags;
  friend bool operator==(const SummaryLine&, const SummaryLine&) = default;
};

// The summary's rows as summary.csv holds them, in table order.
std::vector<SummaryLine> summaryLines(const Summary& summary);

// The columns of every version of summary.csv ever written, oldest first
// (table.h); the last is written today. The format is summaryFormat
// (file_format.h); the header says the version.
const std::vector<TableVersion<SummaryLine>>& summaryVersions();

// Which rows a column of summary.csv has a value in.
enum class SummaryRows { Every, Observer, Across };

// A column of summary.csv for its data dictionary: its name, its unit ("px",
// "mm", "degree", "%", "count", or empty for a text), the rows it has a
// value in, and what it means.
struct SummaryColumnInfo {
  std::string_view name, unit;
  SummaryRows rows = SummaryRows::Every;
  std::string_view meaning;
};

// Every column written today, in order.
std::vector<SummaryColumnInfo> summaryColumnInfo();

// The text of summary.csv: the header, then a line per row. Numbers are in
// the shortest form that reads back as the same double; a value that does
// not exist (an interval of one value, ce_mm without a calibration) is empty.
std::string summaryCsv(const Summary& summary);
std::string summaryCsv(std::span<const SummaryLine> lines);

// Every line of a summary.csv's text, of any version this build reads.
// Throws InputError naming the file and the line for a header of no such
// version, and naming the file, the line and the column of the first value
// that cannot be read.
std::vector<SummaryLine> readSummaryCsv(std::string_view text, const std::string& fileName);

// The same table for reading: the header, then a line per row, each cell's
// text with numbers to the decimals of its column (two; ce_deg three), for a
// window to show.
std::vector<std::vector<std::string>> summaryTable(const Summary& summary);

// That table for a terminal: each cell shown as shown_text.h has it (control
// characters as \xNN, a long label cut), each column as wide as its widest
// cell on screen, numbers on the right.
std::string summaryText(const Summary& summary);

// The flags column's text for these flags, e.g. "no spread; 2 outside
// ±50 %; 1 faster than 300 ms"; empty for none.
std::string flagText(const RowFlags& flags);

}  // namespace yabane::study
