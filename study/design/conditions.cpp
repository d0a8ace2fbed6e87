/*
 * Reads a conditions CSV file into Condition values. The header comes first: each column name maps
 * to a role (the label, reps, block or one parameter), and unknown or repeated names, or a missing
 * 'condition' column, throw InputError. Each later row is then converted cell by cell according to
 * its column's role. The converters throw BadValue with only a message, which readConditions wraps
 * with the file, line and column. Each label is finally checked against the earlier ones for
 * clashes as a file name.
 */
#include "conditions.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <variant>

#include "csv.h"
#include "errors.h"
#include "file_name.h"
#include "input_error.h"
#include "int_text.h"
#include "radio_items.h"
#include "table.h"
#include "unicode_name.h"

namespace yabane::study {
namespace {

struct Label {};
struct Reps {};
struct Block {};
using Role = std::variant<Label, Reps, Block, Parameter>;

// What a header names, or nothing for an unknown column.
std::optional<Role> roleOf(std::string_view name) {
  // Names match exactly, with case; a parameter's column is named by its option.
  if (name == "condition") return Label{};
  if (name == "reps") return Reps{};
  if (name == "block") return Block{};
  for (const ParameterInfo& p : parameterInfo) {
    if (name == p.option) return p.parameter;
  }
  return std::nullopt;
}

// A cell that does not convert, with the window's message (the cell shown as
// messages show it); the reader adds where it stands.
std::int32_t convertText(const std::string& cell) {
  const auto value = parseInt(cell);
  if (!value) throw BadValue{reportText(notAnIntegerMessage(shownText(cell)))};
  return *value;
}

std::int32_t convertItem(std::span<const std::string_view> items, const std::string& cell) {
  // The message offers the items' names and the numbers 0 to size - 1; three items give "0-2".
  if (const auto index = radioItem(items, cell)) return *index;
  // As radioItemChoices() words it, its "or" translated.
  std::string names;
  for (const std::string_view item : items) names += (names.empty() ? "" : ", ") + std::string(item);
  throw BadValue{Message(YABANE_TEXT("study", "%1 is none of %2 or 0-%3"), {quotedText(cell), names, std::to_string(items.size() - 1)})};
}

std::int32_t convertParameter(Parameter p, const std::string& cell) {
  // Kind and Colour take item names; every other parameter takes an integer.
  if (p == Parameter::Kind) return convertItem(kindItems, cell);
  if (p == Parameter::Colour) return convertItem(colourItems, cell);
  return convertText(cell);
}

// A size in pixels given in degrees of visual angle: "3deg", "0.5deg".
bool isDegrees(Parameter p, const std::string& cell) {
  // Only parameters measured in pixels accept the "deg" suffix; in any other column such a cell
  // goes to convertText and fails there.
  return info(p).unit == pixelsUnit && cell.ends_with("deg");
}

double convertDegrees(const std::string& cell) {
  // Drops the three letters of "deg". A cell of just "deg" leaves an empty number and throws.
  // from_chars must consume the whole number, and the range excludes both ends: "0.5deg" gives
  // 0.5, while "0deg" and "180deg" throw. A NaN fails the range test too.
  const std::string number = cell.substr(0, cell.size() - 3);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || error != std::errc() || end != number.data() + number.size() || !(value > 0 && value < 180))
    throw BadValue{Message(YABANE_TEXT("study", "%1 is not an angle in degrees above 0 and below 180, as 3deg"), {quotedText(cell)})};
  return value;
}

std::int32_t convertReps(const std::string& cell) {
  const std::int32_t reps = convertText(cell);
  if (reps < 1 || reps > maxReps)
    throw BadValue{Message(YABANE_TEXT("study", "%1 is not a number of repetitions from 1 to %2"), {quotedText(cell), std::to_string(maxReps)})};
  return reps;
}

// The label in NFC, safe as a file name as it stands and as it is kept. A
// block's name follows the same rule.
std::string convertLabel(const std::string& cell, MessageText what = YABANE_TEXT("study", "a condition needs a label")) {
  // The raw cell is checked first and composed to NFC only if it passes; the composed label is
  // then checked again. Any error quotes the cell as it was written.
  if (cell.empty()) throw BadValue{what};
  std::optional<Message> problem = fileNameFault(cell);
  const std::string label = problem ? cell : nfc(cell);
  if (!problem) problem = fileNameFault(label);  // composing may lengthen it
  if (problem) throw BadValue{Message(YABANE_TEXT("study", "%1 cannot be a file name: %2"), {quotedText(cell), *problem})};
  return label;
}

// A label and the line it is on.
struct LabelAt {
  std::string label;
  std::size_t line;
};

// Throws unless the label names a file of its own, also where a file system
// ignores case or Unicode normalisation; `seen` holds the labels before it
// by sameFileKey.
void checkSameFile(const LabelAt& label, std::map<std::string, LabelAt>& seen, const std::string& fileName) {
  // The first label with a key is stored and passes. A later one with the same key throws: an
  // identical label gets "also the label", and a different spelling gets the file-system message.
  // Both name the line of the earlier label.
  const auto [before, added] = seen.emplace(sameFileKey(label.label), label);
  if (added) return;
  const std::string line = std::to_string(before->second.line);
  const std::string shown = quotedText(label.label);
  if (before->second.label == label.label)
    throw InputError(fileName, label.line, "condition",
                     Message(YABANE_TEXT("study", "%1 is also the label on line %2"), {shown, line}));
  throw InputError(fileName, label.line, "condition",
                   Message(YABANE_TEXT("study", "%1 names the same file as %2 on line %3 on a file system that ignores case or "
                                       "Unicode normalisation"),
                           {shown, quotedText(before->second.label), line}));
}

std::vector<Role> readHeader(const CsvRecord& header, const std::string& fileName) {
  std::vector<Role> roles;
  std::map<std::string, bool> seen;
  for (const std::string& name : header.fields) {
    const auto role = roleOf(name);
    if (!role)
      throw InputError(fileName, header.line, name,
                       Message(YABANE_TEXT("study", "unknown column; the columns are %1"), {conditionColumns()}));
    // operator[] inserts false for a name not seen before, so the first occurrence passes.
    if (seen[name]) throw InputError(fileName, header.line, name, YABANE_TEXT("study", "the column is given twice"));
    seen[name] = true;
    roles.push_back(*role);
  }
  if (!seen["condition"]) throw InputError(fileName, header.line, "", YABANE_TEXT("study", "no 'condition' column"));
  return roles;
}

}  // namespace

