/*
 * Re-renders what a manifest, a session's data file or a forced-choice file records, and reports
 * each row whose hashes, file bytes or derived cells disagree. verifyFile reads the file once and
 * picks its kind from the header. It hands the typed rows to verifyRows, which runs the kind's
 * per-row check on several threads and then lists the findings in row order. Each check gathers
 * its findings into a Report, and joined folds them into one message, so a row gives one line
 * however many things differ in it.
 */
#include "verification.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "bmp.h"
#include "choice_file.h"
#include "data_file.h"
#include "derived_check.h"
#include "input_error.h"
#include "parallel.h"
#include "read_file.h"
#include "rendering.h"
#include "sha256.h"
#include "shown_text.h"
#include "stimulus_set.h"
#include "table.h"

namespace yabane::study {
namespace {

// What differs in a row: its findings, joined by "; " when shown.
using Report = std::vector<Message>;

// Folds the findings left to right through "%1; %2": for findings a, b and c it builds "a; b" and
// then "a; b; c". An empty report gives nothing, which is what marks a row as agreeing.
std::optional<Message> joined(const Report& report) {
  if (report.empty()) return std::nullopt;
  Message text = report.front();
  for (std::size_t i = 1; i < report.size(); ++i) text = Message(YABANE_TEXT("study", "%1; %2"), {text, report[i]});
  return text;
}

std::optional<Message> checkManifestRow(const ManifestRow& row, const std::filesystem::path& folder) {
  const std::vector<std::uint8_t> image = testImageFile(row.parameters);
  const std::string hash = sha256Hex(image);
  Report report;
  if (row.sha256 != hash)
    report.push_back(Message(YABANE_TEXT("study", "sha256 %1 is not the re-rendered image's %2"), {row.sha256, hash}));
  const std::string file = shownText(row.file, shownPathCharacters);
  // A file that cannot be read becomes a finding of its row rather than an error, so the rest of
  // the manifest is still checked.
  try {
    const std::string bytes = readWholeFile((folder / row.file).string());
    // Sizes are compared first so memcmp never reads past the shorter buffer; the file's own hash
    // is then given to show how it differs. A file changed after its row was written is caught
    // here even when the row's hash still matches the drawing.
    if (bytes.size() != image.size() || std::memcmp(bytes.data(), image.data(), image.size()) != 0)
      report.push_back(Message(YABANE_TEXT("study", "%1 differs from the re-rendered image (its sha256 is %2)"),
                               {file, sha256Hex(bytes)}));
  } catch (const std::system_error& e) {
    report.push_back(Message(YABANE_TEXT("study", "%1 cannot be read: %2"), {file, e.code().message()}));
  }
  return joined(report);
}

// A session's row, of either kind: its images drawn again, and its derived
// cells against its other cells.
template <typename Row>
std::optional<Message> checkSessionRow(const Row& row, const std::vector<DerivedDisagreement>& derived) {
  const auto [testHash, comparisonHash] = renderedHashes(row);
  Report report;
  if (row.testSha256 != testHash)
    report.push_back(Message(YABANE_TEXT("study", "test_sha256 %1 is not the re-rendered test image's %2"),
                             {row.testSha256, testHash}));
  if (row.comparisonSha256 != comparisonHash)
    report.push_back(Message(YABANE_TEXT("study", "comparison_sha256 %1 is not the re-rendered comparison image's %2"),
                             {row.comparisonSha256, comparisonHash}));
  for (const DerivedDisagreement& d : derived) report.push_back(disagreementText(d));
  const auto text = joined(report);
  if (!text) return std::nullopt;
  return Message(YABANE_TEXT("study", "trial %1: %2"), {std::to_string(row.trial), *text});
}

std::optional<Message> checkDataRow(const DataRow& row) { return checkSessionRow(row, derivedDisagreements(row)); }

std::optional<Message> checkChoiceRow(const ChoiceRow& row) { return checkSessionRow(row, choiceDisagreements(row)); }

template <typename Row, typename Check>
Verification verifyRows(const std::vector<Row>& rows, const std::vector<CsvRecord>& records,
                        const std::string& path, unsigned threads, Check check) {
  // One slot per row, filled by index, so no two threads write the same slot and the findings come
  // out in file order whatever order the rows finished in.
  std::vector<std::optional<Message>> reports(rows.size());
  forEachInParallel(rows.size(), threads, [&](std::size_t i) { reports[i] = check(rows[i]); });
  Verification result{rows.size(), {}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Row i is taken to come from record i + 1, record 0 being the header, and that record's line
    // is what the message points at.
    if (reports[i])
      result.differences.push_back(Message(YABANE_TEXT("study", "%1:%2: %3"),
                                           {shownText(path, shownPathCharacters),
                                            std::to_string(records[i + 1].line), *reports[i]}));
  }
  return result;
}

}  // namespace

std::optional<Message> rowDifference(const DataRow& row) { return checkDataRow(row); }

std::optional<Message> rowDifference(const ChoiceRow& row) { return checkChoiceRow(row); }

// The test image is hashed as testImageFile's bytes, the comparison as the BMP encoding of its
// canvas drawn at the given length and height.
RenderedHashes renderedHashes(const Parameters& parameters, std::int32_t length, std::int32_t height) {
  Image comparison = drawComparisonImage(parameters, length, height);
  return {sha256Hex(testImageFile(parameters)), sha256Hex(encodeBmp(comparison.canvas()))};
}

RenderedHashes renderedHashes(const DataRow& row) {
  return renderedHashes(row.parameters, row.finalLength, row.finalHeight);
}

RenderedHashes renderedHashes(const ChoiceRow& row) {
  return renderedHashes(row.parameters, row.comparisonLength, row.comparisonHeight);
}

Verification verifyFile(const std::string& path, unsigned threads) {
  const std::string text = readInput(path);
  const std::vector<CsvRecord> records = readRecords(text, path);
  const std::string first = records.front().fields.front();
  if (first == "file") {
    const auto folder = std::filesystem::path(path).parent_path();
    return verifyRows(readManifest(text, path), records, path, threads,
                      [&](const ManifestRow& row) { return checkManifestRow(row, folder); });
  }
  // isChoiceHeader is asked before the "observer" test, so a header it accepts is read as a
  // forced-choice file whatever its first column is.
  if (isChoiceHeader(records.front().fields))
    return verifyRows(readChoiceTable(text, path).rows, records, path, threads, checkChoiceRow);
  if (first == "observer") return verifyRows(readDataFile(text, path), records, path, threads, checkDataRow);
  throw InputError(path, records.front().line, "",
                   YABANE_TEXT("study", "neither a manifest (file,sha256,...) nor a data file (observer,session,...)"));
}

}  // namespace yabane::study
