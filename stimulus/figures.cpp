#include "figures.h"

#include "drawing_steps.h"
#include "extended.h"

namespace yabane {
namespace {

// The fins' pen: solid in the fin grey at the fin thickness (a negative
// thickness keeps the width the pen had), clear when the thickness is 0 or
// less, so the fins are traced without leaving pixels.
void useFinPen(Canvas& c, const FigureValues& f) {
  c.setPenStyle(PenStyle::psSolid);
  c.setPenColor(f.finColour);
  c.setPenWidth(f.finThickness.v);
  if (f.finThickness.v <= 0) c.setPenStyle(PenStyle::psClear);
}

void useShaftBrush(Canvas& c, const FigureValues& f) {
  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(f.shaft);
}

// A shaft whose top row is `top`: a filled block of ShaftLength x ShaftWidth
// pixels from column x0, or a one-pixel line when it is 1 pixel high or less.
void centredShaft(Canvas& c, const FigureValues& f, Wrap32 top) {
  if (f.Wp.v > 2) {
    c.Rectangle(f.x0.v, top.v, (f.x0 + f.Lp).v, (top + f.Wp).v);
  } else {
    useLinePen(c, f.shaft);
    segment(c, f.x0, top, f.x0 + f.Lp - 1, top);
  }
}

}  // namespace

void singleFigure(Canvas& c, const FigureValues& f, bool inward) {
  useShaftBrush(c, f);
  centredShaft(c, f, f.y0);

  useFinPen(c, f);
  const Wrap32 phi = inward ? Wrap32(180) - f.finAngle : f.finAngle;
  const auto [dx, dy] = finProjection(f.finLength.v, phi.v);
  const Wrap32 left = f.x0, right = f.x0 + f.Lp - 2;
  const Wrap32 top = f.y0, bottom = f.y0 + f.Wp - 2;
  segment(c, left, top, left - dx, top - dy);
  segment(c, left, bottom, left - dx, bottom + dy);
  segment(c, right, top, right + dx, top - dy);
  segment(c, right, bottom, right + dx, bottom + dy);

  if (f.frameThickness.v > 0) {
    useFramePen(c, f.frameColour, f.frameThickness);
    framePath(c, left, top, right, bottom);
  }
}

void stackedFigures(Canvas& c, const FigureValues& f) {
  const Wrap32 yu = f.y0 - f.hg;
  const Wrap32 yl = f.y0 + f.hg;

  useShaftBrush(c, f);
  centredShaft(c, f, yu);
  centredShaft(c, f, yl);

  useFinPen(c, f);
  // The lower figure negates the same dx, so each of its fins mirrors the
  // upper figure's fin at the same corner.
  const auto [dx, dy] = finProjection(f.finLength.v, f.finAngle.v);
  const Wrap32 left = f.x0, right = f.x0 + f.Lp - 2;
  const Wrap32 upperBottom = yu + f.Wp - 2, lowerBottom = yl + f.Wp - 2;
  segment(c, left, yu, left - dx, yu - dy);
  segment(c, left, upperBottom, left - dx, upperBottom + dy);
  segment(c, right, yu, right + dx, yu - dy);
  segment(c, right, upperBottom, right + dx, upperBottom + dy);
  segment(c, left, yl, left + dx, yl - dy);
  segment(c, left, lowerBottom, left + dx, lowerBottom + dy);
  segment(c, right, yl, right - dx, yl - dy);
  segment(c, right, lowerBottom, right - dx, lowerBottom + dy);

  if (f.frameThickness.v > 0) {
    useFramePen(c, f.frameColour, f.frameThickness);
    framePath(c, left, yu, right, upperBottom);
    framePath(c, left, yl, right, lowerBottom);
  }
}

void brentanoFigure(Canvas& c, const FigureValues& f) {
  // The joint sits at 198 + Round(FinLength / 2) whatever the shaft's length:
  // the figure grows to both sides of it and is not centred on column 200.
  const Wrap32 xb = Wrap32(200) - f.Lp + RoundHalf(f.finLength.v);
  const Wrap32 top = f.y0, bottom = f.y0 + f.Wp - 2;
  const Wrap32 joint = xb + f.Lp - 2;
  const Wrap32 rightEnd = xb + 2 * f.Lp - 2;

  useShaftBrush(c, f);
  if (f.Wp.v > 2) {
    c.Rectangle(xb.v, top.v, (xb + f.Lp).v, (top + f.Wp).v);
    c.Rectangle((xb + f.Lp - 1).v, top.v, (xb + 2 * f.Lp - 1).v, (top + f.Wp).v);
  } else {
    // The right line ends on the right-end column, one pixel longer than the
    // left one.
    useLinePen(c, f.shaft);
    segment(c, xb, top, xb + f.Lp - 1, top);
    segment(c, xb + f.Lp - 1, top, xb + 2 * f.Lp - 1, top);
  }

  useFinPen(c, f);
  const auto [dx, dy] = finProjection(f.finLength.v, f.finAngle.v);
  segment(c, xb, top, xb - dx, top - dy);
  segment(c, xb, bottom, xb - dx, bottom + dy);
  segment(c, joint, top, joint + dx, top - dy);
  segment(c, joint, bottom, joint + dx, bottom + dy);
  segment(c, rightEnd, top, rightEnd - dx, top - dy);
  segment(c, rightEnd, bottom, rightEnd - dx, bottom + dy);

  if (f.frameThickness.v > 0) {
    // The right path stands on the joint and right-end columns, one column
    // outside its fill on both sides, and shares the joint edge with the left.
    useFramePen(c, f.frameColour, f.frameThickness);
    framePath(c, xb, top, joint, bottom);
    framePath(c, joint, top, rightEnd, bottom);
  }
}

}  // namespace yabane
