/*
 * Turns jsPsych trial data from a browser into the data-file text and session record that a lab
 * session would have written. Each input is split into trial objects, from a JSON array or from
 * CSV records. gather groups the trials of our types under the session trial before them, and
 * sessionOf reads each group through a TrialReader, rebuilding the design and plan to count trials
 * and re-checking every row. Every failure goes through refuse, which names the input and the
 * trial's row or line, so one bad value stops the whole import. importWebSessions then rejects a
 * session name met twice across all inputs.
 */
#include "web_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>

#include "choice_file.h"
#include "choice_plan.h"
#include "data_file.h"
#include "design.h"
#include "file_name.h"
#include "input_error.h"
#include "json_text.h"
#include "plan.h"
#include "session_files.h"
#include "sha256.h"
#include "shown_text.h"
#include "table.h"
#include "units.h"
#include "verification.h"
#include "zip_archive.h"

namespace yabane::study {
namespace {

using Json = nlohmann::json;

constexpr std::string_view sessionType = "yabane-session";
constexpr std::string_view calibrationType = "yabane-calibration";
constexpr std::string_view adjustmentType = "yabane-adjustment";
constexpr std::string_view choiceType = "yabane-forced-choice";

// A trial object of the input, with where it stands: its position in a JSON
// array (from 1), or the line of a CSV record.
struct Trial {
  Json values;
  // row counts from 1 in both forms; line stays 0 for JSON, which is how refuse tells the two
  // apart.
  std::size_t row = 0;
  std::size_t line = 0;
};

// Refuses what a trial holds, naming the input and the trial's row or line.
[[noreturn]] void refuse(const std::string& source, const Trial& trial, const std::string& column, const Message& why) {
  // A CSV trial is placed by its line, with the column passed on as such; a JSON trial has no
  // line, so the row and quoted column go into the message, as in: row 3: column "seed": why.
  if (trial.line != 0) throw InputError(source, trial.line, column, why);
  const Message where = column.empty() ? why : Message(YABANE_TEXT("study", "column %1: %2"), {quotedText(column), why});
  throw InputError(source, 0, "", Message(YABANE_TEXT("study", "row %1: %2"), {std::to_string(trial.row), where}));
}

// The text of a value as a data file's cell holds it; nothing for a value no
// cell holds (true, a list, an object).
std::optional<std::string> cellText(const Json& value) {
  // A null becomes an empty cell, matching the CSV reader's empty field; unsigned is tested before
  // signed so a value above the int64 range is read whole.
  if (value.is_null()) return std::string();
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) return formatNumber(value.get<double>());
  return std::nullopt;
}

// Reads a trial's values, each failure naming the input, the row and the key.
class TrialReader {
 public:
  // Holds references to the source and the trial, so both must outlive the reader; every accessor
  // reports failure by throwing through refuse.
  TrialReader(const std::string& source, const Trial& trial) : source_(source), trial_(trial) {}

  bool has(const std::string& key) const {
    const auto found = trial_.values.find(key);
    // A key that is null or an empty string counts as absent, so an empty CSV field and a JSON
    // null are treated alike.
    return found != trial_.values.end() && !found->is_null() && !(found->is_string() && found->get<std::string>().empty());
  }
  std::string cell(const std::string& key) const {
    // Unlike has, cell accepts a present null and returns an empty string; a missing key, a value
    // no cell holds, or a NUL byte fails.
    const auto found = trial_.values.find(key);
    if (found == trial_.values.end()) fail(key, YABANE_TEXT("study", "is missing"));
    const auto text = cellText(*found);
    if (!text) fail(key, YABANE_TEXT("study", "must be a number or a text"));
    if (text->find('\0') != std::string::npos) fail(key, nulInText);
    return *text;
  }
  std::string text(const std::string& key) const {
    std::string t = cell(key);
    if (t.empty()) fail(key, YABANE_TEXT("study", "is empty"));
    return t;
  }
  template <typename Read>
  auto read(const std::string& key, Read reader) const {
    // Turns a reader's BadValue into a failure naming the key; fail never returns, so nothing is
    // needed after the catch.
    try {
      return reader(cell(key));
    } catch (const BadValue& bad) {
      fail(key, bad.message);
    }
  }
  double number(const std::string& key, double otherwise) const {
    if (!has(key)) return otherwise;
    return read(key, readNumber);
  }
  // A value that may be nested: as it is in JSON, or its JSON text in CSV.
  Json nested(const std::string& key) const {
    // A value that is not a string is returned as it is; any string, as CSV gives, is parsed, and
    // text that does not parse is refused rather than left to throw.
    const auto found = trial_.values.find(key);
    if (found == trial_.values.end()) fail(key, YABANE_TEXT("study", "is missing"));
    if (!found->is_string()) return *found;
    const Json parsed = Json::parse(found->get<std::string>(), nullptr, false);
    if (parsed.is_discarded()) fail(key, YABANE_TEXT("study", "is not JSON text"));
    return parsed;
  }
  [[noreturn]] void fail(const std::string& key, const Message& why) const { refuse(source_, trial_, key, why); }

