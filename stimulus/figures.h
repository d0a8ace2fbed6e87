// The figure kinds of the test drawing: each paints its shafts, then its
// fins, then its frames, from the values the test drawing has read.
#pragma once

#include "canvas.h"
#include "colour.h"
#include "wrap32.h"

namespace yabane {

struct FigureValues {
  Wrap32 Lp;  // ShaftLength + 1
  Wrap32 Wp;  // ShaftWidth + 1
  Wrap32 x0;  // left column of a centred shaft
  Wrap32 y0;  // top row of a centred shaft
  Wrap32 hg;  // half the stacking gap
  Colour shaft;
  Colour frameColour;
  Colour finColour;
  Wrap32 frameThickness;
  Wrap32 finThickness;
  Wrap32 finLength;
  Wrap32 finAngle;
};

// One shaft with four fins; inward fins run back over the shaft (for fin
// angles up to 90 degrees), outward ones away from it.
void singleFigure(Canvas& c, const FigureValues& f, bool inward);

// An outward figure above an inward one, their top rows 2 * hg apart.
void stackedFigures(Canvas& c, const FigureValues& f);

// Two shafts end to end: an outward half on the left, an inward half on the
// right, sharing the fins at the joint.
void brentanoFigure(Canvas& c, const FigureValues& f);

}  // namespace yabane
