// The data of sessions run in a browser (the jsPsych trials of a web study,
// web_study.h), read into the files a session in the lab writes: one data
// file per session, of its kind (data_file.h, choice_file.h), and its
// record (session_record.h), so that verify, summary and fit read them
// unchanged.
//
// The browser's data is jsPsych's: an array of trial objects as JSON (what
// jsPsych's data.get().json() gives, and what a JATOS results archive holds
// in each study_result_*/comp-result_*/data.txt), or jsPsych's CSV (one
// header row of every key, a nested value as its JSON text). Our trials
// have a trial_type of ours; any other trial is left alone:
//   "yabane-session"       first: yabane_format ("yabane-web-session 1"),
//                          participant, seed (a decimal text), session (as
//                          the lab names it: "<participant>_<UTC start>"),
//                          started_utc, design (the design's text),
//                          conditions ({file name: text}), user_agent,
//                          device_pixel_ratio, screen_width, screen_height,
//                          window_width, window_height
//   "yabane-calibration"   px_per_mm, card_width_px
//   "yabane-adjustment", "yabane-forced-choice"
//                          every column of the data file of that kind under
//                          its name, valued as the file writes it (numbers
//                          as numbers, text as text, an empty cell as null
//                          or absent text); or yabane_error, a trial that
//                          could not start
// Each trial belongs to the session of the last "yabane-session" before it
// in its file, and its observer, session and seed must be that session's.
//
// Every row's images are drawn again and its derived cells worked out again
// as verify does (verification.h): a row that differs is refused, as is a
// value that does not read, naming the file and the row (in a JSON array
// its position from 1; in a CSV file its line). What a browser cannot know
// is said in the record: the screen's name, maker, model, serial number,
// place and physical size; the program's version there is the importer's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session_record.h"

namespace yabane::study {

// The format the browser's data says it is written in, as its session trial's
// yabane_format has it: "yabane-web-session 1".
inline constexpr std::string_view webSessionFormatName = "yabane-web-session";
inline constexpr int webSessionVersion = 1;

// An input: its name for messages (a path, or "archive.zip:study_result_1/
// comp-result_1/data.txt") and its bytes.
struct WebInput {
  std::string name;
  std::string bytes;
};

// The inputs a file holds: a JATOS results archive (a zip) gives each of its
// data.txt files that is not empty, any other file itself. Throws
// InputError naming the file for an archive that is not one or holds no
// data.txt.
std::vector<WebInput> webInputsOf(const std::string& fileName, std::string bytes);

struct WebSession {
  std::string source;           // the input it came from
  std::string name;             // the session's name, its files' names
  bool forcedChoice = false;
  std::string dataText;         // the data file, as a session writes it
  SessionRecord record;
  std::size_t rows = 0;         // answered trials
  std::size_t notStarted = 0;   // trials that could not start
};

// The sessions of the inputs, each row checked. Throws InputError naming the
// input and the row for a foreign input (not JSON or CSV, no session trial
// of ours, another yabane_format), a value that does not read, a row whose
// images or derived cells differ, a trial of another session, a session
// given twice.
std::vector<WebSession> importWebSessions(const std::vector<WebInput>& inputs, std::string_view programVersion);

}  // namespace yabane::study
