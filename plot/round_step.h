// The step between an axis's ticks: a round number (1, 2 or 5 times a power
// of ten) that cuts the span from low to high into about six steps.
#pragma once

#include <cmath>

namespace yabane::plot {

inline double roundStep(double low, double high) {
  const double raw = (high - low) / 6, magnitude = std::pow(10, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
}

}  // namespace yabane::plot
