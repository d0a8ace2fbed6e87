// The files of one observer session. They lie side by side in one folder and
// their names start with the session's name, "<observer>_<UTC start time>",
// e.g. for observer "obs1" starting at 10:15:00 UTC on 17 December 2026:
//   obs1_20261217T101500Z.csv            the data file, a row per confirmed trial
//   obs1_20261217T101500Z_plan.csv       the trial plan
//   obs1_20261217T101500Z_session.json   the session record
//   obs1_20261217T101500Z_steps.csv      every step of every trial
// A second session of the observer that starts in the same second takes
// the name "obs1_20261217T101500Z-2", a third "-3", and so on, so no
// session's files are ever another's.
// An observer id is a name that fileNameProblem (file_name.h) accepts; its
// longest file name then stays within a file system's 255 bytes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace yabane::study {

using UtcTime = std::chrono::system_clock::time_point;

struct SessionFiles {
  std::string name;  // the session's name, the data file's without ".csv"
  std::string data, plan, record, steps;  // paths
};

// "20261217T101500Z": the time to the second, for names.
std::string compactUtc(UtcTime time);
// "2026-12-17T10:15:03.250Z": the time to the millisecond, for records.
std::string isoUtc(UtcTime time);
// Whether the text has the form of isoUtc's, digit for digit: a time cut
// short (the end of a row that was cut off) has not.
bool isIsoUtc(std::string_view text);

// The most sessions of one observer that can start in the same second.
inline constexpr int maxSessionsPerSecond = 99;

// The files of the session of this observer starting at this time, in the
// folder (a path as typed; empty for the current folder): the first of the
// names above, or the one numbered `number` (2 to maxSessionsPerSecond).
SessionFiles sessionFiles(const std::string& folder, const std::string& observer, UtcTime start, int number = 1);

// The files of the session of this name in the folder.
SessionFiles filesNamed(const std::string& folder, const std::string& name);

// The files of the session whose data file is at the path: nothing when the
// file's name does not end in ".csv" or holds no session name before it.
std::optional<SessionFiles> filesBeside(const std::string& dataPath);

}  // namespace yabane::study
