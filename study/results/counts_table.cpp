/*
 * Reads a counts table from CSV records into CountsRow values. placesOf maps each header name to
 * its slot in countsColumns, refusing unknown or repeated names and requiring the first three
 * columns. readCountsTable then reads every later record's cells in countsColumns order through
 * one lambda, which turns a BadValue from any reader into an InputError naming the file, the
 * record's line and the column. isCountsHeader is the cheaper test that only looks for the three
 * required names.
 */
#include "counts_table.h"

#include <algorithm>
#include <array>
#include <optional>

#include "input_error.h"
#include "shown_text.h"
#include "summary.h"
#include "table.h"

namespace yabane::study {
namespace {

// The order is load-bearing: slots 0 to 2 are the required columns (placesOf checks only those),
// and Places::at and the field calls in readCountsTable index by this position.
constexpr std::array<std::string_view, 5> countsColumns = {countsLevelColumn, countsTrialsColumn,
                                                           countsAnsweredColumn, countsObserverColumn,
                                                           countsConditionColumn};

// Where each column stands in the header; none for an optional one missing.
struct Places {
  // at[c] is the header index of countsColumns[c]; for a header "k,level,n" it is {1, 2, 0, none,
  // none}.
  std::array<std::optional<std::size_t>, countsColumns.size()> at;
};

Message columnList() {
  return Message(YABANE_TEXT("study", "a counts table has the columns %1, %2 and %3, and optionally %4 and %5"),
                 {std::string(countsLevelColumn), std::string(countsTrialsColumn), std::string(countsAnsweredColumn),
                  std::string(countsObserverColumn), std::string(countsConditionColumn)});
}

Places placesOf(const CsvRecord& header, const std::string& fileName) {
  Places places;
  for (std::size_t i = 0; i < header.fields.size(); ++i) {
    const std::string& name = header.fields[i];
    const auto known = std::ranges::find(countsColumns, name);
    if (known == countsColumns.end())
      throw InputError(fileName, header.line, name,
                       Message(YABANE_TEXT("study", "not a column of a counts table: %1"), {columnList()}));
    // The slot comes from the name's position in countsColumns, not from its position in the
    // header.
    auto& place = places.at[std::size_t(known - countsColumns.begin())];
    if (place) throw InputError(fileName, header.line, name, YABANE_TEXT("study", "this column stands twice in the header"));
    place = i;
  }
  // Only level, n and k must be present; observer and condition may stay empty.
  for (std::size_t c = 0; c < 3; ++c)
    if (!places.at[c])
      throw InputError(fileName, header.line, "",
                       Message(YABANE_TEXT("study", "no column %1: %2"),
                               {quotedText(countsColumns[c]), columnList()}));
  return places;
}

std::int64_t readTrials(const std::string& text) {
  const auto n = readWhole<std::int64_t>(text);
  // Zero and negative counts are refused, so the k check later always compares against an n of at
  // least 1.
  if (n <= 0) throw BadValue{Message(YABANE_TEXT("study", "%1 is not a number of trials above 0"), {quotedText(text)})};
  return n;
}

std::string readObserver(const std::string& text) {
  // The reserved ALL name would collide with the across-observer rows the fit adds, so a table may
  // not use it.
  if (readNonEmpty(text) == allObservers)
    throw BadValue{Message(YABANE_TEXT("study", "the observer name %1 is kept for the rows across observers"),
                           {quotedText(allObservers)})};
  return text;
}

}  // namespace

bool isCountsHeader(const std::vector<std::string>& header) {
  // Only presence is tested: a header with an extra column still counts as a counts table here and
  // is refused later by placesOf with a message naming that column.
  return std::ranges::all_of(std::span(countsColumns).first(3),
                             [&](std::string_view name) { return std::ranges::find(header, name) != header.end(); });
}

std::vector<CountsRow> readCountsTable(const std::vector<CsvRecord>& records, const std::string& fileName) {
  // The header is expected as the first record, as readRecords gives it.
  const Places places = placesOf(records.front(), fileName);
  const std::vector<std::string>& names = records.front().fields;
  std::vector<CountsRow> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // The field count is checked against the header first, so record.fields[at] below stays in
    // range.
    checkFieldCount(record, names.size(), fileName);
    checkNoNul(record, names, fileName);
    CountsRow row;
    row.line = record.line;
    // Each column in the order of countsColumns, so that k is read after n.
    const auto field = [&](std::size_t column, const auto& read) {
      // Slots 0 to 2 are always set after placesOf; slots 3 and 4 are dereferenced only behind the
      // checks at their calls.
      const std::size_t at = *places.at[column];
      try {
        read(record.fields[at]);
      } catch (const BadValue& bad) {
        throw InputError(fileName, record.line, names[at], bad.message);
      }
    };
    field(0, [&](const std::string& t) { row.counts.level = readNumber(t); });
    field(1, [&](const std::string& t) { row.counts.n = readTrials(t); });
    field(2, [&](const std::string& t) {
      // k is read after n, so the range check uses this row's n: with n = 10, k = 11 is refused
      // and k = 10 is accepted.
      row.counts.k = readWhole<std::int64_t>(t);
      if (row.counts.k < 0 || row.counts.k > row.counts.n)
        throw BadValue{Message(YABANE_TEXT("study", "%1 is not a count from 0 to n (%2)"),
                               {quotedText(t), std::to_string(row.counts.n)})};
    });
    if (places.at[3]) field(3, [&](const std::string& t) { row.observer = readObserver(t); });
    if (places.at[4]) field(4, [&](const std::string& t) { row.condition = readNonEmpty(t); });
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CountsRow> readCountsTable(std::string_view text, const std::string& fileName) {
  return readCountsTable(readRecords(text, fileName), fileName);
}

}  // namespace yabane::study
