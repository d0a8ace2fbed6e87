// The rows of a slanted wide stroke (stroke.h). Its band's four bounds are
// followed in double along straight lines, each with an error bound, and the
// extended arithmetic decides a row only where that bound leaves a pixel in
// doubt. A bound that fell short of the real difference would let double
// decide a pixel the extended arithmetic puts elsewhere: here every row of
// adversarial and of random strokes holds the double values against the
// extended ones, and the rows' pixels against those the extended arithmetic
// gives. canvas_reference_test.cpp compares the same kinds of strokes with
// the reference canvas pixel for pixel.
#include "stroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "extended.h"
#include "slanted_strokes.h"

namespace yabane::geometry {
namespace {

using teststroke::adversarialStrokes;
using teststroke::describe;
using teststroke::randomStrokes;
using teststroke::StrokeCase;

std::vector<StrokeCase> allStrokes() {
  std::vector<StrokeCase> strokes = adversarialStrokes();
  const std::vector<StrokeCase> random = randomStrokes(0x5717e5eedULL, 3000);
  strokes.insert(strokes.end(), random.begin(), random.end());
  return strokes;
}

// The slanted band of a stroke whose rows meet the raster and that does not
// cover it whole; none otherwise.
std::optional<SlantedBand> bandOf(const StrokeShape& s) {
  if (!s.slanted() || s.firstRow > s.lastRow || coversRaster(s)) return std::nullopt;
  return SlantedBand(s);
}

TEST(SlantedBandTest, DoubleBoundsLieWithinTheirErrorOfTheExtendedOnes) {
  ensureExtendedMode();
  long rows = 0;
  double largestDifference = 0;
  for (const StrokeCase& k : allStrokes()) {
    const StrokeShape s = strokeShape(k.from, k.to, k.width);
    const auto band = bandOf(s);
    if (!band) continue;
    for (i64 row = s.firstRow; row <= s.lastRow; ++row) {
      const SlantedBand::Bounds b = band->estimates(row);
      const SlantedBand::ExactBounds e = band->exactBounds(row);
      const struct {
        const char* name;
        Estimate estimate;
        long double exact;
      } bounds[] = {{"lower projection", b.projectionLo, e.projectionLo},
                    {"lower distance", b.distanceLo, e.distanceLo},
                    {"upper projection", b.projectionHi, e.projectionHi},
                    {"upper distance", b.distanceHi, e.distanceHi}};
      for (const auto& [name, estimate, exact] : bounds) {
        const long double difference = fabsl(static_cast<long double>(estimate.value) - exact);
        largestDifference = std::max(largestDifference, static_cast<double>(difference));
        ASSERT_LE(difference, static_cast<long double>(estimate.err))
            << describe(k) << ", row " << row << ", " << name << ": double " << estimate.value << ", extended "
            << static_cast<double>(exact);
      }
      ++rows;
    }
  }
  // The sweep reaches many rows, and double and extended do differ on some:
  // an error bound of nothing would fail.
  EXPECT_GT(rows, 200000);
  EXPECT_GT(largestDifference, 0);
}

// The run of a row as the extended arithmetic alone gives it: both caps'
// chords and the band between the four bounds, clamped as the conversion
// clamps.
PixelRun extendedRun(const StrokeShape& s, const SlantedBand& band, i64 row) {
  PixelRun run;
  for (const auto& [cx, cy] : {std::pair{s.ax, s.ay}, std::pair{s.bx, s.by}}) {
    const i64 h = halfChord(s, 2 * row + 1 - cy);
    if (h >= 0) run.widenByHalfPixels(cx - h, cx + h);
  }
  const SlantedBand::ExactBounds e = band.exactBounds(row);
  const long double lo = std::max(e.projectionLo, e.distanceLo), hi = std::min(e.projectionHi, e.distanceHi);
  if (lo <= hi) {
    const long double l = std::clamp(lo, -8.0L, 808.0L), h = std::clamp(hi, -8.0L, 808.0L);
    run.widen(static_cast<i64>(std::ceil((l - 1) / 2)), static_cast<i64>(std::floor((h - 1) / 2)));
  }
  return run;
}

TEST(SlantedBandTest, EveryRowCoversThePixelsOfTheExtendedBounds) {
  ensureExtendedMode();
  for (const StrokeCase& k : allStrokes()) {
    const StrokeShape s = strokeShape(k.from, k.to, k.width);
    const auto band = bandOf(s);
    if (!band) continue;
    for (i64 row = s.firstRow; row <= s.lastRow; ++row) {
      const PixelRun got = band->run(row), want = extendedRun(s, *band, row);
      const i64 left = std::max<i64>(got.left, 0), right = std::min(got.right, lastColumn);
      const i64 wantLeft = std::max<i64>(want.left, 0), wantRight = std::min(want.right, lastColumn);
      if (left > right && wantLeft > wantRight) continue;
      ASSERT_TRUE(left == wantLeft && right == wantRight)
          << describe(k) << ", row " << row << ": pixels " << left << ".." << right << ", extended " << wantLeft
          << ".." << wantRight;
    }
  }
}

}  // namespace
}  // namespace yabane::geometry
