/*
 * Turns a JSON design file into a Design and completes it with its conditions. The text is parsed
 * with a callback that rejects a key given twice in one object. Each top-level key is then handed
 * to its reader from a static table, and each reader throws BadKey with the value's key path on a
 * fault. readDesignSettings turns any BadKey into an InputError naming the file and key, then
 * checks that every key given belongs to the chosen procedure and resolves the conditions path.
 * loadDesign reads the conditions and matches the design's block list against them; sizesInPixels
 * and checkSeriesSplit are separate later steps.
 */
#include "design.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "input_error.h"
#include "json_text.h"
#include "read_file.h"
#include "shown_text.h"
#include "table.h"
#include "units.h"

namespace yabane::study {
namespace {

using nlohmann::json;

// A value that is not what its key needs; the reader adds the file.
struct BadKey {
  // The path of the faulty value from the top of the design, such as "web.anonymous" or
  // "staircases[1].min_px", which InputError::atKey turns into the reported location.
  std::string key;
  Message message;
};

std::int64_t whole(const json& value, const std::string& key, std::int64_t low, std::int64_t high) {
  // Built before either test so both faults name the same range, e.g. "a whole number from 1 to
  // 1000" for reps.
  const Message range(YABANE_TEXT("study", "a whole number from %1 to %2"), {std::to_string(low), std::to_string(high)});
  // A JSON float such as 3.0 is not an integer to nlohmann and fails here, even with a whole
  // value.
  if (!value.is_number_integer()) throw BadKey{key, Message(YABANE_TEXT("study", "must be %1"), {range})};
  // A number above the int64 range is stored unsigned: above any high.
  const bool above = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(high);
  // Without the unsigned test, 18446744073709551615 would read as -1 through get<int64_t> and pass
  // a range with a negative low, such as wholeList's ±maxOffsetPx.
  if (above || value.get<std::int64_t>() < low || value.get<std::int64_t>() > high)
    throw BadKey{key, Message(YABANE_TEXT("study", "%1 is not %2"), {value.dump(), range})};
  return value.get<std::int64_t>();
}

// The upper bound is int32's maximum, so the narrowing cast can never truncate; only the lower
// bound varies by key.
std::int32_t whole32(const json& value, const std::string& key, std::int64_t low) {
  return static_cast<std::int32_t>(whole(value, key, low, std::numeric_limits<std::int32_t>::max()));
}

// A size of the screen or the room, within its range (units.h).
double physical(const json& value, const std::string& key, NumberRange range) {
  // Zero and negatives get this message before the range test, so they are not reported as merely
  // out of range.
  if (!value.is_number() || !(value.get<double>() > 0)) throw BadKey{key, YABANE_TEXT("study", "must be a number above 0")};
  if (!range.holds(value.get<double>())) throw BadKey{key, Message(YABANE_TEXT("study", "%1 is not %2"), {value.dump(), rangeText(range)})};
  return value.get<double>();
}

std::string text(const json& value, const std::string& key) {
  if (!value.is_string()) throw BadKey{key, YABANE_TEXT("study", "must be a text in double quotes")};
  return value.get<std::string>();
}

// A text that is handed on whole.
std::string wholeText(const json& value, const std::string& key) {
  std::string t = text(value, key);
  if (t.find('\0') != std::string::npos) throw BadKey{key, nulInText};
  return t;
}

template <typename Enum>
Enum choice(const json& value, const std::string& key, const std::map<std::string, Enum>& names) {
  std::string list;
  // The names are listed in the map's key order, e.g. "\"ascending\", \"both\", \"descending\""
  // for series.
  for (const auto& [name, e] : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  if (value.is_string()) {
    if (const auto found = names.find(value.get<std::string>()); found != names.end()) return found->second;
  }
  // A non-string and an unknown name get the same message, listing every accepted name.
  throw BadKey{key, Message(YABANE_TEXT("study", "must be one of %1"), {list})};
}

// Both ends must be 0 or more and min may equal max, giving a fixed offset; [40, 20] fails at
// start_offset_px[1].
void readOffsets(const json& value, Design& d) {
  if (!value.is_array() || value.size() != 2)
    throw BadKey{"start_offset_px", YABANE_TEXT("study", "must be [min, max], two whole numbers of pixels")};
  d.startOffsetMin = whole32(value[0], "start_offset_px[0]", 0);
  d.startOffsetMax = whole32(value[1], "start_offset_px[1]", 0);
  if (d.startOffsetMax < d.startOffsetMin)
    throw BadKey{"start_offset_px[1]",
                 Message(YABANE_TEXT("study", "the max is below the min %1"), {std::to_string(d.startOffsetMin)})};
}

bool boolean(const json& value, const std::string& key) {
  if (!value.is_boolean()) throw BadKey{key, YABANE_TEXT("study", "must be true or false")};
  return value.get<bool>();
}

void readBlocks(const json& value, Design& d) {
  // An empty list is refused, since an empty blocks vector already means "the conditions file's
  // own order".
  if (!value.is_array() || value.empty()) throw BadKey{"blocks", YABANE_TEXT("study", "must be a list of block names, [\"a\", \"b\"]")};
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string key = "blocks[" + std::to_string(i) + "]";
    std::string name = wholeText(value[i], key);
    // An empty name is reserved: a condition's empty block means the file has no blocks, and
    // blockNames reports that case as {""}.
    if (name.empty()) throw BadKey{key, YABANE_TEXT("study", "a block's name is not empty")};
    // A linear scan of the names kept so far; the first repeat is reported at its own index.
    for (const std::string& before : d.blocks)
      if (before == name) throw BadKey{key, Message(YABANE_TEXT("study", "%1 is listed twice"), {quotedText(name)})};
    d.blocks.push_back(std::move(name));
  }
}

// The browser's settings, {"anonymous": false, "require_one_to_one": true}.
void readWeb(const json& value, Design& d) {
  // Flags not given keep their defaults; each known key maps to the Design member it sets.
  if (!value.is_object()) throw BadKey{"web", YABANE_TEXT("study", "must be an object, { ... }")};
  const std::map<std::string, bool*> flags = {{"anonymous", &d.web.anonymous},
                                              {"require_one_to_one", &d.web.requireOneToOne}};
  for (const auto& [name, v] : value.items()) {
    const auto flag = flags.find(name);
    if (flag == flags.end())
      throw BadKey{"web." + name, Message(YABANE_TEXT("study", "unknown key; the keys are %1"),
                                          {std::string("anonymous, require_one_to_one")})};
    *flag->second = boolean(v, "web." + name);
  }
}

// A list of whole numbers, or of numbers, each element checked by its key
// "name[i]".
std::vector<std::int32_t> wholeList(const json& value, const std::string& key) {
  // An empty list is accepted here; readLevels refuses it for levels_px.
  if (!value.is_array()) throw BadKey{key, YABANE_TEXT("study", "must be a list of whole numbers, [1, 2]")};
  std::vector<std::int32_t> list;
  for (std::size_t i = 0; i < value.size(); ++i)
    list.push_back(static_cast<std::int32_t>(whole(value[i], key + "[" + std::to_string(i) + "]", -maxOffsetPx, maxOffsetPx)));
  return list;
}

std::vector<double> numberList(const json& value, const std::string& key) {
  if (!value.is_array()) throw BadKey{key, YABANE_TEXT("study", "must be a list of numbers, [0.5, 1]")};
  std::vector<double> list;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Any JSON number is accepted; the ranges of these values are left to the procedure's check().
    if (!value[i].is_number()) throw BadKey{key + "[" + std::to_string(i) + "]", YABANE_TEXT("study", "must be a number")};
    list.push_back(value[i].get<double>());
  }
  return list;
}

// A procedure's object: each key read by its reader, then the whole checked
// (staircase.h, quest_plus.h); a fault is named by its path from `key`.
template <typename Settings>
Settings procedureObject(const json& value, const std::string& key, Settings settings,
                         const std::map<std::string, std::function<void(const json&, const std::string&, Settings&)>>& readers) {
  // Starts from the given settings, so keys left out keep their starting values, and each key's
  // reader writes into that copy.
  if (!value.is_object()) throw BadKey{key, YABANE_TEXT("study", "must be an object, { ... }")};
  for (const auto& [name, v] : value.items()) {
    const auto reader = readers.find(name);
    if (reader == readers.end()) {
      std::string keys;
      // The known keys come from the readers' map, so they are listed alphabetically.
      for (const auto& [known, r] : readers) keys += (keys.empty() ? "" : ", ") + known;
      throw BadKey{key + "." + name, Message(YABANE_TEXT("study", "unknown key; the keys are %1"), {keys})};
    }
    reader->second(v, key + "." + name, settings);
  }
  try {
    // The whole is checked only after every key is read, so rules between fields, such as min
    // against max, see the final values.
    check(settings);
  } catch (const ProcedureError& e) {
    // The procedure's own key is prefixed with this object's path, e.g. "staircases[0]" + "." +
    // that key.
    throw BadKey{key + "." + e.key(), e.message()};
  }
  return settings;
}

StaircaseRule staircaseRule(const json& value, const std::string& key) {
  using Reader = std::function<void(const json&, const std::string&, StaircaseRule&)>;
  // Builds a reader for one int32 member; only the type and int32's range are checked here.
  const auto member = [](std::int32_t StaircaseRule::*m) {
    return Reader([m](const json& v, const std::string& k, StaircaseRule& r) {
      // Its range is the rule's, which check() names.
      r.*m = static_cast<std::int32_t>(
          whole(v, k, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    });
  };
  return procedureObject<StaircaseRule>(
      value, key, StaircaseRule{},
      {{"start_px", member(&StaircaseRule::startPx)}, {"up", member(&StaircaseRule::up)},
       {"down", member(&StaircaseRule::down)}, {"step_up_px", member(&StaircaseRule::stepUpPx)},
       {"step_down_px", member(&StaircaseRule::stepDownPx)}, {"min_px", member(&StaircaseRule::minPx)},
       {"max_px", member(&StaircaseRule::maxPx)}, {"trials", member(&StaircaseRule::trials)},
       {"reversals", member(&StaircaseRule::reversals)}});
}

void readStaircases(const json& value, Design& d) {
  if (!value.is_array() || value.empty())
    throw BadKey{"staircases", YABANE_TEXT("study", "must be a list of staircases, [{\"start_px\": 30, ...}, ...]")};
  // Cleared first so the listed staircases replace whatever the settings held rather than being
  // appended to it.
  d.choice.staircases.clear();
  for (std::size_t i = 0; i < value.size(); ++i)
    d.choice.staircases.push_back(staircaseRule(value[i], "staircases[" + std::to_string(i) + "]"));
}

void readQuest(const json& value, Design& d) {
  using Reader = std::function<void(const json&, const std::string&, QuestGrid&)>;
  const auto numbers = [](std::vector<double> QuestGrid::*m) {
    return Reader([m](const json& v, const std::string& k, QuestGrid& g) { g.*m = numberList(v, k); });
  };
  // Starts from defaultQuestGrid(), so a "quest" object giving only "trials" keeps the default
  // grids.
  d.choice.quest = procedureObject<QuestGrid>(
      value, "quest", defaultQuestGrid(),
      {{"levels_px", [](const json& v, const std::string& k, QuestGrid& g) { g.levelsPx = wholeList(v, k); }},
       {"pse_px", numbers(&QuestGrid::psePx)}, {"sigma_px", numbers(&QuestGrid::sigmaPx)},
       {"lapse", numbers(&QuestGrid::lapse)},
       {"trials", [](const json& v, const std::string& k, QuestGrid& g) {
          g.trials = static_cast<std::int32_t>(whole(v, k, 1, maxProcedureTrials));
        }}});
}

void readLevels(const json& value, Design& d) {
  d.choice.levelsPx = wholeList(value, "levels_px");
  if (d.choice.levelsPx.empty()) throw BadKey{"levels_px", YABANE_TEXT("study", "must list at least one level")};
  // Strictly ascending: [-4, 0, 4] passes; [0, 0] fails at levels_px[1] with "0 follows 0".
  for (std::size_t i = 1; i < d.choice.levelsPx.size(); ++i) {
    if (d.choice.levelsPx[i] <= d.choice.levelsPx[i - 1])
      throw BadKey{"levels_px[" + std::to_string(i) + "]",
                   Message(YABANE_TEXT("study", "the levels are in ascending order, each once: %1 follows %2"),
                           {std::to_string(d.choice.levelsPx[i]), std::to_string(d.choice.levelsPx[i - 1])})};
  }
}

using KeyReader = std::function<void(const json&, Design&)>;

const std::map<std::string, KeyReader>& keyReaders() {
  // Built once on first use; a std::map, so designKeys lists the keys in alphabetical order.
  static const std::map<std::string, KeyReader> readers = {
      {"conditions",
       [](const json& v, Design& d) {
         // An empty text passes here but is reported as missing after all keys are read.
         d.conditionsFile = text(v, "conditions");
         // The system would read the path only up to it: another file.
         if (d.conditionsFile.find('\0') != std::string::npos)
           throw BadKey{"conditions", YABANE_TEXT("study", "a path cannot hold the character \\u0000")};
       }},
      {"seed",
       [](const json& v, Design& d) {
         // nlohmann stores non-negative integers as unsigned, so exactly 0 to 2^64 - 1 passes;
         // negatives, floats and larger numbers, which parse as floats, are refused.
         if (!v.is_number_unsigned()) throw BadKey{"seed", YABANE_TEXT("study", "must be a whole number from 0 to 18446744073709551615")};
         d.seed = v.get<std::uint64_t>();
       }},
      {"reps", [](const json& v, Design& d) { d.reps = static_cast<std::int32_t>(whole(v, "reps", 1, maxReps)); }},
      {"series",
       [](const json& v, Design& d) {
         d.series = choice<SeriesChoice>(v, "series",
                                         {{"both", SeriesChoice::Both},
                                          {"ascending", SeriesChoice::Ascending},
                                          {"descending", SeriesChoice::Descending}});
       }},
      {"start_offset_px", readOffsets},
      {"adjust_height", [](const json& v, Design& d) { d.adjustHeight = boolean(v, "adjust_height"); }},
      {"order",
       [](const json& v, Design& d) {
         d.order = choice<Order>(v, "order", {{"random", Order::Random}, {"sequential", Order::Sequential}});
       }},
      {"fine_step_px", [](const json& v, Design& d) { d.fineStepPx = whole32(v, "fine_step_px", 1); }},
      {"coarse_step_px", [](const json& v, Design& d) { d.coarseStepPx = whole32(v, "coarse_step_px", 1); }},
      {"min_view_ms", [](const json& v, Design& d) { d.minViewMs = whole32(v, "min_view_ms", 0); }},
      {"break_every", [](const json& v, Design& d) { d.breakEvery = whole32(v, "break_every", 0); }},
      {"px_per_mm", [](const json& v, Design& d) { d.pxPerMm = physical(v, "px_per_mm", pxPerMmRange); }},
      {"viewing_distance_mm",
       [](const json& v, Design& d) {
         d.viewingDistanceMm = physical(v, "viewing_distance_mm", viewingDistanceMmRange);
       }},
      {"instructions", [](const json& v, Design& d) { d.instructions = wholeText(v, "instructions"); }},
      {"language",
       [](const json& v, Design& d) {
         d.language = choice<Language>(v, "language", {{"ja", Language::Japanese}, {"en", Language::English}});
       }},
      {"show_results", [](const json& v, Design& d) { d.showResults = boolean(v, "show_results"); }},
      {"web", readWeb},
      {"test_side",
       [](const json& v, Design& d) {
         d.testSide = choice<TestSide>(
             v, "test_side", {{"left", TestSide::Left}, {"right", TestSide::Right}, {"balanced", TestSide::Balanced}});
       }},
      {"jitter_px", [](const json& v, Design& d) { d.jitterPx = static_cast<std::int32_t>(whole(v, "jitter_px", 0, maxJitterPx)); }},
      {"series_split",
       [](const json& v, Design& d) {
         d.seriesSplit = choice<SeriesSplit>(
             v, "series_split", {{"equal", SeriesSplit::Equal}, {"allow_unequal", SeriesSplit::AllowUnequal}});
       }},
      {"practice", [](const json& v, Design& d) { d.practice = static_cast<std::int32_t>(whole(v, "practice", 0, maxReps)); }},
      {"blocks", readBlocks},
      {"procedure",
       [](const json& v, Design& d) {
         d.procedure = choice<Procedure>(v, "procedure",
                                         {{"adjustment", Procedure::Adjustment},
                                          {"constant", Procedure::Constant},
                                          {"staircase", Procedure::Staircase},
                                          {"quest", Procedure::Quest}});
       }},
      {"levels_px", readLevels},
      {"staircases", readStaircases},
      {"quest", readQuest},
      {"side",
       [](const json& v, Design& d) {
         d.choice.side = choice<SidePlan>(v, "side",
                                          {{"balanced", SidePlan::Balanced},
                                           {"random", SidePlan::Random},
                                           {"left", SidePlan::Left},
                                           {"right", SidePlan::Right}});
       }},
      {"exposure_ms",
       [](const json& v, Design& d) { d.choice.exposureMs = static_cast<std::int32_t>(whole(v, "exposure_ms", 1, maxExposureMs)); }},
      {"comparison_height_px",
       [](const json& v, Design& d) { d.choice.comparisonHeightPx = whole32(v, "comparison_height_px", 1); }},
      {"block_order",
       [](const json& v, Design& d) {
         d.blockOrder = choice<BlockOrder>(v, "block_order",
                                           {{"listed", BlockOrder::Listed},
                                            {"random", BlockOrder::Random},
                                            {"counterbalanced", BlockOrder::Counterbalanced}});
       }},
  };
  return readers;
}

// Which procedures a key belongs to: none listed, every procedure.
const std::map<std::string, std::vector<Procedure>>& keyProcedures() {
  using enum Procedure;
  // Keys absent from this table, such as "conditions", "seed" or "procedure" itself, are allowed
  // under every procedure.
  static const std::map<std::string, std::vector<Procedure>> procedures = {
      {"series", {Adjustment}},       {"adjust_height", {Adjustment}}, {"order", {Adjustment}},
      {"fine_step_px", {Adjustment}}, {"coarse_step_px", {Adjustment}}, {"test_side", {Adjustment}},
      {"jitter_px", {Adjustment}},    {"series_split", {Adjustment}},  {"practice", {Adjustment}},
      {"blocks", {Adjustment}},       {"block_order", {Adjustment}},   {"show_results", {Adjustment}},
      {"start_offset_px", {Adjustment, Staircase}},
      {"reps", {Adjustment, Constant}},
      {"levels_px", {Constant}},
      {"staircases", {Staircase}},
      {"quest", {Quest}},
      {"side", {Constant, Staircase, Quest}},
      {"exposure_ms", {Constant, Staircase, Quest}},
      {"comparison_height_px", {Constant, Staircase, Quest}},
  };
  return procedures;
}

// Every key belongs to the design's procedure, and the procedure has what it
// needs: nothing given is silently left unused.
void checkProcedureKeys(const json& value, const Design& design) {
  // Runs after every key is read, so design.procedure holds its final value whatever the key
  // order; under the default adjustment, a given "levels_px" is reported as belonging to
  // "constant".
  for (const auto& [key, v] : value.items()) {
    const auto found = keyProcedures().find(key);
    if (found == keyProcedures().end() || std::ranges::find(found->second, design.procedure) != found->second.end())
      continue;
    std::string names;
    for (Procedure p : found->second) names += std::string(names.empty() ? "\"" : ", \"") + std::string(procedureName(p)) + "\"";
    throw BadKey{key, Message(YABANE_TEXT("study", "belongs to the procedure %1, and this design's is \"%2\""),
                              {names, std::string(procedureName(design.procedure))})};
  }
  // readLevels never leaves the list empty, so an empty list here means the key was not given.
  if (design.procedure == Procedure::Constant && design.choice.levelsPx.empty())
    throw BadKey{"levels_px", YABANE_TEXT("study", "missing: the procedure \"constant\" shows the comparison at these levels")};
}

// The JSON text as a value; a key given twice in one object is an error, not
// silently the last one.
json parseJson(std::string_view text, const std::string& fileName) {
  // A raw NUL byte is refused before parsing, with the file's own message.
  checkNoNulByte(text, fileName);
  // One set of keys per open object, as a stack, so the same key may recur in different or nested
  // objects but not twice in one object.
  std::vector<std::set<std::string>> open;
  const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) open.emplace_back();
    if (event == json::parse_event_t::object_end) open.pop_back();
    // The BadKey thrown here leaves json::parse and is turned into an InputError by the second
    // handler below.
    if (event == json::parse_event_t::key && !open.back().insert(parsed.get<std::string>()).second)
      throw BadKey{parsed.get<std::string>(), YABANE_TEXT("study", "given twice")};
    // Returning true keeps every parsed value; the callback only watches.
    return true;
  };
  try {
    return json::parse(text, noteKeys);
  } catch (const json::exception& e) {  // a syntax fault, or a number beyond a double's range
    std::string_view message = e.what();
    // Strips the library's bracketed exception id so the message starts with its description of
    // the fault.
    if (const auto end = message.find("] "); end != std::string::npos) message.remove_prefix(end + 2);
    throw InputError(fileName, 0, "", Message(YABANE_TEXT("study", "not JSON: %1"), {parserMessage(message)}));
  } catch (const BadKey& bad) {
    throw InputError::atKey(fileName, bad.key, bad.message);
  }
}

}  // namespace

