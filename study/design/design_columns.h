// The columns of a study's own types in its CSV files: the series of a
// trial and the drawing parameters, one column each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters.h"
#include "series.h"
#include "shown_text.h"
#include "table.h"

namespace yabane::study {

template <typename Row>
Column<Row> seriesColumn(std::string_view name, Series Row::*member) {
  return {name, [member](const Row& r) { return std::string(seriesName(r.*member)); },
          [member](Row& r, const std::string& t) {
            const auto series = seriesNamed(t);
            if (!series) throw BadValue{quotedText(t) + " is neither ascending nor descending"};
            r.*member = *series;
          }};
}

// One column per parameter, in the order of parameterInfo, by column name.
template <typename Row>
void appendParameterColumns(std::vector<Column<Row>>& columns, Parameters Row::*member) {
  for (const ParameterInfo& p : parameterInfo) {
    const Parameter which = p.parameter;
    columns.push_back({p.column, [member, which](const Row& r) { return std::to_string((r.*member)[which]); },
                       [member, which](Row& r, const std::string& t) {
                         (r.*member)[which] = readWhole<std::int32_t>(t);
                       }});
  }
}

}  // namespace yabane::study
