// The files yabane writes, each in a named format with a version, so that a
// file kept for decades says how it is to be read. Every file is written in
// version 1 but these, in version 2: the steps file (an attempt number,
// pauses, breaks, stops and kills as rows, and the wall clock of each row);
// the plan and the data file (kind and colour by name; each trial's practice
// flag, block, test side and image shifts; the data file also where the
// images were on screen).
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

namespace yabane::study {

struct FileFormat {
  std::string_view name;  // e.g. "yabane-session-record", as the record's "format" key has it
  std::string_view noun;  // for messages: "session record"
  int version;            // the version written; a reader reads versions 1 to this one
};

inline constexpr FileFormat dataFileFormat{"yabane-data-file", "data file", 2};
inline constexpr FileFormat planFormat{"yabane-plan", "plan", 2};
inline constexpr FileFormat stepsFormat{"yabane-steps", "steps file", 2};
inline constexpr FileFormat manifestFormat{"yabane-manifest", "manifest", 1};
inline constexpr FileFormat sessionRecordFormat{"yabane-session-record", "session record", 1};
inline constexpr FileFormat summaryFormat{"yabane-summary", "summary", 1};

// The versions this build reads, for messages: "version 1", "versions 1 to 3".
inline std::string versionsRead(const FileFormat& format) {
  if (format.version == 1) return "version 1";
  return "versions 1 to " + std::to_string(format.version);
}

// The end of a message refusing a file of a later version.
inline std::string laterVersionHint(const FileFormat& format) {
  return "a " + std::string(format.noun) + " written by a later yabane needs that yabane to read it";
}

}  // namespace yabane::study
