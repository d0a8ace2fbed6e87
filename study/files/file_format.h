// The files yabane writes, each in a named format with a version, so that a
// file kept for decades says how it is to be read. Every file is written in
// version 1 but these, in version 2: the steps file (an attempt number,
// pauses, breaks, stops and kills as rows, and the wall clock of each row);
// the plan and the data file (kind and colour by name; each trial's practice
// flag, block, test side and image shifts; the data file also where the
// images were on screen); the summary (the kind by name, a column of each
// count, spread, standard error, degrees of freedom and interval, each
// meaning one thing, and flags of intervals left out).
//
// A format's version goes up with any change that a reader of its files
// would notice: a column or key added, removed, renamed or moved, a value
// written otherwise. A reader reads every version that was ever written and
// refuses a later one with a message that names the file, the format and
// the versions it reads. The CSV files say their version by their header:
// each version's header is its own (a manifest's three headers, with none,
// one or both optional columns, are all version 1). The session record says
// it by its keys "format" and "format_version"; a record without them is
// version 1.
#pragma once

#include <string>
#include <string_view>

#include "message.h"

namespace yabane::study {

struct FileFormat {
  std::string_view name;  // e.g. "yabane-session-record", as the record's "format" key has it
  MessageText noun;       // for messages: "session record"
  int version;            // the version written; a reader reads versions 1 to this one
};

inline constexpr FileFormat dataFileFormat{"yabane-data-file", YABANE_TEXT("study", "data file"), 2};
inline constexpr FileFormat planFormat{"yabane-plan", YABANE_TEXT("study", "plan"), 2};
inline constexpr FileFormat stepsFormat{"yabane-steps", YABANE_TEXT("study", "steps file"), 2};
inline constexpr FileFormat choicePlanFormat{"yabane-choice-plan", YABANE_TEXT("study", "forced-choice plan"), 1};
inline constexpr FileFormat choiceDataFormat{"yabane-choice-data", YABANE_TEXT("study", "forced-choice data file"), 1};
inline constexpr FileFormat manifestFormat{"yabane-manifest", YABANE_TEXT("study", "manifest"), 1};
inline constexpr FileFormat sessionRecordFormat{"yabane-session-record", YABANE_TEXT("study", "session record"), 1};
inline constexpr FileFormat summaryFormat{"yabane-summary", YABANE_TEXT("study", "summary"), 2};
inline constexpr FileFormat fitFormat{"yabane-fit", YABANE_TEXT("study", "table of psychometric fits"), 1};
inline constexpr FileFormat methodsFormat{"yabane-methods", YABANE_TEXT("study", "comparison of methods"), 1};

// The versions this build reads, for messages: "version 1", "versions 1 to 3".
inline Message versionsRead(const FileFormat& format) {
  if (format.version == 1) return YABANE_TEXT("study", "version 1");
  return Message(YABANE_TEXT("study", "versions 1 to %1"), {std::to_string(format.version)});
}

// The end of a message refusing a file of a later version.
inline Message laterVersionHint(const FileFormat& format) {
  return Message(YABANE_TEXT("study", "a %1 written by a later yabane needs that yabane to read it"), {format.noun});
}

}  // namespace yabane::study
