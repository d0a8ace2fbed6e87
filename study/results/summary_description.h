// summary.json: what a summary.csv beside it is and how it was made, so that
// a reader of the table years later needs nothing else. It follows the
// dataset description of Psych-DS (schema.org's Dataset, each column a
// PropertyValue in "variableMeasured" with its meaning and unit) and adds
// how the numbers were made: the program and the table's format with their
// versions, the command line, every input file with its SHA-256, the
// confidence level, each interval's method, the bootstrap's resamples, seed
// and least n, and the flags' thresholds.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "summary.h"

namespace yabane::study {

struct SummaryProvenance {
  std::string program;  // "yabane-study 1.2.0"
  std::vector<std::string> commandLine;
  struct Input {
    std::string path;
    std::string sha256;  // of the file's bytes, as sha256sum prints it
    std::size_t rows = 0;  // its data rows
  };
  std::vector<Input> inputs;
  std::string table;  // the name of the summary.csv described
};

// The JSON text of summary.json, ending in a line break.
std::string summaryDescription(const Summary& summary, const SummaryProvenance& provenance);

}  // namespace yabane::study
