// A study's design: its conditions and how a plan is made from them.
//
// A design is either a conditions file alone (every setting at its default)
// or a JSON design file, an object with these keys, each optional but the
// first:
//   conditions           path of the conditions file, relative to the design file
//   seed                 whole number 0 to 2^64 - 1; absent: a fresh one per plan
//   reps                 repetitions of a condition whose row has none (4)
//   series               "both" (default), "ascending" or "descending"
//   start_offset_px      [min, max], 0 <= min <= max ([20, 40])
//   adjust_height        whether the observer adjusts the height too (false)
//   order                "random" (default) or "sequential"
//   fine_step_px         1;  coarse_step_px  10 (each 1 or more)
//   min_view_ms          500 (0 or more)
//   break_every          0 = never (0 or more)
//   px_per_mm            the screen's pixels per mm, 0.01 to 1000, optional
//   viewing_distance_mm  from the eye to the screen in mm, 1 to 1000000, optional
//                        (ranges wider than any screen or room, in which
//                        every size derived from a 32-bit length in pixels
//                        is a finite number of mm and degrees; units.h)
//   instructions         text shown before the first trial (no NUL), optional
//   language             "ja" (default) or "en": the session's own texts
//   show_results         whether the closing screen shows the observer's
//                        results (false)
//   test_side            "left" (default), "right" or "balanced"
//   jitter_px            each image shifted by up to this many pixels (0)
//   series_split         "equal" (default) or "allow_unequal"
//   practice             practice trials before the first block (0)
//   blocks               the blocks' order, by name, optional
//   block_order          "listed" (default), "random" or "counterbalanced"
//   procedure, levels_px, staircases, quest, side, exposure_ms,
//   comparison_height_px  forced choice (procedure.h)
// A key not listed, a value of the wrong type or out of its range, or a key
// given twice is an InputError naming the file and the key's path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conditions.h"
#include "procedure.h"

namespace yabane::study {

// jitter_px at most: beyond any screen.
inline constexpr std::int32_t maxJitterPx = 1000;

enum class SeriesChoice { Both, Ascending, Descending };
enum class Order { Random, Sequential };
enum class Language { Japanese, English };
enum class TestSide { Left, Right, Balanced };
enum class SeriesSplit { Equal, AllowUnequal };
enum class BlockOrder { Listed, Random, Counterbalanced };

struct Design {
  std::string file;            // as named: the JSON design, or the conditions file alone
  std::string designText;      // the JSON design's bytes; empty for a conditions file alone
  std::string conditionsFile;  // the conditions file's path, resolved against the design's folder
  std::string conditionsText;  // its bytes
  std::vector<Condition> conditions;

  std::optional<std::uint64_t> seed;
  std::int32_t reps = 4;
  SeriesChoice series = SeriesChoice::Both;
  std::int32_t startOffsetMin = 20, startOffsetMax = 40;
  bool adjustHeight = false;
  Order order = Order::Random;
  std::int32_t fineStepPx = 1, coarseStepPx = 10;
  std::int32_t minViewMs = 500;
  std::int32_t breakEvery = 0;
  std::optional<double> pxPerMm, viewingDistanceMm;
  std::optional<std::string> instructions;
  Language language = Language::Japanese;
  bool showResults = false;
  TestSide testSide = TestSide::Left;
  std::int32_t jitterPx = 0;
  SeriesSplit seriesSplit = SeriesSplit::Equal;
  std::int32_t practice = 0;
  std::vector<std::string> blocks;  // as given; empty: as listed in the conditions file
  BlockOrder blockOrder = BlockOrder::Listed;
  Procedure procedure = Procedure::Adjustment;
  ForcedChoice choice;  // a forced-choice procedure's settings (procedure.h)
  // A study run in a browser (the page of `yabane-study web`): whether a
  // participant may start without an id in the address, and whether a
  // trial that cannot show one image pixel per device pixel is refused.
  struct Web {
    bool anonymous = false;
    bool requireOneToOne = false;
  } web;

  // A condition's number of trials: its own reps, else the design's.
  std::int32_t repsOf(const Condition& c) const { return c.reps.value_or(reps); }
};

// The settings of a JSON design's text, without reading its conditions:
// conditionsFile is the "conditions" value resolved against fileName's
// folder. Throws InputError.
Design readDesignSettings(std::string_view json, const std::string& fileName);

// The design at the path: a JSON design when the name ends in ".json",
// else a conditions file alone. Reads the conditions file. Throws InputError
// for bad input and for a file that cannot be read.
Design loadDesign(const std::string& path);

// Throws InputError where a condition's trials do not split equally over
// both series and the design does not allow it. A new plan is made only of
// a design that passes; one made before the rule (a session resumed) is
// not refused.
void checkSeriesSplit(const Design& design);

// The design with every size given in degrees (conditions.h) in whole
// pixels for a screen of pxPerMm, seen from the design's viewing distance:
// size = 2 d tan(angle / 2) in mm, times pxPerMm, rounded. Throws
// InputError naming the conditions file, the condition and the column
// where a size is in degrees and the design gives no viewing_distance_mm or
// there is no pxPerMm, or the size is beyond a 32-bit length.
Design sizesInPixels(Design design, std::optional<double> pxPerMm);

// Every key a JSON design may hold, in alphabetical order.
std::vector<std::string> designKeys();

std::string_view seriesChoiceName(SeriesChoice series);
std::string_view orderName(Order order);
std::string_view languageName(Language language);  // "ja", "en"
std::string_view testSideName(TestSide side);
std::string_view seriesSplitName(SeriesSplit split);
std::string_view blockOrderName(BlockOrder order);

}  // namespace yabane::study
