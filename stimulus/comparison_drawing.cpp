#include "colour.h"
#include "drawing.h"
#include "drawing_steps.h"
#include "extended.h"

namespace yabane {

void Button2Click(const Controls& form, Image& image2) {
  Canvas& c = image2.canvas();
  clearImage(c);

  const Wrap32 Lc = Wrap32(form.value(SpinEdit::SpinEdit1)) + 1;
  const Wrap32 Hc = Wrap32(form.value(SpinEdit::SpinEdit2)) + 1;
  const Wrap32 xc = Wrap32(200) - RoundHalf(Lc.v);
  const Wrap32 yc = Wrap32(200) - RoundHalf(Hc.v);

  // The fin settings play no part here, but a bad text in any of them stops
  // the drawing all the same, in this order.
  const Colour frameColour = Grey(readInt(form, EditBox::Edit5).v);
  const Colour interior = Grey(readInt(form, EditBox::Edit6).v);
  readInt(form, EditBox::Edit9);
  const Wrap32 frameThickness = readInt(form, EditBox::Edit7);
  readInt(form, EditBox::Edit8);
  readInt(form, EditBox::Edit10);
  readInt(form, EditBox::Edit11);

  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(interior);
  if (Hc.v > 2) {
    c.Rectangle(xc.v, yc.v, (xc + Lc).v, (yc + Hc).v);
  } else {
    useLinePen(c, interior);
    segment(c, xc, yc, xc + Lc - 1, yc);
  }

  if (frameThickness.v > 0) {
    useFramePen(c, frameColour, frameThickness);
    framePath(c, xc, yc, xc + Lc - 2, yc + Hc - 2);
  }
  c.setPixelFormat24();
}

}  // namespace yabane
