// The columns of a study's own types in its CSV files: the series of a
// trial and the drawing parameters, one column each.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "parameters.h"
#include "plan.h"
#include "radio_items.h"
#include "series.h"
#include "shown_text.h"
#include "table.h"

namespace yabane::study {

template <typename Row>
Column<Row> seriesColumn(std::string_view name, Series Row::*member) {
  return {name, [member](const Row& r) { return std::string(seriesName(r.*member)); },
          [member](Row& r, const std::string& t) {
            const auto series = seriesNamed(t);
            if (!series) throw BadValue{Message(YABANE_TEXT("study", "%1 is neither ascending nor descending"), {quotedText(t)})};
            r.*member = *series;
          }};
}

// How a file writes the radio groups' parameters (kind, colour): by their
// items' indices, as version 1 files did, or by the renderer's item names.
enum class Items { ByIndex, ByName };

// One column per parameter, in the order of parameterInfo, by column name.
// By name, a radio group's value is its item's name, and reads back from the
// name or the index (a value beyond the items is written as its number).
template <typename Row>
void appendParameterColumns(std::vector<Column<Row>>& columns, Parameters Row::*member, Items items = Items::ByIndex) {
  for (const ParameterInfo& p : parameterInfo) {
    const Parameter which = p.parameter;
    if (items == Items::ByName && !p.items.empty()) {
      const std::span<const std::string_view> names = p.items;
      columns.push_back({p.column,
                         [member, which, names](const Row& r) {
                           const std::int32_t v = (r.*member)[which];
                           return v >= 0 && std::size_t(v) < names.size() ? std::string(names[std::size_t(v)])
                                                                          : std::to_string(v);
                         },
                         [member, which, names](Row& r, const std::string& t) {
                           const auto item = radioItem(names, t);
                           (r.*member)[which] = item ? *item : readWhole<std::int32_t>(t);
                         }});
      continue;
    }
    columns.push_back({p.column, [member, which](const Row& r) { return std::to_string((r.*member)[which]); },
                       [member, which](Row& r, const std::string& t) {
                         (r.*member)[which] = readWhole<std::int32_t>(t);
                       }});
  }
}

// A yes/no flag as 1 or 0.
template <typename Row>
Column<Row> flagColumn(std::string_view name, bool Row::*member) {
  return {name, [member](const Row& r) { return std::string(r.*member ? "1" : "0"); },
          [member](Row& r, const std::string& t) {
            if (t != "0" && t != "1") throw BadValue{Message(YABANE_TEXT("study", "%1 is neither 1 nor 0"), {quotedText(t)})};
            r.*member = t == "1";
          }};
}

template <typename Row>
Column<Row> sideColumn(std::string_view name, Side Row::*member) {
  return {name, [member](const Row& r) { return std::string(r.*member == Side::Left ? "left" : "right"); },
          [member](Row& r, const std::string& t) {
            if (t != "left" && t != "right") throw BadValue{Message(YABANE_TEXT("study", "%1 is neither left nor right"), {quotedText(t)})};
            r.*member = t == "left" ? Side::Left : Side::Right;
          }};
}

// One coordinate of a shift.
template <typename Row>
Column<Row> shiftColumn(std::string_view name, Shift Row::*member, std::int32_t Shift::*coordinate) {
  return {name, [member, coordinate](const Row& r) { return std::to_string((r.*member).*coordinate); },
          [member, coordinate](Row& r, const std::string& t) {
            (r.*member).*coordinate = readWhole<std::int32_t>(t);
          }};
}

// A text that may be empty.
inline std::string readAnyText(const std::string& text) { return text; }

// What version 2 of the plan and of the data file added to a trial: whether
// it is practice, its block, the test's side and the images' shifts.
template <typename Row>
std::vector<Column<Row>> trialPlacementColumns(bool Row::*practice, std::string Row::*block, Side Row::*side,
                                               Shift Row::*test, Shift Row::*comparison) {
  return {flagColumn("practice", practice),
          textColumn("block", block, readAnyText),
          sideColumn("test_side", side),
          shiftColumn("test_shift_x", test, &Shift::x),
          shiftColumn("test_shift_y", test, &Shift::y),
          shiftColumn("comparison_shift_x", comparison, &Shift::x),
          shiftColumn("comparison_shift_y", comparison, &Shift::y)};
}

}  // namespace yabane::study
