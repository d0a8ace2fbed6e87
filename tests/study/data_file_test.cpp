/*
 * Checks the data file format. dataHeader gives the header line, formatDataRow writes a DataRow as
 * one CSV line, and completeDerived fills the columns computed from a row's measured values.
 * readDataFile reads a header and rows back into DataRows, or throws an InputError naming file,
 * line and column. The header is checked twice, against the column list typed here and against the
 * DATA FILE section of the manual page. Round trips must be exact, doubles included, and faults
 * are checked by the start of their message.
 */
#include "data_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <fstream>
#include <vector>

#include "csv.h"
#include "input_error.h"

namespace yabane::study {
namespace {

// A row at the edges of its types: the largest 64-bit seed, the smallest 32-bit fin angle, and a
// condition with a comma and non-ASCII text, which must be quoted on write and read back
// unchanged.
DataRow sampleRow() {
  DataRow row;
  row.observer = "obs1";
  row.session = "obs1_20261217T101500Z";
  row.seed = 18446744073709551615ull;
  row.trial = 3;
  row.condition = "内向, 30°";  // a comma: written in quotes
  row.rep = 2;
  row.series = Series::Descending;
  row.parameters[Parameter::Kind] = 1;
  row.parameters[Parameter::FinAngle] = -2147483647 - 1;
  row.startLength = 180;
  row.startHeight = 50;
  row.finalLength = 141;
  row.finalHeight = 50;
  row.pxPerMm = 3.7795275590551185;
  row.viewingDistanceMm = 570;
  row.nSteps = 39;
  row.rtMs = 5012;
  row.testSha256 = std::string(64, 'a');
  row.comparisonSha256 = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  row.devicePixelRatio = 1.25;
  row.timeUtc = "2026-12-17T10:15:03.250Z";
  // Runs last, since the derived columns are computed from the shaft length, final length and
  // calibration set above.
  completeDerived(row);
  return row;
}

// The columns of a data file of version 2, in order, as a lab reads them:
// written out here, apart from the code that makes the header.
constexpr std::array<std::string_view, 46> dataColumns = {
    "observer", "session", "seed", "trial", "condition", "rep", "series", "practice", "block", "test_side",
    "test_shift_x", "test_shift_y", "comparison_shift_x", "comparison_shift_y", "kind", "colour",
    "shaft_length", "shaft_width", "frame_thickness", "frame_grey", "interior_grey",
    "fin_thickness", "fin_grey", "fin_length", "fin_angle", "stack_gap", "start_length",
    "start_height", "final_length", "final_height", "error_px", "error_pct", "px_per_mm",
    "final_length_mm", "viewing_distance_mm", "error_deg", "n_steps", "rt_ms", "test_sha256",
    "comparison_sha256", "device_pixel_ratio", "time_utc", "test_x", "test_y", "comparison_x", "comparison_y",
};

// The columns yabane-session's manual page describes, in its order: the
// ".B" lines of its DATA FILE section.
std::vector<std::string> columnsInTheManual() {
  // An unopened page makes getline fail at once, so the list comes back empty and the comparison
  // with the typed columns fails rather than passing unseen.
  std::ifstream page(YABANE_SESSION_MANUAL);
  std::vector<std::string> names;
  bool inside = false;
  for (std::string line; std::getline(page, line);) {
    // Any line starting with [ is a section heading, so the flag turns on at DATA FILE and off at
    // the next heading; .B lines elsewhere are ignored.
    if (line.starts_with("[")) inside = line == "[DATA FILE]";
    if (inside && line.starts_with(".B ")) names.push_back(line.substr(3));
  }
  return names;
}

// Compares rows by their written line and also, exactly, by the parameters and three derived
// doubles, so a value that formats the same but reads back different still fails.
void expectSameRow(const DataRow& a, const DataRow& b) {
  EXPECT_EQ(formatDataRow(a), formatDataRow(b));
  EXPECT_EQ(a.parameters, b.parameters);
  EXPECT_EQ(a.errorPct, b.errorPct);  // exactly: the shortest form reads back
  EXPECT_EQ(a.pxPerMm, b.pxPerMm);
  EXPECT_EQ(a.errorDeg, b.errorDeg);
}

// The expected header is the typed columns joined by commas and ended by one line break.
TEST(DataFile, HeaderIsTheColumnsInOrderAsTheManualListsThem) {
  std::string expected;
  for (const auto column : dataColumns) expected += (expected.empty() ? "" : ",") + std::string(column);
  EXPECT_EQ(dataHeader(), expected + "\n");
  EXPECT_EQ(columnsInTheManual(), std::vector<std::string>(dataColumns.begin(), dataColumns.end()));
}

TEST(DataFile, RowsReadBackExactlyWithAndWithoutCalibration) {
  DataRow calibrated = sampleRow();
  DataRow plain = sampleRow();
  plain.pxPerMm.reset();
  plain.viewingDistanceMm.reset();
  // Derived columns are recomputed after the calibration is cleared, so the plain row has no
  // millimetre or degree values.
  completeDerived(plain);
  const std::string text = dataHeader() + formatDataRow(calibrated) + formatDataRow(plain);

  const auto rows = readDataFile(text, "obs1.csv");
  ASSERT_EQ(rows.size(), 2u);
  expectSameRow(rows[0], calibrated);
  expectSameRow(rows[1], plain);
  EXPECT_EQ(rows[1].condition, "内向, 30°");
  EXPECT_FALSE(rows[1].finalLengthMm.has_value());
  // Each row is one line of the file: its fields match the header's.
  EXPECT_EQ(readCsv(formatDataRow(plain))[0].fields.size(), dataColumns.size());
  EXPECT_NE(formatDataRow(plain).find(",,,,,"), std::string::npos);  // the five empty calibration columns
}

TEST(DataFile, DerivedColumns) {
  struct Case {
    std::int32_t shaft, final;
    std::optional<double> pxPerMm, distance;
    std::int64_t errorPx;
    std::optional<double> pct, mm, deg;
  };
  // 2 atan(40 / 1140) - 2 atan(50 / 1140), in degrees: -1.00490...
  const double deg = (2 * std::atan(40.0 / 1140) - 2 * std::atan(50.0 / 1140)) * 180 / M_PI;
  // With 4 px per mm, a shaft of 200 px is 50 mm and a final length of 160 px is 40 mm. So errorPx
  // is -40 and errorPct is -40 / 200 × 100 = -20. At 570 mm each visual angle uses half the length
  // over the distance, 20 / 570 = 40 / 1140. A shaft of 0 gives no percentage, and without a
  // distance there is no degree error.
  const Case cases[] = {
      {150, 141, {}, {}, -9, -6.0, {}, {}},
      {150, 150, {}, 570.0, 0, 0.0, {}, {}},
      {0, 12, {}, {}, 12, {}, {}, {}},
      {200, 160, 4.0, {}, -40, -20.0, 40.0, {}},
      {200, 160, 4.0, 570.0, -40, -20.0, 40.0, deg},
      // Beyond 32 bits: the error is a 64-bit difference.
      {-2147483647 - 1, 2147483647, {}, {}, 4294967295, 100.0 * 4294967295 / -2147483648.0, {}, {}},
  };
  for (const Case& c : cases) {
    DataRow row;
    row.parameters[Parameter::ShaftLength] = c.shaft;
    row.finalLength = c.final;
    row.pxPerMm = c.pxPerMm;
    row.viewingDistanceMm = c.distance;
    completeDerived(row);
    EXPECT_EQ(row.errorPx, c.errorPx) << c.shaft << " " << c.final;
    EXPECT_EQ(row.errorPct, c.pct) << c.shaft << " " << c.final;
    EXPECT_EQ(row.finalLengthMm, c.mm);
    ASSERT_EQ(row.errorDeg.has_value(), c.deg.has_value());
    if (c.deg) {
      // Compared within 1e-12 rather than exactly, since the angle goes through atan and a unit
      // conversion.
      EXPECT_NEAR(*row.errorDeg, *c.deg, 1e-12);
    }
  }
}

TEST(DataFile, UnreadableInputNamesFileLineAndColumn) {
  using namespace std::string_literals;
  const std::string good = formatDataRow(sampleRow());
  // Swaps the first occurrence of from in the good line; each from must occur in it, since find
  // returning npos would make replace throw std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string line = good;
    line.replace(line.find(from), from.size(), to);
    return line;
  };
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"observer,session\n", "obs.csv:1: the header is not that of a data file"},
      {"", "obs.csv:1: no header row"},
      {dataHeader() + good + replaced(",141,", ",14x1,"),
       "obs.csv:3: column 'final_length': '14x1' is not a whole number in range"},
      {dataHeader() + replaced(",descending,", ",down,"),
       "obs.csv:2: column 'series': 'down' is neither ascending nor descending"},
      {dataHeader() + replaced(std::string(64, 'a'), std::string(64, 'A')),
       "obs.csv:2: column 'test_sha256': '" + std::string(64, 'A') + "' is not a SHA-256"},
      {dataHeader() + replaced(",1.25,", ",nan,"), "obs.csv:2: column 'device_pixel_ratio': 'nan' is not a number"},
      {dataHeader() + replaced(",5012,", ",99999999999999999999,"), "obs.csv:2: column 'rt_ms'"},
      {dataHeader() + "obs1,s\n", "obs.csv:2: 2 fields where the header has 46"},
      {dataHeader() + "\"open\n", "obs.csv:2: a quoted field that is never closed"},
      {dataHeader() + replaced("obs1,", ","), "obs.csv:2: column 'observer': empty"},
      // Numbers that are not finite, or from which a size in mm would not be.
      {dataHeader() + replaced(",1.25,", ",inf,"), "obs.csv:2: column 'device_pixel_ratio': 'inf' is not a number"},
      {dataHeader() + replaced(",570,", ",1e999,"), "obs.csv:2: column 'viewing_distance_mm': '1e999' is not a number"},
      {dataHeader() + replaced(",3.7795275590551185,", ",1e-320,"),
       "obs.csv:2: column 'px_per_mm': '1e-320' is not a number from 0.01 to 1000"},
      {dataHeader() + replaced(",3.7795275590551185,", ",-nan,"),
       "obs.csv:2: column 'px_per_mm': '-nan' is not a number"},
      {dataHeader() + replaced(",570,", ",0.5,"),
       "obs.csv:2: column 'viewing_distance_mm': '0.5' is not a number from 1 to 1000000"},
      // Bytes that would cut the message short or act on a terminal.
      {dataHeader() + replaced("内向, 30°", "内向\0, 30°"s),
       "obs.csv:2: column 'condition': '内向\\x00, 30°' holds a NUL byte"},
      {dataHeader() + good + replaced("obs1,", "\"o\r\nb\0s\","s),
       "obs.csv:4: column 'observer': 'o\\x0d\\x0ab\\x00s' holds a NUL byte"},
      {dataHeader() + replaced(",1.25,", ",\x1b]0;owned\x07,"),
       "obs.csv:2: column 'device_pixel_ratio': '\\x1b]0;owned\\x07' is not a number"},
      {dataHeader() + replaced(",141,", "," + std::string(3'000'000, '9') + ","),
       "obs.csv:2: column 'final_length': '" + std::string(256, '9') +
           "… (3000000 bytes)' is not a whole number in range"},
  };
  for (const Case& c : cases) {
    try {
      readDataFile(c.text, "obs.csv");
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const InputError& e) {
      // rfind from position 0 can only match at the start, so this tests for a prefix; the rt_ms
      // case gives only the file, line and column.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace yabane::study
