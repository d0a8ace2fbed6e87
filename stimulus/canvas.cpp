#include "canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "canvas_geometry.h"
#include "stroke.h"

namespace yabane {
namespace {

using geometry::i64;
using geometry::lastColumn;
using geometry::lastRow;
using geometry::linePixels;
using geometry::strokeRuns;

// A row's mask with every pixel's bit set.
constexpr auto wholeRow = [] {
  std::array<std::uint64_t, (Canvas::Width + 63) / 64> words{};
  for (int x = 0; x < Canvas::Width; ++x) words[x / 64] |= std::uint64_t{1} << (x % 64);
  return words;
}();

// The words of a row's mask that hold bits left..right (0 <= left <= right <
// Width), as op(word index, those bits of it).
template <class Op>
[[gnu::always_inline]] inline void forBits(int left, int right, Op&& op) {
  const int first = left / 64, last = right / 64;
  for (int w = first; w <= last; ++w) {
    std::uint64_t bits = ~std::uint64_t{0};
    if (w == first) bits &= ~std::uint64_t{0} << (left % 64);
    if (w == last) bits &= ~std::uint64_t{0} >> (63 - right % 64);
    op(w, bits);
  }
}

// Writes rgb to pixels first..end-1 with 16-byte stores, the widest that
// every amd64 processor has (the compiler at -O2 would store one pixel at a
// time). The first and last four pixels of a run of four or more are stored
// unaligned, over the aligned stores between them, so that a short run costs
// no loop over single pixels. Without SSE2, a plain loop.
[[gnu::always_inline]] inline void fillPixels(std::uint32_t* first, std::uint32_t* end, std::uint32_t rgb) {
#if !defined(__SSE2__)
  std::fill(first, end, rgb);
#else
  if (end - first < 4) {
    for (; first < end; ++first) *first = rgb;
    return;
  }
  const __m128i four = _mm_set1_epi32(static_cast<int>(rgb));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(first), four);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(end - 4), four);
  auto* p = reinterpret_cast<std::uint32_t*>((reinterpret_cast<std::uintptr_t>(first) + 16) & ~std::uintptr_t{15});
  for (; end - p >= 4; p += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p), four);
#endif
}

// Writes rgb to the pixels of a row whose bits are set in the words
// first..last of its mask, no bit being set in the others, and returns how
// many they are. A run starts and ends where a bit differs from the one
// before it: the edges of a word are its bits xor the bits shifted by one.
template <class Words>
[[gnu::always_inline]] inline int writeRuns(std::uint32_t* row, const Words& words, std::uint32_t rgb, int first,
                                            int last) {
  int written = 0, start = -1;
  std::uint64_t before = 0;  // the bit before the word's first, in the word's lowest place
  for (int w = first; w <= last; ++w) {
    const std::uint64_t bits = words[w];
    std::uint64_t edges = bits ^ ((bits << 1) | before);
    before = bits >> 63;
    for (; edges != 0; edges &= edges - 1) {
      const int x = w * 64 + std::countr_zero(edges);
      if (start < 0) {
        start = x;
      } else {
        fillPixels(row + start, row + x, rgb);
        written += x - start;
        start = -1;
      }
    }
  }
  if (start >= 0) {  // a run up to the last word's end
    const int end = (last + 1) * 64;
    fillPixels(row + start, row + end, rgb);
    written += end - start;
  }
  return written;
}

// The colour value as the raster holds it.
std::uint32_t stored(Colour c) { return rgb32(paintedRgb(c)); }