Design readDesignSettings(std::string_view jsonText, const std::string& fileName) {
  // Parsed before the object test, so a syntax fault is reported before a wrong top-level type.
  const json value = parseJson(jsonText, fileName);
  if (!value.is_object()) throw InputError(fileName, 0, "", YABANE_TEXT("study", "a design is a JSON object, { ... }"));
  Design design;
  design.file = fileName;
  // The design's exact bytes are kept alongside the parsed settings.
  design.designText = jsonText;
  try {
    // nlohmann::json keeps an object's keys sorted, so keys are read alphabetically and the first
    // fault reported is the first faulty key in that order, not in the file.
    for (const auto& [key, v] : value.items()) {
      const auto reader = keyReaders().find(key);
      if (reader == keyReaders().end()) {
        std::string keys;
        for (const std::string& name : designKeys()) keys += (keys.empty() ? "" : ", ") + name;
        throw BadKey{key, Message(YABANE_TEXT("study", "unknown key; the keys are %1"), {keys})};
      }
      reader->second(v, design);
    }
    // Tested after the loop so it also catches "conditions": "" and not only an absent key.
    if (design.conditionsFile.empty()) throw BadKey{"conditions", YABANE_TEXT("study", "missing: the path of the conditions file")};
    checkProcedureKeys(value, design);
  } catch (const BadKey& bad) {
    throw InputError::atKey(fileName, bad.key, bad.message);
  }
  // Resolved only once the design is valid. "studies/a.json" with "c.csv" gives "studies/c.csv";
  // an absolute conditions path replaces the folder under std::filesystem's operator/.
  design.conditionsFile = (std::filesystem::path(fileName).parent_path() / design.conditionsFile).string();
  return design;
}

