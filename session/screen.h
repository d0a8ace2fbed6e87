// The screens a session can run on, and whether one of them shows the two
// images side by side, whole, at one stimulus pixel per device pixel.
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

#include "session_record.h"

class QScreen;

namespace yabane::session {

// The space between the two images, in device-independent pixels, as in
// the main window.
inline constexpr int imageGap = 24;

// The screen that --screen counts as `index`, from 0; null when there is none.
QScreen* screenAt(int index);

// "--screen N: ..." when there is no such screen; empty when there is.
std::string screenIndexProblem(int index);

study::ScreenInfo screenInfo(const QScreen& screen, int index);

// The size, in device-independent pixels, of a widget that shows a 400 x 400
// image at 1:1 on a screen of this device pixel ratio.
int imageSide(qreal devicePixelRatio);

// Why the screen cannot show both images whole at 1:1 at every shift up to
// jitterPx (image_placement.h); empty when it can.
std::string fitProblem(const QScreen& screen, int index, int jitterPx = 0);

// Pixels per mm as the screen reports its size; nothing when it reports none.
std::optional<double> reportedPxPerMm(const QScreen& screen);

}  // namespace yabane::session
