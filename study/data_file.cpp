/*
 * Lays out the data file's CSV columns as one ordered table of Fields, each pairing a column name
 * with how a DataRow writes it and how it reads it back. The table is built once and drives the
 * header, the formatting of each row and the reading of a file, so all three keep the same column
 * order. readDataFile checks the CSV, the exact header and each record's field count, then fills a
 * DataRow column by column. A BadValue from any reader becomes an InputError naming the file, line
 * and column. completeDerived fills the error and calibration columns from the shaft length, final
 * length and optional calibration values.
 */
#include "data_file.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>

#include "csv.h"
#include "input_error.h"

namespace yabane::study {
namespace {

// A value that does not read; the reader adds where it stands.
struct BadValue {
  // The text alone, without file, line or column; readDataFile adds those.
  std::string message;
};

template <typename Int>
Int readInteger(const std::string& text) {
  Int value{};
  // The whole text must be consumed, so trailing characters, spaces or a leading '+' are rejected.
  // A value outside Int's range fails with result_out_of_range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw BadValue{"'" + text + "' is not a whole number in range"};
  return value;
}

double readDouble(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan"; isfinite rejects them here.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw BadValue{"'" + text + "' is not a number"};
  return value;
}

std::optional<double> readOptional(const std::string& text) {
  // Absent is written as an empty field by writeOptional, so empty reads back as absent.
  if (text.empty()) return std::nullopt;
  return readDouble(text);
}

std::string readHash(const std::string& text) {
  // Exactly 64 characters, lower-case hex digits only; upper-case digits are rejected.
  const bool hex = text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (!hex) throw BadValue{"'" + text + "' is not a SHA-256 in lower-case hex"};
  return text;
}

std::string readNonEmpty(const std::string& text) {
  if (text.empty()) throw BadValue{"empty"};
  return text;
}

std::string writeOptional(const std::optional<double>& value) {
  return value ? formatNumber(*value) : std::string();
}

// One column: how a row writes it and how it reads it back.
struct Field {
  // Used both as the header cell and as the column named in read errors.
  std::string_view name;
  std::function<std::string(const DataRow&)> write;
  std::function<void(DataRow&, const std::string&)> read;
};

template <typename Int>
Field integer(std::string_view name, Int DataRow::*member) {
  return {name, [member](const DataRow& r) { return std::to_string(r.*member); },
          [member](DataRow& r, const std::string& t) { r.*member = readInteger<Int>(t); }};
}

Field optionalNumber(std::string_view name, std::optional<double> DataRow::*member) {
  return {name, [member](const DataRow& r) { return writeOptional(r.*member); },
          [member](DataRow& r, const std::string& t) { r.*member = readOptional(t); }};
}

Field text(std::string_view name, std::string DataRow::*member,
           std::string (*check)(const std::string&) = readNonEmpty) {
  return {name, [member](const DataRow& r) { return r.*member; },
          [member, check](DataRow& r, const std::string& t) { r.*member = check(t); }};
}

Field parameter(const ParameterInfo& p) {
  const Parameter which = p.parameter;
  // The column name comes from ParameterInfo, and every parameter reads as a 32-bit signed
  // integer.
  return {p.column, [which](const DataRow& r) { return std::to_string(r.parameters[which]); },
          [which](DataRow& r, const std::string& t) { r.parameters[which] = readInteger<std::int32_t>(t); }};
}

std::vector<Field> makeFields() {
  // The order of this list is the column order of the header and of every row.
  std::vector<Field> fields = {
      text("observer", &DataRow::observer),
      text("session", &DataRow::session),
      integer("seed", &DataRow::seed),
      integer("trial", &DataRow::trial),
      text("condition", &DataRow::condition),
      integer("rep", &DataRow::rep),
      {"series", [](const DataRow& r) { return std::string(seriesName(r.series)); },
       [](DataRow& r, const std::string& t) {
         const auto series = seriesNamed(t);
         if (!series) throw BadValue{"'" + t + "' is neither ascending nor descending"};
         r.series = *series;
       }},
  };
  // The parameter columns follow "series", in parameterInfo's order, before the remaining columns.
  for (const ParameterInfo& p : parameterInfo) fields.push_back(parameter(p));
  const std::vector<Field> rest = {
      integer("start_length", &DataRow::startLength),
      integer("start_height", &DataRow::startHeight),
      integer("final_length", &DataRow::finalLength),
      integer("final_height", &DataRow::finalHeight),
      integer("error_px", &DataRow::errorPx),
      optionalNumber("error_pct", &DataRow::errorPct),
      optionalNumber("px_per_mm", &DataRow::pxPerMm),
      optionalNumber("final_length_mm", &DataRow::finalLengthMm),
      optionalNumber("viewing_distance_mm", &DataRow::viewingDistanceMm),
      optionalNumber("error_deg", &DataRow::errorDeg),
      integer("n_steps", &DataRow::nSteps),
      integer("rt_ms", &DataRow::rtMs),
      text("test_sha256", &DataRow::testSha256, readHash),
      text("comparison_sha256", &DataRow::comparisonSha256, readHash),
      {"device_pixel_ratio", [](const DataRow& r) { return formatNumber(r.devicePixelRatio); },
       [](DataRow& r, const std::string& t) { r.devicePixelRatio = readDouble(t); }},
      text("time_utc", &DataRow::timeUtc),
  };
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}

const std::vector<Field>& fields() {
  // Built on the first call only; C++ makes this static's initialisation run once.
  static const std::vector<Field> all = makeFields();
  return all;
}

double visualAngleDeg(double sizeMm, double distanceMm) {
  // The full angle a size subtends at a distance, in degrees. For example, 10 mm at 573 mm gives 2
  // * atan(10 / 1146), about 1.0 degree.
  return 2 * std::atan(sizeMm / (2 * distanceMm)) * 180 / std::numbers::pi;
}

}  // namespace

std::string_view seriesName(Series series) {
  return series == Series::Ascending ? "ascending" : "descending";
}

std::optional<Series> seriesNamed(std::string_view name) {
  if (name == "ascending") return Series::Ascending;
  if (name == "descending") return Series::Descending;
  return std::nullopt;
}

void completeDerived(DataRow& row) {
  const std::int64_t shaft = row.parameters[Parameter::ShaftLength];
  // Worked out in 64 bits. For example, shaft 200 and final length 190 give errorPx -10 and
  // errorPct -5.
  row.errorPx = std::int64_t{row.finalLength} - shaft;
  row.errorPct = shaft == 0 ? std::nullopt : std::optional(100.0 * double(row.errorPx) / double(shaft));
  // Cleared first, so values from an earlier call or a read row do not survive when the
  // calibration below is missing or not positive.
  row.finalLengthMm.reset();
  row.errorDeg.reset();
  if (!row.pxPerMm || *row.pxPerMm <= 0) return;
  row.finalLengthMm = row.finalLength / *row.pxPerMm;
  if (!row.viewingDistanceMm || *row.viewingDistanceMm <= 0) return;
  const double shaftMm = double(shaft) / *row.pxPerMm;
  // The difference of the two visual angles, not the angle subtended by the length error.
  row.errorDeg = visualAngleDeg(*row.finalLengthMm, *row.viewingDistanceMm) -
                 visualAngleDeg(shaftMm, *row.viewingDistanceMm);
}

std::string formatNumber(double value) {
  char buffer[32];
  // Without a format, to_chars writes the shortest text that reads back to the same double, which
  // fits in 32 characters.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string dataHeader() {
  std::vector<std::string> names;
  for (const Field& f : fields()) names.emplace_back(f.name);
  return csvLine(names);
}

std::string formatDataRow(const DataRow& row) {
  std::vector<std::string> values;
  for (const Field& f : fields()) values.push_back(f.write(row));
  return csvLine(values);
}

std::vector<DataRow> readDataFile(std::string_view text, const std::string& fileName) {
  std::vector<CsvRecord> records;
  try {
    records = readCsv(text);
  } catch (const CsvError& e) {
    // CSV syntax errors keep the CSV reader's line, with no column named.
    throw InputError(fileName, e.line(), "", e.what());
  }
  const auto& all = fields();
  if (records.empty()) throw InputError(fileName, 1, "", "no header row");
  std::vector<std::string> expected;
  for (const Field& f : all) expected.emplace_back(f.name);
  // Names and order must match exactly; the message quotes the expected header.
  if (records.front().fields != expected)
    throw InputError(fileName, records.front().line, "", "the header is not that of a data file: " + dataHeader());

  std::vector<DataRow> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // A record with a different field count is refused before any of its values are read.
    if (record.fields.size() != all.size())
      throw InputError(fileName, record.line, "",
                       std::to_string(record.fields.size()) + " fields where the header has " +
                           std::to_string(all.size()));
    DataRow row;
    for (std::size_t i = 0; i < all.size(); ++i) {
      try {
        // Columns are read in order, so the first bad value in a row is the one reported.
        all[i].read(row, record.fields[i]);
      } catch (const BadValue& bad) {
        throw InputError(fileName, record.line, std::string(all[i].name), bad.message);
      }
    }
    // Stored derived columns are kept as read; completeDerived is not applied here.
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace yabane::study
