// Which pixels of each row a wide stroke covers.
//
// A stroke of the given width centred on the segment, with round caps: every
// pixel whose centre lies within width / 2 of the segment. The work is done
// in half-pixel units, where the centre of pixel p is 2p + 1. An odd width
// centres the stroke on the end pixels' centres and an even one on their
// top-left corners, so that across an axis-aligned segment the stroke covers
// exactly `width` rows or columns. Each row of the raster meets the stroke,
// a convex shape, in one run of pixels: the hull of what the two end caps
// and the band between them cover on that row. The caps and the band of an
// axis-aligned stroke have whole bounds; the band of a slanted one has four
// bounds that the extended arithmetic works out (SlantedBand::widenExactly),
// and its pixels are those that this arithmetic gives.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "canvas_geometry.h"

namespace yabane::geometry {

// Pixels left..right of one row; empty when left > right.
struct PixelRun {
  i64 left = std::numeric_limits<i64>::max();
  i64 right = std::numeric_limits<i64>::min();
  void widen(i64 l, i64 r) {
    left = std::min(left, l);
    right = std::max(right, r);
  }
  // The pixels whose centres 2p + 1 lie within lo..hi, whole half-pixels.
  void widenByHalfPixels(i64 lo, i64 hi) { widen(lo >> 1, (hi - 1) >> 1); }
};

// A stroke in half-pixel units and the raster's rows it may paint.
struct StrokeShape {
  i64 ax = 0, ay = 0, bx = 0, by = 0;  // the centres of the end caps
  i64 r = 0;                           // the radius, width / 2 pixels
  i64 ex = 0, ey = 0;                  // b - a
  Extended length2 = 0;             // |e|^2 in extended arithmetic
  Extended reach = 0;               // r * |e|
  i64 firstRow = 0, lastRow = -1;      // none when firstRow > lastRow
  bool slanted() const { return ex != 0 && ey != 0; }
};

// The rows a stroke may paint: those within r of its caps' rows, and for a
// long slanted stroke, whose bounding box may span every row while it passes
// above or below the raster, only the rows near the part of the segment over
// the raster's columns. A point of the stroke over those columns lies within
// r of a point of the segment whose x is within r of them, and within r of
// it in y. Worked out in double with a margin of `clip` half-pixels, far more
// than the rounding of this and of the rows' own arithmetic (under 16
// half-pixels for the largest strokes), so no row that paints a pixel is
// left out.
inline void clipRows(StrokeShape& s) {
  s.firstRow = std::max<i64>(0, ceilDiv(std::min(s.ay, s.by) - s.r - 1, 2));
  s.lastRow = std::min(lastRow, floorDiv(std::max(s.ay, s.by) + s.r - 1, 2));
  const i64 minX = std::min(s.ax, s.bx) - s.r, maxX = std::max(s.ax, s.bx) + s.r;
  if (maxX < 1 || minX > 2 * lastColumn + 1) s.lastRow = -1;
  if (s.ex == 0 || s.firstRow > s.lastRow) return;
  constexpr double clip = 64;
  const double reachX = static_cast<double>(s.r) + clip;
  const auto fx = static_cast<double>(s.ax), fy = static_cast<double>(s.ay);
  double t0 = (-reachX - fx) / static_cast<double>(s.ex);
  double t1 = (2 * lastColumn + 2 + reachX - fx) / static_cast<double>(s.ex);
  if (t0 > t1) std::swap(t0, t1);
  t0 = std::max(t0, 0.0);
  t1 = std::min(t1, 1.0);
  if (t0 > t1) {
    s.lastRow = -1;
    return;
  }
  const double y0 = fy + t0 * static_cast<double>(s.ey), y1 = fy + t1 * static_cast<double>(s.ey);
  const double top = std::min(y0, y1) - reachX, bottom = std::max(y0, y1) + reachX;
  // Both lie within 2^35 of the raster: the conversions cannot overflow.
  s.firstRow = std::max(s.firstRow, static_cast<i64>(std::ceil((top - 1) / 2)));
  s.lastRow = std::min(s.lastRow, static_cast<i64>(std::floor((bottom - 1) / 2)));
}

inline StrokeShape strokeShape(Point from, Point to, std::int32_t width) {
  StrokeShape s;
  const i64 shift = width % 2;
  s.ax = 2 * i64{from.x} + shift;
  s.ay = 2 * i64{from.y} + shift;
  s.bx = 2 * i64{to.x} + shift;
  s.by = 2 * i64{to.y} + shift;
  s.r = width;
  s.ex = s.bx - s.ax;
  s.ey = s.by - s.ay;
  s.length2 = static_cast<Extended>(s.ex) * s.ex + static_cast<Extended>(s.ey) * s.ey;
  s.reach = static_cast<Extended>(s.r) * sqrtl(s.length2);
  clipRows(s);
  return s;
}

// Whether the stroke holds the centres of the raster's four corner pixels,
// and so, being convex, the whole raster. The test keeps a pixel's margin so
// that it never claims a pixel the row-by-row rule would leave out.
inline bool coversRaster(const StrokeShape& s) {
  auto near = [&](i64 px, i64 py) {
    const Extended ux = px - s.ax, uy = py - s.ay;
    const Extended t =
        s.length2 == 0 ? 0 : std::clamp((ux * s.ex + uy * s.ey) / s.length2, Extended(0), Extended(1));
    const Extended dx = ux - t * s.ex, dy = uy - t * s.ey;
    const Extended margin = static_cast<Extended>(s.r) - 2;
    return margin > 0 && dx * dx + dy * dy <= margin * margin;
  };
  const i64 far = 2 * lastColumn + 1;
  return near(1, 1) && near(far, 1) && near(1, far) && near(far, far);
}

// The half-chord of a cap at a distance d from its centre's row: it covers
// the whole half-pixels cx - h..cx + h, h = floor(sqrt(r^2 - d^2)); -1 when
// d is more than r.
inline i64 halfChord(const StrokeShape& s, i64 d) {
  if (d < -s.r || d > s.r) return -1;
  return isqrt(static_cast<std::uint64_t>(s.r) * static_cast<std::uint64_t>(s.r) -
               static_cast<std::uint64_t>(d * d));
}

// A horizontal stroke, or one of no length: its band spans ax..bx on the
// rows within r of it, the same rows as its caps, which reach out from its
// ends.
inline PixelRun horizontalRun(const StrokeShape& s, i64 rowCentre) {
  PixelRun run;
  const i64 h = halfChord(s, rowCentre - s.ay);
  if (h >= 0) run.widenByHalfPixels(std::min(s.ax, s.bx) - h, std::max(s.ax, s.bx) + h);
  return run;
}

// A vertical stroke: its band spans ax - r..ax + r on the rows whose
// projection falls within the segment; beyond them, the nearer cap's chord
// is the wider.
inline PixelRun verticalRun(const StrokeShape& s, i64 rowCentre) {
  PixelRun run;
  const i64 top = std::min(s.ay, s.by), bottom = std::max(s.ay, s.by);
  const i64 h = rowCentre < top ? halfChord(s, top - rowCentre)
                : rowCentre > bottom ? halfChord(s, rowCentre - bottom)
                                     : s.r;
  if (h >= 0) run.widenByHalfPixels(s.ax - h, s.ax + h);
  return run;
}

// A position in half-pixels as a double, and how far at most it lies from
// the one the extended arithmetic gives.
struct Estimate {
  double value;
  double err;
};

// The larger of two estimates, or the smaller: when they lie further apart
// than their errors, the one that is larger in double is larger in extended
// too, and only its own error counts.
inline Estimate larger(Estimate a, Estimate b) {
  const double both = a.err + b.err;
  const double err = a.value - b.value > both ? a.err : b.value - a.value > both ? b.err : std::max(a.err, b.err);
  return {std::max(a.value, b.value), err};
}
inline Estimate smaller(Estimate a, Estimate b) {
  const Estimate n = larger({-a.value, a.err}, {-b.value, b.err});
  return {-n.value, n.err};
}

// The first pixel whose centre lies at or after x, and the last at or
// before it, with x clamped to -8..808 as the extended conversion clamps: in
// double, truncating a positive value, each exact to within 2^-40 of x.
inline i64 firstPixelFrom(double x) {
  const double w = (std::clamp(x, -8.0, 808.0) - 1) * 0.5;  // ceil(w), w in -4.5..403.5
  return 512 - static_cast<i64>(512 - w);
}
inline i64 lastPixelTo(double x) {
  const double w = (std::clamp(x, -8.0, 808.0) - 1) * 0.5;  // floor(w)
  return static_cast<i64>(w + 16) - 16;
}

// The band of a slanted stroke (ex and ey not 0) on each row: the points
// whose projection falls within the segment and whose distance from its line
// is at most r. With u = x - ax and dy = 2 * row + 1 - ay, the projection
// bounds are u = -k1 / ex and (|e|^2 - k1) / ex, k1 = dy * ey, the distance
// bounds u = (k2 - r|e|) / ey and (k2 + r|e|) / ey, k2 = dy * ex; the band is
// where both intervals meet. widenExactly works these out in extended
// arithmetic, four divisions a row. Each bound plus ax is also a straight
// line in the row, base + row * step, which widenQuickly follows in double
// with a known error; only where that leaves a pixel in doubt does the
// extended arithmetic decide.
class SlantedBand {
 public:
  explicit SlantedBand(const StrokeShape& s);

