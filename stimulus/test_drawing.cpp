#include "colour.h"
#include "drawing.h"
#include "drawing_steps.h"
#include "extended.h"
#include "figures.h"

namespace yabane {
namespace {

// The comparison's start values, 30 pixels below or above the shaft's size.
// Each size is read just before the spin box it sets; a spin box whose text
// changes redraws the comparison before this goes on.
void setComparisonStart(Controls& form) {
  const std::int32_t start = form.itemIndex(RadioGroup::RadioGroup3);
  if (start != 0 && start != 1) return;
  const Wrap32 offset = start == 0 ? -30 : 30;
  form.setValue(SpinEdit::SpinEdit1, (readInt(form, EditBox::Edit1) + offset).v);
  form.setValue(SpinEdit::SpinEdit2, (readInt(form, EditBox::Edit2) + offset).v);
}

// Every parameter is read, in this order, whatever the figure kind, so the
// first bad text in this order is the one reported.
FigureValues readFigure(const Controls& form) {
  FigureValues f;
  f.Lp = readInt(form, EditBox::Edit1) + 1;
  f.Wp = readInt(form, EditBox::Edit2) + 1;
  f.x0 = Wrap32(200) - RoundHalf(f.Lp.v);
  f.y0 = Wrap32(200) - RoundHalf(f.Wp.v);
  f.frameColour = Grey(readInt(form, EditBox::Edit5).v);
  f.shaft = shaftColour(form.itemIndex(RadioGroup::RadioGroup2));
  f.finColour = Grey(readInt(form, EditBox::Edit9).v);
  f.frameThickness = readInt(form, EditBox::Edit7);
  f.finThickness = readInt(form, EditBox::Edit8);
  f.finLength = readInt(form, EditBox::Edit10);
  f.finAngle = readInt(form, EditBox::Edit11);
  f.hg = RoundHalf(readInt(form, EditBox::Edit12).v);
  return f;
}

}  // namespace

void Button1Click(Controls& form, Image& image1) {
  ensureExtendedMode();
  setComparisonStart(form);

  Canvas& c = image1.canvas();
  clearImage(c);
  const FigureValues f = readFigure(form);
  switch (form.itemIndex(RadioGroup::RadioGroup1)) {
    case 0: singleFigure(c, f, /*inward=*/true); break;
    case 1: singleFigure(c, f, /*inward=*/false); break;
    case 2: stackedFigures(c, f); break;
    case 3: brentanoFigure(c, f); break;
    default: break;  // any other kind shows only the cleared image
  }
  c.setPixelFormat24();
  form.Button2Click();
}

}  // namespace yabane
