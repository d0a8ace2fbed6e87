/*
 * Defines the forced-choice data file's columns and the functions that write, recognise and read
 * its rows. columnsV1 maps each column name to a ChoiceRow member; choiceFileVersions holds the
 * versions, writing uses the last one, and reading accepts any version whose header matches.
 * choiceRowOf builds the row for an answer, and choiceDisagreements checks that the derived cells
 * agree with the others.
 */
#include "choice_file.h"

#include <algorithm>

#include "choice_columns.h"
#include "design_columns.h"
#include "file_format.h"
#include "input_error.h"
#include "units.h"

namespace yabane::study {
namespace {

using ChoiceColumn = Column<ChoiceRow>;

// ChoiceRow derives from ChoiceTrial, so a pointer to a trial member converts implicitly to one to
// the same member of ChoiceRow; this lets columns typed on ChoiceRow reach the trial's fields.
template <typename T>
constexpr T ChoiceRow::*ofRow(T ChoiceTrial::*member) {
  return member;
}

// The order here is the header's order. Changing it changes the header, and files already written
// would no longer match this version.
std::vector<ChoiceColumn> columnsV1() {
  std::vector<ChoiceColumn> c = {
      textColumn("observer", &ChoiceRow::observer),
      textColumn("session", &ChoiceRow::session),
      wholeColumn("seed", &ChoiceRow::seed),
      wholeColumn("trial", ofRow(&ChoiceTrial::trial)),
      textColumn("condition", ofRow(&ChoiceTrial::condition)),
      procedureColumn("procedure", ofRow(&ChoiceTrial::procedure)),
      staircaseColumn("staircase", ofRow(&ChoiceTrial::staircase)),
      optionalWholeColumn("offset_px", ofRow(&ChoiceTrial::offsetPx)),
      wholeColumn("comparison_length", &ChoiceRow::comparisonLength),
      wholeColumn("comparison_height", ofRow(&ChoiceTrial::comparisonHeight)),
      sideColumn("comparison_side", ofRow(&ChoiceTrial::comparisonSide)),
      sideColumn("response", &ChoiceRow::response),
      flagColumn("comparison_longer", &ChoiceRow::comparisonLonger),
      flagColumn("reversal", &ChoiceRow::reversal),
      optionalNumberColumn("quest_pse_mode", &ChoiceRow::questPseMode),
      optionalNumberColumn("quest_pse_mean", &ChoiceRow::questPseMean),
      optionalNumberColumn("quest_sigma_mode", &ChoiceRow::questSigmaMode),
      optionalNumberColumn("quest_sigma_mean", &ChoiceRow::questSigmaMean),
  };
  // The parameter columns go between the QUEST columns and px_per_mm.
  appendParameterColumns(c, ofRow(&ChoiceTrial::parameters), Items::ByName);
  const std::vector<ChoiceColumn> rest = {
      optionalNumberColumn("px_per_mm", &ChoiceRow::pxPerMm, pxPerMmRange),
      optionalNumberColumn("viewing_distance_mm", &ChoiceRow::viewingDistanceMm, viewingDistanceMmRange),
      wholeColumn("rt_ms", &ChoiceRow::rtMs),
      textColumn("test_sha256", &ChoiceRow::testSha256, readHash),
      textColumn("comparison_sha256", &ChoiceRow::comparisonSha256, readHash),
      numberColumn("device_pixel_ratio", &ChoiceRow::devicePixelRatio),
      textColumn("time_utc", &ChoiceRow::timeUtc),
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

// Rows are always written with the newest version's columns.
const std::vector<ChoiceColumn>& columns() { return choiceFileVersions().back().columns; }

}  // namespace

// Without offset_px, its expected value is comparison_length minus the shaft length, computed in
// 64 bits so the difference of two 32-bit values cannot overflow; for a comparison of 230 and a
// shaft of 200 the entry is empty against "30". Otherwise the written length is checked against
// the one the offset gives.
std::vector<DerivedDisagreement> choiceDisagreements(const ChoiceRow& row) {
  std::vector<DerivedDisagreement> found;
  if (!row.offsetPx)
    found.push_back({"offset_px", "",
                     std::to_string(std::int64_t{row.comparisonLength} - row.parameters[Parameter::ShaftLength])});
  else if (comparisonLengthOf(row) != row.comparisonLength)
    found.push_back({"comparison_length", std::to_string(row.comparisonLength), std::to_string(comparisonLengthOf(row))});
  // The comparison was chosen exactly when the response names its side; choiceRowOf sets the cell
  // the same way, so a fresh row passes.
  const bool longer = row.response == row.comparisonSide;
  if (longer != row.comparisonLonger)
    found.push_back({"comparison_longer", row.comparisonLonger ? "1" : "0", longer ? "1" : "0"});
  return found;
}

const std::vector<TableVersion<ChoiceRow>>& choiceFileVersions() {
  // Built once, on the first call; the list is ordered by version, so back() is the newest.
  static const std::vector<TableVersion<ChoiceRow>> versions = {{1, columnsV1()}};
  return versions;
}

// The trial's fields are copied into the row's ChoiceTrial part in one assignment. The QUEST cells
// stay empty when the step has no mode or mean, and rtMs, the hashes, the pixel ratio and the time
// keep their defaults for the caller to fill.
ChoiceRow choiceRowOf(const ChoiceTrial& trial, const SessionRecord& record, Side response, const ChoiceStep& step) {
  ChoiceRow row;
  static_cast<ChoiceTrial&>(row) = trial;
  row.observer = record.observer;
  row.session = record.session;
  row.seed = record.seed;
  row.comparisonLength = comparisonLengthOf(trial);
  row.response = response;
  row.comparisonLonger = response == trial.comparisonSide;
  row.reversal = step.reversal;
  if (step.mode) {
    row.questPseMode = step.mode->psePx;
    row.questSigmaMode = step.mode->sigmaPx;
  }
  if (step.mean) {
    row.questPseMean = step.mean->psePx;
    row.questSigmaMean = step.mean->sigmaPx;
  }
  row.pxPerMm = record.pxPerMm;
  row.viewingDistanceMm = record.viewingDistanceMm;
  return row;
}

std::string choiceHeader() { return csvLine(columnNames(columns())); }

std::string formatChoiceRow(const ChoiceRow& row) { return formatRow(columns(), row); }

// A header counts only if its names match a version's in the same order, with nothing left over.
bool isChoiceHeader(const std::vector<std::string>& header) {
  return std::ranges::any_of(choiceFileVersions(),
                             [&](const TableVersion<ChoiceRow>& v) { return columnNames(v.columns) == header; });
}

// The first record is the header. Lines are taken from each record after it, in order, so lines[i]
// belongs to rows[i] when each such record gives one row.
ChoiceTable readChoiceTable(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  const auto& version = headerVersion(records.front(), fileName, choiceDataFormat, choiceFileVersions());
  ChoiceTable table{version.version, readRows(records, version.columns, fileName), {}};
  for (std::size_t r = 1; r < records.size(); ++r) table.lines.push_back(records[r].line);
  return table;
}

// Hands every row to take, together with its line number.
DataFileRead forEachChoiceRow(const std::string& path,
                              const std::function<void(const ChoiceRow& row, std::size_t line)>& take) {
  return forEachTableRow(path, choiceDataFormat, choiceFileVersions(), take);
}

}  // namespace yabane::study