// Works on a copy and returns it. Each degree size needs both the viewing distance and pxPerMm; a
// design without degree sizes needs neither. E.g. 3deg at 600 mm and 4 px/mm: 2·600·tan(1.5°) ≈
// 31.42 mm, times 4 ≈ 125.7, giving 126.
Design sizesInPixels(Design design, std::optional<double> pxPerMm) {
  for (Condition& c : design.conditions) {
    for (const auto& [parameter, angle] : c.degrees) {
      const Message where(YABANE_TEXT("study", "condition %1: %2deg"), {quotedText(c.label), formatNumber(angle)});
      const std::string column(info(parameter).option);
      if (!design.viewingDistanceMm)
        throw InputError(design.conditionsFile, 0, column,
                         Message(YABANE_TEXT("study", "%1 needs the design's viewing_distance_mm"), {where}));
      if (!pxPerMm)
        throw InputError(
            design.conditionsFile, 0, column,
            Message(YABANE_TEXT("study", "%1 needs the screen's pixels per mm: the design's px_per_mm or a calibration"), {where}));
      const double px = std::round(2 * *design.viewingDistanceMm * std::tan(angle / 2 * std::numbers::pi / 180) * *pxPerMm);
      // Written as a negated test so a non-finite result is refused as well as one above int32's
      // maximum.
      if (!(px <= std::numeric_limits<std::int32_t>::max()))
        throw InputError(design.conditionsFile, 0, column,
                         Message(YABANE_TEXT("study", "%1 is beyond any length in pixels"), {where}));
      // Overwrites the start value the parameter held while its size was in degrees.
      c.parameters[parameter] = static_cast<std::int32_t>(px);
    }
    // Cleared so the conditions hold only pixels afterwards and a second call changes nothing.
    c.degrees.clear();
  }
  return design;
}

