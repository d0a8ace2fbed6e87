// The columns that forced-choice plans and data files share (choice_plan.h).
#pragma once

#include "choice_plan.h"
#include "shown_text.h"

namespace yabane::study {

// Writes the member with procedureName, and reads a cell only by matching it against the three
// forced-choice procedures, so any other procedure name or text throws BadValue with the cell
// quoted.
template <typename Row>
Column<Row> procedureColumn(std::string_view name, Procedure Row::*member) {
  return {name, [member](const Row& r) { return std::string(procedureName(r.*member)); },
          [member](Row& r, const std::string& t) {
            for (Procedure p : {Procedure::Constant, Procedure::Staircase, Procedure::Quest}) {
              if (t == procedureName(p)) {
                r.*member = p;
                return;
              }
            }
            throw BadValue{Message(YABANE_TEXT("study", "%1 is not a forced-choice procedure (constant, staircase, quest)"),
                                   {quotedText(t)})};
          }};
}

template <typename Row>
Column<Row> optionalWholeColumn(std::string_view name, std::optional<std::int32_t> Row::*member) {
  return {name, [member](const Row& r) { return r.*member ? std::to_string(*(r.*member)) : std::string(); },
          [member](Row& r, const std::string& t) {
            // An empty cell reads as no value, and no value writes as an empty cell; any other
            // cell must parse with readWhole.
            r.*member = t.empty() ? std::nullopt : std::optional(readWhole<std::int32_t>(t));
          }};
}

// A staircase's number, empty for none (0).
template <typename Row>
Column<Row> staircaseColumn(std::string_view name, std::int32_t Row::*member) {
  return {name, [member](const Row& r) { return r.*member == 0 ? std::string() : std::to_string(r.*member); },
          [member](Row& r, const std::string& t) {
            // An empty cell reads as 0, but a written "0" or any negative number throws, so 0 only
            // ever appears in a file as an empty cell: "" gives 0, "2" gives 2, "0" and "-1"
            // throw.
            r.*member = t.empty() ? 0 : readWhole<std::int32_t>(t);
            if (r.*member < 0 || (!t.empty() && r.*member == 0))
              throw BadValue{Message(YABANE_TEXT("study", "%1 is not a staircase's number, 1 or more"), {quotedText(t)})};
          }};
}

}  // namespace yabane::study
