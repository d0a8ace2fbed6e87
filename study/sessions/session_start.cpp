#include "session_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "derived_check.h"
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

// A link at the path is replaced, never written through.
void saveText(const std::string& path, const std::string& text) {
  saveFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), Links::Replace);
}

std::string absolutePath(const std::string& path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// The bytes that stand for the design: the JSON design's, or the conditions
// file's when it is the design.
FileCopy designCopy(const Design& design) {
  const std::string& text = design.designText.empty() ? design.conditionsText : design.designText;
  return {absolutePath(design.file), sha256Hex(text), text};
}

FileCopy conditionsCopy(const Design& design) {
  return {absolutePath(design.conditionsFile), sha256Hex(design.conditionsText), design.conditionsText};
}

// Removes the files made so far unless dismissed.
class Cleanup {
 public:
  ~Cleanup() {
    for (const std::string& path : made_) ::unlink(path.c_str());
  }
  void made(const std::string& path) { made_.push_back(path); }
  void dismiss() { made_.clear(); }

 private:
  std::vector<std::string> made_;
};

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// A new session's files, their name claimed for it: the data file created
// (O_EXCL) with its header, and locked. A name of which any file exists is
// another session's, and the next number is tried; since every session
// claims its name before it writes any other file, two sessions that start
// at once never write or remove each other's files.
struct Claim {
  SessionFiles files;
  AppendFile data;
  FileLock lock;
};

Claim claimName(const std::string& folder, const std::string& observer, UtcTime start) {
  for (int number = 1; number <= maxSessionsPerSecond; ++number) {
    const SessionFiles files = sessionFiles(folder, observer, start, number);
    if (exists(files.data) || exists(files.plan) || exists(files.record) || exists(files.steps)) continue;
    std::optional<AppendFile> data;
    try {
      data.emplace(AppendFile::create(files.data, dataHeader()));
    } catch (const std::system_error& e) {
      if (e.code() == std::errc::file_exists) continue;  // claimed since the look
      throw;
    }
    std::optional<FileLock> lock;
    try {
      lock = FileLock::tryLock(files.data);
    } catch (...) {
      ::unlink(files.data.c_str());
      throw;
    }
    if (!lock) {
      ::unlink(files.data.c_str());
      throw FileFailure(EBUSY, Message(YABANE_TEXT("study", "%1: locked by another program"), {files.data}));
    }
    return {files, std::move(*data), std::move(*lock)};
  }
  throw FileFailure(EEXIST, Message(YABANE_TEXT("study", "%1: %2 sessions of the observer started in this second"),
                                   {sessionFiles(folder, observer, start).data, std::to_string(maxSessionsPerSecond)}));
}

// The files of the session whose data file is at the path. Throws
// InputError when the path is no data file's name.
SessionFiles filesOf(const std::string& dataPath) {
  const auto files = filesBeside(dataPath);
  if (!files) throw InputError(dataPath, 0, "", YABANE_TEXT("study", "not the name of a session's data file (<session>.csv)"));
  return *files;
}

// A session's file is never read or written through a symbolic link: in a
// shared folder, another user could aim a session's writes at one's files.
void refuseLink(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    throw InputError(path, 0, "",
                     YABANE_TEXT("study", "a symbolic link: a session's files are never read or written through one"));
}

// The lock of a session's data file, to resume it. Throws InputError when
// the file cannot be read or another process runs the session.
FileLock lockToResume(const std::string& dataPath) {
  std::optional<FileLock> lock;
  try {
    lock = FileLock::tryLock(dataPath);
  } catch (const std::system_error& e) {
    throw InputError(dataPath, 0, "", Message(YABANE_TEXT("study", "cannot be read: %1"), {e.code().message()}));
  }
  if (!lock)
    throw InputError(dataPath, 0, "", YABANE_TEXT("study", "the session is running: another yabane-session has it open"));
  return std::move(*lock);
}

void checkSameFile(const FileCopy& recorded, const FileCopy& now, MessageText what) {
  if (recorded.sha256 == now.sha256) return;
  throw InputError(now.path, 0, "",
                   Message(YABANE_TEXT("study", "the %1 has changed since the session started (SHA-256 %2 in the record, %3 now)"),
                           {what, recorded.sha256, now.sha256}));
}

// The part of a file's text up to its last line break.
std::string_view wholeLines(std::string_view text) {
  const std::size_t end = text.find_last_of('\n');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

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

// What opening the files mended, for the record and the terminal; empty
// when nothing.
std::string mended(bool completedLastRow, const AppendFile& data, const AppendFile& steps) {
  std::string text;
  const auto add = [&](const std::string& note) { text += (text.empty() ? "" : "; ") + note; };
  if (completedLastRow) add("ended the data file's last row, which lacked only its line break, with one");
  for (const auto& [file, name] : {std::pair(&data, "data file"), std::pair(&steps, "steps file")}) {
    if (file->removedBytes() > 0)
      add("cut off an incomplete last line of " + std::to_string(file->removedBytes()) + " bytes from the " +
          name + ", its bytes kept in " + absolutePath(file->keptAside()));
  }
  return text;
}

}  // namespace

SessionRun startSession(const Design& design, std::uint64_t seed, const std::string& folder,
                        const std::string& observer, const SessionContext& context) {
  checkSeriesSplit(design);
  if (const std::optional<Message> problem = blockOrderFault(design, observer))
    throw InputError(design.file, 0, "", *problem);
  std::vector<Trial> plan = makePlan(design, seed, observer);
  Claim claim = claimName(folder, observer, context.now);
  const SessionFiles& files = claim.files;
  Cleanup cleanup;
  cleanup.made(files.data);

  SessionRecord record;
  record.version = context.version;
  record.qtVersion = context.qtVersion;
  record.observer = observer;
  record.session = files.name;
  record.startUtc = isoUtc(context.now);
  record.seed = seed;
  record.seedFromDesign = design.seed.has_value();
  record.design = designCopy(design);
  record.conditions = conditionsCopy(design);
  record.trials = std::int64_t(plan.size());
  record.pxPerMm = context.pxPerMm;
  record.pxPerMmSource = context.pxPerMmSource;
  record.viewingDistanceMm = design.viewingDistanceMm;
  record.events.push_back({"started", record.startUtc, 0, context.screen, {}});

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
  SessionRecord record = recorded;
  const auto done = std::int64_t(rows.size());
  const std::string now = isoUtc(context.now);
  const std::string& last = record.events.empty() ? std::string() : record.events.back().event;
  if (last != "stopped" && last != "failed") {
    const std::string note = rows.empty() ? "no trial confirmed" : "last row confirmed at " + rows.back().timeUtc;
    record.events.push_back({"interrupted", now, done, std::nullopt, note});
    const auto killed = stepsRead.version >= 2 ? killedRow(stepsRead.rows, plan[rows.size()]) : std::nullopt;
    if (killed) {
      steps.append(formatStep(*killed));
      steps.sync();
    }
  }
  record.events.push_back({"resumed", now, done, context.screen, mended(read.lastLacksBreak, data, steps)});
  saveText(files.record, formatRecord(record));
  return SessionRun(adjustSettingsOf(design), std::move(record), files.record, std::move(plan), std::move(rows),
                    std::move(data), std::move(steps), std::move(lock), stepsRead.version, read.version);
}

}  // namespace yabane::study
