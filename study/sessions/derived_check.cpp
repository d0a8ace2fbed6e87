#include "derived_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "shown_text.h"
#include "table.h"

namespace yabane::study {
namespace {

std::string shown(const std::string& value) { return value.empty() ? "an empty field" : quotedText(value); }

std::string shown(const std::optional<double>& value) { return shown(value ? formatNumber(*value) : ""); }

bool agree(const std::optional<double>& inFile, const std::optional<double>& derived) {
  if (!inFile || !derived) return inFile.has_value() == derived.has_value();
  return std::abs(*inFile - *derived) <= 1e-9 * std::max({1.0, std::abs(*inFile), std::abs(*derived)});
}

}  // namespace

std::vector<DerivedDisagreement> derivedDisagreements(const DataRow& row) {
  DataRow derived = row;
  completeDerived(derived);
  std::vector<DerivedDisagreement> found;
  if (row.errorPx != derived.errorPx)
    found.push_back({"error_px", shown(std::to_string(row.errorPx)), shown(std::to_string(derived.errorPx))});
  const std::pair<const char*, std::optional<double> DataRow::*> numbers[] = {
      {"error_pct", &DataRow::errorPct},
      {"final_length_mm", &DataRow::finalLengthMm},
      {"error_deg", &DataRow::errorDeg},
  };
  for (const auto& [column, member] : numbers) {
    if (!agree(row.*member, derived.*member)) found.push_back({column, shown(row.*member), shown(derived.*member)});
  }
  return found;
}

std::string disagreementText(const DerivedDisagreement& disagreement) {
  return "column '" + disagreement.column + "': the file has " + disagreement.inFile +
         ", the row's other columns give " + disagreement.recomputed;
}

std::vector<std::string> derivedDisagreementLines(const DataRow& row, std::size_t line, const std::string& fileName) {
  std::vector<std::string> lines;
  for (const DerivedDisagreement& d : derivedDisagreements(row))
    lines.push_back(fileName + ":" + std::to_string(line) + ": " + disagreementText(d));
  return lines;
}

std::vector<std::string> derivedDisagreementLines(const DataTable& table, const std::string& fileName) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const auto found = derivedDisagreementLines(table.rows[i], table.lines.at(i), fileName);
    lines.insert(lines.end(), found.begin(), found.end());
  }
  return lines;
}

}  // namespace yabane::study
