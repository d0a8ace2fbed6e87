// A forced-choice data file's trials as a psychometric fit takes them
// (fit_table.h's FitInput): the level is the comparison's length in px,
// worked out from the row's other cells (the shaft's length plus offset_px)
// as verify does, and the answer "comparison longer" is the response on the
// comparison's side.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "choice_file.h"
#include "choice_tracks.h"
#include "fit_table.h"
#include "message.h"

namespace yabane::study {

// The comparison's length that the row's offset gives.
double choiceLevel(const ChoiceRow& row);

// The trials of the files read so far, to refuse one given twice, a line
// per derived cell that disagrees with its row's other cells, and the
// adaptive procedures' tracks (choice_tracks.h).
struct ChoiceReading {
  std::set<std::pair<std::string, std::int64_t>> trials;  // (session, trial)
  std::vector<Message> disagreements;
  ChoiceTracks tracks;
};

// Takes every row of the forced-choice data file at the path into the
// input; returns its SHA-256 and rows (data_file.h). Throws InputError for a file that does not read, FitTableError for
// a trial taken before (the same file given twice) or a condition whose
// parameters differ from before.
DataFileRead takeChoiceFile(FitInput& input, const std::string& path, ChoiceReading& reading);

// The same for a file's text already read (standard input, or a file whose
// header was read to tell its kind); the path names it in messages.
void takeChoiceText(FitInput& input, std::string_view text, const std::string& path, ChoiceReading& reading);

// Whether the file at the path is a forced-choice data file, by its header;
// false for standard input ("-"), which cannot be read twice, and for a
// file that does not read (its reader will say why).
bool isChoiceFile(const std::string& path);

}  // namespace yabane::study
