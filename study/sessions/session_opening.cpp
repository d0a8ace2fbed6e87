#include "session_opening.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "file_failure.h"
#include "input_error.h"
#include "safe_file.h"
#include "sha256.h"

namespace yabane::study {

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

namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

Claim claimName(const std::string& folder, const std::string& observer, UtcTime start, const std::string& header) {
  for (int number = 1; number <= maxSessionsPerSecond; ++number) {
    const SessionFiles files = sessionFiles(folder, observer, start, number);
    if (exists(files.data) || exists(files.plan) || exists(files.record) || exists(files.steps)) continue;
    std::optional<AppendFile> data;
    try {
      data.emplace(AppendFile::create(files.data, header));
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

SessionRecord newRecord(const Design& design, std::uint64_t seed, const std::string& observer,
                        const SessionContext& context, const std::string& name, std::int64_t trials) {
  SessionRecord record;
  record.version = context.version;
  record.qtVersion = context.qtVersion;
  record.observer = observer;
  record.session = name;
  record.startUtc = isoUtc(context.now);
  record.seed = seed;
  record.seedFromDesign = design.seed.has_value();
  record.design = designCopy(design);
  record.conditions = conditionsCopy(design);
  record.trials = trials;
  record.pxPerMm = context.pxPerMm;
  record.pxPerMmSource = context.pxPerMmSource;
  record.viewingDistanceMm = design.viewingDistanceMm;
  record.events.push_back({"started", record.startUtc, 0, context.screen, {}});
  return record;
}

bool wasInterrupted(const SessionRecord& record) {
  const std::string& last = record.events.empty() ? std::string() : record.events.back().event;
  return last != "stopped" && last != "failed";
}

void noteResumption(SessionRecord& record, std::int64_t done, const std::string& lastRowTime, const std::string& now,
                    const ScreenInfo& screen, const std::string& mendedNote) {
  if (wasInterrupted(record)) {
    const std::string note = done == 0 ? "no trial confirmed" : "last row confirmed at " + lastRowTime;
    record.events.push_back({"interrupted", now, done, std::nullopt, note});
  }
  record.events.push_back({"resumed", now, done, screen, mendedNote});
}

}  // namespace yabane::study
