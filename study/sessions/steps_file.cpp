#include "steps_file.h"

namespace yabane::study {
namespace {

std::vector<Column<StepRow>> stepsColumnsV1() {
  return {
      wholeColumn("trial", &StepRow::trial),
      wholeColumn("t_ms", &StepRow::tMs),
      textColumn("key", &StepRow::key),
      wholeColumn("length", &StepRow::length),
      wholeColumn("height", &StepRow::height),
  };
}

// The columns written today: those of the latest version.
const std::vector<Column<StepRow>>& columns() { return stepsVersions().back().columns; }

}  // namespace

const std::vector<TableVersion<StepRow>>& stepsVersions() {
  static const std::vector<TableVersion<StepRow>> versions = {{1, stepsColumnsV1()}};
  return versions;
}

const std::string stepsHeader = csvLine(columnNames(columns()));

std::string formatStep(const StepRow& step) { return formatRow(columns(), step); }

std::vector<StepRow> readSteps(std::string_view text, const std::string& fileName) {
  return readTable(text, fileName, stepsFormat, stepsVersions());
}

}  // namespace yabane::study