 private:
  const std::string& source_;
  const Trial& trial_;
};

// The trials of an input's text: a JSON array of objects, or jsPsych's CSV.
std::vector<Trial> trialsOf(const WebInput& input) {
  const std::string& text = input.bytes;
  // The first character that is not whitespace decides the form: '[' or '{' means JSON, anything
  // else is read as CSV.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  std::vector<Trial> trials;
  if (first != std::string::npos && (text[first] == '[' || text[first] == '{')) {
    checkNoNulByte(text, input.name);
    Json array;
    try {
      array = Json::parse(text);
    } catch (const Json::exception& e) {
      throw InputError(input.name, 0, "", Message(YABANE_TEXT("study", "not JSON: %1"), {parserMessage(e.what())}));
    }
    // A lone object parses but is refused here, since only an array of trials is taken as
    // jsPsych's data.
    if (!array.is_array())
      throw InputError(input.name, 0, "", YABANE_TEXT("study", "not jsPsych's data: JSON that is not a list of trials"));
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (!array[i].is_object())
        throw InputError(input.name, 0, "",
                         Message(YABANE_TEXT("study", "row %1: not a trial: a trial is a JSON object"), {std::to_string(i + 1)}));
      trials.push_back({std::move(array[i]), i + 1, 0});
    }
    return trials;
  }
  if (text.find('\0') != std::string::npos)
    throw InputError(input.name, 0, "", YABANE_TEXT("study", "neither JSON nor CSV text: it holds NUL bytes"));
  const std::vector<CsvRecord> records = readRecords(text, input.name);
  const std::vector<std::string>& header = records.front().fields;
  // Record 0 is the header; each later record becomes an object keyed by it, an empty field stored
  // as null so has treats it as absent. The row counts from 1 after the header, and the record's
  // line is kept for messages.
  for (std::size_t r = 1; r < records.size(); ++r) {
    checkFieldCount(records[r], header.size(), input.name);
    Json object = Json::object();
    for (std::size_t c = 0; c < header.size(); ++c)
      object[header[c]] = records[r].fields[c].empty() ? Json(nullptr) : Json(records[r].fields[c]);
    trials.push_back({std::move(object), r, records[r].line});
  }
  return trials;
}

