#include "session_run.h"

#include <utility>

#include "csv.h"
#include "design.h"
#include "safe_file.h"

namespace yabane::study {

AdjustSettings adjustSettingsOf(const Design& design) {
  return {design.fineStepPx, design.coarseStepPx, design.adjustHeight, design.minViewMs, design.breakEvery};
}

SessionRun::SessionRun(AdjustSettings settings, SessionRecord record, std::string recordPath,
                       std::vector<Trial> plan, std::vector<DataRow> rows, AppendFile data, AppendFile steps,
                       FileLock lock)
    : settings_(settings),
      record_(std::move(record)),
      recordPath_(std::move(recordPath)),
      plan_(std::move(plan)),
      rows_(std::move(rows)),
      data_(std::move(data)),
      steps_(std::move(steps)),
      lock_(std::move(lock)),
      adjustment_(finished() ? Adjustment(0, 0) : Adjustment(trial().startLength, trial().startHeight)) {}

void SessionRun::show(std::int64_t nowMs) {
  if (shownAt_) return;
  shownAt_ = nowMs;
  if (!started_) {
    started_ = true;
    writeStep("start", nowMs);
  }
}

void SessionRun::hide(std::int64_t nowMs) {
  if (!shownAt_) return;
  shownBefore_ += nowMs - *shownAt_;
  shownAt_.reset();
}

std::int64_t SessionRun::trialMs(std::int64_t nowMs) const {
  return shownBefore_ + (shownAt_ ? nowMs - *shownAt_ : 0);
}

bool SessionRun::adjust(Direction direction, bool coarse, std::string_view key, std::int64_t nowMs) {
  const std::int32_t size = coarse ? settings_.coarseStepPx : settings_.fineStepPx;
  switch (direction) {
    case Direction::Longer: adjustment_.step(size, 0); break;
    case Direction::Shorter: adjustment_.step(-size, 0); break;
    case Direction::Taller:
    case Direction::Lower:
      if (!settings_.adjustHeight) return false;
      adjustment_.step(0, direction == Direction::Taller ? size : -size);
      break;
  }
  writeStep(key, nowMs);
  return true;
}

bool SessionRun::undo(std::int64_t nowMs) {
  if (!adjustment_.undo()) return false;
  writeStep("undo", nowMs);
  return true;
}

bool SessionRun::canConfirm(std::int64_t nowMs) const {
  return shownAt_ && nowMs - *shownAt_ >= settings_.minViewMs;
}

DataRow SessionRun::confirm(std::int64_t nowMs, UtcTime time, const std::string& testSha256,
                            const std::string& comparisonSha256, double devicePixelRatio) {
  DataRow row;
  static_cast<Trial&>(row) = trial();
  row.observer = record_.observer;
  row.session = record_.session;
  row.seed = record_.seed;
  row.finalLength = adjustment_.length();
  row.finalHeight = adjustment_.height();
  row.pxPerMm = record_.pxPerMm;
  row.viewingDistanceMm = record_.viewingDistanceMm;
  row.nSteps = adjustment_.changes();
  row.rtMs = trialMs(nowMs);
  row.testSha256 = testSha256;
  row.comparisonSha256 = comparisonSha256;
  row.devicePixelRatio = devicePixelRatio;
  row.timeUtc = isoUtc(time);
  completeDerived(row);

  data_.append(formatDataRow(row));
  data_.sync();
  steps_.sync();

  rows_.push_back(row);
  started_ = false;
  shownAt_.reset();
  shownBefore_ = 0;
  if (!finished()) adjustment_ = Adjustment(trial().startLength, trial().startHeight);
  return row;
}

bool SessionRun::breakDue() const {
  return settings_.breakEvery > 0 && done() > 0 && done() % settings_.breakEvery == 0 && !finished();
}

void SessionRun::note(const std::string& event, UtcTime time, const std::string& detail) {
  record_.events.push_back({event, isoUtc(time), done(), std::nullopt, detail});
  const std::string text = formatRecord(record_);
  // A link put in the record's place is replaced, never written through.
  saveFile(recordPath_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), Links::Replace);
}

void SessionRun::writeStep(std::string_view key, std::int64_t nowMs) {
  steps_.append(
      formatStep({trial().trial, trialMs(nowMs), std::string(key), adjustment_.length(), adjustment_.height()}));
}

}  // namespace yabane::study
