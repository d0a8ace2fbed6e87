// A copy of the canvas before it was made fast; see reference_canvas.h.
#include "reference_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace yabane::reference {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr i64 lastColumn = ReferenceCanvas::Width - 1;
constexpr i64 lastRow = ReferenceCanvas::Height - 1;

i64 floorDiv(i64 a, i64 b) {  // b > 0
  const i64 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
i64 ceilDiv(i64 a, i64 b) { return -floorDiv(-a, b); }

// floor(sqrt(n)) for n < 2^62, exact: the double estimate is off by at most
// one and is corrected in integers.
i64 isqrt(std::uint64_t n) {
  auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return static_cast<i64>(s);
}

// floor(x) for a small x. The x87's conversion with the current rounding
// (to nearest) is corrected down, which avoids switching the rounding mode
// for every truncating conversion: that switch is slow.
i64 floorSmall(long double x) {
  i64 n = llrintl(x);
  if (static_cast<long double>(n) > x) --n;
  return n;
}

// An interval of positions in half-pixel units; empty when lo > hi.
struct Span {
  long double lo = 1;
  long double hi = 0;
  bool empty() const { return lo > hi; }
};

Span hull(Span a, Span b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Span intersect(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

Span ordered(long double a, long double b) { return {std::min(a, b), std::max(a, b)}; }

}  // namespace

ReferenceCanvas::ReferenceCanvas() : uniform_(paintedRgb(clWhite)) {}

void ReferenceCanvas::materialise() const {
  if (!uniform_) return;
  pixels_.fill(*uniform_);
  uniform_.reset();
}

void ReferenceCanvas::fillBox(i64 left, i64 top, i64 right, i64 bottom, std::uint32_t rgb) {
  left = std::max<i64>(left, 0);
  top = std::max<i64>(top, 0);
  right = std::min(right, lastColumn);
  bottom = std::min(bottom, lastRow);
  if (left > right || top > bottom || uniform_ == rgb) return;
  if (left == 0 && top == 0 && right == lastColumn && bottom == lastRow) {
    uniform_ = rgb;
    return;
  }
  materialise();
  for (i64 y = top; y <= bottom; ++y) {
    auto row = pixels_.begin() + y * Width;
    std::fill(row + left, row + right + 1, rgb);
  }
}

void ReferenceCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  // A rectangle given with its corners in the other order covers what the
  // ordered one covers; one without width or height paints nothing.
  i64 left = std::min(X1, X2), right = std::max(X1, X2);
  i64 top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
  if (left == right || top == bottom) return;
  const std::uint32_t brush = paintedRgb(brush_);
  if (pen_.Style == PenStyle::psClear) {
    fillBox(left, top, right - 2, bottom - 2, brush);
    return;
  }
  const std::uint32_t ink = paintedRgb(pen_.Color);
  --right;
  --bottom;
  if (pen_.Width <= 1 && ink == brush) {
    fillBox(left, top, right, bottom, ink);
    return;
  }
  if (pen_.Width <= 1) {
    // The ring as four boxes that neither overlap nor leave a gap, so every
    // pixel is written once: top and bottom rows full width, the sides
    // between them.
    fillBox(left, top, right, top, ink);
    if (bottom > top) fillBox(left, bottom, right, bottom, ink);
    fillBox(left, top + 1, left, bottom - 1, ink);
    if (right > left) fillBox(right, top + 1, right, bottom - 1, ink);
    fillBox(left + 1, top + 1, right - 1, bottom - 1, brush);
    return;
  }
  fillBox(left, top, right, bottom, brush);
  const Point corners[] = {{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)},
                           {static_cast<std::int32_t>(right), static_cast<std::int32_t>(top)},
                           {static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)},
                           {static_cast<std::int32_t>(left), static_cast<std::int32_t>(bottom)}};
  for (int i = 0; i < 4; ++i) wideStroke(corners[i], corners[(i + 1) % 4], pen_.Width, ink);
}

void ReferenceCanvas::LineTo(std::int32_t X, std::int32_t Y) {
  const Point from = position_;
  position_ = {X, Y};
  if (pen_.Style == PenStyle::psClear) return;
  const std::uint32_t ink = paintedRgb(pen_.Color);
  if (pen_.Width <= 1)
    thinLine(from, position_, ink);
  else
    wideStroke(from, position_, pen_.Width, ink);
}

// One pixel per step along the longer axis, from the start pixel up to but
// not including the end pixel. Where the exact line passes midway between two
// pixels of the shorter axis, the one nearer the start's row (or column) is
// taken; the rule depends only on the distances, so lines mirrored about an
// axis paint mirrored pixels, as the four fins of a figure must.
void ReferenceCanvas::thinLine(Point from, Point to, std::uint32_t rgb) {
  const i64 dx = i64{to.x} - from.x;
  const i64 dy = i64{to.y} - from.y;
  if (dx == 0 && dy == 0) return;
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const i64 major0 = alongX ? from.x : from.y;
  const i64 minor0 = alongX ? from.y : from.x;
  const i64 dMajor = alongX ? dx : dy;
  const i64 dMinor = alongX ? dy : dx;
  const i64 steps = std::llabs(dMajor);
  const i64 majorLimit = alongX ? lastColumn : lastRow;
  const i64 minorLimit = alongX ? lastRow : lastColumn;
  const i64 majorSign = dMajor > 0 ? 1 : -1;
  const i64 minorSign = dMinor >= 0 ? 1 : -1;
  const auto minorRun = static_cast<std::uint64_t>(std::llabs(dMinor));
  if (uniform_ == rgb) return;

  // Clip the steps to the ones whose major coordinate lies on the raster
  // before stepping: at most one row's or column's worth remain.
  i64 first = 0, last = steps - 1;
  if (majorSign > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorLimit - major0);
  } else {
    first = std::max(first, major0 - majorLimit);
    last = std::min(last, major0);
  }
  for (i64 i = first; i <= last; ++i) {
    // i * minorRun < steps^2 < 2^64, so the product cannot overflow.
    const std::uint64_t product = static_cast<std::uint64_t>(i) * minorRun;
    const auto n = static_cast<std::uint64_t>(steps);
    std::uint64_t offset = product / n;
    if (2 * (product % n) > n) ++offset;
    const i64 minor = minor0 + minorSign * static_cast<i64>(offset);
    if (minor < 0 || minor > minorLimit) continue;
    const i64 major = major0 + majorSign * i;
    const i64 x = alongX ? major : minor;
    const i64 y = alongX ? minor : major;
    materialise();
    pixels_[static_cast<std::size_t>(y * Width + x)] = rgb;
  }
}