  // The stroke's pixels on a row: the hull of both caps' and the band's,
  // the band's exactly as widenExactly gives them.
  PixelRun run(i64 row) const {
    PixelRun run;
    const i64 centres[2][2] = {{s_.ax, s_.ay}, {s_.bx, s_.by}};
    for (const auto& [cx, cy] : centres) {
      const i64 h = halfChord(s_, 2 * row + 1 - cy);
      if (h >= 0) run.widenByHalfPixels(cx - h, cx + h);
    }
    if (!widenQuickly(row, run)) widenExactly(row, run);
    return run;
  }

  // The four bounds on a row in double, lower projection and distance bound,
  // upper projection and distance bound: exposed for the test of their error.
  struct Bounds {
    Estimate projectionLo, distanceLo, projectionHi, distanceHi;
  };
  Bounds estimates(i64 row) const {
    const auto y = static_cast<double>(row);
    return {{projection_[0].base + y * projection_[0].step, projectionErr_},
            {distance_[0].base + y * distance_[0].step, distanceErr_},
            {projection_[1].base + y * projection_[1].step, projectionErr_},
            {distance_[1].base + y * distance_[1].step, distanceErr_}};
  }
  // The same bounds plus ax as the extended arithmetic has them.
  struct ExactBounds {
    Extended projectionLo, distanceLo, projectionHi, distanceHi;
  };
  ExactBounds exactBounds(i64 row) const;

