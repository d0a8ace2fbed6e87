// Data rows for the tests of the results, built up a setting at a time:
// rows.condition("A", kind, angle, shaft).observer("P").set(203).set(...).
// Each row is complete enough to be written to a data file and read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file.h"

namespace yabane::study::testing {

class Rows {
 public:
  Rows() { condition("A"); }

  // The condition of the settings that follow.
  Rows& condition(std::string label, std::int32_t kind = 0, std::int32_t finAngle = 30,
                  std::int32_t shaft = 200) {
    label_ = std::move(label);
    parameters_ = Parameters();
    parameters_[Parameter::Kind] = kind;
    parameters_[Parameter::FinAngle] = finAngle;
    parameters_[Parameter::ShaftLength] = shaft;
    return *this;
  }

  // The observer of the settings that follow, in a session of their own.
  Rows& observer(std::string name) {
    observer_ = std::move(name);
    return *this;
  }

  // One confirmed trial: the final length, its series and the answer's time.
  Rows& set(std::int32_t finalLength, Series series = Series::Ascending, std::int64_t rtMs = 2000) {
    DataRow row;
    row.observer = observer_;
    row.session = observer_ + "_20261217T101500Z";
    row.trial = std::int64_t(rows.size()) + 1;
    row.condition = label_;
    row.series = series;
    row.parameters = parameters_;
    row.finalLength = finalLength;
    row.rtMs = rtMs;
    row.pxPerMm = pxPerMm;
    row.viewingDistanceMm = viewingDistanceMm;
    row.testSha256 = row.comparisonSha256 = std::string(64, '0');
    row.timeUtc = "2026-12-17T10:15:03.250Z";
    completeDerived(row);
    rows.push_back(row);
    return *this;
  }

  // The rows of one observer as a data file's text.
  std::string file(const std::string& observer) const {
    std::string text = dataHeader();
    for (const DataRow& row : rows)
      if (row.observer == observer) text += formatDataRow(row);
    return text;
  }

  std::vector<DataRow> rows;
  std::optional<double> pxPerMm, viewingDistanceMm;  // of the settings that follow

 private:
  std::string observer_ = "P";
  std::string label_;
  Parameters parameters_;
};

}  // namespace yabane::study::testing
