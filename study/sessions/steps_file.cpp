/*
 * Defines the steps file's two column layouts: version 2 is version 1 with attempt first and
 * time_utc last. It formats a header or a row in a chosen version and reads a file in the version
 * its header names. killedRow builds the row that closes an attempt which ended without its own
 * "stop" or "killed" row.
 */
#include "steps_file.h"

#include "session_files.h"

namespace yabane::study {
namespace {

// Refuses a time that is not ISO UTC, so a version-2 row with a malformed time_utc fails to read.
std::string readTime(const std::string& text) {
  if (!isIsoUtc(text)) throw BadValue{Message(YABANE_TEXT("study", "%1 is not a UTC time such as 2026-12-17T10:15:03.250Z"), {quotedText(text)})};
  return text;
}

std::vector<Column<StepRow>> stepsColumnsV1() {
  return {
      wholeColumn("trial", &StepRow::trial),
      wholeColumn("t_ms", &StepRow::tMs),
      textColumn("key", &StepRow::key),
      wholeColumn("length", &StepRow::length),
      wholeColumn("height", &StepRow::height),
  };
}

// Version 2: the attempt first, the wall clock last.
std::vector<Column<StepRow>> stepsColumnsV2() {
  std::vector<Column<StepRow>> columns = stepsColumnsV1();
  // The column order is the file's order, so attempt is inserted at the front rather than
  // appended.
  columns.insert(columns.begin(), wholeColumn("attempt", &StepRow::attempt));
  columns.push_back(textColumn("time_utc", &StepRow::timeUtc, readTime));
  return columns;
}

const std::vector<Column<StepRow>>& columnsOf(int version) { return columnsOfVersion(stepsVersions(), version); }

}  // namespace

const std::vector<TableVersion<StepRow>>& stepsVersions() {
  // Built once on first call. The order is oldest first, so the last entry is the version written
  // today.
  static const std::vector<TableVersion<StepRow>> versions = {{1, stepsColumnsV1()}, {2, stepsColumnsV2()}};
  return versions;
}

std::string stepsHeaderOf(int version) { return csvLine(columnNames(columnsOf(version))); }

const std::string stepsHeader = stepsHeaderOf(stepsFormat.version);

std::string formatStep(const StepRow& step, int version) { return formatRow(columnsOf(version), step); }

std::vector<StepRow> readSteps(std::string_view text, const std::string& fileName) {
  return readStepsTable(text, fileName).rows;
}

StepsTable readStepsTable(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  // The first record is the header. Its column names choose which version's columns read the
  // remaining rows.
  const TableVersion<StepRow>& version = headerVersion(records.front(), fileName, stepsFormat, stepsVersions());
  return {version.version, readRows(records, version.columns, fileName)};
}

std::optional<StepRow> killedRow(const std::vector<StepRow>& rows, const Trial& next) {
  return killedRow(rows, next.trial, next.startLength, next.startHeight);
}

std::optional<StepRow> killedRow(const std::vector<StepRow>& rows, std::int64_t next, std::int32_t length,
                                 std::int32_t height) {
  // An attempt already closed by "stop" or "killed" gets no second closing row, so running this
  // again after each resumption adds nothing twice.
  if (rows.empty() || rows.back().key == stepKeys::stop || rows.back().key == stepKeys::killed) return std::nullopt;
  const StepRow& last = rows.back();
  StepRow killed{last.attempt, next, 0, std::string(stepKeys::killed), length, height, last.timeUtc};
  // For example, if the last row is trial 5 at t_ms 3200 with length 140 and trial 5 is next, the
  // killed row keeps 3200 and 140. If trial 6 is next, it gets t_ms 0 and trial 6's start size.
  if (last.trial == next) {
    killed.tMs = last.tMs;
    killed.length = last.length;
    killed.height = last.height;
  }
  return killed;
}

}  // namespace yabane::study
