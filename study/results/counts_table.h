// A counts table: forced-choice answers already counted, one row per level
// (of one observer in one condition), as a lab may have them from another
// program or from a procedure of its own. A CSV file with a header naming
// its columns, in any order:
//   level      the level x: a finite number (a comparison length in px, or
//              any unit the table chooses)
//   n          the trials at that level: a whole number above 0
//   k          of them, those answered "correct" (in "which is longer?",
//              "the comparison"): a whole number from 0 to n
//   observer   optional: the observer's name, not empty and not ALL
//   condition  optional: the condition's label, not empty
// A table without an observer or condition column is one observer or one
// condition (the name left empty). Any other column, or a column twice, is
// refused, so that a misspelt "observer" cannot merge observers silently.
// Rows of the same observer, condition and level are merged by whoever
// takes them (fit_table.h). The psychometric fit reads these tables beside
// forced-choice data files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "psychometric.h"

namespace yabane::study {

// The names of the columns.
inline constexpr std::string_view countsLevelColumn = "level";
inline constexpr std::string_view countsTrialsColumn = "n";
inline constexpr std::string_view countsAnsweredColumn = "k";
inline constexpr std::string_view countsObserverColumn = "observer";
inline constexpr std::string_view countsConditionColumn = "condition";

struct CountsRow {
  std::string observer, condition;  // empty where the table has no such column
  LevelCounts counts;
  std::size_t line = 0;  // where the row starts, counted from 1
};

// Whether a header is that of a counts table: it names level, n and k.
bool isCountsHeader(const std::vector<std::string>& header);

// Every row of a counts table's records (readRecords', the header first).
// Throws InputError naming the file, the line and the column of the first
// value that does not read, and the header's line for a missing, unknown or
// repeated column.
std::vector<CountsRow> readCountsTable(const std::vector<CsvRecord>& records, const std::string& fileName);

// The same from the file's text.
std::vector<CountsRow> readCountsTable(std::string_view text, const std::string& fileName);

}  // namespace yabane::study
