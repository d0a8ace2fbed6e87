// A stimulus set: the test image of every condition of a design as a 24-bit
// BMP file, "<label>.bmp", byte for byte what yabane-render writes for the
// same texts (and what the window saves), and manifest.csv, which records how
// each file was made:
//   file, sha256, the parameters as converted integers (kind ... stack_gap),
//   then shaft_length_mm when the design gives px_per_mm, and
//   shaft_length_deg when it gives viewing_distance_mm too
//   (2 atan(size / (2 distance)) in degrees).
// The manifest's format is manifestFormat (file_format.h); its header says
// the version, and version 1 has three headers: with none, the first or both
// optional columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "parameters.h"
#include "table.h"

namespace yabane::study {

inline constexpr std::string_view manifestName = "manifest.csv";

struct ManifestRow {
  std::string file;    // the image's file name, in the manifest's folder
  std::string sha256;  // of the file's bytes
  Parameters parameters;
  std::optional<double> shaftLengthMm, shaftLengthDeg;
  friend bool operator==(const ManifestRow&, const ManifestRow&) = default;
};

// The test image's BMP file bytes for the parameters.
std::vector<std::uint8_t> testImageFile(const Parameters& parameters);

// The paths that exportStimulusSet writes: "<label>.bmp" in the folder for
// each condition, in the design's order, then the manifest's.
std::vector<std::string> exportFiles(const Design& design, const std::string& folder);

// Writes the design's stimulus set into the folder, made if missing, the
// conditions spread over `threads` threads (0: four per core, since each
// file's fsync waits on the disk while the cores could draw), and returns the
// manifest's rows in the design's order. Each file, manifest.csv last, is
// written through a temporary beside it and renamed into place when
// complete, so a failure or a kill never leaves a half file under a final
// name nor destroys an older file of that name; temporaries that an earlier,
// killed export left are removed first. Writes stay in the folder: a
// symbolic link under one of the export's names is refused before anything
// is written (InputError), and one put there later is replaced, never
// followed. The folder is locked while the export writes, so a second export
// into it at the same time is refused (std::system_error, EBUSY). Throws
// EFCreateError or EWriteError (from saveFile) or
// std::filesystem::filesystem_error when a file or the folder cannot be
// written.
std::vector<ManifestRow> exportStimulusSet(const Design& design, const std::string& folder, unsigned threads = 0);

// A manifest's text; the optional columns are those the first row has.
std::string formatManifest(const std::vector<ManifestRow>& rows);

// The columns of every header of the manifest ever written, oldest first
// (table.h); the last version's are written today.
const std::vector<TableVersion<ManifestRow>>& manifestVersions();

// Every row of a manifest's text, of any version this build reads. Throws
// InputError naming the file and the line for a header of no such version,
// and naming the file, the line and the column of the first value that
// cannot be read.
std::vector<ManifestRow> readManifest(std::string_view text, const std::string& fileName);

}  // namespace yabane::study
