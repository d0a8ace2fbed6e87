// Starting a forced-choice session, or resuming one that was stopped or
// killed: as session_start.h does for an adjustment session, with the
// forced-choice plan (choice_plan.h) and data file (choice_file.h). The
// files are named and written in the same order, with the same guards: the
// name claimed by creating and locking the data file, the plan and the
// record saved whole, no file read or written through a symbolic link.
//
// Resuming checks, reading only, the record, the design's and the
// conditions file's hashes, that the plan file is the plan of that design
// and seed, and that the data file's rows are those an uninterrupted session
// would have written for their answers: each row's trial, level, side and
// size those the plan and the answers before it give, its derived cells
// (comparison_length, comparison_longer, reversal, QUEST+'s estimates)
// those its answer gives, and its images' hashes those of the images drawn
// again. The answers replayed, the next trial is the one an uninterrupted
// session would have shown, at the same level.
#pragma once

#include <cstdint>
#include <string>

#include "choice_run.h"
#include "design.h"
#include "session_start.h"

namespace yabane::study {

ChoiceRun startChoiceSession(const Design& design, std::uint64_t seed, const std::string& folder,
                             const std::string& observer, const SessionContext& context);

ChoiceRun resumeChoiceSession(const std::string& dataPath, const Design& design, const SessionContext& context);

}  // namespace yabane::study