 private:
  struct Line {
    double base = 0, step = 0;
  };
  bool widenQuickly(i64 row, PixelRun& run) const;
  void widenExactly(i64 row, PixelRun& run) const;

  StrokeShape s_;
  Line projection_[2], distance_[2];  // the lower and the upper bound of each
  double projectionErr_ = 0, distanceErr_ = 0;
};

// The lines' error. Each base is worked out in extended arithmetic from
// whole numbers and rounded to double; each row adds a product and a sum in
// double. With M the sum of the magnitudes of the terms a bound is made of
// over the raster's rows (|ax|, |dy * ey| / |ex| and |e|^2 / |ex| for the
// projection, |ax|, |dy * ex| / |ey| and r|e| / |ey| for the distance, dy up
// to |1 - ay| + 800), the double value lies within 5 * 2^-53 * M of the exact
// quotient plus ax (rounding the base, the step, the product and the sum, each
// at most M in size), and the extended arithmetic, rounding each product,
// r|e|, the difference, the quotient and the sum once, within 8 * 2^-64 * M.
// The error taken, 2^-46 * M, is sixteen times their sum; the 2^-30 beside it
// covers the conversion to pixels, exact to within 2^-40 (ulp of 512).
inline SlantedBand::SlantedBand(const StrokeShape& s) : s_(s) {
  const Extended ax = s.ax, ex = s.ex, ey = s.ey, top = 1 - s.ay;  // dy = top + 2 * row
  auto line = [](Extended base, Extended step) {
    return Line{static_cast<double>(base), static_cast<double>(step)};
  };
  projection_[0] = line(ax - top * ey / ex, -2 * ey / ex);
  projection_[1] = line(ax + (s.length2 - top * ey) / ex, -2 * ey / ex);
  if (s.ex < 0) std::swap(projection_[0], projection_[1]);
  distance_[0] = line(ax + (top * ex - s.reach) / ey, 2 * ex / ey);
  distance_[1] = line(ax + (top * ex + s.reach) / ey, 2 * ex / ey);
  if (s.ey < 0) std::swap(distance_[0], distance_[1]);
  const Extended dyMax = fabsl(top) + 800;
  const Extended projectionM = fabsl(ax) + (dyMax * fabsl(ey) + s.length2) / fabsl(ex);
  const Extended distanceM = fabsl(ax) + (dyMax * fabsl(ex) + s.reach) / fabsl(ey);
  projectionErr_ = static_cast<double>(Extended(0x1p-46) * projectionM) + 0x1p-30;
  distanceErr_ = static_cast<double>(Extended(0x1p-46) * distanceM) + 0x1p-30;
}

// The band's pixels from the double lines: the band's ends are the larger
// lower bound and the smaller upper bound. Settled when the band is empty,
// or not, beyond both ends' errors and each end gives the same pixel
// anywhere within its error; false, with run unchanged, otherwise.
inline bool SlantedBand::widenQuickly(i64 row, PixelRun& run) const {
  const Bounds b = estimates(row);
  const Estimate lo = larger(b.projectionLo, b.distanceLo);
  const Estimate hi = smaller(b.projectionHi, b.distanceHi);
  const double both = lo.err + hi.err;
  if (lo.value - hi.value > both) return true;  // empty
  if (hi.value - lo.value <= both) return false;
  const i64 left = firstPixelFrom(lo.value - lo.err), right = lastPixelTo(hi.value + hi.err);
  if (left != firstPixelFrom(lo.value + lo.err) || right != lastPixelTo(hi.value - hi.err)) return false;
  run.widen(left, right);
  return true;
}

inline SlantedBand::ExactBounds SlantedBand::exactBounds(i64 row) const {
  const i64 dyRow = 2 * row + 1 - s_.ay;
  const Extended k1 = static_cast<Extended>(dyRow) * s_.ey;  // dot = u*ex + k1
  const Extended k2 = static_cast<Extended>(dyRow) * s_.ex;  // cross = u*ey - k2
  const Span projection = ordered(-k1 / s_.ex, (s_.length2 - k1) / s_.ex);
  const Span distance = ordered((k2 - s_.reach) / s_.ey, (k2 + s_.reach) / s_.ey);
  return {projection.lo + s_.ax, distance.lo + s_.ax, projection.hi + s_.ax, distance.hi + s_.ax};
}

// The band in extended arithmetic: the intersection of the two intervals,
// plus ax; pixel centres 2p + 1 within it, clamped in the wide type before
// converting, so that far-away bounds never overflow the conversion. Halving
// by a product with 0.5 is exact, as the division was.
inline void SlantedBand::widenExactly(i64 row, PixelRun& run) const {
  const i64 dyRow = 2 * row + 1 - s_.ay;
  const Extended k1 = static_cast<Extended>(dyRow) * s_.ey;
  const Extended k2 = static_cast<Extended>(dyRow) * s_.ex;
  const Span along = intersect(ordered(-k1 / s_.ex, (s_.length2 - k1) / s_.ex),
                               ordered((k2 - s_.reach) / s_.ey, (k2 + s_.reach) / s_.ey));
  if (along.empty()) return;
  const Extended l = std::clamp(along.lo + s_.ax, Extended(-8), Extended(808));
  const Extended h = std::clamp(along.hi + s_.ax, Extended(-8), Extended(808));
  run.widen(-floorSmall((1 - l) * Extended(0.5)), floorSmall((h - 1) * Extended(0.5)));
}

// The stroke's run on each row that is wanted(row), clipped to the raster
// and reported as run(row, left, right); no row depends on another. Returns
// true, reporting nothing, for a stroke that covers the whole raster.
template <class Wanted, class Run>
bool strokeRuns(Point from, Point to, std::int32_t width, Wanted&& wanted, Run&& run) {
  const StrokeShape s = strokeShape(from, to, width);
  if (s.firstRow > s.lastRow) return false;
  if (coversRaster(s)) return true;
  auto eachRow = [&](auto&& rowRun) {
    for (i64 row = s.firstRow; row <= s.lastRow; ++row) {
      if (!wanted(static_cast<int>(row))) continue;
      const PixelRun pixels = rowRun(row);
      const i64 left = std::max<i64>(pixels.left, 0), right = std::min(pixels.right, lastColumn);
      if (left <= right) run(static_cast<int>(row), static_cast<int>(left), static_cast<int>(right));
    }
  };
  if (s.ey == 0) {
    eachRow([&](i64 row) { return horizontalRun(s, 2 * row + 1); });
  } else if (s.ex == 0) {
    eachRow([&](i64 row) { return verticalRun(s, 2 * row + 1); });
  } else {
    const SlantedBand band(s);
    eachRow([&](i64 row) { return band.run(row); });
  }
  return false;
}

}  // namespace yabane::geometry
