// The parts that starting and resuming a session share, whatever its
// procedure (session_start.h, choice_start.h): claiming a new session's
// name, the copies of its design, the checks before a resumption, and what
// opening its files mended.
#pragma once

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "append_file.h"
#include "design.h"
#include "file_lock.h"
#include "message.h"
#include "session_files.h"
#include "session_record.h"
#include "session_start.h"

namespace yabane::study {

// Writes the text whole under a temporary name and renames it into place;
// a link at the path is replaced, never written through.
void saveText(const std::string& path, const std::string& text);

std::string absolutePath(const std::string& path);

// The bytes that stand for the design: the JSON design's, or the conditions
// file's when it is the design; and the conditions file's.
FileCopy designCopy(const Design& design);
FileCopy conditionsCopy(const Design& design);

// Removes the files made so far unless dismissed.
class Cleanup {
 public:
  ~Cleanup() {
    for (const std::string& path : made_) ::unlink(path.c_str());
  }
  void made(const std::string& path) { made_.push_back(path); }
  void dismiss() { made_.clear(); }

 private:
  std::vector<std::string> made_;
};

// A new session's files, their name claimed for it: the data file created
// (O_EXCL) with its header, and locked. A name of which any file exists is
// another session's, and the next number is tried; since every session
// claims its name before it writes any other file, two sessions that start
// at once never write or remove each other's files.
struct Claim {
  SessionFiles files;
  AppendFile data;
  FileLock lock;
};

Claim claimName(const std::string& folder, const std::string& observer, UtcTime start, const std::string& header);

// The files of the session whose data file is at the path. Throws
// InputError when the path is no data file's name.
SessionFiles filesOf(const std::string& dataPath);

// Throws InputError when the path is a symbolic link: in a shared folder,
// another user could aim a session's writes at one's files.
void refuseLink(const std::string& path);

// The lock of a session's data file, to resume it. Throws InputError when
// the file cannot be read or another process runs the session.
FileLock lockToResume(const std::string& dataPath);

// Throws InputError naming the file when its hash is not the recorded one.
void checkSameFile(const FileCopy& recorded, const FileCopy& now, MessageText what);

// The part of a file's text up to its last line break.
std::string_view wholeLines(std::string_view text);

// A new session's record: what it runs on, a copy of the design and the
// conditions file, and its "started" event.
SessionRecord newRecord(const Design& design, std::uint64_t seed, const std::string& observer,
                        const SessionContext& context, const std::string& name, std::int64_t trials);

// Whether the session ended without a word (a kill, a crash): its record's
// last event is neither "stopped" nor "failed".
bool wasInterrupted(const SessionRecord& record);

// Notes a resumption in the record: "interrupted" first where it was, with
// the time of the last row (or that no trial was confirmed), then
// "resumed" with the screen and what opening the files mended.
void noteResumption(SessionRecord& record, std::int64_t done, const std::string& lastRowTime, const std::string& now,
                    const ScreenInfo& screen, const std::string& mendedNote);

// What opening the files mended, for the record and the terminal; empty
// when nothing.
std::string mended(bool completedLastRow, const AppendFile& data, const AppendFile& steps);

}  // namespace yabane::study