std::string typeOf(const Trial& trial) {
  const auto found = trial.values.find("trial_type");
  return found != trial.values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A row of a data file of either kind from a trial's values, read by the
// columns of today's version.
template <typename Row>
Row rowOf(const TrialReader& reader, const std::vector<TableVersion<Row>>& versions) {
  Row row;
  // Only the newest version's columns are read, and each must be present in the trial. A null
  // reaches the column's reader as an empty cell, and a BadValue from it is reported under the
  // column's name.
  for (const Column<Row>& column : versions.back().columns) {
    const std::string name(column.name);
    const std::string cell = reader.cell(name);
    try {
      column.read(row, cell);
    } catch (const BadValue& bad) {
      reader.fail(name, bad.message);
    }
  }
  return row;
}

// A session's trials, as its input has them.
struct Gathered {
  Trial session;
  std::optional<Trial> calibration;
  std::vector<Trial> trials;
};

void checkFormat(const std::string& source, const Trial& trial) {
  const TrialReader r(source, trial);
  const std::string format = r.cell("yabane_format");
  // Only the exact text of the name, a space and the version is accepted. The same name followed
  // by another version gets the message about another version; any other text is refused as not
  // ours.
  const std::string ours = std::string(webSessionFormatName) + " " + std::to_string(webSessionVersion);
  if (format == ours) return;
  const std::string prefix = std::string(webSessionFormatName) + " ";
  if (format.starts_with(prefix))
    r.fail("yabane_format", Message(YABANE_TEXT("study", "%1 is a version this build does not read (it reads %2); data "
                                                "written by a later yabane needs that yabane to read it"),
                                    {quotedText(format), ours}));
  r.fail("yabane_format", Message(YABANE_TEXT("study", "%1 is not %2: not yabane's web data"), {quotedText(format), ours}));
}

std::vector<Gathered> gather(const WebInput& input) {
  std::vector<Gathered> sessions;
  // Trials whose type does not start with "yabane-" are skipped, so a study's own jsPsych trials
  // may sit between ours. A session trial opens a new group; each later trial of ours joins the
  // last group, and a calibration replaces any earlier one in that group.
  for (Trial& trial : trialsOf(input)) {
    const std::string type = typeOf(trial);
    if (!type.starts_with("yabane-")) continue;
    if (type == sessionType) {
      checkFormat(input.name, trial);
      sessions.push_back({std::move(trial), std::nullopt, {}});
      continue;
    }
    if (type != calibrationType && type != adjustmentType && type != choiceType)
      refuse(input.name, trial, "trial_type", Message(YABANE_TEXT("study", "%1 is no trial of this build"), {quotedText(type)}));
    if (sessions.empty())
      refuse(input.name, trial, "trial_type",
             Message(YABANE_TEXT("study", "a %1 trial before any %2 trial: whose session it is cannot be known"),
                     {quotedText(type), std::string(sessionType)}));
    if (type == calibrationType)
      sessions.back().calibration = std::move(trial);
    else
      sessions.back().trials.push_back(std::move(trial));
  }
  if (sessions.empty())
    throw InputError(input.name, 0, "",
                     Message(YABANE_TEXT("study", "not yabane's web data: no trial of type %1 (jsPsych's JSON or CSV "
                                         "of a web study, or a JATOS results archive, is)"),
                             {std::string(sessionType)}));
  return sessions;
}

// The design the session ran, as its browser recorded it, and its plan's
// number of trials.
struct RanDesign {
  Design design;
  std::string conditionsName;
  std::int64_t trials = 0;
};

RanDesign ranDesign(const TrialReader& r, std::uint64_t seed, const std::string& participant,
                    std::optional<double> pxPerMm) {
  // The design text is parsed as design.json, and its conditions file is looked up by name in the
  // conditions object, which may hold other files too.
  const std::string designText = r.text("design");
  const Json conditions = r.nested("conditions");
  if (!conditions.is_object()) r.fail("conditions", YABANE_TEXT("study", "must be an object of file names and texts"));
  try {
    RanDesign ran{readDesignSettings(designText, "design.json"), "", 0};
    ran.conditionsName = ran.design.conditionsFile;
    const auto text = conditions.find(ran.conditionsName);
    if (text == conditions.end() || !text->is_string())
      r.fail("conditions", Message(YABANE_TEXT("study", "holds no text of the design's conditions file %1"),
                                   {quotedText(ran.conditionsName)}));
    ran.design.conditionsText = text->get<std::string>();
    ran.design.conditions = readConditions(ran.design.conditionsText, ran.conditionsName);
    // The plan is rebuilt from the seed (and, for adjustment, the participant) at the calibrated
    // px per mm if there is one, only to learn how many trials it has. sessionOf compares that
    // count with the rows.
    if (isForcedChoice(ran.design.procedure)) {
      ran.trials = std::int64_t(makeChoicePlan(sizesInPixels(ran.design, pxPerMm ? pxPerMm : ran.design.pxPerMm), seed).size());
    } else {
      ran.trials = std::int64_t(makePlan(sizesInPixels(ran.design, pxPerMm ? pxPerMm : ran.design.pxPerMm), seed, participant).size());
    }
    return ran;
  } catch (const InputError& e) {
    // Errors thrown inside the try are re-raised as a failure of this trial's "design" value.
    r.fail("design", e.message());
  }
}

// "<participant>_<UTC start>" with an optional "-N", as session_files.h
// names a session.
bool isSessionName(const std::string& name, const std::string& participant) {
  // For participant "p1", "p1_12345678T123456Z" and "p1_12345678T123456Z-3" match; "p1_" alone, or
  // a suffix of three digits, does not.
  static const std::regex time(R"(\d{8}T\d{6}Z(-\d{1,2})?)");
  return name.size() > participant.size() + 1 && name.starts_with(participant + "_") &&
         std::regex_match(name.substr(participant.size() + 1), time);
}

template <typename Row>
void checkRow(const std::string& source, const Trial& trial, const Row& row, const SessionRecord& record) {
  // A row is tied to its session by observer, session name and seed. Then rowDifference, the check
  // verifyFile runs, redraws its images and reworks its derived cells, and any difference refuses
  // the input.
  const TrialReader r(source, trial);
  if (row.observer != record.observer)
    r.fail("observer", Message(YABANE_TEXT("study", "%1 is not the session's participant %2"),
                               {quotedText(row.observer), quotedText(record.observer)}));
  if (row.session != record.session)
    r.fail("session", Message(YABANE_TEXT("study", "%1 is not the session %2"), {quotedText(row.session), quotedText(record.session)}));
  if (row.seed != record.seed)
    r.fail("seed", Message(YABANE_TEXT("study", "%1 is not the session's seed %2"),
                           {std::to_string(row.seed), std::to_string(record.seed)}));
  if (const auto difference = rowDifference(row))
    refuse(source, trial, "", Message(YABANE_TEXT("study", "not what was drawn: %1"), {*difference}));
}

ScreenInfo screenOf(const TrialReader& r) {
  ScreenInfo screen;
  screen.name = "web browser";
  // A missing size reads as 0; a present one must be a whole number from 0 to 1000000, so 1920
  // passes and 1920.5 or -1 fails. The negated test also fails a NaN.
  const auto whole = [&](const std::string& key) {
    const double v = r.number(key, 0);
    if (!(v >= 0 && v <= 1e6) || v != std::floor(v)) r.fail(key, YABANE_TEXT("study", "must be a whole number from 0 to 1000000"));
    return int(v);
  };
  screen.width = whole("screen_width");
  screen.height = whole("screen_height");
  screen.devicePixelRatio = r.number("device_pixel_ratio", 1);
  return screen;
}

WebSession sessionOf(const std::string& source, const Gathered& gathered, std::string_view programVersion) {
  const TrialReader r(source, gathered.session);
  WebSession session;
  session.source = source;
  SessionRecord& rec = session.record;
  rec.version = std::string(programVersion);
  rec.qtVersion = "none (a web browser)";
  rec.observer = r.text("participant");
  // The participant is the observer of every row and the start of the session's name, so it must
  // be usable as a file name.
  if (const auto fault = fileNameFault(rec.observer))
    r.fail("participant", Message(YABANE_TEXT("study", "%1 cannot be a file name: %2"), {quotedText(rec.observer), *fault}));
  rec.session = r.text("session");
  if (!isSessionName(rec.session, rec.observer))
    r.fail("session", Message(YABANE_TEXT("study", "%1 is not named as a session is: \"<participant>_<UTC start>\", as "
                                          "%2_20261217T101500Z"),
                              {quotedText(rec.session), rec.observer}));
  session.name = rec.session;
  rec.startUtc = r.text("started_utc");
  if (!isIsoUtc(rec.startUtc))
    r.fail("started_utc", Message(YABANE_TEXT("study", "%1 is not a UTC time as 2026-12-17T10:15:03.250Z"), {quotedText(rec.startUtc)}));
  rec.seed = r.read("seed", readWhole<std::uint64_t>);

  // A calibration trial, when present, supplies px per mm, which may be empty. A value from it is
  // used before the design's, both for the plan and in the record.
  std::optional<double> calibrated;
  if (gathered.calibration) {
    const TrialReader c(source, *gathered.calibration);
    calibrated = c.read("px_per_mm", [](const std::string& t) { return readOptionalNumberIn(t, pxPerMmRange); });
  }
  const RanDesign ran = ranDesign(r, rec.seed, rec.observer, calibrated);
  rec.seedFromDesign = ran.design.seed == rec.seed;
  rec.design = {"design.json", sha256Hex(ran.design.designText), ran.design.designText};
  rec.conditions = {ran.conditionsName, sha256Hex(ran.design.conditionsText), ran.design.conditionsText};
  rec.trials = ran.trials;
  rec.pxPerMm = calibrated ? calibrated : ran.design.pxPerMm;
  // Names where px per mm came from: the calibration if it gave one, else the design if it has
  // one, else none.
  rec.pxPerMmSource = calibrated ? PxPerMmSource::Calibration : ran.design.pxPerMm ? PxPerMmSource::Design : PxPerMmSource::None;
  rec.viewingDistanceMm = ran.design.viewingDistanceMm;
  session.forcedChoice = isForcedChoice(ran.design.procedure);

  std::string data = session.forcedChoice ? choiceHeader() : dataHeader();
  std::string lastTime, firstError;
  for (const Trial& trial : gathered.trials) {
    const TrialReader t(source, trial);
    // A trial that could not start adds no row; it is counted, and only the first such error's
    // text is kept for the note.
    if (t.has("yabane_error")) {
      if (firstError.empty()) firstError = t.cell("yabane_error");
      ++session.notStarted;
      continue;
    }
    const bool choice = typeOf(trial) == choiceType;
    // Every answered trial must be of the kind the design's procedure calls for; a trial of the
    // other kind refuses the session.
    if (choice != session.forcedChoice)
      t.fail("trial_type", Message(YABANE_TEXT("study", "a %1 trial in a session of a design whose procedure is %2"),
                                   {typeOf(trial), std::string(procedureName(ran.design.procedure))}));
    if (choice) {
      const ChoiceRow row = rowOf(t, choiceFileVersions());
      checkRow(source, trial, row, rec);
      data += formatChoiceRow(row);
      // lastTime ends as the last accepted row's time, used as the time of the completed event.
      lastTime = row.timeUtc;
    } else {
      const DataRow row = rowOf(t, dataFileVersions());
      checkRow(source, trial, row, rec);
      data += formatDataRow(row);
      lastTime = row.timeUtc;
    }
    ++session.rows;
  }
  session.dataText = std::move(data);

  std::string note = "run in a web browser (" + (r.has("user_agent") ? r.cell("user_agent") : std::string("its user agent not recorded")) +
                     "), its window " + (r.has("window_width") ? r.cell("window_width") : "?") + " x " +
                     (r.has("window_height") ? r.cell("window_height") : "?") +
                     " CSS px; a page cannot know the screen's name, maker, model, serial number, place or physical "
                     "size; imported from " + source + " by yabane-study import " + std::string(programVersion) +
                     ", whose version the record names";
  if (session.notStarted > 0)
    note += "; " + std::to_string(session.notStarted) + " trials could not start, the first: " + firstError;
  rec.events.push_back({"started", rec.startUtc, 0, screenOf(r), note});
  // The completed event is added only when the answered rows equal the plan's trial count and
  // there is at least one row; trials that could not start do not count toward it.
  if (std::int64_t(session.rows) == rec.trials && session.rows > 0)
    rec.events.push_back({"completed", lastTime, rec.trials, std::nullopt, {}});
  return session;
}

}  // namespace

