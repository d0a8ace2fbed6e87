/*
 * Carries a session from its first unconfirmed trial to its end. The current trial is
 * plan_[rows_.size()], so each confirmed row moves it on by one. Steps, undos and marks append
 * rows to the steps file through writeStep without syncing. confirm appends the data row, syncs
 * the data file and then the steps file, and only afterwards keeps the row and sets up the next
 * trial. Record events go through noteEvent, which rewrites the whole record file each time.
 */
#include "session_run.h"

#include <algorithm>
#include <utility>

#include "csv.h"
#include "design.h"
#include "safe_file.h"

namespace yabane::study {

// The run's number: 1 for the start, one more for each resumption.
std::int64_t attemptOf(const SessionRecord& record) {
  // Worked example: events "started", "interrupted", "resumed" count 2, so this is attempt 2. The
  // max with 1 makes a record with neither event attempt 1.
  return std::max<std::int64_t>(1, std::ranges::count_if(record.events, [](const SessionEvent& e) {
                                     return e.event == "started" || e.event == "resumed";
                                   }));
}

std::string_view markKey(Mark mark) {
  switch (mark) {
    case Mark::Pause: return stepKeys::pause;
    case Mark::Instructions: return stepKeys::instructions;
    case Mark::Resume: return stepKeys::resume;
    case Mark::Break: return stepKeys::breakScreen;
    case Mark::Stop: return stepKeys::stop;
  }
  // A value outside the enum gives an empty key.
  return {};
}

// Worked example: Pause then Instructions bring away to 2. Two Resumes bring it back to 0, and a
// third returns false with away left at 0. Break and Stop leave the count as it is and return
// true.
bool countAway(Mark mark, int& away) {
  if (mark == Mark::Resume) {
    if (away == 0) return false;
    --away;
  } else if (mark == Mark::Pause || mark == Mark::Instructions) {
    ++away;
  }
  return true;
}

void noteEvent(SessionRecord& record, const std::string& path, SessionEvent event) {
  record.events.push_back(std::move(event));
  // The whole record, every earlier event included, is formatted and saved on each call.
  const std::string text = formatRecord(record);
  // A link put in the record's place is replaced, never written through.
  saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), Links::Replace);
}

AdjustSettings adjustSettingsOf(const Design& design) {
  return {design.fineStepPx, design.coarseStepPx, design.adjustHeight, design.minViewMs, design.breakEvery,
          design.jitterPx};
}

SessionRun::SessionRun(AdjustSettings settings, SessionRecord record, std::string recordPath,
                       std::vector<Trial> plan, std::vector<DataRow> rows, AppendFile data, AppendFile steps,
                       FileLock lock, int stepsVersion, int dataVersion)
    : settings_(settings),
      record_(std::move(record)),
      recordPath_(std::move(recordPath)),
      plan_(std::move(plan)),
      rows_(std::move(rows)),
      data_(std::move(data)),
      steps_(std::move(steps)),
      lock_(std::move(lock)),
      stepsVersion_(stepsVersion),
      dataVersion_(dataVersion),
      attempt_(attemptOf(record_)),
      adjustment_(finished() ? Adjustment(0, 0) : Adjustment(trial().startLength, trial().startHeight)) {}

void SessionRun::show(const Moment& now) {
  if (time_.show(now.steadyMs)) writeStep(stepKeys::start, now);
}

void SessionRun::hide(const Moment& now) { time_.hide(now.steadyMs); }

std::int64_t SessionRun::trialMs(std::int64_t nowMs) const { return time_.ms(nowMs); }

bool SessionRun::adjust(Direction direction, bool coarse, std::string_view key, const Moment& now) {
  const std::int32_t size = coarse ? settings_.coarseStepPx : settings_.fineStepPx;
  // When move refuses the step, no steps row is written.
  if (!adjustment_.move(direction, size, settings_.adjustHeight)) return false;
  writeStep(key, now);
  return true;
}

bool SessionRun::undo(const Moment& now) {
  if (!adjustment_.undo()) return false;
  writeStep(stepKeys::undo, now);
  return true;
}

void SessionRun::mark(Mark mark, const Moment& now) {
  // No row is written for a steps file before version 2, after the last trial, or for a resume
  // with nothing open. countAway runs last, so away_ changes only when the row is really to be
  // written.
  if (stepsVersion_ < 2 || finished() || !countAway(mark, away_)) return;
  writeStep(markKey(mark), now);
  // The stop row is synced so that it outlasts a power cut; other marks wait for the next
  // confirmation's sync.
  if (mark == Mark::Stop) steps_.sync();
}

bool SessionRun::canConfirm(std::int64_t nowMs) const { return time_.shownFor(nowMs, settings_.minViewMs); }

DataRow SessionRun::confirm(const Moment& now, const std::string& testSha256, const std::string& comparisonSha256,
                            double devicePixelRatio, const ImagePositions& positions) {
  DataRow row = confirmedRow(trial(), record_, adjustment_);
  row.rtMs = trialMs(now.steadyMs);
  row.testSha256 = testSha256;
  row.comparisonSha256 = comparisonSha256;
  row.devicePixelRatio = devicePixelRatio;
  row.testX = positions.testX;
  row.testY = positions.testY;
  row.comparisonX = positions.comparisonX;
  row.comparisonY = positions.comparisonY;
  row.timeUtc = isoUtc(now.utc);

  // The data row is written and synced first, then the steps file is synced. The row is kept in
  // rows_ only after both succeed, so a throw leaves trial() on the same trial.
  data_.append(formatDataRow(row, dataVersion_));
  data_.sync();
  steps_.sync();

  rows_.push_back(row);
  // Restarts the timing for the next trial, which is not yet on screen.
  time_.start();
  if (!finished()) adjustment_ = Adjustment(trial().startLength, trial().startHeight);
  return row;
}

bool SessionRun::breakDue() const {
  // Worked example: with breakEvery 20, a break is due after the 20th and 40th confirmations but
  // never after the last trial. breakEvery 0 turns breaks off, and done() > 0 keeps a break from
  // coming before the first trial.
  return settings_.breakEvery > 0 && done() > 0 && done() % settings_.breakEvery == 0 && !finished();
}

void SessionRun::note(const std::string& event, UtcTime time, const std::string& detail) {
  // The event carries the count of confirmed trials at this moment and no screen.
  noteEvent(record_, recordPath_, {event, isoUtc(time), done(), std::nullopt, detail});
}

// A row of the trial on screen or next.
void SessionRun::writeStep(std::string_view key, const Moment& now) {
  // Each row carries the attempt, the trial's number, its time on screen so far, the key, and the
  // length and height as they stand after the step. trial() must name a trial here, so this is
  // only meaningful before the run is finished.
  steps_.append(formatStep({attempt_, trial().trial, trialMs(now.steadyMs), std::string(key), adjustment_.length(),
                            adjustment_.height(), isoUtc(now.utc)},
                           stepsVersion_));
}

}  // namespace yabane::study
