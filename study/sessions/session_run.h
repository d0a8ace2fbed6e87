// One observer session, from its first trial without a row to its end: the
// trial on screen, the observer's steps and confirmations, and the files
// they go to. The window shows what this says and passes on the keys.
//
// What is on disk at each moment, and so what a kill there leaves:
//   before the first trial  the data file, created with its header line and
//                           synced; the plan and the record, each written
//                           whole under a temporary name and renamed into
//                           place; the steps file, created with its header
//                           line and synced (session_start.h)
//   a trial appears         steps: its "start" row, written, not yet synced
//   each step or undo       steps: a row, written, not yet synced
//   a confirmation          data: the trial's row with one write(), then
//                           fsync; steps: fsync. Only then is the next trial
//                           drawn. A write that falls short is cut back off.
//   the end                 the record, rewritten whole with "stopped",
//                           "completed" or "failed"
// A kill at any moment leaves every confirmed trial's row whole in the data
// file, never a part of a row, and loses at most the trial on screen (the
// steps file may hold its steps after its "start" row, with no data row).
// A power cut may further lose the steps since the last confirmation.
// Resuming (session_start.h) goes on with the first trial without a row,
// which gets a new "start" row. While a session runs, its data file is
// locked (file_lock.h): no second process can resume it and write the same
// trials again.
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

namespace yabane::study {

// How the observer adjusts, from the design.
struct AdjustSettings {
  std::int32_t fineStepPx = 1, coarseStepPx = 10;
  bool adjustHeight = false;
  std::int32_t minViewMs = 500;
  std::int32_t breakEvery = 0;
};

AdjustSettings adjustSettingsOf(const Design& design);

enum class Direction { Longer, Shorter, Taller, Lower };

class SessionRun {
 public:
  // `rows` are the rows already in `data`, those of the plan's first trials;
  // `lock` is the data file's, held while the session runs.
  SessionRun(AdjustSettings settings, SessionRecord record, std::string recordPath, std::vector<Trial> plan,
             std::vector<DataRow> rows, AppendFile data, AppendFile steps, FileLock lock);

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

  // The trial appears on screen (first, or again after a pause) or leaves
  // it, at a time in ms of a steady clock. Its first appearance writes its
  // "start" row to the steps file.
  void show(std::int64_t nowMs);
  void hide(std::int64_t nowMs);
  // How long the trial has been on screen in all.
  std::int64_t trialMs(std::int64_t nowMs) const;

  // A step of the fine or coarse size; false, and nothing done, for the
  // height when the design does not adjust it. `key` names it in the steps
  // file.
  bool adjust(Direction direction, bool coarse, std::string_view key, std::int64_t nowMs);
  // Undoes the last step; false at the trial's start.
  bool undo(std::int64_t nowMs);

  // Whether the trial has been on screen for the design's min_view_ms since
  // it last appeared.
  bool canConfirm(std::int64_t nowMs) const;

  // Writes the trial's row, with the hashes of the images on screen, to the
  // data file and syncs both files (see above); then the next trial is the
  // current one, not yet shown. Throws std::system_error when a file cannot
  // be written; the trial then stays the current one.
  DataRow confirm(std::int64_t nowMs, UtcTime time, const std::string& testSha256,
                  const std::string& comparisonSha256, double devicePixelRatio);

  // After a confirmation: whether a break is due before the next trial.
  bool breakDue() const;

  // Notes an event ("stopped", "completed", "failed") in the record and
  // rewrites it. Throws what saveFile throws.
  void note(const std::string& event, UtcTime time, const std::string& detail = {});

 private:
  void writeStep(std::string_view key, std::int64_t nowMs);

  AdjustSettings settings_;
  SessionRecord record_;
  std::string recordPath_;
  std::vector<Trial> plan_;
  std::vector<DataRow> rows_;
  AppendFile data_, steps_;
  FileLock lock_;
  Adjustment adjustment_;
  bool started_ = false;  // the current trial has appeared
  std::optional<std::int64_t> shownAt_;  // while on screen
  std::int64_t shownBefore_ = 0;  // on-screen time before the last appearance
};

}  // namespace yabane::study