std::vector<WebInput> webInputsOf(const std::string& fileName, std::string bytes) {
  // Anything that is not a zip is one input under its own name.
  if (!looksLikeZip(bytes)) return {{fileName, std::move(bytes)}};
  static const std::regex dataPath(R"((.*/)?study_result_\d+/comp-result_\d+/data\.txt)");
  std::vector<WebInput> inputs;
  bool any = false;
  for (ZipEntry& entry : readZipArchive(bytes, fileName)) {
    if (!std::regex_match(entry.name, dataPath)) continue;
    any = true;
    // An entry that matches but holds only whitespace still counts as found for the check below,
    // but gives no input.
    if (entry.bytes.find_first_not_of(" \t\r\n") == std::string::npos) continue;  // a component that sent nothing
    inputs.push_back({fileName + ":" + entry.name, std::move(entry.bytes)});
  }
  if (!any)
    throw InputError(fileName, 0, "",
                     YABANE_TEXT("study", "a zip archive, but no JATOS results archive: it holds no "
                                 "study_result_*/comp-result_*/data.txt"));
  return inputs;
}

std::vector<WebSession> importWebSessions(const std::vector<WebInput>& inputs, std::string_view programVersion) {
  std::vector<WebSession> sessions;
  // Maps each session name to the first input that held it, so a repeat in the same input or in
  // another is refused, naming that earlier input.
  std::map<std::string, std::string> seen;  // session name: its input
  for (const WebInput& input : inputs) {
    for (const Gathered& gathered : gather(input)) {
      WebSession session = sessionOf(input.name, gathered, programVersion);
      const auto [at, added] = seen.emplace(session.name, input.name);
      if (!added)
        refuse(input.name, gathered.session, "session",
               Message(YABANE_TEXT("study", "the session %1 is also in %2: give each session once"),
                       {quotedText(session.name), shownText(at->second, shownPathCharacters)}));
      sessions.push_back(std::move(session));
    }
  }
  return sessions;
}

}  // namespace yabane::study