std::vector<std::string> designKeys() {
  std::vector<std::string> keys;
  // The readers' map is ordered, so the keys come out alphabetically.
  for (const auto& [name, reader] : keyReaders()) keys.push_back(name);
  return keys;
}

// Where the design's own reps is the count, its key; else the conditions
// file's column.
void checkSeriesSplit(const Design& design) {
  // Only a design running both series with an equal split needs an even count per condition.
  if (design.series != SeriesChoice::Both || design.seriesSplit == SeriesSplit::AllowUnequal) return;
  for (const Condition& c : design.conditions) {
    const std::int32_t n = design.repsOf(c);
    // Under the default of 4, a condition without its own reps always passes; a design reps of 5
    // fails at its first condition.
    if (n % 2 == 0) continue;
    const Message message(YABANE_TEXT("study", "condition %1 has %2 trials, which do not split equally into ascending and "
                                      "descending series; give an even number, or allow one more of either series "
                                      "with the design's \"series_split\": \"allow_unequal\""),
                          {quotedText(c.label), std::to_string(n)});
    // The fault is reported where the count came from: the condition's own reps in the conditions
    // file, else the design's "reps" key.
    if (c.reps) throw InputError(design.conditionsFile, 0, "reps", message);
    throw InputError::atKey(design.file, "reps", message);
  }
}

