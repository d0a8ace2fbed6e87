// Slanted wide strokes whose band bounds are long straight lines across the
// raster, the cases where the arithmetic of a stroke's rows is most strained:
// a table of adversarial ones and a seeded random sweep. The stroke test
// holds their rows against the extended arithmetic, the canvas reference
// test their pixels against the reference canvas.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "canvas.h"

namespace yabane::teststroke {

inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct StrokeCase {
  Point from, to;
  std::int32_t width;
};

inline std::string describe(const StrokeCase& s) {
  std::ostringstream o;
  o << "stroke (" << s.from.x << ", " << s.from.y << ") to (" << s.to.x << ", " << s.to.y << "), width "
    << s.width;
  return o.str();
}

// Strokes whose bounds are long straight lines that cross the raster: from
// the ends of 32-bit coordinates at shallow and steep slopes, along whole
// directions (3-4-5) from far away, as wide as 2^31 with an edge through the
// raster, and thin ones of either width parity on the raster itself.
inline const std::vector<StrokeCase>& adversarialStrokes() {
  static const std::vector<StrokeCase> cases = {
      {{kMin, 199}, {kMax, 201}, 9},
      {{kMin, 0}, {kMax, 399}, 2},
      {{kMax, 200}, {kMin, 203}, 400},
      {{199, kMin}, {201, kMax}, 9},
      {{0, kMin}, {399, kMax}, 3},
      {{-2147483448, -2147483448}, {kMax, kMax}, 2},
      {{kMax, kMin}, {kMin + 400, kMax}, 57},
      {{200 - 1500000000, 200 - 2000000000}, {500, 600}, 51},
      {{200 + 1200000000, 200 - 1600000000}, {-100, 600}, 50},
      {{-1073741623, kMin}, {-1073741623 + 1000, kMax}, kMax},
      {{kMin, 1073742023}, {kMax, 1073742023 - 999}, kMax - 1},
      {{0, 0}, {399, 1}, 2},
      {{0, 0}, {1, 399}, 3},
      {{-5, 400}, {405, -1}, 7},
      {{-1000000, 200}, {1000000, 201}, 1200},
      {{300, -70000}, {301, 70000}, 4},
  };
  return cases;
}

// Slanted strokes from a point of the raster's neighbourhood out to either
// side along a random direction, each end up to 2^31 away, in widths from 2
// to 2^31 - 1.
inline std::vector<StrokeCase> randomStrokes(std::uint64_t seed, int count) {
  std::mt19937_64 rng(seed);
  auto between = [&](std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
  };
  auto clamp32 = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax)); };
  std::vector<StrokeCase> strokes;
  while (static_cast<int>(strokes.size()) < count) {
    const std::int64_t reach = std::int64_t{1} << between(1, 16);
    const std::int64_t dx = between(-reach, reach), dy = between(-reach, reach);
    if (dx == 0 || dy == 0) continue;
    const std::int64_t cx = between(-50, 450), cy = between(-50, 450);
    const std::int64_t most = std::max(std::llabs(dx), std::llabs(dy));
    auto scale = [&] { return between(0, (std::int64_t{1} << between(0, 31)) / most); };
    const std::int64_t back = scale(), ahead = scale();
    const std::int32_t width = static_cast<std::int32_t>(
        between(0, 3) == 0 ? between(2, kMax) : between(0, 1) ? between(2, 12) : between(13, 900));
    strokes.push_back({{clamp32(cx - back * dx), clamp32(cy - back * dy)},
                       {clamp32(cx + ahead * dx), clamp32(cy + ahead * dy)},
                       width});
  }
  return strokes;
}

}  // namespace yabane::teststroke
