/*
 * Turns a SessionRecord into indented JSON text and back. formatRecord builds the object key by
 * key, with the events through eventJson and the two file copies through fileJson, and dumps it
 * with any bytes that are not UTF-8 replaced. readRecord refuses NUL bytes, parses the text and
 * checks the format and version with checkFormat before anything else. It then reads each field
 * through a Reader, which checks the type of every value and throws InputError naming the file and
 * a dotted key path such as "events[2].screen.geometry.x".
 */
#include "session_record.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "file_format.h"
#include "input_error.h"
#include "json_text.h"
#include "units.h"

namespace yabane::study {
namespace {

using Json = nlohmann::ordered_json;

// A missing value becomes JSON null, which optionalNumberIn reads back as std::nullopt, so an
// empty optional survives a round trip.
Json optionalNumber(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

Json screenJson(const ScreenInfo& s) {
  return {{"index", s.index},
          {"name", s.name},
          {"manufacturer", s.manufacturer},
          {"model", s.model},
          {"serial_number", s.serialNumber},
          {"geometry", {{"x", s.x}, {"y", s.y}, {"width", s.width}, {"height", s.height}}},
          {"device_pixel_ratio", s.devicePixelRatio},
          {"physical_size_mm", {{"width", s.widthMm}, {"height", s.heightMm}}}};
}

Json fileJson(const FileCopy& f) { return {{"path", f.path}, {"sha256", f.sha256}, {"text", f.text}}; }

// "screen" and "note" are written only when present, and readRecord reads them only when their
// keys exist. A record with no screen and an empty note therefore reads back equal to the one
// written.
Json eventJson(const SessionEvent& e) {
  Json j = {{"event", e.event}, {"time_utc", e.timeUtc}, {"trials_done", e.trialsDone}};
  if (e.screen) j["screen"] = screenJson(*e.screen);
  if (!e.note.empty()) j["note"] = e.note;
  return j;
}

// Reads the values of one object, naming the key's path in every failure.
class Reader {
 public:
  // `path` is this object's key path from the top, empty for the top itself. A value that is not
  // an object fails at once, named by that path alone.
  Reader(const Json& object, std::string path, const std::string& fileName)
      : object_(object), path_(std::move(path)), fileName_(fileName) {
    if (!object_.is_object()) fail("", YABANE_TEXT("study", "must be an object"));
  }

  // Every reading method goes through at(), so a missing key always fails with "is missing" under
  // its full path.
  const Json& at(const std::string& key) const {
    const auto found = object_.find(key);
    if (found == object_.end()) fail(key, YABANE_TEXT("study", "is missing"));
    return *found;
  }
  Reader object(const std::string& key) const { return Reader(at(key), name(key), fileName_); }

  std::string text(const std::string& key) const {
    if (!at(key).is_string()) fail(key, YABANE_TEXT("study", "must be a text"));
    std::string t = at(key).get<std::string>();
    if (t.find('\0') != std::string::npos) fail(key, nulInText);
    return t;
  }
  // A whole number that Int holds as it stands, not cut short or wrapped.
  template <typename Int>
  Int whole(const std::string& key) const {
    using Limits = std::numeric_limits<Int>;
    // Worked example for Int = int: 3000000000 is unsigned and above 2147483647, so fits stays
    // false. -5 is at or above INT_MIN and fits. 1.5, a text, or a negative number for an unsigned
    // Int leaves or makes fits false, and the key fails.
    const Json& v = at(key);
    bool fits = false;
    if (v.is_number_unsigned()) {
      fits = v.get<std::uint64_t>() <= std::uint64_t{Limits::max()};
    } else if (v.is_number_integer()) {  // negative
      fits = v.get<std::int64_t>() >= std::int64_t{Limits::min()};
    }
    if (!fits)
      fail(key, Message(YABANE_TEXT("study", "must be %1"), {Message(YABANE_TEXT("study", "a whole number from %1 to %2"),
                                                              {std::to_string(Limits::min()), std::to_string(Limits::max())})}));
    return v.get<Int>();
  }
  double number(const std::string& key) const {
    if (!at(key).is_number()) fail(key, YABANE_TEXT("study", "must be a number"));
    return at(key).get<double>();
  }
  // Null, or a number within the range.
  std::optional<double> optionalNumberIn(const std::string& key, NumberRange range) const {
    // Null is accepted before any type check. A number outside the range fails with the value as
    // it was written and the range's text.
    if (at(key).is_null()) return std::nullopt;
    const double value = number(key);
    if (!range.holds(value)) fail(key, Message(YABANE_TEXT("study", "%1 is not %2"), {at(key).dump(), rangeText(range)}));
    return value;
  }
  bool has(const std::string& key) const { return object_.contains(key); }

  // Being [[noreturn]] lets callers such as readSource end on a fail() call without a return.
  [[noreturn]] void fail(const std::string& key, const Message& message) const {
    throw InputError::atKey(fileName_, name(key), message);
  }

 private:
  // The empty key names the object itself, "(top)" at the top. For example, path "events[0]" with
  // key "screen" gives "events[0].screen".
  std::string name(const std::string& key) const {
    if (key.empty()) return path_.empty() ? "(top)" : path_;
    return path_.empty() ? key : path_ + "." + key;
  }

  // object_ and fileName_ are references: a Reader must not outlive the JSON or the file name it
  // was made from. object() hands fileName_ on, so nested readers share the caller's string.
  const Json& object_;
  std::string path_;
  const std::string& fileName_;
};

ScreenInfo readScreen(const Reader& r) {
  ScreenInfo s;
  s.index = r.whole<int>("index");
  s.name = r.text("name");
  s.manufacturer = r.text("manufacturer");
  s.model = r.text("model");
  s.serialNumber = r.text("serial_number");
  const Reader g = r.object("geometry");
  s.x = g.whole<int>("x");
  s.y = g.whole<int>("y");
  s.width = g.whole<int>("width");
  s.height = g.whole<int>("height");
  s.devicePixelRatio = r.number("device_pixel_ratio");
  const Reader mm = r.object("physical_size_mm");
  s.widthMm = mm.number("width");
  s.heightMm = mm.number("height");
  return s;
}

FileCopy readFileCopy(const Reader& r) { return {r.text("path"), r.text("sha256"), r.text("text")}; }

// Refuses a record of a version this build does not read. A record without
// "format" and "format_version" is version 1: so was every record written
// before records named their format.
void checkFormat(const Reader& r) {
  // Only a record with neither key counts as version 1. When just one of the two is present, the
  // other is read below and fails as missing. The name is checked before the version, and a
  // version must be from 1 up to format.version.
  if (!r.has("format") && !r.has("format_version")) return;
  const FileFormat& format = sessionRecordFormat;
  const std::string name = r.text("format");
  if (name != format.name)
    r.fail("format", Message(YABANE_TEXT("study", "%1 is not \"%2\""), {quotedText(name), std::string(format.name)}));
  const auto version = r.whole<std::int64_t>("format_version");
  const Message which(YABANE_TEXT("study", "version %1 of %2"), {std::to_string(version), std::string(format.name)});
  if (version > format.version)
    r.fail("format_version", Message(YABANE_TEXT("study", "%1 is newer than this build reads (%2); %3"),
                                     {which, versionsRead(format), laterVersionHint(format)}));
  if (version < 1)
    r.fail("format_version",
           Message(YABANE_TEXT("study", "%1 was never written; this build reads %2"), {which, versionsRead(format)}));
}

PxPerMmSource readSource(const Reader& r) {
  const std::string name = r.text("px_per_mm_source");
  // Matching against pxPerMmSourceName's own output keeps the reading and the writing of these
  // names from drifting apart.
  for (const auto source : {PxPerMmSource::Design, PxPerMmSource::Calibration, PxPerMmSource::None}) {
    if (name == pxPerMmSourceName(source)) return source;
  }
  r.fail("px_per_mm_source", YABANE_TEXT("study", "must be \"design\", \"calibration\" or \"none\""));
}

}  // namespace

// A value outside the three named cases falls out of the switch to "none".
std::string_view pxPerMmSourceName(PxPerMmSource source) {
  switch (source) {
    case PxPerMmSource::Design: return "design";
    case PxPerMmSource::Calibration: return "calibration";
    case PxPerMmSource::None: break;
  }
  return "none";
}

std::string formatRecord(const SessionRecord& r) {
  Json events = Json::array();
  for (const SessionEvent& e : r.events) events.push_back(eventJson(e));
  // ordered_json keeps insertion order, which gives the record its fixed key order. The format's
  // current name and version are always written, so a record of an older version that is read and
  // then saved again is saved in the current format.
  const Json j = {
      {"format", std::string(sessionRecordFormat.name)},
      {"format_version", sessionRecordFormat.version},
      {"program", "yabane-session"},
      {"version", r.version},
      {"qt_version", r.qtVersion},
      {"observer", r.observer},
      {"session", r.session},
      {"start_time_utc", r.startUtc},
      {"seed", r.seed},
      {"seed_source", r.seedFromDesign ? "design" : "drawn"},
      {"design", fileJson(r.design)},
      {"conditions", fileJson(r.conditions)},
      {"trials", r.trials},
      {"px_per_mm", optionalNumber(r.pxPerMm)},
      {"px_per_mm_source", pxPerMmSourceName(r.pxPerMmSource)},
      {"viewing_distance_mm", optionalNumber(r.viewingDistanceMm)},
      {"events", events},
  };
  // Bytes that are not UTF-8 cannot be in JSON text; the files' hashes
  // still stand for their bytes exactly.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// A NUL byte is refused before parsing, so the parser never sees one.
SessionRecord readRecord(std::string_view json, const std::string& fileName) {
  checkNoNulByte(json, fileName);
  Json j;
  try {
    j = Json::parse(json);
  } catch (const Json::exception& e) {  // a syntax fault, or a number beyond a double's range
    throw InputError(fileName, 0, "", Message(YABANE_TEXT("study", "not JSON: %1"), {parserMessage(e.what())}));
  }
  // The top Reader has an empty path, so keys at the top are named bare in failures.
  const Reader r(j, "", fileName);
  checkFormat(r);
  if (r.text("program") != "yabane-session") r.fail("program", YABANE_TEXT("study", "is not \"yabane-session\""));
  SessionRecord record;
  record.version = r.text("version");
  record.qtVersion = r.text("qt_version");
  record.observer = r.text("observer");
  record.session = r.text("session");
  record.startUtc = r.text("start_time_utc");
  record.seed = r.whole<std::uint64_t>("seed");
  const std::string seedSource = r.text("seed_source");
  // Only the two names are accepted; any other text fails instead of being read as "drawn".
  if (seedSource != "design" && seedSource != "drawn") r.fail("seed_source", YABANE_TEXT("study", "must be \"design\" or \"drawn\""));
  record.seedFromDesign = seedSource == "design";
  record.design = readFileCopy(r.object("design"));
  record.conditions = readFileCopy(r.object("conditions"));
  record.trials = r.whole<std::int64_t>("trials");
  record.pxPerMm = r.optionalNumberIn("px_per_mm", pxPerMmRange);
  record.pxPerMmSource = readSource(r);
  record.viewingDistanceMm = r.optionalNumberIn("viewing_distance_mm", viewingDistanceMmRange);
  const Json& events = r.at("events");
  if (!events.is_array()) r.fail("events", YABANE_TEXT("study", "must be a list"));
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Each event gets its own path, so a missing time in the third event is reported as
    // "events[2].time_utc".
    const Reader e(events[i], "events[" + std::to_string(i) + "]", fileName);
    SessionEvent event;
    event.event = e.text("event");
    event.timeUtc = e.text("time_utc");
    event.trialsDone = e.whole<std::int64_t>("trials_done");
    if (e.has("screen")) event.screen = readScreen(e.object("screen"));
    if (e.has("note")) event.note = e.text("note");
    record.events.push_back(std::move(event));
  }
  return record;
}

}  // namespace yabane::study
