/*
 * Recomputes a row's derived cells with completeDerived on a copy, keeps the cells whose file
 * value differs, and turns each into a message naming file and line. error_px is compared exactly
 * and the three decimal cells within a relative tolerance; the table overload runs the row check
 * for each row with its recorded line.
 */
#include "derived_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "shown_text.h"
#include "table.h"

namespace yabane::study {
namespace {

// An empty string for none, as the file writes an empty field.
std::string cell(const std::optional<double>& value) { return value ? formatNumber(*value) : ""; }

bool agree(const std::optional<double>& inFile, const std::optional<double>& derived) {
  // One side empty and the other not disagrees; both empty agrees.
  if (!inFile || !derived) return inFile.has_value() == derived.has_value();
  // The bound is 1e-9 times the larger magnitude, but never below 1e-9 itself: 0.001 and
  // 0.0010000005 differ by 5e-10 and agree.
  return std::abs(*inFile - *derived) <= 1e-9 * std::max({1.0, std::abs(*inFile), std::abs(*derived)});
}

}  // namespace

std::vector<DerivedDisagreement> derivedDisagreements(const DataRow& row) {
  DataRow derived = row;
  completeDerived(derived);
  std::vector<DerivedDisagreement> found;
  if (row.errorPx != derived.errorPx)
    found.push_back({"error_px", std::to_string(row.errorPx), std::to_string(derived.errorPx)});
  // Listed in the file's column order, after error_px, so the disagreements come out in that
  // order.
  const std::pair<const char*, std::optional<double> DataRow::*> numbers[] = {
      {"error_pct", &DataRow::errorPct},
      {"final_length_mm", &DataRow::finalLengthMm},
      {"error_deg", &DataRow::errorDeg},
  };
  for (const auto& [column, member] : numbers) {
    if (!agree(row.*member, derived.*member)) found.push_back({column, cell(row.*member), cell(derived.*member)});
  }
  return found;
}

Message shownCell(const std::string& value) {
  return value.empty() ? Message(YABANE_TEXT("study", "an empty field")) : Message(quotedText(value));
}

Message disagreementText(const DerivedDisagreement& disagreement) {
  return Message(YABANE_TEXT("study", "column %1: the file has %2, the row's other columns give %3"),
                 {quotedText(disagreement.column), shownCell(disagreement.inFile), shownCell(disagreement.recomputed)});
}

std::vector<Message> derivedDisagreementLines(const DataRow& row, std::size_t line, const std::string& fileName) {
  std::vector<Message> lines;
  for (const DerivedDisagreement& d : derivedDisagreements(row))
    lines.push_back(Message(YABANE_TEXT("study", "%1:%2: %3"), {shownText(fileName, shownPathCharacters),
                                                                  std::to_string(line), disagreementText(d)}));
  return lines;
}

std::vector<Message> derivedDisagreementLines(const DataTable& table, const std::string& fileName) {
  std::vector<Message> lines;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    // at() throws if the table has fewer line numbers than rows, instead of reading past them.
    const auto found = derivedDisagreementLines(table.rows[i], table.lines.at(i), fileName);
    lines.insert(lines.end(), found.begin(), found.end());
  }
  return lines;
}

}  // namespace yabane::study
