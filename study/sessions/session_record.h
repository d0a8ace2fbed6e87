// The session record, "<session>_session.json": what a session ran and on
// what, so that its data can be trusted and re-rendered later: a copy of the
// design and of the conditions file with their SHA-256, the seed, the
// program's and Qt's versions, the screen, the calibration, the viewing
// distance, and each start, interruption, resumption and end with its time.
// It is rewritten whole (saveFile) at each of those moments. Its format is
// sessionRecordFormat (file_format.h), which its keys "format" and
// "format_version" name; a record without them is version 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yabane::study {

// A screen as the windowing system reports it.
struct ScreenInfo {
  int index = 0;  // as --screen counts, from 0
  std::string name, manufacturer, model, serialNumber;
  int x = 0, y = 0, width = 0, height = 0;  // geometry, in device-independent pixels
  double devicePixelRatio = 1;
  double widthMm = 0, heightMm = 0;  // physical size; 0 when unknown
  friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// A file the session ran on: its path and a copy of its bytes.
struct FileCopy {
  std::string path;
  std::string sha256;
  std::string text;
  friend bool operator==(const FileCopy&, const FileCopy&) = default;
};

enum class PxPerMmSource { Design, Calibration, None };
std::string_view pxPerMmSourceName(PxPerMmSource source);

struct SessionEvent {
  // "started", "interrupted" (found on resuming: the session ended without
  // a word, by a kill or a crash), "resumed", "stopped" (ended by the
  // observer before the last trial), "completed", "failed" (a file could not
  // be written).
  std::string event;
  std::string timeUtc;       // when it happened, or for "interrupted" when it was found
  std::int64_t trialsDone = 0;  // confirmed trials at that moment
  std::optional<ScreenInfo> screen;  // "started" and "resumed": the screen used
  std::string note;  // "interrupted": the time of the last row; "failed": the reason
  friend bool operator==(const SessionEvent&, const SessionEvent&) = default;
};

struct SessionRecord {
  std::string version, qtVersion;  // of yabane and of the Qt it runs on
  std::string observer, session;
  std::string startUtc;
  std::uint64_t seed = 0;
  bool seedFromDesign = false;  // else drawn afresh for this session
  FileCopy design;      // the JSON design, or the conditions file when it is the design
  FileCopy conditions;
  std::int64_t trials = 0;  // in the plan
  std::optional<double> pxPerMm;
  PxPerMmSource pxPerMmSource = PxPerMmSource::None;
  std::optional<double> viewingDistanceMm;
  std::vector<SessionEvent> events;
  friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

// The record as JSON, keys in a fixed order, ending in a line break.
std::string formatRecord(const SessionRecord& record);

// The record of a file's text, of any version this build reads. Throws
// InputError naming the file and the key for a format or a version this
// build does not read, a key that is missing or of the wrong type, a text
// that holds "\u0000", or a px_per_mm or viewing_distance_mm outside its
// range (units.h).
SessionRecord readRecord(std::string_view json, const std::string& fileName);

}  // namespace yabane::study
