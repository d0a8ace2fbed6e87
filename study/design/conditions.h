// A conditions file: CSV with a header row, then one row per condition.
//
// Columns: "condition" (the label: required, safe as a file name, kept in
// Unicode NFC, and naming a file of its own also where a file system ignores
// case or normalisation; see unicode_name.h), optional "reps" (how many
// trials of the condition a plan holds, 1 to maxReps), optional "block" (the
// block the condition's trials are run in, named by a label's rules; every
// row names one where the column is given), and any of the
// parameters by the renderer's option names ("shaft-length", "fin-angle",
// "kind", ...). A cell holds the text a person
// types into the window and is converted by the window's rule, failing with
// the window's message; "kind" and "colour" take what the renderer's options
// take, an item's name or its index. A size in pixels may instead be given
// in degrees of visual angle, as "3deg" (above 0, below 180): it is turned
// into whole pixels once the screen and the viewing distance are known
// (design.h, sizesInPixels). An empty cell or an absent column takes the
// window's start value (for "reps", the design's default).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parameters.h"

namespace yabane::study {

inline constexpr std::int32_t maxReps = 1000;

struct Condition {
  std::string label;
  std::optional<std::int32_t> reps;  // nothing: the design's default
  Parameters parameters;
  std::string block;  // empty: the file has no blocks
  // Sizes given in degrees of visual angle, not yet in pixels; their
  // parameters hold the start values until then.
  std::map<Parameter, double> degrees;
  friend bool operator==(const Condition&, const Condition&) = default;
};

// The conditions of a file's text, in file order. Throws InputError naming
// the file, the line and the column of the first fault: text that is not
// CSV, a column that is unknown or given twice, a row with another number of
// fields than the header, a cell that holds a NUL byte, a missing or unsafe
// label, a label that names the same file as one before it, a cell that does
// not convert, or a file without conditions.
std::vector<Condition> readConditions(std::string_view text, const std::string& fileName);

// The blocks the conditions name, each once, in the order they first
// appear; {""}, one unnamed block, for conditions without blocks.
std::vector<std::string> blockNames(const std::vector<Condition>& conditions);

// The list of the columns a conditions file may have, for messages and help.
std::string conditionColumns();

}  // namespace yabane::study
