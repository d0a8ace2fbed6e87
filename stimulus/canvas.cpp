#include "canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace yabane {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr i64 lastColumn = Canvas::Width - 1;
constexpr i64 lastRow = Canvas::Height - 1;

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

// isqrt(n) when guess (0 <= guess < 2^31) is within two of it; otherwise
// the square root is taken. Exact either way.
i64 isqrtNear(std::uint64_t n, i64 guess) {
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
i64 floorSmall(long double x) {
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

Span hull(Span a, Span b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

Span intersect(Span a, Span b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

Span ordered(long double a, long double b) { return {std::min(a, b), std::max(a, b)}; }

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

// A row's mask with every pixel's bit set.
constexpr auto wholeRow = [] {
  std::array<std::uint64_t, (Canvas::Width + 63) / 64> words{};
  for (int x = 0; x < Canvas::Width; ++x) words[x / 64] |= std::uint64_t{1} << (x % 64);
  return words;
}();

// The words of a row's mask that hold bits left..right (0 <= left <= right <
// Width), as op(word index, those bits of it).
template <class Op>
void forBits(int left, int right, Op&& op) {
  const int first = left / 64, last = right / 64;
  for (int w = first; w <= last; ++w) {
    std::uint64_t bits = ~std::uint64_t{0};
    if (w == first) bits &= ~std::uint64_t{0} << (left % 64);
    if (w == last) bits &= ~std::uint64_t{0} >> (63 - right % 64);
    op(w, bits);
  }
}

// The first position at or after x in 0..limit whose bit is `set`, or limit.
template <class Words>
int nextBit(const Words& words, int x, bool set, int limit) {
  std::size_t w = static_cast<std::size_t>(x) / 64;
  if (w >= words.size()) return limit;
  std::uint64_t bits = (set ? words[w] : ~words[w]) & (~std::uint64_t{0} << (x % 64));
  while (bits == 0) {
    if (++w == words.size()) return limit;
    bits = set ? words[w] : ~words[w];
  }
  return std::min(limit, static_cast<int>(w * 64) + std::countr_zero(bits));
}

// Writes rgb to the pixels of a row whose bits are set in the mask.
template <class Words>
void writeRuns(std::uint32_t* row, const Words& words, std::uint32_t rgb, int limit) {
  for (int x = nextBit(words, 0, true, limit); x < limit;) {
    const int end = nextBit(words, x, false, limit);
    std::fill(row + x, row + end, rgb);
    x = nextBit(words, end, true, limit);
  }
}

}  // namespace

Canvas::Canvas() : uniform_(paintedRgb(clWhite)) {}

void Canvas::materialise() const {
  if (!uniform_) return;
  pixels_.fill(*uniform_);
  uniform_.reset();
}

void Canvas::fillBox(i64 left, i64 top, i64 right, i64 bottom, std::uint32_t rgb) {
  left = std::max<i64>(left, 0);
  top = std::max<i64>(top, 0);
  right = std::min(right, lastColumn);
  bottom = std::min(bottom, lastRow);
  if (left > right || top > bottom) return;
  if (left == 0 && top == 0 && right == lastColumn && bottom == lastRow) {
    deferredCount_ = 0;  // all hidden under this paint
    batchColourCount_ = 0;
    paintAll(rgb);
    return;
  }
  defer({Deferred::Kind::Box, rgb, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
         static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom), 0});
}

void Canvas::defer(const Deferred& op) {
  // Painting a uniform raster in its own colour changes nothing.
  if (deferredCount_ == 0 && layerCount_ == 0 && uniform_ == op.rgb) return;
  // A batch of operations is worked out with one layer for each of its
  // colours, so one colour more than there are layers ends the batch.
  auto known = [&] {
    return std::find(batchColours_.begin(), batchColours_.begin() + batchColourCount_, op.rgb) !=
           batchColours_.begin() + batchColourCount_;
  };
  if (deferredCount_ == MaxDeferred || (!known() && batchColourCount_ == MaxLayers)) evaluateBatch();
  if (!known()) batchColours_[batchColourCount_++] = op.rgb;
  deferred_[deferredCount_++] = op;
}

void Canvas::flush() const {
  evaluateBatch();
  writeLayers();
}

// Works the waiting operations out from the last to the first: a pixel
// takes the colour of the last operation that covers it, so an earlier one
// only fills pixels no later one has claimed, and skips rows that later ones
// cover whole. Wide strokes that overlap thus cost little more than the
// last of them.
void Canvas::evaluateBatch() const {
  if (deferredCount_ == 0) return;
  writeLayers();  // what earlier batches left lies under this one
  claimedTop_ = Height;
  claimedBottom_ = -1;
  for (int i = deferredCount_ - 1; i >= 0; --i) {
    if (!evaluate(deferred_[i])) break;  // it hides everything before it
  }
  deferredCount_ = 0;
  batchColourCount_ = 0;
  for (int row = claimedTop_; row <= claimedBottom_; ++row) {
    claimed_[row] = {};
    whole_[row] = false;
  }
}

bool Canvas::evaluate(const Deferred& op) const {
  Layer* layer = nullptr;
  for (int i = 0; i < layerCount_ && !layer; ++i)
    if (layers_[i].rgb == op.rgb) layer = &layers_[i];
  if (!layer) {
    layer = &layers_[layerCount_++];
    layer->rgb = op.rgb;
  }
  auto wanted = [&](int row) { return !whole_[row]; };
  switch (op.kind) {
    case Deferred::Kind::Box:
      for (int row = op.b; row <= op.d; ++row)
        if (wanted(row)) claim(*layer, row, op.a, op.c);
      break;
    case Deferred::Kind::Line:
      linePixels({op.a, op.b}, {op.c, op.d}, [&](int x, int y) {
        if (wanted(y)) claim(*layer, y, x, x);
      });
      break;
    case Deferred::Kind::Stroke:
      if (strokeRuns({op.a, op.b}, {op.c, op.d}, op.width, wanted,
                     [&](int row, int left, int right) { claim(*layer, row, left, right); })) {
        uniform_ = op.rgb;  // under the later operations' pixels
        return false;
      }
      break;
  }
  return true;
}

void Canvas::dropLayers() const {
  for (int i = 0; i < layerCount_; ++i) {
    Layer& layer = layers_[i];
    for (int row = layer.top; row <= layer.bottom; ++row) layer.rows[row] = {};
    layer.top = Height;
    layer.bottom = -1;
  }
  layerCount_ = 0;
}

void Canvas::paintAll(std::uint32_t rgb) const {
  dropLayers();
  uniform_ = rgb;
}

// Gives the layer the pixels left..right of a row that no later operation
// has claimed, and claims them.
void Canvas::claim(Layer& layer, int row, int left, int right) const {
  RowMask& claimed = claimed_[row];
  RowMask& mine = layer.rows[row];
  forBits(left, right, [&](int w, std::uint64_t bits) {
    mine[w] |= bits & ~claimed[w];
    claimed[w] |= bits;
  });
  layer.top = std::min(layer.top, row);
  layer.bottom = std::max(layer.bottom, row);
  claimedTop_ = std::min(claimedTop_, row);
  claimedBottom_ = std::max(claimedBottom_, row);
  bool whole = true;
  for (int w = 0; w < Words && whole; ++w) whole = (claimed[w] | ~wholeRow[w]) == ~std::uint64_t{0};
  whole_[row] = whole;
}

// Writes the layers out and empties them. Onto a uniform raster every pixel
// is written once, in its layer's colour or else the uniform one.
void Canvas::writeLayers() const {
  if (layerCount_ == 0) return;
  const bool whole = uniform_.has_value();
  int top = 0, bottom = static_cast<int>(lastRow);
  if (!whole) {
    top = Height;
    bottom = -1;
    for (int i = 0; i < layerCount_; ++i) {
      top = std::min(top, layers_[i].top);
      bottom = std::max(bottom, layers_[i].bottom);
    }
  }
  for (int row = top; row <= bottom; ++row) {
    std::uint32_t* pixels = pixels_.data() + static_cast<std::size_t>(row) * Width;
    RowMask painted{};
    for (int i = 0; i < layerCount_; ++i) {
      const Layer& layer = layers_[i];
      if (row < layer.top || row > layer.bottom) continue;
      writeRuns(pixels, layer.rows[row], layer.rgb, Width);
      for (int w = 0; w < Words; ++w) painted[w] |= layer.rows[row][w];
    }
    if (whole) {
      for (auto& w : painted) w = ~w;
      writeRuns(pixels, painted, *uniform_, Width);
    }
  }
  uniform_.reset();
  dropLayers();
}

void Canvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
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
  for (int i = 0; i < 4; ++i) {
    const Point a = corners[i], b = corners[(i + 1) % 4];
    defer({Deferred::Kind::Stroke, ink, a.x, a.y, b.x, b.y, pen_.Width});
  }
}

void Canvas::LineTo(std::int32_t X, std::int32_t Y) {
  const Point from = position_;
  position_ = {X, Y};
  if (pen_.Style == PenStyle::psClear) return;
  const std::uint32_t ink = paintedRgb(pen_.Color);
  const Deferred::Kind kind = pen_.Width <= 1 ? Deferred::Kind::Line : Deferred::Kind::Stroke;
  defer({kind, ink, from.x, from.y, X, Y, pen_.Width});
}

}  // namespace yabane
