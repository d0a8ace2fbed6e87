// The design reader on any JSON text, and the conditions reader on the
// conditions file it names.
//
// Input: the design's text, then optionally a NUL byte and the conditions
// file's text; without one, the conditions are a fixed small file.
//
// Oracles: each reader gives a value or throws InputError, nothing else; an
// error names the right file (the design, or the conditions file the design
// resolves) and, for text that is not JSON, a line within the text; accepted
// settings are within their ranges (px_per_mm and viewing_distance_mm those
// of units.h), the conditions file is resolved against
// the design's folder and its path holds no NUL (which would cut it short),
// and the settings written out as a design read back the same.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "design.h"
#include "input_checks.h"
#include "input_error.h"
#include "units.h"

namespace {

using namespace yabane::study;
using yabane::fuzz::fail;

constexpr const char* kFile = "lab/design.json";
constexpr std::string_view kConditions = "condition,kind,fin-angle\ninward-15,inward,15\noutward-30,1,30\n";

// Every setting of the design as a JSON design naming conditionsFile as it
// stands.
std::string written(const Design& d) {
  nlohmann::json j = {
      {"conditions", d.conditionsFile},
      {"reps", d.reps},
      {"series", seriesChoiceName(d.series)},
      {"start_offset_px", {d.startOffsetMin, d.startOffsetMax}},
      {"adjust_height", d.adjustHeight},
      {"order", orderName(d.order)},
      {"fine_step_px", d.fineStepPx},
      {"coarse_step_px", d.coarseStepPx},
      {"min_view_ms", d.minViewMs},
      {"break_every", d.breakEvery},
  };
  if (d.seed) j["seed"] = *d.seed;
  if (d.pxPerMm) j["px_per_mm"] = *d.pxPerMm;
  if (d.viewingDistanceMm) j["viewing_distance_mm"] = *d.viewingDistanceMm;
  if (d.instructions) j["instructions"] = *d.instructions;
  j["language"] = languageName(d.language);
  j["show_results"] = d.showResults;
  j["test_side"] = testSideName(d.testSide);
  j["jitter_px"] = d.jitterPx;
  j["series_split"] = seriesSplitName(d.seriesSplit);
  j["practice"] = d.practice;
  if (!d.blocks.empty()) j["blocks"] = d.blocks;
  j["block_order"] = blockOrderName(d.blockOrder);
  return j.dump();
}

bool sameSettings(const Design& a, const Design& b) {
  return a.conditionsFile == b.conditionsFile && a.seed == b.seed && a.reps == b.reps && a.series == b.series &&
         a.startOffsetMin == b.startOffsetMin && a.startOffsetMax == b.startOffsetMax &&
         a.adjustHeight == b.adjustHeight && a.order == b.order && a.fineStepPx == b.fineStepPx &&
         a.coarseStepPx == b.coarseStepPx && a.minViewMs == b.minViewMs && a.breakEvery == b.breakEvery &&
         a.pxPerMm == b.pxPerMm && a.viewingDistanceMm == b.viewingDistanceMm && a.instructions == b.instructions &&
         a.language == b.language && a.showResults == b.showResults && a.testSide == b.testSide &&
         a.jitterPx == b.jitterPx && a.seriesSplit == b.seriesSplit && a.practice == b.practice &&
         a.blocks == b.blocks && a.blockOrder == b.blockOrder;
}

bool within(const std::optional<double>& v, NumberRange range) { return !v || range.holds(*v); }

void checkAccepted(const Design& d, const std::string& text) {
  if (d.file != kFile || d.designText != text) fail("the design does not keep its file and text:", text);
  if (!d.conditionsFile.starts_with("lab/") && !d.conditionsFile.starts_with("/"))
    fail("the conditions file is not resolved against the design's folder:", d.conditionsFile);
  if (d.conditionsFile.find('\0') != std::string::npos) fail("accepted a conditions path that the system cuts short:", text);
  const bool inRange = d.reps >= 1 && d.reps <= maxReps && d.startOffsetMin >= 0 &&
                       d.startOffsetMin <= d.startOffsetMax && d.fineStepPx >= 1 && d.coarseStepPx >= 1 &&
                       d.minViewMs >= 0 && d.breakEvery >= 0 && d.jitterPx >= 0 && d.jitterPx <= maxJitterPx &&
                       d.practice >= 0 && d.practice <= maxReps && within(d.pxPerMm, pxPerMmRange) &&
                       within(d.viewingDistanceMm, viewingDistanceMmRange);
  if (!inRange) fail("accepted a setting out of its range:", text);
  // At the root, the path resolves to itself.
  const std::string again = written(d);
  yabane::fuzz::checkReadsBack("the design", again, [&](const std::string& t) {
    return sameSettings(readDesignSettings(t, "design.json"), d);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string json(input.substr(0, split));
  const std::string conditions(split == std::string_view::npos ? kConditions : input.substr(split + 1));

  Design design;
  try {
    design = readDesignSettings(json, kFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkJsonMessage(e.what(), kFile, json);
    return 0;
  }
  checkAccepted(design, json);
  try {
    design.conditions = readConditions(conditions, design.conditionsFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkCsvMessage(e.what(), design.conditionsFile, conditions);
  }
  return 0;
}