namespace {

// The design's list of blocks names each block of the conditions once.
void checkBlocks(const Design& design) {
  // With no list, the blocks keep the order in which the conditions file first names them.
  if (design.blocks.empty()) return;
  const std::vector<std::string> inFile = blockNames(design.conditions);
  // blockNames reports a file without blocks as {""}, so a block list has nothing to order.
  if (inFile == std::vector<std::string>{""})
    throw InputError::atKey(design.file, "blocks", YABANE_TEXT("study", "the conditions file has no 'block' column"));
  // Both directions are checked; readBlocks already refuses duplicates, so a design that passes
  // lists each block of the file exactly once.
  for (std::size_t i = 0; i < design.blocks.size(); ++i) {
    if (std::ranges::find(inFile, design.blocks[i]) == inFile.end())
      throw InputError::atKey(design.file, "blocks[" + std::to_string(i) + "]",
                              Message(YABANE_TEXT("study", "%1 is no block of the conditions file"), {quotedText(design.blocks[i])}));
  }
  for (const std::string& block : inFile) {
    if (std::ranges::find(design.blocks, block) == design.blocks.end())
      throw InputError::atKey(design.file, "blocks",
                              Message(YABANE_TEXT("study", "the block %1 is not listed"), {quotedText(block)}));
  }
}

}  // namespace

