/*
 * Converts jitter and shifts from stimulus pixels to logical pixels and centres the two image
 * squares, with a gap of imageGap plus twice the jitter between them.
 */
#include "image_placement.h"

#include <cmath>

#include "screen.h"

namespace yabane::session {
namespace {

// Stimulus pixels as device-independent pixels, rounded away from zero so
// that no shift is less than the jitter allows for.
int logical(int stimulusPixels, qreal devicePixelRatio) {
  const double v = stimulusPixels / devicePixelRatio;
  // The 1e-9 absorbs division error. For example, 3 at ratio 1.5 gives exactly 2, 3 at ratio 2
  // gives 1.5 → 2, and −3 at ratio 2 gives −2.
  return int(v < 0 ? std::floor(v + 1e-9) : std::ceil(v - 1e-9));
}

}  // namespace

QSize spaceForImages(int side, qreal devicePixelRatio, int jitterPx) {
  const int jitter = logical(jitterPx, devicePixelRatio);
  // The width allows the jitter once on each outer side and twice in the gap: side 400 and jitter
  // 10 give 800 + imageGap + 40.
  return {2 * side + imageGap + 4 * jitter, side + 2 * jitter};
}

ImagePlacement placeImages(QSize window, int side, qreal devicePixelRatio, int jitterPx, const study::Trial& trial) {
  return placeImages(window, side, devicePixelRatio, jitterPx, trial.testSide, trial.testShift, trial.comparisonShift);
}

ImagePlacement placeImages(QSize window, int side, qreal devicePixelRatio, int jitterPx, study::Side testSide,
                           study::Shift testShift, study::Shift comparisonShift) {
  const int jitter = logical(jitterPx, devicePixelRatio);
  // Only the gap's jitter counts in the centred width; the outer jitter falls into the margins.
  const int left = (window.width() - (2 * side + imageGap + 2 * jitter)) / 2;
  const int right = left + side + imageGap + 2 * jitter;
  const int top = (window.height() - side) / 2;
  const auto at = [&](int x, study::Shift shift) {
    return QRect(x + logical(shift.x, devicePixelRatio), top + logical(shift.y, devicePixelRatio), side, side);
  };
  const bool testLeft = testSide == study::Side::Left;
  return {at(testLeft ? left : right, testShift), at(testLeft ? right : left, comparisonShift)};
}

}  // namespace yabane::session
