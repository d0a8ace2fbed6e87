// Where a trial's two images go on the observer's screen. Nothing around
// them may serve as a ruler: the window's background is the images' own
// (so no square edge shows), the test is on the trial's side, and each image
// is moved by the trial's shift, so that neither the images' edges nor
// their places tell a length.
#pragma once

#include <QRect>
#include <QSize>

#include "plan.h"

namespace yabane::session {

struct ImagePlacement {
  QRect test, comparison;  // in the window's device-independent pixels
};

// The images' two places, side by side and centred in a window of this
// size, `side` device-independent pixels square, each moved by its shift
// (stimulus pixels, one per device pixel, so divided by the device pixel
// ratio). The space between the two places is imageGap wider by twice the
// largest shift, so that images shifted toward each other never overlap.
ImagePlacement placeImages(QSize window, int side, qreal devicePixelRatio, int jitterPx, const study::Trial& trial);
// The same with the test on `testSide` and the comparison on the other,
// each moved by its own shift.
ImagePlacement placeImages(QSize window, int side, qreal devicePixelRatio, int jitterPx, study::Side testSide,
                           study::Shift testShift, study::Shift comparisonShift);

// The least window that holds both images at any shift up to jitterPx.
QSize spaceForImages(int side, qreal devicePixelRatio, int jitterPx);

}  // namespace yabane::session
