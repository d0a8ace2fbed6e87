// One observer session, from its first trial without a row to its end: the
// trial on screen, the observer's steps and confirmations, the pauses and
// breaks, and the files they go to. The window shows what this says and
// passes on the keys and the screens it shows.
//
// A trial's time (rt_ms in the data file, t_ms in the steps file) is the time
// it was on screen: from show() to hide(), summed. The window hides it for
// every screen that takes its place (the pause, the instructions), so that
// time is never counted.
//
// What is on disk at each moment, and so what a kill there leaves:
//   before the first trial  the data file, created with its header line and
//                           synced; the plan and the record, each written
//                           whole under a temporary name and renamed into
//                           place; the steps file, created with its header
//                           line and synced (session_start.h)
//   a resumption            the record, rewritten whole with "interrupted"
//                           (unless the session was stopped) and "resumed";
//                           before it, when the session was interrupted,
//                           the steps file's "killed" row, synced
//   a trial appears         steps: its "start" row, written, not yet synced
//   each step or undo       steps: a row, written, not yet synced
//   a pause, the            steps: a "pause", "instructions" or "break" row,
//   instructions by F1, a   and a "resume" row when the pause or the
//   break                   instructions end; written, not yet synced
//   a confirmation          data: the trial's row with one write(), then
//                           fsync; steps: fsync. Only then is the next trial
//                           drawn. A write that falls short is cut back off.
//   a stop                  steps: a "stop" row, synced; then the record
//   the end                 the record, rewritten whole with "stopped",
//                           "completed" or "failed"
// A kill at any moment leaves every confirmed trial's row whole in the data
// file, never a part of a row, and loses at most the trial on screen (the
// steps file may hold its steps after its "start" row, with no data row).
// A power cut may further lose the steps file's rows since the last
// confirmation or stop. Resuming (session_start.h) goes on with the first
// trial without a row in a new attempt (steps_file.h), which gets a new
// "start" row. While a session runs, its data file is locked (file_lock.h):
// no second process can resume it and write the same trials again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adjustment.h"
#include "append_file.h"
#include "data_file.h"
#include "file_lock.h"
#include "plan.h"
#include "session_files.h"
#include "session_record.h"
#include "steps_file.h"
#include "trial_time.h"

namespace yabane::study {

// How the observer adjusts, from the design.
struct AdjustSettings {
  std::int32_t fineStepPx = 1, coarseStepPx = 10;
  bool adjustHeight = false;
  std::int32_t minViewMs = 500;
  std::int32_t breakEvery = 0;
  std::int32_t jitterPx = 0;  // the most an image is shifted (plan.h)
};

AdjustSettings adjustSettingsOf(const Design& design);

// Where the images' top left corners were on the screen, in device pixels
// from its top left corner.
struct ImagePositions {
  std::int32_t testX = 0, testY = 0, comparisonX = 0, comparisonY = 0;
};

// A moment of the session: the steady clock in ms, for the times within a
// trial, and the wall clock, for the rows' time_utc.
struct Moment {
  std::int64_t steadyMs = 0;
  UtcTime utc;
};

// What happens besides the trials, each a row of the steps file
// (steps_file.h gives the keys): Escape showed the pause screen, F1 the
// instructions; Space left either for the screen before (a resumption with
// no pause or instructions open, as from the instructions at the start,
// writes nothing); the break screen appeared; the session stopped before its
// end.
enum class Mark { Pause, Instructions, Resume, Break, Stop };

// The key of a mark's row in the steps file.
std::string_view markKey(Mark mark);

// Counts the pauses and instructions open, each to end with a "resume":
// false, and nothing counted, for a resume with none open, which writes no
// row.
bool countAway(Mark mark, int& away);

// Adds the event to the record and saves it whole (saveFile), a link at the
// path replaced, never written through.
void noteEvent(SessionRecord& record, const std::string& path, SessionEvent event);

// The run's number among the session's runs: 1 for the start, one more for
// each resumption (the record's "started" and "resumed" events).
std::int64_t attemptOf(const SessionRecord& record);

class SessionRun {
 public:
  // `rows` are the rows already in `data`, those of the plan's first trials;
  // `lock` is the data file's, held while the session runs; `stepsVersion`
  // the version of the steps file's header, which its rows keep, and
  // `dataVersion` that of the data file. The attempt is the record's count
  // of "started" and "resumed" events.
  SessionRun(AdjustSettings settings, SessionRecord record, std::string recordPath, std::vector<Trial> plan,
             std::vector<DataRow> rows, AppendFile data, AppendFile steps, FileLock lock,
             int stepsVersion = stepsFormat.version, int dataVersion = dataFileFormat.version);

  bool finished() const { return done() == total(); }
  std::int64_t done() const { return std::int64_t(rows_.size()); }
  std::int64_t total() const { return std::int64_t(plan_.size()); }
  // The trial on screen or next; not when finished().
  const Trial& trial() const { return plan_[rows_.size()]; }
  // The session's rows in the data file, those written before a resumption
  // too.
  const std::vector<DataRow>& rows() const { return rows_; }
  const Adjustment& adjustment() const { return adjustment_; }
  const AdjustSettings& settings() const { return settings_; }
  const SessionRecord& record() const { return record_; }
  // This run's number among the session's runs, from 1 (steps_file.h).
  std::int64_t attempt() const { return attempt_; }

  // The trial appears on screen (first, or again after a pause) or leaves
  // it. Its first appearance writes its "start" row to the steps file.
  void show(const Moment& now);
  void hide(const Moment& now);
  // How long the trial has been on screen in all, at a time of the steady
  // clock.
  std::int64_t trialMs(std::int64_t nowMs) const;

  // A step of the fine or coarse size; false, and nothing done, for the
  // height when the design does not adjust it. `key` names it in the steps
  // file.
  bool adjust(Direction direction, bool coarse, std::string_view key, const Moment& now);
  // Undoes the last step; false at the trial's start.
  bool undo(const Moment& now);

  // Writes the mark's row to the steps file (see Mark); a stop's is synced.
  // A steps file of version 1 gets none. Throws std::system_error when the
  // file cannot be written.
  void mark(Mark mark, const Moment& now);

  // Whether the trial has been on screen for the design's min_view_ms since
  // it last appeared.
  bool canConfirm(std::int64_t nowMs) const;

  // Writes the trial's row, with the hashes of the images on screen and
  // where they were, to the data file and syncs both files (see above); then
  // the next trial is the current one, not yet shown. Throws
  // std::system_error when a file cannot be written; the trial then stays
  // the current one.
  DataRow confirm(const Moment& now, const std::string& testSha256, const std::string& comparisonSha256,
                  double devicePixelRatio, const ImagePositions& positions = {});

  // After a confirmation: whether a break is due before the next trial.
  bool breakDue() const;

  // Notes an event ("stopped", "completed", "failed") in the record and
  // rewrites it. Throws what saveFile throws.
  void note(const std::string& event, UtcTime time, const std::string& detail = {});

 private:
  void writeStep(std::string_view key, const Moment& now);

  AdjustSettings settings_;
  SessionRecord record_;
  std::string recordPath_;
  std::vector<Trial> plan_;
  std::vector<DataRow> rows_;
  AppendFile data_, steps_;
  FileLock lock_;
  int stepsVersion_;
  int dataVersion_;
  std::int64_t attempt_;
  Adjustment adjustment_;
  TrialTime time_;  // of the current trial
  int away_ = 0;  // pauses and instructions open, each to end with a "resume"
};

}  // namespace yabane::study
