// The readers of the study's tables, the data file, the plan, their
// forced-choice kinds and the manifest, on any text (each reads it; the header decides which one can
// accept it).
//
// Oracles: each gives rows or throws InputError, nothing else; an error
// names the file, a line within the text and, where it names a column, one
// of the file's columns; accepted rows written out again (formatDataRow,
// formatPlan, formatManifest) read back equal; every size derived from an
// accepted data row is finite; an accepted plan's trials run 1, 2, 3...; an
// accepted manifest's files are safe file names. Read a block of a few
// bytes at a time (csv_blocks.h), the text gives the records readCsv gives
// for the whole, or the same fault on the same line.
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "csv.h"
#include "csv_blocks.h"
#include "choice_file.h"
#include "choice_plan.h"
#include "data_file.h"
#include "file_name.h"
#include "input_checks.h"
#include "input_error.h"
#include "plan.h"
#include "stimulus_set.h"

namespace {

using namespace yabane::study;
using yabane::fuzz::fail;

constexpr const char* kDataFile = "data/S01_20261217T101500Z.csv";
constexpr const char* kPlanFile = "plan.csv";
constexpr const char* kManifestFile = "stimuli/manifest.csv";

// The column an error names is one of the header's.
void checkColumn(std::string_view message, const std::vector<std::string>& columns) {
  const std::string_view mark = "column '";
  const auto at = message.find(mark);
  if (at == std::string_view::npos) return;
  const auto end = message.find('\'', at + mark.size());
  const std::string name(message.substr(at + mark.size(), end - at - mark.size()));
  if (std::find(columns.begin(), columns.end(), name) == columns.end())
    fail("the message names a column the file does not have:", message);
}

bool finite(const std::optional<double>& value) { return !value || std::isfinite(*value); }

// The sizes in mm and degrees that the summary derives from the row.
void checkDerived(const DataRow& row) {
  DataRow derived = row;
  completeDerived(derived);
  const bool ok = finite(derived.errorPct) && finite(derived.finalLengthMm) && finite(derived.errorDeg) &&
                  (!derived.pxPerMm || std::isfinite(double(derived.errorPx) / *derived.pxPerMm));
  if (!ok) fail("accepted a row from which a size derived is not finite:", formatDataRow(row));
}

void dataFile(const std::string& text) {
  std::vector<DataRow> rows;
  try {
    rows = readDataFile(text, kDataFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kDataFile, text);
    checkColumn(e.what(), readCsv(dataHeader())[0].fields);
    return;
  }
  for (const DataRow& row : rows) checkDerived(row);
  std::string again = dataHeader();
  for (const DataRow& row : rows) again += formatDataRow(row);
  yabane::fuzz::checkReadsBack("the data rows", again,
                               [&](const std::string& t) { return readDataFile(t, kDataFile) == rows; });
}

void plan(const std::string& text) {
  std::vector<Trial> trials;
  try {
    trials = readPlan(text, kPlanFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kPlanFile, text);
    checkColumn(e.what(), readCsv(planHeader())[0].fields);
    return;
  }
  for (std::size_t i = 0; i < trials.size(); ++i) {
    if (trials[i].trial != static_cast<std::int64_t>(i) + 1) fail("accepted trials out of order:", text);
  }
  const std::string again = formatPlan(trials);
  yabane::fuzz::checkReadsBack("the plan", again,
                               [&](const std::string& t) { return readPlan(t, kPlanFile) == trials; });
}

void choiceFile(const std::string& text) {
  std::vector<ChoiceRow> rows;
  try {
    rows = readChoiceTable(text, kDataFile).rows;
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kDataFile, text);
    checkColumn(e.what(), readCsv(choiceHeader())[0].fields);
    return;
  }
  std::string again = choiceHeader();
  for (const ChoiceRow& row : rows) again += formatChoiceRow(row);
  yabane::fuzz::checkReadsBack("the forced-choice rows", again,
                               [&](const std::string& t) { return readChoiceTable(t, kDataFile).rows == rows; });
}

void choicePlan(const std::string& text) {
  std::vector<ChoiceTrial> trials;
  try {
    trials = readChoicePlan(text, kPlanFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kPlanFile, text);
    checkColumn(e.what(), readCsv(choicePlanHeader())[0].fields);
    return;
  }
  for (std::size_t i = 0; i < trials.size(); ++i) {
    if (trials[i].trial != static_cast<std::int64_t>(i) + 1) fail("accepted forced-choice trials out of order:", text);
  }
  yabane::fuzz::checkReadsBack("the forced-choice plan", formatChoicePlan(trials),
                               [&](const std::string& t) { return readChoicePlan(t, kPlanFile) == trials; });
}

// The optional columns the manifest's writer writes are those of the first
// row; rows that differ from it are not what it writes.
bool writable(const std::vector<ManifestRow>& rows) {
  for (const ManifestRow& row : rows) {
    if (row.shaftLengthMm.has_value() != rows.front().shaftLengthMm.has_value() ||
        row.shaftLengthDeg.has_value() != rows.front().shaftLengthDeg.has_value())
      return false;
  }
  return true;
}

void manifest(const std::string& text) {
  std::vector<ManifestRow> rows;
  try {
    rows = readManifest(text, kManifestFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), kManifestFile, text);
    return;
  }
  for (const ManifestRow& row : rows) {
    if (!fileNameProblem(row.file).empty()) fail("accepted a manifest's file that is no file name:", row.file);
  }
  if (rows.empty() || !writable(rows)) return;
  const std::string again = formatManifest(rows);
  yabane::fuzz::checkReadsBack("the manifest", again,
                               [&](const std::string& t) { return readManifest(t, kManifestFile) == rows; });
}

// The records, or the line of the fault.
using Read = std::variant<std::vector<CsvRecord>, std::size_t>;

void inBlocks(const std::string& text, std::size_t blockBytes) {
  Read whole;
  try {
    whole = readCsv(text);
  } catch (const CsvError& e) {
    whole = e.line();
  }
  const int fd = ::memfd_create("fuzz_data_file", 0);
  if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    fail("cannot write the text to a memory file:", text);
  Read blocks;
  try {
    CsvBlocks reader("/proc/self/fd/" + std::to_string(fd), blockBytes);
    std::vector<CsvRecord> all;
    for (auto records = reader.next(); !records.empty(); records = reader.next())
      all.insert(all.end(), records.begin(), records.end());
    blocks = all;
  } catch (const InputError& e) {
    const std::string message = e.what();
    const std::size_t colon = message.find(':', message.find("fd/"));
    blocks = std::size_t(std::strtoull(message.c_str() + colon + 1, nullptr, 10));
  }
  ::close(fd);
  if (blocks != whole)
    fail("read in blocks of " + std::to_string(blockBytes) + " bytes, the text reads otherwise:", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dataFile(text);
  plan(text);
  choiceFile(text);
  choicePlan(text);
  manifest(text);
  inBlocks(text, 1 + (size == 0 ? 0 : data[0] % 16));
  return 0;
}
