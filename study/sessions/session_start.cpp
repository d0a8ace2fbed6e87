#include "session_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "derived_check.h"
#include "session_opening.h"
#include "file_failure.h"
#include "file_lock.h"
#include "input_error.h"
#include "plan.h"
#include "read_file.h"
#include "safe_file.h"
#include "sha256.h"
#include "shown_text.h"
#include "system_file.h"
#include "table.h"
#include "verification.h"

namespace yabane::study {
namespace {

// The data file's rows: those of its whole lines, and its last line when it
// lacks only its line break: when it reads as a row with every column, its
// time whole (a row cut off within its time, the last column, has every
// column too).
struct DataRows {
  std::vector<DataRow> rows;
  bool lastLacksBreak = false;
  int version = 0;
};

DataRows readRows(const std::string& text, const std::string& fileName) {
  const std::string_view whole = wholeLines(text);
  DataTable table = readDataTable(whole, fileName);
  DataRows read{std::move(table.rows), false, table.version};
  if (whole.size() == text.size()) return read;
  try {
    std::vector<DataRow> all = readDataFile(text + "\n", fileName);
    if (all.size() != read.rows.size() + 1 || !isIsoUtc(all.back().timeUtc)) return read;
    read.rows.push_back(std::move(all.back()));
    read.lastLacksBreak = true;
  } catch (const InputError&) {
    // A part of a row, which opening the file cuts off.
  }
  return read;
}

// Throws unless the row's image hashes are those of its images drawn again,
// and its derived columns what its other columns give (derived_check.h): a
// row edited since it was written is refused.
void checkRecomputed(const DataRow& row, const std::string& fileName, std::size_t line) {
  const auto bad = [&](const char* column, const Message& inFile, const Message& recomputed,
                       const Message& source) {
    throw InputError(fileName, line, column,
                     Message(YABANE_TEXT("study", "the file has %1, %2 gives %3: the row has been changed since it was written"),
                             {inFile, source, recomputed}));
  };
  const RenderedHashes hashes = renderedHashes(row);
  if (row.testSha256 != hashes.test)
    bad("test_sha256", quotedText(row.testSha256), quotedText(hashes.test),
        Message(YABANE_TEXT("study", "the test image of the plan's condition %1, re-rendered,"), {quotedText(row.condition)}));
  if (row.comparisonSha256 != hashes.comparison)
    bad("comparison_sha256", quotedText(row.comparisonSha256), quotedText(hashes.comparison),
        Message(YABANE_TEXT("study", "the comparison image at the row's final_length %1 and final_height %2, re-rendered,"),
                {std::to_string(row.finalLength), std::to_string(row.finalHeight)}));
  const auto derived = derivedDisagreements(row);
  if (!derived.empty())
    bad(derived.front().column.c_str(), shownCell(derived.front().inFile), shownCell(derived.front().recomputed),
        YABANE_TEXT("study", "the row's other columns"));
}

// Throws unless the rows are those of trials 1, 2, ... of the plan, of this
// session, as they were written, and fewer than the plan's.
void checkRows(const std::vector<DataRow>& rows, const std::vector<Trial>& plan, const SessionRecord& record,
               const std::string& fileName) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const DataRow& row = rows[i];
    const std::size_t line = i + 2;  // after the header; a row is one line
    const auto bad = [&](const std::string& column, const Message& message) {
      throw InputError(fileName, line, column, message);
    };
    if (row.observer != record.observer)
      bad("observer", Message(YABANE_TEXT("study", "not the record's observer '%1'"), {record.observer}));
    if (row.session != record.session) bad("session", Message(YABANE_TEXT("study", "not the record's session '%1'"), {record.session}));
    if (row.seed != record.seed) bad("seed", Message(YABANE_TEXT("study", "not the record's seed %1"), {std::to_string(record.seed)}));
    if (i >= plan.size()) bad("trial", YABANE_TEXT("study", "more rows than the plan has trials"));
    const Trial& t = plan[i];
    if (row.trial != t.trial)
      bad("trial", Message(YABANE_TEXT("study", "trial %1 where trial %2 comes next"),
                           {std::to_string(row.trial), std::to_string(t.trial)}));
    if (static_cast<const Trial&>(row) != t)
      bad("", Message(YABANE_TEXT("study", "the row of trial %1 is not that trial of the plan"), {std::to_string(t.trial)}));
    checkRecomputed(row, fileName, line);
  }
  if (rows.size() == plan.size())
    throw InputError(fileName, 0, "", YABANE_TEXT("study", "every trial of the plan has a row: the session is complete"));
}

}  // namespace

