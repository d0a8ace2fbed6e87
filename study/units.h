// Sizes on the screen in millimetres and degrees of visual angle.
#pragma once

#include <cmath>
#include <numbers>

namespace yabane::study {

// The visual angle of a size seen from a distance (both in mm), in degrees:
// 2 atan(size / (2 distance)).
inline double visualAngleDeg(double sizeMm, double distanceMm) {
  return 2 * std::atan(sizeMm / (2 * distanceMm)) * 180 / std::numbers::pi;
}

}  // namespace yabane::study
