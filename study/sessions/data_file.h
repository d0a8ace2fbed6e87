// An observer session's data file: a header row, then one row per confirmed
// trial. Each row holds everything needed to re-render what the observer saw
// (every parameter, the final comparison size) and the SHA-256 of both images
// as they were on screen, so a verification can re-draw and compare them.
//
// Lengths are pixels unless the column's name says otherwise. The columns
// that depend on a calibration (px_per_mm) or a viewing distance are empty
// without one; px_per_mm and viewing_distance_mm are within the ranges of
// units.h, so that every size derived from them is finite. Numbers that are
// not whole are written in the shortest form that reads back as the same
// double. The format is dataFileFormat (file_format.h); the header says the
// version.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adjustment.h"
#include "parameters.h"
#include "plan.h"
#include "series.h"
#include "session_record.h"
#include "table.h"
#include "table_blocks.h"

namespace yabane::study {

// A confirmed trial: the plan's trial as planned (its number, condition,
// rep, series, parameters and start size), with the session it was run in
// and what the observer made of it.
struct DataRow : Trial {
  std::string observer;
  std::string session;  // the session's name: "<observer>_<UTC start time>"
  std::uint64_t seed = 0;
  std::int32_t finalLength = 0, finalHeight = 0;
  // Derived by completeDerived(): finalLength - shaft length, and that as a
  // percentage of the shaft length (none for a shaft length of 0).
  std::int64_t errorPx = 0;
  std::optional<double> errorPct;
  std::optional<double> pxPerMm;
  std::optional<double> finalLengthMm;  // derived: final length / px_per_mm
  std::optional<double> viewingDistanceMm;
  // Derived: the visual angle of the final length minus that of the shaft,
  // in degrees, each 2 atan(size / (2 distance)) with sizes in mm.
  std::optional<double> errorDeg;
  std::int64_t nSteps = 0;
  std::int64_t rtMs = 0;  // from the trial's appearance to the confirmation
  std::string testSha256, comparisonSha256;  // lower-case hex of the BMP bytes
  double devicePixelRatio = 1;
  std::string timeUtc;  // of the confirmation, e.g. "2026-12-17T10:15:03.250Z"
  // Where the images' top left corners were on screen, in device pixels
  // from the screen's top left corner.
  std::int32_t testX = 0, testY = 0, comparisonX = 0, comparisonY = 0;
  friend bool operator==(const DataRow&, const DataRow&) = default;
};

// The derived columns of a row, worked out from its other columns.
struct DerivedColumns {
  std::int64_t errorPx = 0;
  std::optional<double> errorPct, finalLengthMm, errorDeg;
};
DerivedColumns derivedColumns(const DataRow& row);

// Fills in the derived columns from the others.
void completeDerived(DataRow& row);

// The row of the trial confirmed at the adjustment's size in the record's
// session: the trial as planned, the record's observer, session, seed and
// calibration, the final size, the count of steps and the derived columns.
// The time, the hashes and the places on screen are the caller's.
DataRow confirmedRow(const Trial& trial, const SessionRecord& record, const Adjustment& adjustment);

// The header row and a data row as written, each one line ending in "\n";
// a row of a file of an earlier version in that version's columns (a
// session resumed goes on in its file's version).
std::string dataHeader();
std::string formatDataRow(const DataRow& row, int version = dataFileFormat.version);

// The columns of every version of the data file ever written, oldest first
// (table.h); the last is written today.
const std::vector<TableVersion<DataRow>>& dataFileVersions();

// Every row of a data file's text, of any version this build reads. Throws
// InputError naming the file and the line for a header of no such version,
// and naming the file, the line and the column of the first value that
// cannot be read.
std::vector<DataRow> readDataFile(std::string_view text, const std::string& fileName);

// The same, with the version of the file's header and the line each row
// starts on (a quoted cell may hold a line break).
struct DataTable {
  int version = 0;
  std::vector<DataRow> rows;
  std::vector<std::size_t> lines;  // counted from 1, one per row
};
DataTable readDataTable(std::string_view text, const std::string& fileName);

// The rows of the data file at the path ("-": standard input) handed to
// `take` one at a time, each with the line it starts on, the file read a
// block at a time (csv_blocks.h) so that a file of any size takes the
// memory of a block; what readDataTable reads and refuses the same way.
// Returns the file's version, its SHA-256 and its number of rows.
using DataFileRead = TableRead;
DataFileRead forEachDataRow(const std::string& path,
                            const std::function<void(const DataRow& row, std::size_t line)>& take);

}  // namespace yabane::study
