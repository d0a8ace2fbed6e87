// Starting an observer session, or resuming one that was stopped or killed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "design.h"
#include "session_files.h"
#include "session_record.h"
#include "session_run.h"

namespace yabane::study {

// What a session runs on besides its design.
struct SessionContext {
  std::string version, qtVersion;  // of yabane and of Qt
  ScreenInfo screen;
  std::optional<double> pxPerMm;  // a new session's; a resumed one keeps its record's
  PxPerMmSource pxPerMmSource = PxPerMmSource::None;
  UtcTime now;
};

// Starts the session of the observer (an id that fileNameProblem accepts)
// in the folder: makes the plan of the design with the seed, claims the
// session's name (session_files.h: the next number when the name is taken)
// by creating and locking its data file with the header, then writes the
// plan, the record (with a copy of the design and its hashes) and the steps
// file, as session_run.h says, none of them through a symbolic link. Throws
// std::system_error, or what saveFile throws, when a file cannot be written;
// the files it made are then removed again.
SessionRun startSession(const Design& design, std::uint64_t seed, const std::string& folder,
                        const std::string& observer, const SessionContext& context);

// The record of the session whose data file is at the path. Throws
// InputError when the path is no data file's name or the record cannot be
// read or is a symbolic link.
SessionRecord readSessionRecord(const std::string& dataPath);

// Resumes the session whose data file is at the path, with its design as
// loaded now. Checks, reading only, that none of the session's files is a
// symbolic link, that the design and the conditions file have the SHA-256 of
// the record, that the plan file is the plan of that design and seed, and
// that the data file holds a row for each of trials 1, 2, ..., k of the plan
// and no other, with k short of the plan's end, each row as it was written:
// its test_sha256 that of the plan's test image drawn again, its
// comparison_sha256 that of the comparison image drawn again at its
// final_length and final_height, its derived columns what completeDerived
// gives. Any fault is an InputError naming the file (and the line and the
// column, with the file's value and the one worked out again), and so is a
// session that another process runs (its data file is locked), and so is a
// steps file that does not read (steps_file.h). Then opens the
// data and steps files to append (append_file.h): a last line of the data
// file that is a whole row but for its line break (every column there, its
// time whole, and the checks passed) gets its line break; any other
// incomplete last line is kept aside in "<file>.partial" and cut off. Last,
// notes in the record that the session was interrupted (unless it was
// stopped), after the steps file's "killed" row (version 2: killedRow), and
// that it is resumed, with what was mended and where cut bytes went. The
// steps file goes on in the version of its header.
// Throws std::system_error when a file cannot be opened or written, and what
// saveFile throws.
SessionRun resumeSession(const std::string& dataPath, const Design& design, const SessionContext& context);

}  // namespace yabane::study
