// Sizes on the screen in millimetres and degrees of visual angle.
#pragma once

#include <cmath>
#include <numbers>

#include "number_range.h"

namespace yabane::study {

// The visual angle of a size seen from a distance (both in mm), in degrees:
// 2 atan(size / (2 distance)).
inline double visualAngleDeg(double sizeMm, double distanceMm) {
  return 2 * std::atan(sizeMm / (2 * distanceMm)) * 180 / std::numbers::pi;
}

// The screen's pixels per millimetre and the viewing distance that a study
// takes: wider than any screen or laboratory (from a wall of LEDs 10 mm
// apart to 25,400 pixels per inch; from 1 mm to 1 km), and narrow enough that
// every size derived from a 32-bit length in pixels (at most 2^32 px) is a
// finite number of millimetres and degrees.
inline constexpr NumberRange pxPerMmRange{0.01, 1000};
inline constexpr NumberRange viewingDistanceMmRange{1, 1'000'000};

}  // namespace yabane::study