SessionRun startSession(const Design& design, std::uint64_t seed, const std::string& folder,
                        const std::string& observer, const SessionContext& context) {
  checkSeriesSplit(design);
  if (const std::optional<Message> problem = blockOrderFault(design, observer))
    throw InputError(design.file, 0, "", *problem);
  std::vector<Trial> plan = makePlan(design, seed, observer);
  Claim claim = claimName(folder, observer, context.now, dataHeader());
  const SessionFiles& files = claim.files;
  Cleanup cleanup;
  cleanup.made(files.data);

  SessionRecord record = newRecord(design, seed, observer, context, files.name, std::int64_t(plan.size()));

  cleanup.made(files.plan);
  saveText(files.plan, formatPlan(plan));
  cleanup.made(files.record);
  saveText(files.record, formatRecord(record));
  AppendFile steps = AppendFile::create(files.steps, stepsHeader);
  cleanup.dismiss();
  return SessionRun(adjustSettingsOf(design), std::move(record), files.record, std::move(plan), {},
                    std::move(claim.data), std::move(steps), std::move(claim.lock));
}

SessionRecord readSessionRecord(const std::string& dataPath) {
  const SessionFiles files = filesOf(dataPath);
  refuseLink(files.record);
  return readRecord(readInput(files.record), files.record);
}

SessionRun resumeSession(const std::string& dataPath, const Design& design, const SessionContext& context) {
  const SessionFiles files = filesOf(dataPath);
  // A link put in a file's place after this look is still never written
  // through: the data and steps files are opened without following one, and
  // the record replaces one.
  for (const std::string& path : {files.data, files.record, files.plan, files.steps}) refuseLink(path);
  // Held from before any of the session's files is read until it ends.
  FileLock lock = lockToResume(files.data);
  const SessionRecord recorded = readSessionRecord(dataPath);
  if (recorded.session != files.name)
    throw InputError(files.record, 0, "",
                     Message(YABANE_TEXT("study", "the record is that of session '%1'"), {recorded.session}));
  checkSameFile(recorded.design, designCopy(design), YABANE_TEXT("study", "design"));
  checkSameFile(recorded.conditions, conditionsCopy(design), YABANE_TEXT("study", "conditions file"));

  std::vector<Trial> plan = readPlan(readInput(files.plan), files.plan);
  if (plan != makePlan(design, recorded.seed, recorded.observer) || std::int64_t(plan.size()) != recorded.trials)
    throw InputError(files.plan, 0, "",
                     Message(YABANE_TEXT("study", "not the plan of the recorded design and seed %1"), {std::to_string(recorded.seed)}));
  DataRows read = readRows(readInput(files.data), files.data);
  std::vector<DataRow>& rows = read.rows;
  checkRows(rows, plan, recorded, files.data);
  // Its whole lines: a part of one is cut off below.
  const StepsTable stepsRead = readStepsTable(wholeLines(readInput(files.steps)), files.steps);

  // What a kill during an earlier save of the record or the plan left.
  const std::string folder = folderOf(files.record);
  removeStaleTemporaries(folder, {files.record.substr(folder.size()), files.plan.substr(folder.size())});
  AppendFile data = AppendFile::open(files.data, read.lastLacksBreak ? LastLine::Complete : LastLine::Cut);
  AppendFile steps = AppendFile::open(files.steps);
  if (wasInterrupted(recorded)) {
    const auto killed = stepsRead.version >= 2 ? killedRow(stepsRead.rows, plan[rows.size()]) : std::nullopt;
    if (killed) {
      steps.append(formatStep(*killed));
      steps.sync();
    }
  }
  SessionRecord record = recorded;
  noteResumption(record, std::int64_t(rows.size()), rows.empty() ? std::string() : rows.back().timeUtc,
                 isoUtc(context.now), context.screen, mended(read.lastLacksBreak, data, steps));
  saveText(files.record, formatRecord(record));
  return SessionRun(adjustSettingsOf(design), std::move(record), files.record, std::move(plan), std::move(rows),
                    std::move(data), std::move(steps), std::move(lock), stepsRead.version, read.version);
}

}  // namespace yabane::study
