/*
 * Defines the data file's columns for each version, builds a row from a confirmed adjustment and
 * works out its derived cells, and reads and writes the file. columnsV1 lists the first version's
 * columns; columnsV2 starts from that list, inserts the placement columns, swaps the radio groups'
 * parameter columns for by-name ones and appends the screen positions. dataFileVersions keeps both
 * lists, oldest first, and every reader and writer goes through it: a header picks the version a
 * file is read with, formatDataRow picks the one a row is written in, and today's header comes
 * from the last.
 */
#include "data_file.h"

#include <algorithm>
#include <utility>

#include "table_blocks.h"
#include "design_columns.h"
#include "table.h"
#include "units.h"

namespace yabane::study {
namespace {

using DataColumn = Column<DataRow>;

// A member of the row's trial, as a member of the row.
template <typename T>
constexpr T DataRow::*ofRow(T Trial::*member) {
  // A pointer to a member of the base Trial converts implicitly to a pointer to a member of
  // DataRow, which derives from it, so the column helpers can bind the trial's fields as the row's
  // own.
  return member;
}

std::vector<DataColumn> columnsV1() {
  std::vector<DataColumn> columns = {
      textColumn("observer", &DataRow::observer),
      textColumn("session", &DataRow::session),
      wholeColumn("seed", &DataRow::seed),
      wholeColumn("trial", ofRow(&Trial::trial)),
      textColumn("condition", ofRow(&Trial::condition)),
      wholeColumn("rep", ofRow(&Trial::rep)),
      seriesColumn("series", ofRow(&Trial::series)),
  };
  // The parameter columns come straight after series, in the order appendParameterColumns gives by
  // default.
  appendParameterColumns(columns, ofRow(&Trial::parameters));
  const std::vector<DataColumn> rest = {
      wholeColumn("start_length", ofRow(&Trial::startLength)),
      wholeColumn("start_height", ofRow(&Trial::startHeight)),
      wholeColumn("final_length", &DataRow::finalLength),
      wholeColumn("final_height", &DataRow::finalHeight),
      wholeColumn("error_px", &DataRow::errorPx),
      optionalNumberColumn("error_pct", &DataRow::errorPct),
      optionalNumberColumn("px_per_mm", &DataRow::pxPerMm, pxPerMmRange),
      optionalNumberColumn("final_length_mm", &DataRow::finalLengthMm),
      optionalNumberColumn("viewing_distance_mm", &DataRow::viewingDistanceMm, viewingDistanceMmRange),
      optionalNumberColumn("error_deg", &DataRow::errorDeg),
      wholeColumn("n_steps", &DataRow::nSteps),
      wholeColumn("rt_ms", &DataRow::rtMs),
      textColumn("test_sha256", &DataRow::testSha256, readHash),
      textColumn("comparison_sha256", &DataRow::comparisonSha256, readHash),
      numberColumn("device_pixel_ratio", &DataRow::devicePixelRatio),
      textColumn("time_utc", &DataRow::timeUtc),
  };
  // Appended after the parameters, so a version-1 header reads: who and which trial, the
  // parameters, then sizes, derived cells, hashes and time.
  columns.insert(columns.end(), rest.begin(), rest.end());
  return columns;
}

// Version 2: the trial's practice flag, block, test side and shifts after
// its series, the radio groups' parameters by name, and where the images
// were on screen after the time.
std::vector<DataColumn> columnsV2() {
  std::vector<DataColumn> columns = columnsV1();
  // Looks the name up in the current list on each call; taking the iterator fresh matters, since
  // the insert below invalidates earlier ones.
  const auto at = [&](std::string_view name) {
    return std::ranges::find_if(columns, [&](const DataColumn& c) { return c.name == name; });
  };
  const auto placement = trialPlacementColumns(ofRow(&Trial::practice), ofRow(&Trial::block), ofRow(&Trial::testSide),
                                               ofRow(&Trial::testShift), ofRow(&Trial::comparisonShift));
  // Right after series, so the placement columns sit before the parameters and every later column
  // moves along.
  columns.insert(at("series") + 1, placement.begin(), placement.end());
  std::vector<DataColumn> parameters;
  appendParameterColumns(parameters, ofRow(&Trial::parameters), Items::ByName);
  // Overwrites, one for one, the columns starting at the one named like the first by-name column;
  // positions stay as in version 1 and only how those cells are read and written changes.
  std::ranges::copy(parameters, at(parameters.front().name));
  // The screen positions go last, after time_utc.
  for (auto [name, member] : {std::pair{"test_x", &DataRow::testX}, {"test_y", &DataRow::testY},
                              {"comparison_x", &DataRow::comparisonX}, {"comparison_y", &DataRow::comparisonY}})
    columns.push_back(wholeColumn(name, member));
  return columns;
}

// The columns written today: those of the latest version.
const std::vector<DataColumn>& columns() { return dataFileVersions().back().columns; }

}  // namespace

const std::vector<TableVersion<DataRow>>& dataFileVersions() {
  // Built once, on the first call, and shared by every later one; the list order is the version
  // order that columns() and headerVersion rely on.
  static const std::vector<TableVersion<DataRow>> versions = {{1, columnsV1()}, {2, columnsV2()}};
  return versions;
}

DerivedColumns derivedColumns(const DataRow& row) {
  DerivedColumns d;
  const std::int64_t shaft = row.parameters[Parameter::ShaftLength];
  // Example: final length 212 against a shaft of 200 gives error_px 12 and error_pct 6.
  d.errorPx = std::int64_t{row.finalLength} - shaft;
  d.errorPct = shaft == 0 ? std::nullopt : std::optional(100.0 * double(d.errorPx) / double(shaft));
  // Without a positive calibration the mm and degree cells stay empty; with one but no positive
  // viewing distance only final_length_mm is filled.
  if (!row.pxPerMm || *row.pxPerMm <= 0) return d;
  d.finalLengthMm = row.finalLength / *row.pxPerMm;
  if (!row.viewingDistanceMm || *row.viewingDistanceMm <= 0) return d;
  const double shaftMm = double(shaft) / *row.pxPerMm;
  d.errorDeg = visualAngleDeg(*d.finalLengthMm, *row.viewingDistanceMm) - visualAngleDeg(shaftMm, *row.viewingDistanceMm);
  return d;
}

void completeDerived(DataRow& row) {
  const DerivedColumns d = derivedColumns(row);
  row.errorPx = d.errorPx;
  row.errorPct = d.errorPct;
  row.finalLengthMm = d.finalLengthMm;
  row.errorDeg = d.errorDeg;
}

DataRow confirmedRow(const Trial& trial, const SessionRecord& record, const Adjustment& adjustment) {
  DataRow row;
  // Copies just the Trial part of the row, leaving the row's own fields at their defaults until
  // set below.
  static_cast<Trial&>(row) = trial;
  row.observer = record.observer;
  row.session = record.session;
  row.seed = record.seed;
  row.finalLength = adjustment.length();
  row.finalHeight = adjustment.height();
  row.pxPerMm = record.pxPerMm;
  row.viewingDistanceMm = record.viewingDistanceMm;
  row.nSteps = adjustment.changes();
  // Last, because derivedColumns reads finalLength, pxPerMm and viewingDistanceMm set above.
  completeDerived(row);
  return row;
}

std::string dataHeader() { return csvLine(columnNames(columns())); }

std::string formatDataRow(const DataRow& row, int version) {
  // A resumed session passes its file's version, so new rows keep the columns of the rows already
  // there.
  return formatRow(columnsOfVersion(dataFileVersions(), version), row);
}

std::vector<DataRow> readDataFile(std::string_view text, const std::string& fileName) {
  return readDataTable(text, fileName).rows;
}

DataTable readDataTable(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  const TableVersion<DataRow>& version = headerVersion(records.front(), fileName, dataFileFormat, dataFileVersions());
  DataTable table{version.version, readRows(records, version.columns, fileName), {}};
  // One line number per record after the header, in order, which derivedDisagreementLines pairs
  // with rows by index.
  for (std::size_t r = 1; r < records.size(); ++r) table.lines.push_back(records[r].line);
  return table;
}

DataFileRead forEachDataRow(const std::string& path,
                            const std::function<void(const DataRow& row, std::size_t line)>& take) {
  // The same versions as readDataTable, read a block at a time instead of the whole text.
  return forEachTableRow(path, dataFileFormat, dataFileVersions(), take);
}

}  // namespace yabane::study
