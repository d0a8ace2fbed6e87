// The geometry of the canvas operations: which pixels a one-pixel line and
// a wide stroke cover, reported row by row or pixel by pixel. The canvas
// decides when and where those pixels are painted (canvas.cpp); only it
// includes this header.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "canvas.h"

namespace yabane::geometry {

using i64 = std::int64_t;
using i128 = __int128;

inline constexpr i64 lastColumn = Canvas::Width - 1;
inline constexpr i64 lastRow = Canvas::Height - 1;

inline i64 floorDiv(i64 a, i64 b) {  // b > 0
  const i64 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline i64 ceilDiv(i64 a, i64 b) { return -floorDiv(-a, b); }

// floor(sqrt(n)) for n < 2^62, exact: the double estimate is off by at most
// one and is corrected in integers.
inline i64 isqrt(std::uint64_t n) {
  auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return static_cast<i64>(s);
}

// isqrt(n) when guess (0 <= guess < 2^31) is within two of it; otherwise
// the square root is taken. Exact either way.
inline i64 isqrtNear(std::uint64_t n, i64 guess) {
  if (guess >= 0 && guess < (i64{1} << 31)) {
    auto s = static_cast<std::uint64_t>(guess);
    if (s * s <= n) {
      for (int step = 0; step < 3; ++step, ++s)
        if ((s + 1) * (s + 1) > n) return static_cast<i64>(s);
    } else {
      for (int step = 0; step < 2 && s > 0; ++step) {
        --s;
        if (s * s <= n) return static_cast<i64>(s);
      }
    }
  }
  return isqrt(n);
}

// floor(x) for a small x. The x87's conversion with the current rounding
// (to nearest) is corrected down, which avoids switching the rounding mode
// for every truncating conversion: that switch is slow. The conversion is the
// one llrintl makes, done in place instead of by a call.
inline i64 floorSmall(long double x) {
  i64 n;
  asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
  if (static_cast<long double>(n) > x) --n;
  return n;
}

// An interval of positions in half-pixel units; empty when lo > hi.
struct Span {
  long double lo = 1;
  long double hi = 0;
  bool empty() const { return lo > hi; }
};

inline Span hull(Span a, Span b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

inline Span intersect(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

inline Span ordered(long double a, long double b) { return {std::min(a, b), std::max(a, b)}; }

// The pixels of a one-pixel line: one per step along the longer axis, from
// the start pixel up to but not including the end pixel, each reported as
// pixel(x, y) if it lies on the raster. Where the exact line passes midway
// between two pixels of the shorter axis, the one nearer the start's row (or
// column) is taken; the rule depends only on the distances, so lines mirrored
// about an axis paint mirrored pixels, as the four fins of a figure must.
template <class Pixel>
void linePixels(Point from, Point to, Pixel&& pixel) {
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
    pixel(static_cast<int>(alongX ? major : minor), static_cast<int>(alongX ? minor : major));
  }
}

// A stroke of the given width centred on the segment, with round caps: every
// pixel whose centre lies within width / 2 of the segment. The work is done
// in half-pixel units, where the centre of pixel p is 2p + 1. An odd width
// centres the stroke on the end pixels' centres and an even one on their
// top-left corners, so that across an axis-aligned segment the stroke covers
// exactly `width` rows or columns. Each row of the raster meets the stroke,
// a convex shape, in one run of pixels: the hull of what the two end caps
// and the band between them cover on that row, reported as run(row, left,
// right) clipped to the raster for each row that is wanted(row); no row
// depends on another. Returns true, reporting nothing, for a stroke that
// covers the whole raster.
template <class Wanted, class Run>
bool strokeRuns(Point from, Point to, std::int32_t width, Wanted&& wanted, Run&& run) {
  const i64 shift = width % 2;
  const i64 ax = 2 * i64{from.x} + shift, ay = 2 * i64{from.y} + shift;
  const i64 bx = 2 * i64{to.x} + shift, by = 2 * i64{to.y} + shift;
  const i64 r = width;  // the radius, width / 2 pixels
  const auto r2 = static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(r);

  i64 firstRow = std::max<i64>(0, ceilDiv(std::min(ay, by) - r - 1, 2));
  i64 lastRowHit = std::min(lastRow, floorDiv(std::max(ay, by) + r - 1, 2));
  if (firstRow > lastRowHit) return false;
  const i64 minX = std::min(ax, bx) - r, maxX = std::max(ax, bx) + r;
  if (maxX < 1 || minX > 2 * lastColumn + 1) return false;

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
  if (near(1, 1) && near(far, 1) && near(1, far) && near(far, far)) return true;

  // A long slanted stroke may pass above or below the raster while its
  // bounding box spans every row. A point of the stroke over the raster's
  // columns lies within r of a point of the segment whose x is within r of
  // those columns, and within r of it in y: only the rows near that part of
  // the segment can paint. Worked out in double with a margin of `clip`
  // half-pixels, far more than the rounding of this and of the rows' own
  // arithmetic (under 16 half-pixels for the largest strokes), so no row
  // that paints a pixel is left out.
  if (ex != 0) {
    constexpr double clip = 64;
    const double reachX = static_cast<double>(r) + clip;
    const auto fx = static_cast<double>(ax), fy = static_cast<double>(ay);
    double t0 = (-reachX - fx) / static_cast<double>(ex);
    double t1 = (2 * lastColumn + 2 + reachX - fx) / static_cast<double>(ex);
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (t0 > t1) return false;
    const double y0 = fy + t0 * static_cast<double>(ey), y1 = fy + t1 * static_cast<double>(ey);
    const double top = std::min(y0, y1) - reachX, bottom = std::max(y0, y1) + reachX;
    // Both lie within 2^35 of the raster: the conversions cannot overflow.
    firstRow = std::max(firstRow, static_cast<i64>(std::ceil((top - 1) / 2)));
    lastRowHit = std::min(lastRowHit, static_cast<i64>(std::floor((bottom - 1) / 2)));
  }

  // The caps' runs on a row: whole half-pixels, as the caps' centres are.
  // lo > hi when neither meets the row. From one row to the next a cap's
  // half-chord changes smoothly, so its value on the last two rows carried
  // on is tried before a square root is taken; either way the result is
  // exact.
  i64 lastHalf[2][2] = {{-1, -1}, {-1, -1}};  // two rows back, one row back
  i64 previousRow = -2;
  auto caps = [&](i64 row, i64& lo, i64& hi) {
    lo = std::numeric_limits<i64>::max();
    hi = std::numeric_limits<i64>::min();
    if (row != previousRow + 1) lastHalf[0][0] = lastHalf[0][1] = lastHalf[1][0] = lastHalf[1][1] = -1;
    previousRow = row;
    const i64 rowCentre = 2 * row + 1;
    const i64 centres[2][2] = {{ax, ay}, {bx, by}};
    for (int i = 0; i < 2; ++i) {
      i64* last = lastHalf[i];
      const i64 d = rowCentre - centres[i][1];
      if (std::llabs(d) > r) {
        last[0] = last[1] = -1;
        continue;
      }
      const i64 guess = last[0] >= 0 ? 2 * last[1] - last[0] : last[1];
      const i64 s = isqrtNear(r2 - static_cast<std::uint64_t>(d * d), guess);
      last[0] = last[1];
      last[1] = s;
      lo = std::min(lo, centres[i][0] - s);
      hi = std::max(hi, centres[i][0] + s);
    }
  };

  // A slanted stroke's band reaches past its caps only on rows that cross
  // one of its two long sides: elsewhere both ends of the row's run lie on
  // the caps' arcs, so the run is the hull of the caps' runs, and the band,
  // within it, changes no pixel. Working out the band costs four extended
  // divisions, so it is worked out only where a side runs, give or take
  // `slack` half-pixels. The sides run from a + r*n to b + r*n and from
  // a - r*n to b - r*n, n the unit normal (-ey, ex) / |e|.
  //
  // Where the band is skipped, the pixels stay exactly those of the full
  // computation. With coordinates and width under 2^15 half-pixels its
  // bounds are off the exact ones by less than 2^-27 (the products are exact,
  // r * |e| < 2^32 is rounded twice, each sum and quotient once); an arc misses the nearest pixel
  // centre beyond it by at least 1 / (2r + 2) > 2^-17 (it lies sqrt(m^2 - 1)
  // or less from the centre), and a row that misses a corner by `slack`
  // misses the band by more still. So the band's rounding can never reach a
  // pixel centre the caps leave out. Larger strokes are worked out in full.
  constexpr i64 small = i64{1} << 15;
  const bool sidesOnly = ex != 0 && ey != 0 && r < small &&
                         std::max({std::llabs(ax), std::llabs(ay), std::llabs(bx), std::llabs(by)}) < small;
  const double normalY = sidesOnly ? static_cast<double>(r) * static_cast<double>(std::llabs(ex)) /
                                         std::sqrt(static_cast<double>(length2))
                                   : 0;
  const double sideTop = static_cast<double>(std::min(ay, by)), sideBottom = static_cast<double>(std::max(ay, by));
  constexpr double slack = 4;
  auto crossesSide = [&](i64 yc) {
    const auto y = static_cast<double>(yc);
    return !sidesOnly || (y >= sideTop + normalY - slack && y <= sideBottom + normalY + slack) ||
           (y >= sideTop - normalY - slack && y <= sideBottom - normalY + slack);
  };

  // Pixel centres 2p + 1 within a run of whole half-pixels, clamped first as
  // the extended bounds below are; the same pixels as there, in integers.
  auto report = [&](i64 row, i64 lo, i64 hi) {
    if (lo > hi) return;
    lo = std::clamp<i64>(lo, -8, 808);
    hi = std::clamp<i64>(hi, -8, 808);
    const i64 left = std::max<i64>(-floorDiv(1 - lo, 2), 0);
    const i64 right = std::min(floorDiv(hi - 1, 2), lastColumn);
    if (left <= right) run(static_cast<int>(row), static_cast<int>(left), static_cast<int>(right));
  };

  // The slanted band's four bounds below cost four extended divisions a
  // row. They are first worked out in double, with the reciprocals taken
  // once, and used only where that settles the pixels beyond doubt. Each
  // bound, in double or in extended, is off the exact quotient by at most
  // about seven rounding units (2^-53 or 2^-64) of the size of the terms it
  // is made of, so the two differ by less than `err`, 2^-46 of that size,
  // with a factor of eight to spare. Where an end of the run comes within
  // 2 * err of a pixel centre, of the caps' end or of the band's other end,
  // the extended arithmetic decides as before; the rest of the time both
  // give the same pixels. Ends that the caps set are whole numbers and are
  // taken from them as they are.
  const auto exd = static_cast<double>(ex), eyd = static_cast<double>(ey);
  const double length2d = exd * exd + eyd * eyd;
  const double reachd = static_cast<double>(r) * std::sqrt(length2d);
  const double invEx = ex != 0 ? 1 / exd : 0, invEy = ey != 0 ? 1 / eyd : 0;
  const double maxInv = std::max(std::fabs(invEx), std::fabs(invEy));
  const auto axd = static_cast<double>(ax);
  // The pixel column reached from a bound t, or nothing when t is too near
  // a pixel centre to say; first = the run's first column, else its last.
  auto column = [](double t, double err, bool first) -> std::optional<i64> {
    if (t - 2 * err > 808) {
      t = 808;
    } else if (t + 2 * err < -8) {
      t = -8;
    } else if (t < -8 + 2 * err || t > 808 - 2 * err ||
               std::fabs(t - (2 * std::floor(t / 2) + 1)) <= 2 * err) {
      return std::nullopt;
    }
    return static_cast<i64>(first ? std::ceil((t - 1) / 2) : std::floor((t - 1) / 2));
  };
  auto quickBand = [&](i64 row, i64 dyRow, i64 capsLo, i64 capsHi) {
    const auto dy = static_cast<double>(dyRow);
    const double k1 = dy * eyd, k2 = dy * exd;
    const double qa = -k1 * invEx, qb = (length2d - k1) * invEx;
    const double qc = (k2 - reachd) * invEy, qd = (k2 + reachd) * invEy;
    const double alo = std::max(std::min(qa, qb), std::min(qc, qd)) + axd;
    const double ahi = std::min(std::max(qa, qb), std::max(qc, qd)) + axd;
    const double err = 0x1p-46 * ((std::fabs(k1) + length2d + std::fabs(k2) + reachd) * maxInv +
                                  std::fabs(axd) + std::max(std::fabs(alo), std::fabs(ahi)));
    if (std::fabs(alo - ahi) <= 2 * err) return false;
    const bool band = alo < ahi, caps = capsLo <= capsHi;
    if (!band && !caps) return true;  // nothing on this row
    // Each end from the caps when they reach past the band beyond doubt,
    // from the band when it reaches past the caps beyond doubt.
    std::optional<i64> left, right;
    if (!band || (caps && static_cast<double>(capsLo) < alo - 2 * err))
      left = -floorDiv(1 - std::clamp<i64>(capsLo, -8, 808), 2);
    else if (!caps || alo < static_cast<double>(capsLo) - 2 * err)
      left = column(alo, err, true);
    if (!band || (caps && static_cast<double>(capsHi) > ahi + 2 * err))
      right = floorDiv(std::clamp<i64>(capsHi, -8, 808) - 1, 2);
    else if (!caps || ahi > static_cast<double>(capsHi) + 2 * err)
      right = column(ahi, err, false);
    if (!left || !right) return false;
    const i64 l = std::max<i64>(*left, 0), h = std::min(*right, lastColumn);
    if (l <= h) run(static_cast<int>(row), static_cast<int>(l), static_cast<int>(h));
    return true;
  };

  for (i64 row = firstRow; row <= lastRowHit; ++row) {
    if (!wanted(static_cast<int>(row))) continue;
    const i64 yc = 2 * row + 1;
    i64 lo, hi;
    caps(row, lo, hi);
    const i64 dyRow = yc - ay;
    // The band of an axis-aligned stroke has whole bounds too: a horizontal
    // one spans ax..bx on the rows within r, a vertical one ax - r..ax + r
    // on the rows whose projection falls within the segment.
    if (ey == 0 && ex != 0 && std::llabs(dyRow) <= r) {
      lo = std::min(lo, std::min(ax, bx));
      hi = std::max(hi, std::max(ax, bx));
    } else if (ex == 0 && ey != 0) {
      const i128 dot = static_cast<i128>(dyRow) * ey;
      if (dot >= 0 && dot <= static_cast<i128>(ey) * ey) {
        lo = std::min(lo, ax - r);
        hi = std::max(hi, ax + r);
      }
    }
    if (ex == 0 || ey == 0 || !crossesSide(yc)) {
      report(row, lo, hi);
      continue;
    }
    if (quickBand(row, dyRow, lo, hi)) continue;
    // A slanted band, on a row where it may reach past the caps: points
    // whose projection falls within the segment and whose distance from its
    // line is at most r; u = x - ax on this row.
    Span band = lo > hi ? Span{} : Span{static_cast<long double>(lo), static_cast<long double>(hi)};
    const long double k1 = static_cast<long double>(dyRow) * ey;  // dot = u*ex + k1
    const long double k2 = static_cast<long double>(dyRow) * ex;  // cross = u*ey - k2
    const Span along = intersect(ordered(-k1 / ex, (length2 - k1) / ex),
                                 ordered((k2 - reach) / ey, (k2 + reach) / ey));
    if (!along.empty()) band = hull(band, {along.lo + ax, along.hi + ax});
    if (band.empty()) continue;
    // Pixel centres 2p + 1 within the run; clamp in the wide type before
    // converting, so that far-away bounds never overflow the conversion.
    // Halving by a product with 0.5 is exact, as the division was.
    const long double l = std::clamp(band.lo, -8.0L, 808.0L);
    const long double h = std::clamp(band.hi, -8.0L, 808.0L);
    const i64 left = std::max<i64>(-floorSmall((1 - l) * 0.5L), 0);
    const i64 right = std::min(floorSmall((h - 1) * 0.5L), lastColumn);
    if (left <= right) run(static_cast<int>(row), static_cast<int>(left), static_cast<int>(right));
  }
  return false;
}

}  // namespace yabane::geometry
