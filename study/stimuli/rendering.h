// The two images of a condition, each drawn on a fresh canvas, so that the
// pixels depend on nothing but the values given: the same values draw the
// same images in the window's start-up drawing, the command-line renderer,
// an exported stimulus set, an observer session and a verification.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "parameters.h"

namespace yabane::study {

// The test image: the window's test drawing with these values in its
// controls, as yabane-render draws it.
Image drawTestImage(const Parameters& parameters);

// The comparison image at the given length and height (the values of the
// window's two spin boxes), with the condition's interior grey and frame.
Image drawComparisonImage(const Parameters& parameters, std::int32_t length, std::int32_t height);

}  // namespace yabane::study