Design loadDesign(const std::string& path) {
  Design design;
  // The test is case-sensitive: "a.JSON" is read as a conditions file.
  if (path.ends_with(".json")) {
    design = readDesignSettings(readInput(path), path);
  } else {
    // A conditions file alone: both names are the same path and every setting keeps its default.
    design.file = design.conditionsFile = path;
  }
  // Read only after the settings, since the path comes from the design when there is one.
  design.conditionsText = readInput(design.conditionsFile);
  design.conditions = readConditions(design.conditionsText, design.conditionsFile);
  // Checked after the conditions are read, since the blocks come from their rows; degree sizes are
  // left unconverted here.
  checkBlocks(design);
  return design;
}

// Each name is the text the design's reader accepts for that value, e.g. SeriesChoice::Both gives
// "both".
std::string_view seriesChoiceName(SeriesChoice series) {
  switch (series) {
    case SeriesChoice::Both: return "both";
    case SeriesChoice::Ascending: return "ascending";
    case SeriesChoice::Descending: return "descending";
  }
  // Reached only by a value outside the enum's listed ones.
  return "";
}

// Any value other than Random gives "sequential".
std::string_view orderName(Order order) { return order == Order::Random ? "random" : "sequential"; }

// Any value other than English gives "ja", the default language.
std::string_view languageName(Language language) { return language == Language::English ? "en" : "ja"; }

std::string_view testSideName(TestSide side) {
  switch (side) {
    case TestSide::Left: return "left";
    case TestSide::Right: return "right";
    case TestSide::Balanced: return "balanced";
  }
  return "";
}

std::string_view seriesSplitName(SeriesSplit split) {
  return split == SeriesSplit::Equal ? "equal" : "allow_unequal";
}

std::string_view blockOrderName(BlockOrder order) {
  switch (order) {
    case BlockOrder::Listed: return "listed";
    case BlockOrder::Random: return "random";
    case BlockOrder::Counterbalanced: return "counterbalanced";
  }
  return "";
}

}  // namespace yabane::study
