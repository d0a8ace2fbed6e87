#include "choice_start.h"

#include <algorithm>
#include <cmath>

#include "input_error.h"
#include "read_file.h"
#include "safe_file.h"
#include "session_opening.h"
#include "sha256.h"
#include "shown_text.h"
#include "steps_file.h"
#include "system_file.h"
#include "verification.h"

namespace yabane::study {
namespace {

// The rows of the data file's whole lines, and its last line when it lacks
// only its line break (as session_start.cpp reads an adjustment file).
struct ChoiceRows {
  std::vector<ChoiceRow> rows;
  bool lastLacksBreak = false;
};

ChoiceRows readRows(const std::string& text, const std::string& fileName) {
  const std::string_view whole = wholeLines(text);
  ChoiceRows read{readChoiceTable(whole, fileName).rows, false};
  if (whole.size() == text.size()) return read;
  try {
    std::vector<ChoiceRow> all = readChoiceTable(text + "\n", fileName).rows;
    if (all.size() != read.rows.size() + 1 || !isIsoUtc(all.back().timeUtc)) return read;
    read.rows.push_back(std::move(all.back()));
    read.lastLacksBreak = true;
  } catch (const InputError&) {
    // A part of a row, which opening the file cuts off.
  }
  return read;
}

// Until QUEST+ computed erfc and log by its own (portable_math.h) they were
// glibc's, whose last bits differ: the rows of a session written then hold
// means a few units in the last place from today's (within 2e-15 of the
// value in 23,040 simulated rows) and, where two cells of the posterior are
// equal but for rounding, the mode at the other one (15 of those rows; no
// level differed). Those sessions are a lab's data and resume: estimates
// that close are taken as the file has them. The levels, the answers and
// every other cell are compared exactly, so a row changed since is refused.
void takeEstimatesWithinRounding(const ChoiceRow& row, ChoiceRow& expected, const ChoiceProgress& progress,
                                 Answer given) {
  const auto close = [](const std::optional<double>& inFile, const std::optional<double>& today) {
    return inFile && today && std::abs(*inFile - *today) <= 1e-9 * std::max({1.0, std::abs(*inFile), std::abs(*today)});
  };
  for (const auto member : {&ChoiceRow::questPseMean, &ChoiceRow::questSigmaMean})
    if (close(row.*member, expected.*member)) expected.*member = row.*member;
  if (row.questPseMode && row.questSigmaMode && expected.questPseMode &&
      progress.isQuestModeAfter(given, *row.questPseMode, *row.questSigmaMode)) {
    expected.questPseMode = row.questPseMode;
    expected.questSigmaMode = row.questSigmaMode;
  }
}

// Replays the rows' answers into the progress, each row checked against
// what an uninterrupted session would have written for its answer.
void replay(const std::vector<ChoiceRow>& rows, ChoiceProgress& progress, const SessionRecord& record,
            const std::string& fileName) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChoiceRow& row = rows[i];
    const std::size_t line = i + 2;
    const auto bad = [&](const std::string& column, const Message& message) {
      throw InputError(fileName, line, column, message);
    };
    if (progress.finished()) bad("trial", YABANE_TEXT("study", "more rows than the plan and its answers have trials"));
    const ChoiceTrial& next = progress.trial();
    if (row.trial != next.trial)
      bad("trial", Message(YABANE_TEXT("study", "trial %1 where trial %2 comes next"),
                           {std::to_string(row.trial), std::to_string(next.trial)}));
    const Answer given = row.response == next.comparisonSide ? Answer::Longer : Answer::Shorter;
    ChoiceRow expected = choiceRowOf(next, record, row.response, progress.preview(given));
    expected.rtMs = row.rtMs;
    expected.testSha256 = row.testSha256;
    expected.comparisonSha256 = row.comparisonSha256;
    expected.devicePixelRatio = row.devicePixelRatio;
    expected.timeUtc = row.timeUtc;
    takeEstimatesWithinRounding(row, expected, progress, given);
    if (row != expected)
      bad("", Message(YABANE_TEXT("study", "the row of trial %1 is not what the plan and the answers before it give: "
                                           "expected %2"),
                      {std::to_string(next.trial), shownText(formatChoiceRow(expected), 400)}));
    const RenderedHashes hashes = renderedHashes(row);
    if (row.testSha256 != hashes.test || row.comparisonSha256 != hashes.comparison)
      bad(row.testSha256 != hashes.test ? "test_sha256" : "comparison_sha256",
          YABANE_TEXT("study", "not the hash of the image drawn again: the row has been changed since it was written"));
    progress.answer(given);
  }
  if (progress.finished())
    throw InputError(fileName, 0, "", YABANE_TEXT("study", "every trial of the plan has a row: the session is complete"));
}

}  // namespace

