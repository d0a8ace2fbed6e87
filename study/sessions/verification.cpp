#include "verification.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "bmp.h"
#include "data_file.h"
#include "derived_check.h"
#include "input_error.h"
#include "parallel.h"
#include "read_file.h"
#include "rendering.h"
#include "sha256.h"
#include "stimulus_set.h"
#include "table.h"

namespace yabane::study {
namespace {

// Appends one finding to a row's report.
void note(std::string& report, const std::string& finding) { report += (report.empty() ? "" : "; ") + finding; }

std::string checkManifestRow(const ManifestRow& row, const std::filesystem::path& folder) {
  const std::vector<std::uint8_t> image = testImageFile(row.parameters);
  const std::string hash = sha256Hex(image);
  std::string report;
  if (row.sha256 != hash) note(report, "sha256 " + row.sha256 + " is not the re-rendered image's " + hash);
  try {
    const std::string bytes = readWholeFile((folder / row.file).string());
    if (bytes.size() != image.size() || std::memcmp(bytes.data(), image.data(), image.size()) != 0)
      note(report, row.file + " differs from the re-rendered image (its sha256 is " + sha256Hex(bytes) + ")");
  } catch (const std::system_error& e) {
    note(report, row.file + " cannot be read: " + e.code().message());
  }
  return report;
}

std::string checkDataRow(const DataRow& row) {
  const auto [testHash, comparisonHash] = renderedHashes(row);
  std::string report;
  if (row.testSha256 != testHash)
    note(report, "test_sha256 " + row.testSha256 + " is not the re-rendered test image's " + testHash);
  if (row.comparisonSha256 != comparisonHash)
    note(report, "comparison_sha256 " + row.comparisonSha256 + " is not the re-rendered comparison image's " +
                     comparisonHash);
  for (const DerivedDisagreement& d : derivedDisagreements(row)) note(report, disagreementText(d));
  return report.empty() ? report : "trial " + std::to_string(row.trial) + ": " + report;
}

template <typename Row, typename Check>
Verification verifyRows(const std::vector<Row>& rows, const std::vector<CsvRecord>& records,
                        const std::string& path, unsigned threads, Check check) {
  std::vector<std::string> reports(rows.size());
  forEachInParallel(rows.size(), threads, [&](std::size_t i) { reports[i] = check(rows[i]); });
  Verification result{rows.size(), {}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!reports[i].empty())
      result.differences.push_back(path + ":" + std::to_string(records[i + 1].line) + ": " + reports[i]);
  }
  return result;
}

}  // namespace

RenderedHashes renderedHashes(const DataRow& row) {
  Image comparison = drawComparisonImage(row.parameters, row.finalLength, row.finalHeight);
  return {sha256Hex(testImageFile(row.parameters)), sha256Hex(encodeBmp(comparison.canvas()))};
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
  if (first == "observer") return verifyRows(readDataFile(text, path), records, path, threads, checkDataRow);
  throw InputError(path, records.front().line, "",
                   YABANE_TEXT("study", "neither a manifest (file,sha256,...) nor a data file (observer,session,...)"));
}

}  // namespace yabane::study
