// The check of a data row's derived columns (error_px, error_pct,
// final_length_mm, error_deg) against what completeDerived() gives from its
// other columns: a row edited by hand since it was written disagrees. A
// whole number agrees when equal; a number agrees to nine significant
// digits, since another build's maths library may round the last bits of an
// angle otherwise; an empty cell agrees only with none.
#pragma once

#include <string>
#include <vector>

#include "data_file.h"
#include "message.h"

namespace yabane::study {

// A derived cell that disagrees, each value in the file's own form ("12.5";
// empty for an empty field).
struct DerivedDisagreement {
  std::string column;
  std::string inFile, recomputed;
  friend bool operator==(const DerivedDisagreement&, const DerivedDisagreement&) = default;
};

// A value of a disagreement as a message shows it: quoted ('12.5'), or "an
// empty field".
Message shownCell(const std::string& value);

// The row's derived cells that disagree, in the file's column order.
std::vector<DerivedDisagreement> derivedDisagreements(const DataRow& row);

// "column 'error_px': the file has '13', the row's other columns give '12'".
Message disagreementText(const DerivedDisagreement& disagreement);

// A line per derived cell of the table's rows that disagrees, in file order:
// "<file>:<line>: " and its disagreementText.
std::vector<Message> derivedDisagreementLines(const DataTable& table, const std::string& fileName);

// The same for one row, on the line given.
std::vector<Message> derivedDisagreementLines(const DataRow& row, std::size_t line, const std::string& fileName);

}  // namespace yabane::study