ChoiceRun startChoiceSession(const Design& design, std::uint64_t seed, const std::string& folder,
                             const std::string& observer, const SessionContext& context) {
  std::vector<ChoiceTrial> plan = makeChoicePlan(design, seed);
  Claim claim = claimName(folder, observer, context.now, choiceHeader());
  const SessionFiles& files = claim.files;
  Cleanup cleanup;
  cleanup.made(files.data);
  SessionRecord record = newRecord(design, seed, observer, context, files.name, std::int64_t(plan.size()));
  cleanup.made(files.plan);
  saveText(files.plan, formatChoicePlan(plan));
  cleanup.made(files.record);
  saveText(files.record, formatRecord(record));
  AppendFile steps = AppendFile::create(files.steps, stepsHeader);
  cleanup.dismiss();
  return ChoiceRun(choiceSettingsOf(design), std::move(record), files.record, ChoiceProgress(design, std::move(plan)),
                   {}, std::move(claim.data), std::move(steps), std::move(claim.lock));
}

ChoiceRun resumeChoiceSession(const std::string& dataPath, const Design& design, const SessionContext& context) {
  const SessionFiles files = filesOf(dataPath);
  for (const std::string& path : {files.data, files.record, files.plan, files.steps}) refuseLink(path);
  FileLock lock = lockToResume(files.data);
  const SessionRecord recorded = readSessionRecord(dataPath);
  if (recorded.session != files.name)
    throw InputError(files.record, 0, "",
                     Message(YABANE_TEXT("study", "the record is that of session '%1'"), {recorded.session}));
  checkSameFile(recorded.design, designCopy(design), YABANE_TEXT("study", "design"));
  checkSameFile(recorded.conditions, conditionsCopy(design), YABANE_TEXT("study", "conditions file"));

  std::vector<ChoiceTrial> plan = readChoicePlan(readInput(files.plan), files.plan);
  if (plan != makeChoicePlan(design, recorded.seed) || std::int64_t(plan.size()) != recorded.trials)
    throw InputError(files.plan, 0, "",
                     Message(YABANE_TEXT("study", "not the plan of the recorded design and seed %1"), {std::to_string(recorded.seed)}));
  ChoiceRows read = readRows(readInput(files.data), files.data);
  ChoiceProgress progress(design, std::move(plan));
  replay(read.rows, progress, recorded, files.data);
  const StepsTable stepsRead = readStepsTable(wholeLines(readInput(files.steps)), files.steps);

  const std::string folder = folderOf(files.record);
  removeStaleTemporaries(folder, {files.record.substr(folder.size()), files.plan.substr(folder.size())});
  AppendFile data = AppendFile::open(files.data, read.lastLacksBreak ? LastLine::Complete : LastLine::Cut);
  AppendFile steps = AppendFile::open(files.steps);
  if (wasInterrupted(recorded)) {
    const ChoiceTrial& next = progress.trial();
    if (const auto killed = killedRow(stepsRead.rows, next.trial, comparisonLengthOf(next), next.comparisonHeight)) {
      steps.append(formatStep(*killed));
      steps.sync();
    }
  }
  SessionRecord record = recorded;
  noteResumption(record, std::int64_t(read.rows.size()), read.rows.empty() ? std::string() : read.rows.back().timeUtc,
                 isoUtc(context.now), context.screen, mended(read.lastLacksBreak, data, steps));
  saveText(files.record, formatRecord(record));
  return ChoiceRun(choiceSettingsOf(design), std::move(record), files.record, std::move(progress), std::move(read.rows),
                   std::move(data), std::move(steps), std::move(lock));
}

}  // namespace yabane::study
