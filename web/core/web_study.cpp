/*
 * Implements the three classes of web_study.h, which stand between the page's JSON and the study
 * core. WebStudy writes the design and its files into a fresh folder of the in-memory file system,
 * loads the design there and converts its sizes to pixels; about and plan then answer from that
 * design. WebChoiceSession takes a constructed WebStudy and a seed, makes a forced-choice plan
 * once, and advances it one answer at a time: preview reports the step an answer would give
 * without taking it, and respond both records the row and takes the answer. WebAdjustment holds
 * the length and height the page moves, and turns them, with a plan row and the page's fields,
 * into a data file row. Constructors keep their failure text in error_, and methods return through
 * web::answer.
 */
#include "web_study.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "choice_file.h"
#include "choice_plan.h"
#include "data_file.h"
#include "input_error.h"
#include "plan.h"
#include "shown_text.h"
#include "web_text.h"

namespace yabane::web {
namespace {

using nlohmann::json;

// A folder of the in-memory file system per study, so that no study reads
// another's files.
std::string freshFolder() {
  // Never reset, so each study in the module's life gets its own folder: /studies/1, then
  // /studies/2. mkdir's result is ignored, since /studies already exists after the first call.
  static int count = 0;
  const std::string folder = "/studies/" + std::to_string(++count);
  ::mkdir("/studies", 0700);
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// Writes the file at `name` inside `folder`, its folders made; a name that
// would leave the folder is refused.
void writeInside(const std::string& folder, const std::string& name, const std::string& text) {
  // Refuses an empty name, an absolute one, and any with ".." as a whole path component at the
  // start, middle or end. Names such as "a..b" or "..x" pass, because only whole components match.
  if (name.empty() || name.front() == '/' || name == ".." || name.starts_with("../") || name.find("/../") != std::string::npos ||
      name.ends_with("/.."))
    throw std::runtime_error("'" + study::shownText(name, study::shownPathCharacters) +
                             "': a study's file is named by a path inside its folder");
  // Makes each parent folder in turn: "img/a/b.png" makes folder/img and then folder/img/a. A
  // mkdir on a folder that already exists simply fails and is ignored.
  for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
    ::mkdir((folder + "/" + name.substr(0, slash)).c_str(), 0700);
  std::ofstream out(folder + "/" + name, std::ios::binary);
  out << text;
  // Reports a failed open as well, since flushing a stream that never opened also fails.
  if (!out.flush()) throw std::runtime_error("cannot write " + name + " into the in-memory file system");
}

// Runs the design's reader inside the folder, so that its messages name
// the files as the design does ("design.json", "conditions.csv").
study::Design loadInside(const std::string& folder, const std::string& file) {
  // Enters the folder so the design's relative names resolve inside it. The working directory goes
  // back to "/" on success and on any exception, so later calls start from the root.
  if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter the study's folder");
  try {
    study::Design design = study::loadDesign(file);
    ::chdir("/");
    return design;
  } catch (...) {
    ::chdir("/");
    throw;
  }
}

// from_chars into an unsigned 64-bit value rejects a sign, spaces, overflow and trailing text:
// "12a" fails the end check and "-1" fails outright. The empty check reports "" with the same
// message.
std::uint64_t seedOf(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("seed " + study::quotedText(text) + " is not a whole number from 0 to 18446744073709551615");
  return seed;
}

// An absent value becomes JSON null rather than a number.
json optionalNumber(const std::optional<double>& v) { return v ? json(*v) : json(nullptr); }

// Each QUEST field is null when the step has no mode or no mean estimate.
json stepJson(const study::ChoiceStep& step) {
  return {{"reversal", step.reversal},
          {"quest_pse_mode", step.mode ? json(step.mode->psePx) : json(nullptr)},
          {"quest_pse_mean", step.mean ? json(step.mean->psePx) : json(nullptr)},
          {"quest_sigma_mode", step.mode ? json(step.mode->sigmaPx) : json(nullptr)},
          {"quest_sigma_mean", step.mean ? json(step.mean->sigmaPx) : json(nullptr)}};
}

// Matches only the exact lowercase names the page sends.
study::Answer answerNamed(const std::string& name) {
  if (name == "longer") return study::Answer::Longer;
  if (name == "shorter") return study::Answer::Shorter;
  throw std::runtime_error(study::quotedText(name) + " is neither longer nor shorter");
}

study::Side sideNamed(const std::string& name) {
  if (name == "left") return study::Side::Left;
  if (name == "right") return study::Side::Right;
  throw std::runtime_error(study::quotedText(name) + " is neither left nor right");
}

// A row's fields given by the page (index.mjs: adjustment.row's fields).
struct Fields {
  study::SessionRecord record;
  std::int64_t rtMs = 0;
  std::string testSha256, comparisonSha256, timeUtc;
  double devicePixelRatio = 1;
  std::int32_t testX = 0, testY = 0, comparisonX = 0, comparisonY = 0;
};

// A key that is missing or null gives a default: empty text, an absent optional, 0 for a whole
// number and 1 for devicePixelRatio. The seed must be a JSON string, which keeps all 64 bits.
Fields fieldsOf(const std::string& fieldsJson) {
  const json f = json::parse(fieldsJson);
  Fields out;
  const auto text = [&](const char* key) { return f.contains(key) && !f[key].is_null() ? f[key].get<std::string>() : std::string(); };
  const auto number = [&](const char* key) -> std::optional<double> {
    if (!f.contains(key) || f[key].is_null()) return std::nullopt;
    return f[key].get<double>();
  };
  const auto whole = [&](const char* key) -> std::int64_t {
    const auto v = number(key);
    if (!v) return 0;
    // 9007199254740991 is 2^53 - 1, the largest integer a JavaScript number holds exactly. NaN,
    // infinities and fractions are refused.
    if (!std::isfinite(*v) || std::trunc(*v) != *v || std::fabs(*v) > 9007199254740991.0)
      throw std::runtime_error(std::string(key) + ": not a whole number");
    return std::int64_t(*v);
  };
  out.record.observer = text("observer");
  out.record.session = text("session");
  out.record.seed = f.contains("seed") && !f["seed"].is_null() ? seedOf(text("seed")) : 0;
  out.record.pxPerMm = number("pxPerMm");
  out.record.viewingDistanceMm = number("viewingDistanceMm");
  out.rtMs = whole("rtMs");
  out.testSha256 = text("testSha256");
  out.comparisonSha256 = text("comparisonSha256");
  out.timeUtc = text("timeUtc");
  out.devicePixelRatio = number("devicePixelRatio").value_or(1);
  out.testX = std::int32_t(whole("testX"));
  out.testY = std::int32_t(whole("testY"));
  out.comparisonX = std::int32_t(whole("comparisonX"));
  out.comparisonY = std::int32_t(whole("comparisonY"));
  return out;
}

// A cell of the page's row as its text in the file: a number in decimal,
// null empty, a flag 1 or 0.
std::string cellText(const json& v) {
  // A whole float loses its fraction, so 12.0 becomes "12" as the column readers expect, while
  // 12.5 keeps the JSON library's text.
  if (v.is_null()) return {};
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
  if (v.is_number_integer()) return v.dump();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (std::trunc(d) == d && std::fabs(d) < 9.3e18) return std::to_string(std::int64_t(d));
    return v.dump();
  }
  throw std::runtime_error("a trial's cell is a number, a text or null");
}

// The planned trial of the page's object in the plan file's columns, read
// by the plan file's own readers.
study::Trial trialOfPlanRow(const std::string& planRowJson) {
  // Each column of the newest plan version must be present and is read by that column's own
  // reader. Keys the columns do not name are ignored, and a BadValue is rethrown with the column's
  // name.
  const json cells = json::parse(planRowJson);
  study::Trial trial;
  for (const auto& column : study::planVersions().back().columns) {
    const std::string name(column.name);
    if (!cells.contains(name)) throw std::runtime_error("the trial has no column '" + name + "'");
    try {
      column.read(trial, cellText(cells[name]));
    } catch (const study::BadValue& bad) {
      throw std::runtime_error("the trial's column '" + name + "': " + bad.message.english());
    }
  }
  return trial;
}

}  // namespace

// Writes the page's files first and design.json last, so a "design.json" key in filesJson is
// overwritten. A NaN pxPerMm means the page gave no calibration, and the design's own value is
// used.
WebStudy::WebStudy(const std::string& designText, const std::string& filesJson, double pxPerMm) {
  error_ = failure([&] {
    const std::string folder = freshFolder();
    const json files = json::parse(filesJson);
    for (const auto& [name, text] : files.items()) writeInside(folder, name, text.get<std::string>());
    writeInside(folder, "design.json", designText);
    study::Design design = loadInside(folder, "design.json");
    const std::optional<double> calibration = std::isnan(pxPerMm) ? design.pxPerMm : std::optional(pxPerMm);
    design_ = study::sizesInPixels(std::move(design), calibration);
  });
}

// The seed is sent as a string so JavaScript keeps every bit of a 64-bit value, and optional
// settings become null.
std::string WebStudy::about() const {
  return web::answer([&] {
    const study::Design& d = *design_;
    json conditions = json::array();
    for (const study::Condition& c : d.conditions)
      conditions.push_back({{"label", c.label}, {"parameters", parametersJson(c.parameters)}});
    json settings = {
        {"minViewMs", d.minViewMs},
        {"breakEvery", d.breakEvery},
        {"fineStepPx", d.fineStepPx},
        {"coarseStepPx", d.coarseStepPx},
        {"adjustHeight", d.adjustHeight},
        {"jitterPx", d.jitterPx},
        {"exposureMs", d.choice.exposureMs ? json(*d.choice.exposureMs) : json(nullptr)},
        {"testSide", std::string(study::testSideName(d.testSide))},
        {"language", std::string(study::languageName(d.language))},
        {"instructions", d.instructions ? json(*d.instructions) : json(nullptr)},
        {"showResults", d.showResults},
        {"practice", d.practice},
        {"seed", d.seed ? json(std::to_string(*d.seed)) : json(nullptr)},
        {"pxPerMm", optionalNumber(d.pxPerMm)},
        {"viewingDistanceMm", optionalNumber(d.viewingDistanceMm)},
        {"anonymous", d.web.anonymous},
        {"requireOneToOne", d.web.requireOneToOne},
    };
    return json{{"procedure", std::string(study::procedureName(d.procedure))},
                {"settings", settings},
                {"conditions", conditions}};
  });
}

// The seed, the series split and the participant's block order are all checked before any trial is
// made. Both procedures answer with the same four keys, each in its own plan format.
std::string WebStudy::plan(const std::string& seedText, const std::string& participant) const {
  return web::answer([&] {
    const study::Design& design = *design_;
    const std::uint64_t seed = seedOf(seedText);
    study::checkSeriesSplit(design);
    if (const auto problem = study::blockOrderFault(design, participant))
      throw study::InputError(design.file, 0, "", *problem);
    json parameters = json::array();
    if (study::isForcedChoice(design.procedure)) {
      const std::vector<study::ChoiceTrial> trials = study::makeChoicePlan(design, seed);
      for (const auto& t : trials) parameters.push_back(parametersJson(t.parameters));
      return json{{"seed", std::to_string(seed)},
                  {"csv", study::formatChoicePlan(trials)},
                  {"counts", study::choicePlanCounts(design, trials)},
                  {"parameters", parameters}};
    }
    const std::vector<study::Trial> trials = study::makePlan(design, seed, participant);
    for (const auto& t : trials) parameters.push_back(parametersJson(t.parameters));
    return json{{"seed", std::to_string(seed)},
                {"csv", study::formatPlan(trials)},
                {"counts", study::planCounts(design, trials)},
                {"parameters", parameters}};
  });
}

// The plan is made once, here, from the seed. Any error leaves progress_ empty and its message in
// error_.
WebChoiceSession::WebChoiceSession(const WebStudy& study, const std::string& seed, const std::string& participant) {
  error_ = failure([&] {
    const study::Design& design = study.design();
    if (!study::isForcedChoice(design.procedure)) throw std::runtime_error("the design measures by adjustment");
    study::checkSeriesSplit(design);
    if (const auto problem = study::blockOrderFault(design, participant))
      throw study::InputError(design.file, 0, "", *problem);
    progress_.emplace(design, study::makeChoicePlan(design, seedOf(seed)));
  });
}

// Gives only the current trial, as a one-row choice plan, along with the comparison length the
// page draws.
std::string WebChoiceSession::trial() const {
  return web::answer([&] {
    if (finished()) throw std::runtime_error("the session has no trial left");
    const study::ChoiceTrial& t = progress_->trial();
    return json{{"csv", study::formatChoicePlan({t})},
                {"parameters", parametersJson(t.parameters)},
                {"extra", {{"comparison_length", study::comparisonLengthOf(t)}}}};
  });
}

// Const, so the plan does not advance; the page can show what an answer would do before committing
// it.
std::string WebChoiceSession::preview(const std::string& given) const {
  return web::answer([&] {
    if (finished()) throw std::runtime_error("the session has no trial left");
    return stepJson(progress_->preview(answerNamed(given)));
  });
}

std::string WebChoiceSession::answer(const std::string& given) {
  return web::answer([&] {
    if (finished()) throw std::runtime_error("the session has no trial left");
    return stepJson(progress_->answer(answerNamed(given)));
  });
}

// A click on the side where the comparison is shown means the comparison was judged longer. For
// example, with the comparison on the right, "right" gives Longer. The step comes from preview so
// the row records it, and the answer is taken only after the row's text is built, so an exception
// leaves the session where it was.
std::string WebChoiceSession::respond(const std::string& side, const std::string& fieldsJson) {
  return web::answer([&] {
    if (finished()) throw std::runtime_error("the session has no trial left");
    const study::Side response = sideNamed(side);
    const Fields fields = fieldsOf(fieldsJson);
    const study::ChoiceTrial& t = progress_->trial();
    const study::Answer given = response == t.comparisonSide ? study::Answer::Longer : study::Answer::Shorter;
    const study::ChoiceStep step = progress_->preview(given);
    study::ChoiceRow row = study::choiceRowOf(t, fields.record, response, step);
    row.rtMs = fields.rtMs;
    row.testSha256 = fields.testSha256;
    row.comparisonSha256 = fields.comparisonSha256;
    row.devicePixelRatio = fields.devicePixelRatio;
    row.timeUtc = fields.timeUtc;
    const std::string csv = study::choiceHeader() + study::formatChoiceRow(row);
    progress_->answer(given);
    return json{{"step", stepJson(step)}, {"csv", csv}};
  });
}

// Starts the adjustment at the given length and height. The step sizes and the height flag are
// kept for each move.
WebAdjustment::WebAdjustment(std::int32_t length, std::int32_t height, std::int32_t fineStepPx,
                             std::int32_t coarseStepPx, bool adjustHeight)
    : adjustment_(length, height), fineStepPx_(fineStepPx), coarseStepPx_(coarseStepPx), adjustHeight_(adjustHeight) {}

// A coarse move uses coarseStepPx and a fine one uses fineStepPx. The move's result goes back as
// JSON, and an unknown direction throws with the four accepted names.
std::string WebAdjustment::step(const std::string& direction, bool coarse) {
  return web::answer([&] {
    static const std::pair<const char*, study::Direction> names[] = {{"longer", study::Direction::Longer},
                                                                     {"shorter", study::Direction::Shorter},
                                                                     {"taller", study::Direction::Taller},
                                                                     {"lower", study::Direction::Lower}};
    for (const auto& [name, d] : names) {
      if (direction == name) return json(adjustment_.move(d, coarse ? coarseStepPx_ : fineStepPx_, adjustHeight_));
    }
    throw std::runtime_error(study::quotedText(direction) + " is none of longer, shorter, taller, lower");
  });
}

// Builds the row from the planned trial, the session record and the current adjustment, then
// overwrites the page's own fields. It answers the header and the row together as one CSV text.
std::string WebAdjustment::row(const std::string& planRowJson, const std::string& fieldsJson) const {
  return web::answer([&] {
    const Fields fields = fieldsOf(fieldsJson);
    study::DataRow row = study::confirmedRow(trialOfPlanRow(planRowJson), fields.record, adjustment_);
    row.rtMs = fields.rtMs;
    row.testSha256 = fields.testSha256;
    row.comparisonSha256 = fields.comparisonSha256;
    row.devicePixelRatio = fields.devicePixelRatio;
    row.timeUtc = fields.timeUtc;
    row.testX = fields.testX;
    row.testY = fields.testY;
    row.comparisonX = fields.comparisonX;
    row.comparisonY = fields.comparisonY;
    return json(study::dataHeader() + study::formatDataRow(row));
  });
}

}  // namespace yabane::web
