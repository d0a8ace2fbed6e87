/*
 * Runs one forced-choice session. ChoiceRun holds the progress through the plan, the rows written
 * so far, the open data and steps files and the lock, and turns screen events into steps rows and
 * answers into data rows. show, hide and mark feed the trial timer and the steps file. answer
 * writes and syncs the row before moving the progress on, so a write that throws leaves the same
 * trial current.
 */
#include "choice_run.h"

#include <utility>

#include "steps_file.h"

namespace yabane::study {

ChoiceSettings choiceSettingsOf(const Design& design) {
  // In the order of ChoiceSettings' fields: minimum view time, break interval, exposure.
  return {design.minViewMs, design.breakEvery, design.choice.exposureMs};
}

// attempt_ is declared after record_, so attemptOf reads the record already moved in.
ChoiceRun::ChoiceRun(ChoiceSettings settings, SessionRecord record, std::string recordPath, ChoiceProgress progress,
                     std::vector<ChoiceRow> rows, AppendFile data, AppendFile steps, FileLock lock)
    : settings_(settings),
      record_(std::move(record)),
      recordPath_(std::move(recordPath)),
      progress_(std::move(progress)),
      rows_(std::move(rows)),
      data_(std::move(data)),
      steps_(std::move(steps)),
      lock_(std::move(lock)),
      attempt_(attemptOf(record_)) {}

std::int32_t ChoiceRun::comparisonLength() const { return comparisonLengthOf(trial()); }

void ChoiceRun::show(const Moment& now) {
  // A "start" step is written only when time_.show reports the trial's first appearance.
  if (time_.show(now.steadyMs)) writeStep(stepKeys::start, now);
}

void ChoiceRun::hide(const Moment& now) { time_.hide(now.steadyMs); }

std::int64_t ChoiceRun::trialMs(std::int64_t nowMs) const { return time_.ms(nowMs); }

void ChoiceRun::mark(Mark mark, const Moment& now) {
  // Marks after the end, or ones countAway does not count, write nothing. A Stop mark syncs the
  // steps file at once.
  if (finished() || !countAway(mark, away_)) return;
  writeStep(markKey(mark), now);
  if (mark == Mark::Stop) steps_.sync();
}

bool ChoiceRun::canAnswer(std::int64_t nowMs) const { return time_.shownFor(nowMs, settings_.minViewMs); }

bool ChoiceRun::imagesShown(std::int64_t nowMs) const {
  // With exposureMs 200 the images show while trialMs is 0 to 199 and are blank from 200 on.
  return !settings_.exposureMs || trialMs(nowMs) < *settings_.exposureMs;
}

ChoiceRow ChoiceRun::answer(Side response, const Moment& now, const std::string& testSha256,
                            const std::string& comparisonSha256, double devicePixelRatio) {
  writeStep(response == Side::Left ? "Left" : "Right", now);
  // Longer when the chosen side is the comparison's.
  const Answer given = response == trial().comparisonSide ? Answer::Longer : Answer::Shorter;
  // preview gives the step this answer would bring without moving the progress on, so the reversal
  // and QUEST cells can be filled before anything is committed.
  ChoiceRow row = choiceRowOf(trial(), record_, response, progress_.preview(given));
  row.rtMs = trialMs(now.steadyMs);
  row.testSha256 = testSha256;
  row.comparisonSha256 = comparisonSha256;
  row.devicePixelRatio = devicePixelRatio;
  row.timeUtc = isoUtc(now.utc);

  // Data appended and synced, then steps synced, and only then the progress, rows_ and timer
  // updated; if a write throws, nothing in memory has moved on.
  data_.append(formatChoiceRow(row));
  data_.sync();
  steps_.sync();

  progress_.answer(given);
  rows_.push_back(row);
  time_.start();
  return row;
}

bool ChoiceRun::breakDue() const {
  // With breakEvery 20 a break falls after 20, 40, … answers, but never after the last trial; 0
  // turns breaks off.
  return settings_.breakEvery > 0 && done() > 0 && done() % settings_.breakEvery == 0 && !finished();
}

void ChoiceRun::note(const std::string& event, UtcTime time, const std::string& detail) {
  // The event is recorded with the count of answers so far.
  noteEvent(record_, recordPath_, {event, isoUtc(time), done(), std::nullopt, detail});
}

void ChoiceRun::writeStep(std::string_view key, const Moment& now) {
  // Each steps row carries the current trial's comparison length and height, and the time since
  // the trial first appeared.
  steps_.append(formatStep({attempt_, trial().trial, trialMs(now.steadyMs), std::string(key), comparisonLength(),
                            trial().comparisonHeight, isoUtc(now.utc)}));
}

}  // namespace yabane::study
