/*
 * Writes a design's stimulus set and formats and reads its manifest. exportStimulusSet builds one
 * ManifestRow per condition with rowOf, refuses symbolic links at the target paths and locks the
 * folder. It then draws and saves the images in parallel, each task filling in its row's hash, and
 * saves the manifest last from formatManifest. The manifest's columns depend on which optional
 * shaft lengths the rows carry, and manifestVersions lists the three headers that readManifest
 * accepts.
 */
#include "stimulus_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "bmp.h"
#include "file_failure.h"
#include "file_lock.h"
#include "file_name.h"
#include "input_error.h"
#include "parallel.h"
#include "rendering.h"
#include "safe_file.h"
#include "sha256.h"
#include "shown_text.h"
#include "design_columns.h"
#include "table.h"
#include "units.h"

namespace yabane::study {
namespace {

using ManifestColumn = Column<ManifestRow>;

// Reads a manifest's file column, refusing any name for which fileNameFault reports a problem and
// quoting that problem in the error.
std::string readFileName(const std::string& text) {
  if (const std::optional<Message> problem = fileNameFault(text))
    throw BadValue{Message(YABANE_TEXT("study", "%1 cannot be a file name: %2"), {quotedText(text), *problem})};
  return text;
}

// The columns written today of a manifest with none, the first or both
// optional columns.
std::vector<ManifestColumn> manifestColumns(std::size_t optional) {
  std::vector<ManifestColumn> columns = {
      textColumn("file", &ManifestRow::file, readFileName),
      textColumn("sha256", &ManifestRow::sha256, readHash),
  };
  appendParameterColumns(columns, &ManifestRow::parameters);
  if (optional >= 1) columns.push_back(optionalNumberColumn("shaft_length_mm", &ManifestRow::shaftLengthMm));
  if (optional >= 2) columns.push_back(optionalNumberColumn("shaft_length_deg", &ManifestRow::shaftLengthDeg));
  return columns;
}

std::size_t optionalColumns(const ManifestRow& row) {
  // Degrees imply mm, since rowOf sets shaftLengthDeg only after shaftLengthMm, so a row with
  // degrees counts as 2.
  return row.shaftLengthDeg ? 2 : row.shaftLengthMm ? 1 : 0;
}

ManifestRow rowOf(const Design& design, const Condition& condition) {
  // The hash stays empty until the image is drawn in exportStimulusSet.
  ManifestRow row{condition.label + ".bmp", "", condition.parameters, std::nullopt, std::nullopt};
  if (design.pxPerMm) {
    // For example, a 300 px shaft at 4 px/mm gives 75 mm; without a viewing distance, the degree
    // column stays empty.
    row.shaftLengthMm = condition.parameters[Parameter::ShaftLength] / *design.pxPerMm;
    if (design.viewingDistanceMm) row.shaftLengthDeg = visualAngleDeg(*row.shaftLengthMm, *design.viewingDistanceMm);
  }
  return row;
}

}  // namespace

std::vector<std::uint8_t> testImageFile(const Parameters& parameters) {
  Image image = drawTestImage(parameters);
  return encodeBmp(image.canvas());
}

std::vector<std::string> exportFiles(const Design& design, const std::string& folder) {
  const std::filesystem::path dir(folder);
  std::vector<std::string> paths;
  // Paths follow the design's condition order, so paths[i] is row i's file and the last path is
  // the manifest.
  for (const Condition& c : design.conditions) paths.push_back((dir / rowOf(design, c).file).string());
  paths.push_back((dir / manifestName).string());
  return paths;
}

std::vector<ManifestRow> exportStimulusSet(const Design& design, const std::string& folder, unsigned threads) {
  std::vector<ManifestRow> rows;
  for (const Condition& c : design.conditions) rows.push_back(rowOf(design, c));
  const std::vector<std::string> paths = exportFiles(design, folder);
  for (const std::string& path : paths) {
    struct stat info {};
    // lstat does not follow the link, so a link under an export name is seen as a link. All are
    // checked before the folder is made or anything is written.
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
      throw InputError(path, 0, "",
                       YABANE_TEXT("study", "is a symbolic link: an export writes no file through a link (remove it)"));
  }
  std::filesystem::create_directories(folder);
  // The lock object stays in scope until the export returns or throws.
  const std::optional<FileLock> lock = FileLock::tryLock(folder);
  if (!lock)
    throw FileFailure(EBUSY, Message(YABANE_TEXT("study", "%1: another export is writing into this folder"), {folder}));
  // The names this export writes, the manifest included, are handed to removeStaleTemporaries
  // before any image is saved.
  std::set<std::string> names{std::string(manifestName)};
  for (const ManifestRow& row : rows) names.insert(row.file);
  removeStaleTemporaries(folder, names);

  // With threads 0, 8 cores give 32 threads, and forEachInParallel caps that at the number of
  // rows. Each task touches only rows[i] and paths[i], so the tasks share nothing that needs a
  // lock.
  forEachInParallel(rows.size(), threads == 0 ? 4 * everyCore() : threads, [&](std::size_t i) {
    const std::vector<std::uint8_t> bytes = testImageFile(rows[i].parameters);
    rows[i].sha256 = sha256Hex(bytes);
    saveFile(paths[i], bytes, Links::Replace);
  });
  // The manifest is written only after every image has its hash. If a drawing or save throws,
  // forEachInParallel rethrows and no manifest is written.
  const std::string manifest = formatManifest(rows);
  saveFile(paths.back(), std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()),
           Links::Replace);
  return rows;
}

std::string formatManifest(const std::vector<ManifestRow>& rows) {
  // The first row decides the columns for all rows, and an empty set gets the header without
  // optional columns.
  const auto columns = manifestColumns(rows.empty() ? 0 : optionalColumns(rows.front()));
  std::string text = csvLine(columnNames(columns));
  for (const ManifestRow& row : rows) text += formatRow(columns, row);
  return text;
}

const std::vector<TableVersion<ManifestRow>>& manifestVersions() {
  // All three headers are version 1 and differ only in their optional columns. The list is built
  // once, on first use.
  static const std::vector<TableVersion<ManifestRow>> versions = {
      {1, manifestColumns(0)}, {1, manifestColumns(1)}, {1, manifestColumns(2)}};
  return versions;
}

std::vector<ManifestRow> readManifest(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, manifestFormat, manifestVersions());
}

}  // namespace yabane::study
