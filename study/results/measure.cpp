/*
 * Maps each Measure to its command name and back, and picks out of a summary row or a setting the
 * field that holds that measure, with the value a setting takes when it matches the shaft.
 */
#include "measure.h"

namespace yabane::study {

std::string_view measureName(Measure measure) { return measureNames[static_cast<std::size_t>(measure)]; }

// A linear search in which the matching index becomes the enumerator, so measureNames must list
// the names in the enum's order; an unknown name gives none.
std::optional<Measure> measureNamed(std::string_view name) {
  for (std::size_t i = 0; i < measureNames.size(); ++i)
    if (measureNames[i] == name) return static_cast<Measure>(i);
  return std::nullopt;
}

std::optional<double> measureValue(const SummaryRow& row, Measure measure) {
  switch (measure) {
    case Measure::LengthPx: return row.psePx;
    case Measure::CePx: return row.cePx;
    case Measure::CePct: return row.cePct;
  }
  // Reached only by a value outside the three enumerators.
  return std::nullopt;
}

std::optional<Interval> measureInterval(const SummaryRow& row, Measure measure) {
  switch (measure) {
    case Measure::LengthPx: return row.ci;
    case Measure::CePx: return row.ceCi;
    case Measure::CePct: return row.cePctCi;
  }
  return std::nullopt;
}

std::optional<double> measureValue(const Setting& setting, Measure measure) {
  switch (measure) {
    case Measure::LengthPx: return setting.px;
    case Measure::CePx: return setting.errorPx;
    case Measure::CePct: return setting.errorPct;
  }
  return std::nullopt;
}

double trueValue(Measure measure, std::int32_t shaftLength) {
  return measure == Measure::LengthPx ? double(shaftLength) : 0.0;
}

}  // namespace yabane::study
