// One forced-choice session, from its first trial without a row to its end:
// the trial on screen, the observer's answers, the pauses and breaks, and
// the files they go to. What is on disk when is as for an adjustment
// session (session_run.h): an answer's row is written with one write() and
// synced, with the steps file, before the next trial is drawn, so a kill
// at any moment loses at most the trial on screen. An answer cannot be
// undone. The steps file gets a "start" row when a trial first appears, and
// a row of the answer's key ("Left", "Right"), its length and height the
// comparison's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "append_file.h"
#include "choice_file.h"
#include "choice_progress.h"
#include "file_lock.h"
#include "session_record.h"
#include "session_run.h"
#include "trial_time.h"

namespace yabane::study {

struct ChoiceSettings {
  std::int32_t minViewMs = 500;
  std::int32_t breakEvery = 0;
  std::optional<std::int32_t> exposureMs;  // both images shown this long, then a blank screen
};

ChoiceSettings choiceSettingsOf(const Design& design);

class ChoiceRun {
 public:
  // `rows` are those already in `data`, their answers replayed into
  // `progress`.
  ChoiceRun(ChoiceSettings settings, SessionRecord record, std::string recordPath, ChoiceProgress progress,
            std::vector<ChoiceRow> rows, AppendFile data, AppendFile steps, FileLock lock);

  bool finished() const { return progress_.finished(); }
  std::int64_t done() const { return std::int64_t(rows_.size()); }
  // Trials in the plan: the most the session can run.
  std::int64_t planned() const { return progress_.planned(); }
  // The trial on screen or next, its offsetPx the level; not when finished().
  const ChoiceTrial& trial() const { return progress_.trial(); }
  std::int32_t comparisonLength() const;
  // The trial that the answer would bring next (ChoiceProgress::trialAfter).
  std::optional<ChoiceTrial> trialAfter(Answer answer) const { return progress_.trialAfter(answer); }
  const std::vector<ChoiceRow>& rows() const { return rows_; }
  const ChoiceSettings& settings() const { return settings_; }
  const SessionRecord& record() const { return record_; }
  std::int64_t attempt() const { return attempt_; }

  // As SessionRun's.
  void show(const Moment& now);
  void hide(const Moment& now);
  std::int64_t trialMs(std::int64_t nowMs) const;
  void mark(Mark mark, const Moment& now);
  bool canAnswer(std::int64_t nowMs) const;
  // Whether the images are still to be shown: always without exposure_ms,
  // else for that long after the trial first appeared.
  bool imagesShown(std::int64_t nowMs) const;

  // The observer chose `response` as looking longer. Writes the row (with
  // the hashes of the images on screen) and syncs both files, then the next
  // trial is the current one. Throws std::system_error when a file cannot
  // be written; the trial then stays the current one.
  ChoiceRow answer(Side response, const Moment& now, const std::string& testSha256,
                   const std::string& comparisonSha256, double devicePixelRatio);

  bool breakDue() const;
  void note(const std::string& event, UtcTime time, const std::string& detail = {});

 private:
  void writeStep(std::string_view key, const Moment& now);

  ChoiceSettings settings_;
  SessionRecord record_;
  std::string recordPath_;
  ChoiceProgress progress_;
  std::vector<ChoiceRow> rows_;
  AppendFile data_, steps_;
  FileLock lock_;
  std::int64_t attempt_;
  TrialTime time_;  // of the current trial
  int away_ = 0;
};

}  // namespace yabane::study
