// The geometry of the canvas operations: which pixels a one-pixel line
// covers, reported pixel by pixel, and the arithmetic that the lines and the
// wide strokes (stroke.h) share. The canvas decides when and where those
// pixels are painted (canvas.cpp).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "canvas.h"
#include "extended.h"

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
// one and is corrected in integers. The conversions go through signed
// integers, which the processor converts in one instruction.
inline i64 isqrt(std::uint64_t n) {
  auto s = static_cast<std::uint64_t>(
      static_cast<i64>(std::sqrt(static_cast<double>(static_cast<i64>(n)))));
  while (s > 0 && s * s > n) --s;
  while ((s + 1) * (s + 1) <= n) ++s;
  return static_cast<i64>(s);
}

// floor(x) for a small x. The x87's conversion with the current rounding
// (to nearest) is corrected down, which avoids switching the rounding mode
// for every truncating conversion: that switch is slow. On the x87 the
// conversion is the one llrintl makes, done in place instead of by a call.
inline i64 floorSmall(Extended x) {
#if YABANE_X87
  i64 n;
  asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
#else
  i64 n = llrintl(x);
#endif
  if (Extended(n) > x) --n;
  return n;
}

// An interval of positions in half-pixel units; empty when lo > hi.
struct Span {
  Extended lo = 1;
  Extended hi = 0;
  bool empty() const { return lo > hi; }
};

inline Span hull(Span a, Span b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

inline Span intersect(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

inline Span ordered(Extended a, Extended b) { return {std::min(a, b), std::max(a, b)}; }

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
  if (first > last) return;
  // Step i lies i * minorRun / steps along the shorter axis, rounded to the
  // nearest pixel and down at a tie: the quotient q and remainder r of that
  // division are carried from step to step (minorRun <= steps, so the
  // remainder overflows at most once a step) instead of dividing each time.
  // first * minorRun < steps^2 < 2^64, so the product cannot overflow.
  const auto n = static_cast<std::uint64_t>(steps);
  const std::uint64_t product = static_cast<std::uint64_t>(first) * minorRun;
  std::uint64_t q = product / n, r = product % n;
  for (i64 i = first; i <= last; ++i) {
    const std::uint64_t offset = q + (2 * r > n ? 1 : 0);
    r += minorRun;
    if (r >= n) {
      r -= n;
      ++q;
    }
    const i64 minor = minor0 + minorSign * static_cast<i64>(offset);
    if (minor < 0 || minor > minorLimit) continue;
    const i64 major = major0 + majorSign * i;
    pixel(static_cast<int>(alongX ? major : minor), static_cast<int>(alongX ? minor : major));
  }
}

}  // namespace yabane::geometry
