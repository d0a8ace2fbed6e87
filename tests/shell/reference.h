// The pictures the window should show, drawn by the core without a window
// from the same settings: the oracle for what the window's images hold.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "errors.h"
#include "form_model.h"
#include "image_control.h"

using Pixels = std::vector<std::uint32_t>;

inline Pixels pixelsOf(const yabane::Image& image) {
  const yabane::Canvas* raster = image.raster();
  if (raster == nullptr) return {};
  // As colour values 0x00BBGGRR, which the expected pictures are written in.
  Pixels colours;
  for (const std::uint32_t p : raster->rgb32()) colours.push_back(yabane::bgrOf(p));
  return colours;
}

inline Pixels pixelsOf(const TImage* image) { return pixelsOf(image->Picture); }

struct Reference {
  Pixels image1;
  Pixels image2;
};

// A test drawing after `settings`, then `after` (e.g. a spin box's change
// and its comparison drawing). A failure stops it where it arises, as in
// the window.
inline Reference referenceDrawing(const std::function<void(yabane::FormModel&)>& settings,
                                  const std::function<void(yabane::FormModel&)>& after = {}) {
  yabane::FormModel model;
  if (settings) settings(model);
  try {
    model.Button1Click();
    if (after) after(model);
  } catch (const yabane::Exception&) {
  }
  return {pixelsOf(model.Image1), pixelsOf(model.Image2)};
}

// A comparison with the default grey settings: a black one-pixel ring
// along the outermost pixels of the rectangle at (left, top), white inside
// and around it.
inline Pixels defaultComparison(int left, int top, int length, int height) {
  Pixels p(400 * 400, 0xFFFFFF);
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + length; ++x)
      if (y == top || y == top + height - 1 || x == left || x == left + length - 1)
        p[static_cast<std::size_t>(y) * 400 + x] = 0;
  return p;
}