// A stroke of the given width centred on the segment, with round caps: every
// pixel whose centre lies within width / 2 of the segment. The work is done
// in half-pixel units, where the centre of pixel p is 2p + 1. An odd width
// centres the stroke on the end pixels' centres and an even one on their
// top-left corners, so that across an axis-aligned segment the stroke covers
// exactly `width` rows or columns. Each row of the raster meets the stroke,
// a convex shape, in one run of pixels: the hull of what the two end caps
// and the band between them cover on that row.
void ReferenceCanvas::wideStroke(Point from, Point to, std::int32_t width, std::uint32_t rgb) {
  const i64 shift = width % 2;
  const i64 ax = 2 * i64{from.x} + shift, ay = 2 * i64{from.y} + shift;
  const i64 bx = 2 * i64{to.x} + shift, by = 2 * i64{to.y} + shift;
  const i64 r = width;  // the radius, width / 2 pixels
  const auto r2 = static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(r);

  const i64 firstRow = std::max<i64>(0, ceilDiv(std::min(ay, by) - r - 1, 2));
  const i64 lastRowHit = std::min(lastRow, floorDiv(std::max(ay, by) + r - 1, 2));
  if (firstRow > lastRowHit) return;
  const i64 minX = std::min(ax, bx) - r, maxX = std::max(ax, bx) + r;
  if (maxX < 1 || minX > 2 * lastColumn + 1) return;

  if (uniform_ == rgb) return;
  const i64 ex = bx - ax, ey = by - ay;
  const long double length2 = static_cast<long double>(ex) * ex + static_cast<long double>(ey) * ey;
  const long double reach = static_cast<long double>(r) * sqrtl(length2);  // r * |e|

  // A stroke that holds the centres of the raster's four corner pixels holds
  // the whole raster, being convex. The test keeps a pixel's margin so that
  // it never claims a pixel the row-by-row rule would leave out.
  auto near = [&](i64 px, i64 py) {
    const long double ux = px - ax, uy = py - ay;
    const long double t =
        length2 == 0 ? 0 : std::clamp((ux * ex + uy * ey) / length2, 0.0L, 1.0L);
    const long double dx = ux - t * ex, dy = uy - t * ey;
    const long double margin = static_cast<long double>(r) - 2;
    return margin > 0 && dx * dx + dy * dy <= margin * margin;
  };
  const i64 far = 2 * lastColumn + 1;
  if (near(1, 1) && near(far, 1) && near(1, far) && near(far, far)) {
    fillBox(0, 0, lastColumn, lastRow, rgb);
    return;
  }

  auto cap = [&](i64 cx, i64 cy, i64 rowCentre) -> Span {
    const i64 d = rowCentre - cy;
    if (std::llabs(d) > r) return {};
    const i64 s = isqrt(r2 - static_cast<std::uint64_t>(d * d));
    return {static_cast<long double>(cx - s), static_cast<long double>(cx + s)};
  };

  for (i64 row = firstRow; row <= lastRowHit; ++row) {
    const i64 yc = 2 * row + 1;
    Span run = hull(cap(ax, ay, yc), cap(bx, by, yc));
    if (ex != 0 || ey != 0) {
      // The band: points whose projection falls within the segment and whose
      // distance from its line is at most r; u = x - ax on this row.
      const i64 dyRow = yc - ay;
      Span band{-1e30L, 1e30L};
      if (ey == 0) {
        band = std::llabs(dyRow) <= r ? ordered(0, static_cast<long double>(ex)) : Span{};
      } else if (ex == 0) {
        const i128 along = static_cast<i128>(dyRow) * ey;
        const bool within = along >= 0 && along <= static_cast<i128>(ey) * ey;
        band = within ? Span{static_cast<long double>(-r), static_cast<long double>(r)} : Span{};
      } else {
        const long double k1 = static_cast<long double>(dyRow) * ey;  // dot = u*ex + k1
        const long double k2 = static_cast<long double>(dyRow) * ex;  // cross = u*ey - k2
        band = intersect(ordered(-k1 / ex, (length2 - k1) / ex),
                         ordered((k2 - reach) / ey, (k2 + reach) / ey));
      }
      if (!band.empty()) run = hull(run, {band.lo + ax, band.hi + ax});
    }
    if (run.empty()) continue;
    // Pixel centres 2p + 1 within the run; clamp in the wide type before
    // converting, so that far-away bounds never overflow the conversion.
    const long double lo = std::clamp(run.lo, -8.0L, 808.0L);
    const long double hi = std::clamp(run.hi, -8.0L, 808.0L);
    fillBox(-floorSmall((1 - lo) / 2), row, floorSmall((hi - 1) / 2), row, rgb);
  }
}

}  // namespace yabane::reference
