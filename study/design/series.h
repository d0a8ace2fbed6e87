// The two series of the method of adjustment: the comparison starts shorter
// than the shaft and is lengthened (ascending), or starts longer and is
// shortened (descending).
#pragma once

#include <optional>
#include <string_view>

namespace yabane::study {

enum class Series { Ascending, Descending };

// "ascending" or "descending".
constexpr std::string_view seriesName(Series series) {
  return series == Series::Ascending ? "ascending" : "descending";
}

constexpr std::optional<Series> seriesNamed(std::string_view name) {
  if (name == "ascending") return Series::Ascending;
  if (name == "descending") return Series::Descending;
  return std::nullopt;
}

}  // namespace yabane::study
