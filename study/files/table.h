// A CSV file of rows of one kind under the header of one version of its
// format (file_format.h: a data file, a plan, a steps file, a manifest, a
// summary): each column knows how to write its field of a row and how to
// read it back, so writing and reading cannot drift apart. Reading is strict:
// the first field that does not read is an InputError naming the file, the
// line and the column. Every number read is finite; no field holds a NUL.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "csv.h"
#include "file_format.h"
#include "input_error.h"
#include "message.h"
#include "number_range.h"
#include "shown_text.h"

namespace yabane::study {

// A field that does not read; the reader adds where it stands.
struct BadValue {
  Message message;
};

template <typename Row>
struct Column {
  std::string_view name;
  std::function<std::string(const Row&)> write;
  std::function<void(Row&, const std::string&)> read;  // throws BadValue
};

// A whole number in decimal, as std::to_string writes it.
template <typename Int>
Int readWhole(const std::string& text) {
  Int value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw BadValue{Message(YABANE_TEXT("study", "%1 is not a whole number in range"), {quotedText(text)})};
  return value;
}

// A finite number.
double readNumber(const std::string& text);
// Nothing for an empty field, else a finite number.
std::optional<double> readOptionalNumber(const std::string& text);
// Nothing for an empty field, else a number within the range.
std::optional<double> readOptionalNumberIn(const std::string& text, NumberRange range);
// 64 lower-case hex digits.
std::string readHash(const std::string& text);
std::string readNonEmpty(const std::string& text);

// The shortest text that reads back as the same double.
std::string formatNumber(double value);

template <typename Row, typename Int>
Column<Row> wholeColumn(std::string_view name, Int Row::*member) {
  return {name, [member](const Row& r) { return std::to_string(r.*member); },
          [member](Row& r, const std::string& t) { r.*member = readWhole<Int>(t); }};
}

template <typename Row>
Column<Row> numberColumn(std::string_view name, double Row::*member) {
  return {name, [member](const Row& r) { return formatNumber(r.*member); },
          [member](Row& r, const std::string& t) { r.*member = readNumber(t); }};
}

template <typename Row>
Column<Row> optionalNumberColumn(std::string_view name, std::optional<double> Row::*member) {
  return {name, [member](const Row& r) { return r.*member ? formatNumber(*(r.*member)) : std::string(); },
          [member](Row& r, const std::string& t) { r.*member = readOptionalNumber(t); }};
}

// A column of sizes in the range, from which sizes derived are finite.
template <typename Row>
Column<Row> optionalNumberColumn(std::string_view name, std::optional<double> Row::*member, NumberRange range) {
  return {name, [member](const Row& r) { return r.*member ? formatNumber(*(r.*member)) : std::string(); },
          [member, range](Row& r, const std::string& t) { r.*member = readOptionalNumberIn(t, range); }};
}

template <typename Row>
Column<Row> textColumn(std::string_view name, std::string Row::*member,
                       std::string (*check)(const std::string&) = readNonEmpty) {
  return {name, [member](const Row& r) { return r.*member; },
          [member, check](Row& r, const std::string& t) { r.*member = check(t); }};
}

template <typename Row>
std::vector<std::string> columnNames(const std::vector<Column<Row>>& columns) {
  std::vector<std::string> names;
  for (const auto& c : columns) names.emplace_back(c.name);
  return names;
}

template <typename Row>
std::string formatRow(const std::vector<Column<Row>>& columns, const Row& row) {
  std::vector<std::string> values;
  for (const auto& c : columns) values.push_back(c.write(row));
  return csvLine(values);
}

// The records of a file's text, the header first. Throws InputError for
// text that is not CSV and for a file without a header row.
std::vector<CsvRecord> readRecords(std::string_view text, const std::string& fileName);

// Throws InputError when the record has another number of fields.
void checkFieldCount(const CsvRecord& record, std::size_t count, const std::string& fileName);

// Throws InputError when a field of the record holds a NUL byte, which would
// cut the text short wherever it is handed on: the message names the line
// the byte is on and the field's column (names[i]), and quotes the field.
// The record has no more fields than names.
void checkNoNul(const CsvRecord& record, std::span<const std::string> names, const std::string& fileName);

// One record read into a row, column by column (names: the columns'
// names, as columnNames gives them).
template <typename Row>
void readRecord(const CsvRecord& record, const std::vector<Column<Row>>& columns,
                const std::vector<std::string>& names, const std::string& fileName, Row& row) {
  checkFieldCount(record, columns.size(), fileName);
  checkNoNul(record, names, fileName);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    try {
      columns[i].read(row, record.fields[i]);
    } catch (const BadValue& bad) {
      throw InputError(fileName, record.line, std::string(columns[i].name), bad.message);
    }
  }
}

// The rows of the records after the header, each read column by column.
template <typename Row>
std::vector<Row> readRows(const std::vector<CsvRecord>& records, const std::vector<Column<Row>>& columns,
                          const std::string& fileName) {
  const std::vector<std::string> names = columnNames(columns);
  std::vector<Row> rows;
  for (std::size_t r = 1; r < records.size(); ++r) readRecord(records[r], columns, names, fileName, rows.emplace_back());
  return rows;
}

// One version of a format's header: the columns it names, in order, each
// reading its field into today's row. A format's table lists every header
// ever written, oldest first, the one written today last; a version may
// have more than one header (a manifest's optional columns).
template <typename Row>
struct TableVersion {
  int version;
  std::vector<Column<Row>> columns;
};

// The columns of one version of a table; a version it does not have is a
// fault of the caller.
template <typename Row>
const std::vector<Column<Row>>& columnsOfVersion(const std::vector<TableVersion<Row>>& versions, int version) {
  for (const TableVersion<Row>& v : versions)
    if (v.version == version) return v.columns;
  throw std::invalid_argument("no version " + std::to_string(version) + " of the table");
}

// The message for a header that is that of no version in `known` (each
// version with its column names): the format and the versions this build
// reads, where the header first differs from the known one it is closest
// to, and that one's header.
Message unknownHeaderMessage(const FileFormat& format, const std::vector<std::string>& header,
                                 const std::vector<std::pair<int, std::vector<std::string>>>& known);

// The version of the table whose header the record is. Throws InputError
// naming the file and the line when it is none of them.
template <typename Row>
const TableVersion<Row>& headerVersion(const CsvRecord& header, const std::string& fileName, const FileFormat& format,
                                       const std::vector<TableVersion<Row>>& versions) {
  std::vector<std::pair<int, std::vector<std::string>>> known;
  for (const TableVersion<Row>& v : versions) {
    known.emplace_back(v.version, columnNames(v.columns));
    if (header.fields == known.back().second) return v;
  }
  throw InputError(fileName, header.line, "", unknownHeaderMessage(format, header.fields, known));
}

// Every row of a file's text in a format, each read by the columns of the
// version whose header the file has (headerVersion, readRows).
template <typename Row>
std::vector<Row> readTable(std::string_view text, const std::string& fileName, const FileFormat& format,
                           const std::vector<TableVersion<Row>>& versions) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  return readRows(records, headerVersion(records.front(), fileName, format, versions).columns, fileName);
}

}  // namespace yabane::study
