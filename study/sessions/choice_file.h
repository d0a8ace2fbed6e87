// A forced-choice session's data file: a header row, then one row per
// answered trial, written and synced before the next trial appears. Like
// the adjustment data file (data_file.h) a row holds everything needed to
// draw both images again (every parameter, the comparison's size) and the
// SHA-256 of both as they were on screen. Its columns:
//   observer, session, seed, trial, condition   as in the adjustment file
//   procedure          "constant", "staircase" or "quest"
//   staircase          the staircase's number within the condition; empty
//                      for the other procedures
//   offset_px          the level: comparison_length - shaft length
//   comparison_length, comparison_height   the comparison's size in pixels
//   comparison_side    "left" or "right": where the comparison was
//   response           "left" or "right": the side the observer chose as
//                      looking longer
//   comparison_longer  1 when that was the comparison, else 0
//   reversal           1 when the answer reversed the staircase's direction
//                      (staircase.h), else 0
//   quest_pse_mode, quest_pse_mean, quest_sigma_mode, quest_sigma_mean
//                      QUEST+'s posterior after the answer, as offsets in
//                      pixels; empty for the other procedures
//   the parameters' columns, by name as in the adjustment file
//   px_per_mm, viewing_distance_mm   the calibration, empty without one
//   rt_ms              from the trial's appearance to the answer, the time
//                      it was paused not counted
//   test_sha256, comparison_sha256, device_pixel_ratio, time_utc
// The format is choiceDataFormat (file_format.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "choice_plan.h"
#include "choice_progress.h"
#include "data_file.h"
#include "derived_check.h"
#include "session_record.h"
#include "table.h"

namespace yabane::study {

struct ChoiceRow : ChoiceTrial {
  std::string observer;
  std::string session;
  std::uint64_t seed = 0;
  std::int32_t comparisonLength = 0;
  Side response = Side::Left;
  bool comparisonLonger = false;
  bool reversal = false;
  std::optional<double> questPseMode, questPseMean, questSigmaMode, questSigmaMean;
  std::optional<double> pxPerMm, viewingDistanceMm;
  std::int64_t rtMs = 0;
  std::string testSha256, comparisonSha256;
  double devicePixelRatio = 1;
  std::string timeUtc;
  friend bool operator==(const ChoiceRow&, const ChoiceRow&) = default;
};

// The cells that the row's other cells determine, where they disagree: the
// comparison's length (shaft length + offset_px) and comparison_longer
// (response = comparison_side). Empty for a row as it was written.
std::vector<DerivedDisagreement> choiceDisagreements(const ChoiceRow& row);

// The row of an answer to the trial, for a session's record and the
// progress's step: what ChoiceRun::answer writes, and what a check of a
// resumed session's rows compares with. The time, the hashes and rt_ms are
// the caller's.
ChoiceRow choiceRowOf(const ChoiceTrial& trial, const SessionRecord& record, Side response, const ChoiceStep& step);

std::string choiceHeader();
std::string formatChoiceRow(const ChoiceRow& row);
const std::vector<TableVersion<ChoiceRow>>& choiceFileVersions();

// Whether a header row is one of the forced-choice data file's, of any
// version: how a reader tells it from an adjustment data file.
bool isChoiceHeader(const std::vector<std::string>& header);

// Every row of a forced-choice data file's text, with the version and each
// row's line; throws InputError as readDataTable does.
struct ChoiceTable {
  int version = 0;
  std::vector<ChoiceRow> rows;
  std::vector<std::size_t> lines;
};
ChoiceTable readChoiceTable(std::string_view text, const std::string& fileName);

// The rows of the file at the path handed to `take` one at a time, the file
// read a block at a time, as forEachDataRow does.
DataFileRead forEachChoiceRow(const std::string& path,
                              const std::function<void(const ChoiceRow& row, std::size_t line)>& take);

}  // namespace yabane::study
