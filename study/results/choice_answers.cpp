/*
 * Feeds forced-choice rows into a FitInput through one routine, whether they come row by row from
 * a file or from text already read; a ChoiceReading shared across the calls carries the trials
 * seen, the disagreement lines and the tracks from one file to the next.
 */
#include "choice_answers.h"

#include "csv_blocks.h"
#include "derived_check.h"
#include "input_error.h"
#include "shown_text.h"
#include "summary_input.h"

namespace yabane::study {

// When offsetPx tests false, the row's own comparisonLength cell is the level instead.
double choiceLevel(const ChoiceRow& row) { return row.offsetPx ? comparisonLengthOf(row) : row.comparisonLength; }

namespace {

// One row at the line of the file at the path, by the rules of the header.
void takeChoiceRow(FitInput& input, const ChoiceRow& row, std::size_t line, const std::string& path,
                   ChoiceReading& reading) {
  const Message where = trialName(row.session, row.trial);
  // The set refuses a (session, trial) pair seen before, in this file or in any earlier one read
  // with the same reading.
  if (!reading.trials.emplace(row.session, row.trial).second)
    throw FitTableError(Message(YABANE_TEXT("study", "%1 appears twice (the same data file given twice?)"), {where}));
  for (const DerivedDisagreement& d : choiceDisagreements(row))
    reading.disagreements.push_back(Message(YABANE_TEXT("study", "%1:%2: %3"),
                                            {shownText(path, shownPathCharacters), std::to_string(line),
                                             disagreementText(d)}));
  input.addTrial(row.observer, row.condition, row.parameters, choiceLevel(row), row.response == row.comparisonSide,
                 row.pxPerMm, row.viewingDistanceMm, where);
  reading.tracks.add(row);
}

}  // namespace

DataFileRead takeChoiceFile(FitInput& input, const std::string& path, ChoiceReading& reading) {
  return forEachChoiceRow(
      path, [&](const ChoiceRow& row, std::size_t line) { takeChoiceRow(input, row, line, path, reading); });
}

void takeChoiceText(FitInput& input, std::string_view text, const std::string& path, ChoiceReading& reading) {
  const ChoiceTable table = readChoiceTable(text, path);
  for (std::size_t r = 0; r < table.rows.size(); ++r) takeChoiceRow(input, table.rows[r], table.lines[r], path, reading);
}

bool isChoiceFile(const std::string& path) {
  if (path == "-") return false;
  // Only InputError counts as "not a choice file"; any other exception passes through.
  try {
    CsvBlocks blocks(path);
    const std::vector<CsvRecord> records = blocks.next();
    // The first record of the first block, the header, decides alone; a file with no records is
    // not a choice file.
    return !records.empty() && isChoiceHeader(records.front().fields);
  } catch (const InputError&) {
    return false;
  }
}

}  // namespace yabane::study
