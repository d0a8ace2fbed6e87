// Steps that the test and comparison drawings share.
#pragma once

#include "canvas.h"
#include "controls.h"
#include "int_text.h"
#include "wrap32.h"

namespace yabane {

// An edit box's parameter: the conversion of its text at this moment.
inline Wrap32 readInt(const Controls& form, EditBox box) { return StrToInt(form.text(box)); }

// The colour every drawing starts from, which a figure leaves wherever it
// does not reach: a window showing the images on it shows no image's edge.
inline constexpr Colour imageBackground = clWhite;

// The first step of every drawing: a white rectangle over the whole image.
// Only the colours are set, so the outline follows the pen style and width
// that the previous drawing of this image left: with a clear pen, column 399
// and row 399 keep what was there.
inline void clearImage(Canvas& c) {
  c.setBrushColor(imageBackground);
  c.setPenColor(clNone);
  c.Rectangle(0, 0, Canvas::Width, Canvas::Height);
  c.setPenColor(clBlack);
}

// A stroke from one point to another, as each fin is drawn.
inline void segment(Canvas& c, Wrap32 x1, Wrap32 y1, Wrap32 x2, Wrap32 y2) {
  c.MoveToEx(x1.v, y1.v);
  c.LineTo(x2.v, y2.v);
}

// The closed path clockwise from the top-left corner through the four corner
// pixels of a shaft or the comparison: the frame.
inline void framePath(Canvas& c, Wrap32 left, Wrap32 top, Wrap32 right, Wrap32 bottom) {
  c.MoveToEx(left.v, top.v);
  c.LineTo(right.v, top.v);
  c.LineTo(right.v, bottom.v);
  c.LineTo(left.v, bottom.v);
  c.LineTo(left.v, top.v);
}

// A one-pixel line in the given colour, the form a shaft or the comparison
// takes when it is 1 pixel high or less.
inline void useLinePen(Canvas& c, Colour colour) {
  c.setPenStyle(PenStyle::psSolid);
  c.setPenWidth(1);
  c.setPenColor(colour);
}

// A solid pen of the colour and width, for a frame.
inline void useFramePen(Canvas& c, Colour colour, Wrap32 thickness) {
  c.setPenStyle(PenStyle::psSolid);
  c.setPenColor(colour);
  c.setPenWidth(thickness.v);
}

}  // namespace yabane
