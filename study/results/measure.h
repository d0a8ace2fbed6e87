// What a summary's numbers are shown in: the comparison's final length in
// px, the constant error in px (final length - shaft length) or the
// constant error in % of the shaft length. For each measure, a row's value
// and its 95 % t interval, a setting's value and the value of no error, all
// as summary.h computes them, so that a plot picks a measure and draws its
// numbers without a rule of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "summary.h"

namespace yabane::study {

enum class Measure { LengthPx, CePx, CePct };

// The measures' names as a command takes them: "length", "ce", "ce_pct".
inline constexpr std::array<std::string_view, 3> measureNames = {"length", "ce", "ce_pct"};
std::string_view measureName(Measure measure);
std::optional<Measure> measureNamed(std::string_view name);

// The row's PSE, CE or CE in % (none for a shaft of 0).
std::optional<double> measureValue(const SummaryRow& row, Measure measure);
// Its 95 % t interval: ci, ceCi or cePctCi.
std::optional<Interval> measureInterval(const SummaryRow& row, Measure measure);
// The setting's final length, error_px or error_pct.
std::optional<double> measureValue(const Setting& setting, Measure measure);
// The value where a setting equals the shaft: its length, or 0 for an error.
double trueValue(Measure measure, std::int32_t shaftLength);

}  // namespace yabane::study
