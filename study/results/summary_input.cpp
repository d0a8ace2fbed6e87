/*
 * Feeds data rows into SummaryInput one at a time, keeping of each row only a TakenSetting and
 * refusing rows that conflict with earlier ones. takeDataFile drives it: forEachDataRow hands each
 * row to add and then collects the derived-cell disagreements for that row. Finally it records the
 * file's hash and row count.
 */
#include "summary_input.h"

#include <limits>

#include "derived_check.h"
#include "shown_text.h"
#include "summary.h"

namespace yabane::study {
namespace {

// Lets a TakenSetting hold plain doubles, NaN standing for a value the row lacks.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

double orNone(const std::optional<double>& value) { return value ? *value : none; }

}  // namespace

Message trialName(const std::string& session, std::int64_t trial) {
  return Message(YABANE_TEXT("study", "session %1 trial %2"), {quotedText(session), std::to_string(trial)});
}

// A name seen for the first time gets the current size of sessions_ as its index and is appended,
// so sessions_[i] is always the name of index i; for "a", "b", "a" the indices are 0, 1, 0.
std::uint32_t SummaryInput::sessionIndex(const std::string& name) {
  const auto [at, added] = sessionIndex_.try_emplace(name, std::uint32_t(sessions_.size()));
  if (added) sessions_.push_back(name);
  return at->second;
}

// Practice rows are counted before the choice to drop them, so practiceRows_ holds every practice
// row whether it is taken or not.
void SummaryInput::add(const DataRow& row) {
  if (row.practice) {
    ++practiceRows_;
    if (!practice_) return;
  }
  if (row.observer == allObservers)
    throw SummaryError(Message(YABANE_TEXT("study", "%1: the observer name %2 is kept for the rows across observers"),
                               {trialName(row.session, row.trial), quotedText(allObservers)}));
  // The session is indexed before the condition check, so a row refused below has still added its
  // session name.
  const std::uint32_t session = sessionIndex(row.session);
  // The first row of a condition fixes its parameters and where it was seen; a later row only
  // compares against it.
  const auto [condition, added] =
      conditions_.try_emplace(row.condition, TakenCondition{row.parameters, session, row.trial});
  if (!added && condition->second.parameters != row.parameters)
    throw SummaryError(Message(YABANE_TEXT("study", "%1: condition %2 has other parameters than in %3"),
                               {trialName(row.session, row.trial), quotedText(row.condition),
                                trialName(sessions_[condition->second.session], condition->second.trial)}));
  const DerivedColumns derived = derivedColumns(row);
  cells_[row.observer][row.condition].push_back(
      {.trial = row.trial,
       .errorPct = orNone(derived.errorPct),
       .errorMm = derived.finalLengthMm ? double(derived.errorPx) / *row.pxPerMm : none,
       .errorDeg = orNone(derived.errorDeg),
       .session = session,
       .finalLength = row.finalLength,
       .series = row.series,
       .fast = row.rtMs < fastMs});
  ++taken_;
}

TakenFile takeDataFile(SummaryInput& input, const std::string& path) {
  TakenFile taken;
  // add runs first, so a row it refuses ends the read before any disagreements of its own are
  // collected; the rest keep file order.
  const DataFileRead read = forEachDataRow(path, [&](const DataRow& row, std::size_t line) {
    input.add(row);
    const auto found = derivedDisagreementLines(row, line, path);
    taken.disagreements.insert(taken.disagreements.end(), found.begin(), found.end());
  });
  taken.sha256 = read.sha256;
  taken.rows = read.rows;
  return taken;
}

}  // namespace yabane::study
