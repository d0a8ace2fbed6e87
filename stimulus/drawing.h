// The two drawings. Both read every parameter from the controls at the moment
// they need it, paint through the canvas operations only, and leave the pen
// and brush of their image's canvas for the next drawing of that image.
//
// A text that is not an integer raises EConvertError where it is read: the
// drawing ends there, keeps what it has painted, and so does every drawing it
// runs inside.
#pragma once

#include "canvas.h"
#include "controls.h"

namespace yabane {

// The test drawing into image1: the comparison's start values through the
// spin boxes, clearing, the reads, the figure of the chosen kind (inward,
// outward, stacked, Brentano; any other kind is only cleared), the switch to
// 24 bits per pixel, and finally the window's comparison drawing,
// form.Button2Click().
void Button1Click(Controls& form, Image& image1);

// The comparison drawing into image2: a rectangle of the spin boxes' size
// centred on (200, 200), filled with the interior grey and framed with the
// shaft's frame settings.
void Button2Click(const Controls& form, Image& image2);

}  // namespace yabane