// The pixels a paint may cover. A box is already clipped. A one-pixel line
// stays within its end points' box: along the shorter axis it moves at most
// as far as the end point does. A stroke's pixels have their centres within
// width / 2 of the segment, which is shifted by at most half a pixel for an
// even width: half the width and two pixels more on every side hold them.
PixelRect extent(const Paint& p) {
  if (p.kind == Paint::Kind::Box) return {p.a, p.b, p.c, p.d};
  const i64 margin = p.kind == Paint::Kind::Line ? 0 : i64{p.width} / 2 + 2;
  const i64 left = std::max<i64>(std::min(p.a, p.c) - margin, 0);
  const i64 right = std::min<i64>(std::max(p.a, p.c) + margin, lastColumn);
  const i64 top = std::max<i64>(std::min(p.b, p.d) - margin, 0);
  const i64 bottom = std::min<i64>(std::max(p.b, p.d) + margin, lastRow);
  if (left > right || top > bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// About how many pixels a paint covers, from its extent: a box's whole
// extent, a one-pixel line's one pixel a step, a stroke's extent or, when
// less, a band as wide as the stroke along the extent's width and height.
std::int64_t coverage(const Paint& p) {
  const PixelRect e = extent(p);
  if (e.empty()) return 0;
  const std::int64_t w = e.right - e.left + 1, h = e.bottom - e.top + 1;
  switch (p.kind) {
    case Paint::Kind::Box: return w * h;
    case Paint::Kind::Line: return std::max(w, h);
    case Paint::Kind::Stroke: return std::min(w * h, (std::int64_t{p.width} + 3) * (w + h));
  }
  return w * h;
}

PixelRect hull(PixelRect a, PixelRect b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

PixelRect changedArea(const PaintRecord& a, const PaintRecord& b) {
  constexpr PixelRect whole{0, 0, Canvas::Width - 1, Canvas::Height - 1};
  if (a.base_ != b.base_ || a.count_ > PaintRecord::Capacity || b.count_ > PaintRecord::Capacity)
    return whole;
  PixelRect area;
  for (const PaintRecord* r : {&a, &b})
    for (int i = 0; i < r->count_; ++i) area = hull(area, extent(r->paints_[i]));
  return area;
}

Canvas::Canvas() : uniform_(stored(clWhite)) { record_.restart(*uniform_); }

void Canvas::materialise() const {
  if (!uniform_) return;
  fillPixels(pixels_.data(), pixels_.data() + pixels_.size(), *uniform_);
  uniform_.reset();
}

void Canvas::fillBox(i64 left, i64 top, i64 right, i64 bottom, std::uint32_t rgb) {
  left = std::max<i64>(left, 0);
  top = std::max<i64>(top, 0);
  right = std::min(right, lastColumn);
  bottom = std::min(bottom, lastRow);
  if (left > right || top > bottom) return;
  if (left == 0 && top == 0 && right == lastColumn && bottom == lastRow) {
    paintAll(rgb);  // all hidden under this paint
    record_.restart(rgb);
    return;
  }
  defer({Paint::Kind::Box, rgb, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
         static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom), 0});
}

void Canvas::defer(const Paint& op) {
  record_.add(op);
  // Painting a uniform raster in its own colour changes nothing.
  if (deferredCount_ == 0 && uniform_ == op.rgb) return;
  if (deferredCount_ == MaxDeferred) flush();
  deferred_[deferredCount_++] = op;
}

// Works the waiting operations out from the last to the first: a pixel
// takes the colour of the last operation that covers it, so an earlier one
// only writes pixels no later one has claimed, and skips rows that later
// ones cover whole. Then the pixels none of them claimed take the uniform
// colour under them.
//
// Operations that cover about three times the raster or less in all, such
// as the usual figures, one-pixel lines or narrow strokes across it, would
// leave rows split into many runs, whose bookkeeping and short writes cost
// more than writing some pixels more than once: those are painted as called
// instead, over the colour under them written first as one block
// (paintInOrder). A stroke that may cover a quarter of the raster or more
// keeps them with the claims: each of its rows is worked out, and the rows
// that it and later ones cover whole spare the earlier ones that work.
void Canvas::flush() const {
  if (deferredCount_ == 0) return;
  constexpr std::int64_t raster = std::int64_t{Width} * Height;
  std::int64_t covered = 0;
  bool wideStroke = false;
  for (int i = 0; i < deferredCount_; ++i) {
    const std::int64_t c = coverage(deferred_[i]);
    covered += c;
    wideStroke |= deferred_[i].kind == Paint::Kind::Stroke && c > raster / 4;
  }
  if (covered <= 3 * raster && !wideStroke) {
    paintInOrder();
    return;
  }
  for (int i = deferredCount_ - 1; i >= 0; --i) {
    if (!evaluate(deferred_[i])) break;  // it hides everything before it
  }
  deferredCount_ = 0;
  writeUnclaimed();
}

bool Canvas::evaluate(const Paint& op) const {
  auto wanted = [&](int row) { return rowClaims_[row].count != Width; };
  switch (op.kind) {
    case Paint::Kind::Box:
      for (int row = op.b; row <= op.d; ++row)
        if (wanted(row)) claim(row, op.a, op.c, op.rgb);
      break;
    case Paint::Kind::Line:
      linePixels({op.a, op.b}, {op.c, op.d}, [&](int x, int y) {
        if (wanted(y)) claim(y, x, x, op.rgb);
      });
      break;
    case Paint::Kind::Stroke:
      if (strokeRuns({op.a, op.b}, {op.c, op.d}, op.width, wanted,
                     [&](int row, int left, int right) { claim(row, left, right, op.rgb); })) {
        uniform_ = op.rgb;  // under the later operations' pixels
        return false;
      }
      break;
  }
  return true;
}

// The waiting operations painted as called, each pixel over what the ones
// before it painted, onto the raster written out first.
void Canvas::paintInOrder() const {
  materialise();
  std::uint32_t* const raster = pixels_.data();
  auto rowStart = [&](int row) { return raster + static_cast<std::size_t>(row) * Width; };
  auto every = [](int) { return true; };
  for (int i = 0; i < deferredCount_; ++i) {
    const Paint& op = deferred_[i];
    switch (op.kind) {
      case Paint::Kind::Box:
        for (int row = op.b; row <= op.d; ++row) fillPixels(rowStart(row) + op.a, rowStart(row) + op.c + 1, op.rgb);
        break;
      case Paint::Kind::Line:
        linePixels({op.a, op.b}, {op.c, op.d}, [&](int x, int y) { rowStart(y)[x] = op.rgb; });
        break;
      case Paint::Kind::Stroke:
        if (strokeRuns({op.a, op.b}, {op.c, op.d}, op.width, every, [&](int row, int left, int right) {
              fillPixels(rowStart(row) + left, rowStart(row) + right + 1, op.rgb);
            }))
          fillPixels(rowStart(0), rowStart(Height), op.rgb);
        break;
    }
  }
  deferredCount_ = 0;
}

void Canvas::paintAll(std::uint32_t rgb) const {
  deferredCount_ = 0;
  uniform_ = rgb;
}

// Writes rgb to the pixels left..right of a row that no later operation has
// claimed, and claims them. It runs for every row of every stroke: inlined
// for the usual cases, a row with no claimed run yet or with one that the new
// run meets or touches, where the new pixels are at most two runs beside it.
[[gnu::always_inline]] inline void Canvas::claim(int row, int left, int right, std::uint32_t rgb) const {
  RowClaim& c = rowClaims_[row];
  claimedTop_ = std::min(claimedTop_, row);
  claimedBottom_ = std::max(claimedBottom_, row);
  std::uint32_t* const pixels = pixels_.data() + static_cast<std::size_t>(row) * Width;
  if (c.runs == 0) {
    fillPixels(pixels + left, pixels + right + 1, rgb);
    c.runs = 1;
    c.left[0] = static_cast<std::int16_t>(left);
    c.right[0] = static_cast<std::int16_t>(right);
  } else if (c.runs == 1 && left <= c.right[0] + 1 && right >= c.left[0] - 1) {
    if (left < c.left[0]) fillPixels(pixels + left, pixels + c.left[0], rgb);
    if (right > c.right[0]) fillPixels(pixels + c.right[0] + 1, pixels + right + 1, rgb);
    c.left[0] = std::min(c.left[0], static_cast<std::int16_t>(left));
    c.right[0] = std::max(c.right[0], static_cast<std::int16_t>(right));
  } else {
    claimBetweenRuns(row, left, right, rgb);
    return;
  }
  c.count = static_cast<std::int16_t>(c.right[0] - c.left[0] + 1);
}

// A claim on a row with claimed runs in general: the new run's pixels
// between them are written, and the claimed runs that it meets or touches
// join it into one. Beyond MaxRuns runs, the row's bits take them over.
void Canvas::claimBetweenRuns(int row, int left, int right, std::uint32_t rgb) const {
  RowClaim& c = rowClaims_[row];
  if (c.runs < 0) {
    claimBits(row, left, right, rgb);
    return;
  }
  std::uint32_t* const pixels = pixels_.data() + static_cast<std::size_t>(row) * Width;
  int i = 0;
  while (i < c.runs && c.right[i] < left - 1) ++i;
  const int first = i;  // the first claimed run that the new one meets or touches
  int from = left, lo = left, hi = right, written = 0;
  for (; i < c.runs && c.left[i] <= right + 1; ++i) {
    if (c.left[i] > from) {
      fillPixels(pixels + from, pixels + c.left[i], rgb);
      written += c.left[i] - from;
    }
    from = std::max<int>(from, c.right[i] + 1);
    lo = std::min<int>(lo, c.left[i]);
    hi = std::max<int>(hi, c.right[i]);
  }
  if (from <= right) {
    fillPixels(pixels + from, pixels + right + 1, rgb);
    written += right + 1 - from;
  }
  c.count = static_cast<std::int16_t>(c.count + written);
  // The runs first..i-1 become the one run lo..hi.
  const int joined = i - first, runs = c.runs - joined + 1;
  if (runs > RowClaim::MaxRuns) {
    RowMask& claimed = claimed_[row];
    auto set = [&](int w, std::uint64_t bits) { claimed[w] |= bits; };
    for (int k = 0; k < c.runs; ++k) forBits(c.left[k], c.right[k], set);
    forBits(left, right, set);
    c.runs = -1;
    return;
  }
  if (joined == 0) {
    for (int k = c.runs; k > first; --k) {
      c.left[k] = c.left[k - 1];
      c.right[k] = c.right[k - 1];
    }
  } else {
    for (int k = i; k < c.runs; ++k) {
      c.left[k - joined + 1] = c.left[k];
      c.right[k - joined + 1] = c.right[k];
    }
  }
  c.left[first] = static_cast<std::int16_t>(lo);
  c.right[first] = static_cast<std::int16_t>(hi);
  c.runs = static_cast<std::int8_t>(runs);
}

// A claim on a row whose claimed pixels its bits hold.
void Canvas::claimBits(int row, int left, int right, std::uint32_t rgb) const {
  RowClaim& c = rowClaims_[row];
  RowMask& claimed = claimed_[row];
  RowMask fresh{};
  std::uint64_t met = 0;
  forBits(left, right, [&](int w, std::uint64_t bits) {
    fresh[w] = bits & ~claimed[w];
    met |= bits & claimed[w];
    claimed[w] |= bits;
  });
  std::uint32_t* const pixels = pixels_.data() + static_cast<std::size_t>(row) * Width;
  if (met == 0) {
    fillPixels(pixels + left, pixels + right + 1, rgb);
    c.count = static_cast<std::int16_t>(c.count + right - left + 1);
  } else {
    c.count = static_cast<std::int16_t>(c.count + writeRuns(pixels, fresh, rgb, left / 64, right / 64));
  }
}

// Onto a uniform raster, writes its colour to every pixel that no operation
// claimed, rows that none touched together as one block of memory; then
// drops the claims.
void Canvas::writeUnclaimed() const {
  const int top = claimedTop_, bottom = claimedBottom_;
  if (top > bottom) return;  // the raster is as it was
  std::uint32_t* const raster = pixels_.data();
  auto rowStart = [&](int row) { return raster + static_cast<std::size_t>(row) * Width; };
  if (uniform_) {
    const std::uint32_t under = *uniform_;
    int blank = 0;  // the first row of a block of rows that nothing claimed
    for (int row = top; row <= bottom; ++row) {
      const RowClaim& c = rowClaims_[row];
      if (c.count == 0) continue;  // part of a blank block
      fillPixels(rowStart(blank), rowStart(row), under);
      blank = row + 1;
      if (c.count == Width) continue;
      std::uint32_t* const pixels = rowStart(row);
      if (c.runs >= 0) {
        int from = 0;
        for (int i = 0; i < c.runs; ++i) {
          fillPixels(pixels + from, pixels + c.left[i], under);
          from = c.right[i] + 1;
        }
        fillPixels(pixels + from, pixels + Width, under);
        continue;
      }
      RowMask unclaimed;
      for (int w = 0; w < Words; ++w) unclaimed[w] = ~claimed_[row][w] & wholeRow[w];
      writeRuns(pixels, unclaimed, under, 0, Words - 1);
    }
    fillPixels(rowStart(blank), rowStart(Height), under);
    uniform_.reset();
  }
  for (int row = top; row <= bottom; ++row) {
    if (rowClaims_[row].runs < 0) claimed_[row] = {};
    rowClaims_[row] = {};
  }
  claimedTop_ = Height;
  claimedBottom_ = -1;
}

void Canvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
  // A rectangle given with its corners in the other order covers what the
  // ordered one covers; one without width or height paints nothing.
  i64 left = std::min(X1, X2), right = std::max(X1, X2);
  i64 top = std::min(Y1, Y2), bottom = std::max(Y1, Y2);
  if (left == right || top == bottom) return;
  const std::uint32_t brush = stored(brush_);
  if (pen_.Style == PenStyle::psClear) {
    fillBox(left, top, right - 2, bottom - 2, brush);
    return;
  }
  const std::uint32_t ink = stored(pen_.Color);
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
    defer({Paint::Kind::Stroke, ink, a.x, a.y, b.x, b.y, pen_.Width});
  }
}

void Canvas::LineTo(std::int32_t X, std::int32_t Y) {
  const Point from = position_;
  position_ = {X, Y};
  if (pen_.Style == PenStyle::psClear) return;
  const std::uint32_t ink = stored(pen_.Color);
  const Paint::Kind kind = pen_.Width <= 1 ? Paint::Kind::Line : Paint::Kind::Stroke;
  defer({kind, ink, from.x, from.y, X, Y, pen_.Width});
}

}  // namespace yabane