std::vector<std::string> blockNames(const std::vector<Condition>& conditions) {
  std::vector<std::string> names;
  for (const Condition& c : conditions)
    if (std::ranges::find(names, c.block) == names.end()) names.push_back(c.block);
  return names;
}

std::string conditionColumns() {
  std::string names = "condition, reps, block";
  for (const ParameterInfo& p : parameterInfo) names += ", " + std::string(p.option);
  return names;
}

std::vector<Condition> readConditions(std::string_view text, const std::string& fileName) {
  const std::vector<CsvRecord> records = readRecords(text, fileName);
  const std::vector<Role> roles = readHeader(records.front(), fileName);
  const std::vector<std::string>& names = records.front().fields;
  // A header with no rows under it throws.
  if (records.size() == 1) throw InputError(fileName, records.front().line, "", YABANE_TEXT("study", "no conditions under the header"));

  std::vector<Condition> conditions;
  std::map<std::string, LabelAt> labels;
  for (std::size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    // Each row's field count and NUL characters are checked before any of its cells is converted.
    checkFieldCount(record, roles.size(), fileName);
    checkNoNul(record, names, fileName);
    Condition condition;
    for (std::size_t i = 0; i < roles.size(); ++i) {
      const std::string& cell = record.fields[i];
      try {
        // The label and block are converted even when their cell is empty, so an empty cell in
        // either throws. Any other empty cell is skipped and keeps its default.
        if (std::holds_alternative<Label>(roles[i])) {
          condition.label = convertLabel(cell);
        } else if (std::holds_alternative<Block>(roles[i])) {
          condition.block =
              convertLabel(cell, YABANE_TEXT("study", "every condition needs a block where the file has a 'block' column"));
        } else if (cell.empty()) {
          continue;  // the start value, or the design's reps
        } else if (std::holds_alternative<Reps>(roles[i])) {
          condition.reps = convertReps(cell);
        } else if (const Parameter p = std::get<Parameter>(roles[i]); isDegrees(p, cell)) {
          // A value in degrees is kept apart from the pixel parameters.
          condition.degrees[p] = convertDegrees(cell);
        } else {
          condition.parameters[p] = convertParameter(p, cell);
        }
      } catch (const BadValue& bad) {
        throw InputError(fileName, record.line, names[i], bad.message);
      }
    }
    // Runs after all of the row's cells have converted, so a bad cell is reported before a
    // clashing label.
    checkSameFile({condition.label, record.line}, labels, fileName);
    conditions.push_back(std::move(condition));
  }
  return conditions;
}

}  // namespace yabane::study
