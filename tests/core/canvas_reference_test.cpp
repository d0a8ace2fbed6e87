// The canvas against the reference canvas (reference_canvas.h), the slow and
// plainly correct way of painting the same rules: seeded random sequences of
// operations, and sequences shaped like the drawings, are run on both, and
// every pixel must agree, at the end and wherever the sequence reads the
// raster in between (a read may be what makes the canvas write its pixels).
//
// On a mismatch the test prints the sequence as canvas calls, which replay it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "colour.h"
#include "extended.h"
#include "reference_canvas.h"
#include "slanted_strokes.h"
#include "wrap32.h"

namespace yabane {
namespace {

using reference::ReferenceCanvas;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

enum class Kind { PenColor, PenWidth, Style, Brush, Rect, Move, Line, ReadPixel, ReadAll };

struct Op {
  Kind kind;
  std::int32_t a = 0, b = 0, c = 0, d = 0;
};

std::string describe(const Op& op) {
  std::ostringstream s;
  switch (op.kind) {
    case Kind::PenColor: s << "c.setPenColor(" << op.a << ");"; break;
    case Kind::PenWidth: s << "c.setPenWidth(" << op.a << ");"; break;
    case Kind::Style: s << "c.setPenStyle(PenStyle::" << (op.a ? "psClear" : "psSolid") << ");"; break;
    case Kind::Brush: s << "c.setBrushColor(" << op.a << ");"; break;
    case Kind::Rect: s << "c.Rectangle(" << op.a << ", " << op.b << ", " << op.c << ", " << op.d << ");"; break;
    case Kind::Move: s << "c.MoveToEx(" << op.a << ", " << op.b << ");"; break;
    case Kind::Line: s << "c.LineTo(" << op.a << ", " << op.b << ");"; break;
    case Kind::ReadPixel: s << "c.pixel(" << op.a << ", " << op.b << ");"; break;
    case Kind::ReadAll: s << "c.rgb32();"; break;
  }
  return s.str();
}

template <class C>
void apply(C& c, const Op& op) {
  switch (op.kind) {
    case Kind::PenColor: c.setPenColor(op.a); break;
    case Kind::PenWidth: c.setPenWidth(op.a); break;
    case Kind::Style: c.setPenStyle(op.a ? PenStyle::psClear : PenStyle::psSolid); break;
    case Kind::Brush: c.setBrushColor(op.a); break;
    case Kind::Rect: c.Rectangle(op.a, op.b, op.c, op.d); break;
    case Kind::Move: c.MoveToEx(op.a, op.b); break;
    case Kind::Line: c.LineTo(op.a, op.b); break;
    case Kind::ReadPixel:
    case Kind::ReadAll: break;  // compared by the caller
  }
}

// Where the two rasters differ: the first pixel and how many; nothing when
// they agree.
// The reference holds colour values 0x00BBGGRR, the canvas 0xFFRRGGBB.
std::optional<std::string> difference(const Canvas& real, const ReferenceCanvas& ref) {
  const auto a = real.rgb32();
  const auto b = ref.pixels();
  std::size_t first = a.size(), count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == rgb32(b[i])) continue;
    if (count++ == 0) first = i;
  }
  if (count == 0) return std::nullopt;
  std::ostringstream s;
  s << count << " pixels differ; first at (" << first % Canvas::Width << ", " << first / Canvas::Width
    << "): canvas 0x" << std::hex << bgrOf(a[first]) << ", reference 0x" << b[first];
  return s.str();
}

// Runs the operations on a fresh canvas and reference; on the first
// disagreement, reports it with the calls that lead to it and returns false.
bool runsAsReference(const std::vector<Op>& ops, const std::string& label) {
  Canvas real;
  ReferenceCanvas ref;
  auto fail = [&](std::size_t upTo, const std::string& what) {
    std::ostringstream s;
    s << label << ": " << what << "\nafter these calls on a new Canvas c:\n";
    for (std::size_t i = 0; i <= upTo && i < ops.size(); ++i) s << "  " << describe(ops[i]) << "\n";
    ADD_FAILURE() << s.str();
    return false;
  };
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Op& op = ops[i];
    apply(real, op);
    apply(ref, op);
    if (op.kind == Kind::ReadPixel && real.pixel(op.a, op.b) != ref.pixel(op.a, op.b)) {
      std::ostringstream s;
      s << "pixel (" << op.a << ", " << op.b << ") is 0x" << std::hex << real.pixel(op.a, op.b)
        << ", the reference's 0x" << ref.pixel(op.a, op.b);
      return fail(i, s.str());
    }
    if (op.kind == Kind::ReadAll) {
      if (auto d = difference(real, ref)) return fail(i, *d);
    }
  }
  if (auto d = difference(real, ref)) return fail(ops.size(), *d);
  if (!(real.pen() == ref.pen()) || real.brushColor() != ref.brushColor() ||
      !(real.penPos() == ref.penPos()))
    return fail(ops.size(), "the pen, brush or position differ");
  return true;
}

// Random operations whose values mix the raster's neighbourhood, where the
// shapes are seen, with the extremes of 32-bit coordinates and widths.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  std::int32_t between(std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo) + 1)));
  }
  std::int32_t any32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng_())); }

  std::int32_t coordinate() {
    switch (below(9)) {
      case 0: case 1: case 2: return between(-20, 420);
      case 3: return between(-1000, 1400);
      case 4: {
        constexpr std::int32_t far[] = {kMin, kMax, 1 << 30, -(1 << 30), 0, 399, 400};
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(far[below(7)]) +
                                         static_cast<std::uint32_t>(between(-3, 3)));
      }
      case 5: return (below(2) ? 1 : -1) * ((1 << 30) + between(-1000, 1000));
      case 6: return any32();
      case 7: return 200 + (below(2) ? 1 : -1) * (1 << below(31)) + between(-2, 2);
      default: return last_;  // repeats make axis-aligned and zero-length segments
    }
  }
  std::int32_t remembered(std::int32_t v) { return last_ = v; }

  std::int32_t width() {
    switch (below(10)) {
      case 0: case 1: case 2: return between(0, 3);
      case 3: case 4: case 5: return between(2, 900);
      case 6: return kMax - between(0, 1);
      case 7: return (1 << 30) + between(-600, 600);
      case 8: return between(395, 405);
      default: return below(2) ? any32() : between(-5, -1);
    }
  }

  Colour colour() {
    constexpr Colour palette[] = {clWhite, clBlack, clRed, clBlue, Grey(128), Grey(64), clNone, Grey(256), Grey(-1)};
    return below(10) == 0 ? any32() : palette[below(9)];
  }

  Op op() {
    const std::uint64_t k = below(100);
    if (k < 10) return {Kind::PenColor, colour()};
    if (k < 18) return {Kind::PenWidth, width()};
    if (k < 23) return {Kind::Style, below(3) == 0};
    if (k < 30) return {Kind::Brush, colour()};
    if (k < 50) {
      const std::int32_t x1 = remembered(coordinate()), y1 = coordinate();
      return {Kind::Rect, x1, y1, coordinate(), coordinate()};
    }
    if (k < 62) return {Kind::Move, remembered(coordinate()), coordinate()};
    if (k < 92) return {Kind::Line, remembered(coordinate()), remembered(coordinate())};
    if (k < 98) return {Kind::ReadPixel, between(0, 399), between(0, 399)};
    return {Kind::ReadAll};
  }

  std::vector<Op> sequence(std::size_t length) {
    std::vector<Op> ops;
    for (std::size_t i = 0; i < length; ++i) ops.push_back(op());
    return ops;
  }

 private:
  std::mt19937_64 rng_;
  std::int32_t last_ = 0;
};

// The calls the drawings make, in their order: the clearing rectangle that
// keeps the previous drawing's pen, the shafts with a clear pen, the fins
// from the shafts' corners and the frames as closed paths. Only the shape of
// the sequences matters here, not the figures' exact geometry.
class DrawingCalls {
 public:
  explicit DrawingCalls(Generator& g) : g_(g) {}

  std::int32_t parameter() {
    switch (g_.below(6)) {
      case 0: case 1: return g_.between(-10, 500);
      case 2: return g_.width();
      case 3: return g_.coordinate();
      case 4: return kMax - g_.between(0, 2);
      default: return kMin + g_.between(0, 2);
    }
  }

  void testDrawing() {
    clear();
    const Wrap32 Lp = Wrap32(parameter()) + 1, Wp = Wrap32(parameter()) + 1;
    const Wrap32 x0 = Wrap32(200) - RoundHalf(Lp.v), y0 = Wrap32(200) - RoundHalf(Wp.v);
    const Colour shaft = g_.colour(), fin = g_.colour(), frame = g_.colour();
    const Wrap32 frameThickness = parameter(), finThickness = parameter();
    const auto [dx, dy] = finProjection(parameter(), g_.below(2) ? g_.between(-400, 400) : parameter());
    const Wrap32 hg = RoundHalf(parameter());
    const auto kind = g_.below(3);
    const Wrap32 left = x0, right = x0 + Lp - 2;
    std::vector<Wrap32> tops{y0};
    if (kind == 1) tops = {y0 - hg, y0 + hg};
    if (kind == 2) tops = {y0, y0};

    add({Kind::Style, 1});
    add({Kind::Brush, shaft});
    for (std::size_t i = 0; i < tops.size(); ++i) {
      const Wrap32 l = kind == 2 ? x0 + Wrap32(static_cast<std::int32_t>(i)) * (Lp - 1) : left;
      if (Wp.v > 2) {
        add({Kind::Rect, l.v, tops[i].v, (l + Lp).v, (tops[i] + Wp).v});
      } else {
        linePen(shaft);
        segment(l, tops[i], l + Lp - 1, tops[i]);
      }
    }
    add({Kind::Style, 0});
    add({Kind::PenColor, fin});
    add({Kind::PenWidth, finThickness.v});
    if (finThickness.v <= 0) add({Kind::Style, 1});
    for (const Wrap32 top : tops) {
      const Wrap32 bottom = top + Wp - 2;
      segment(left, top, left - dx, top - dy);
      segment(left, bottom, left - dx, bottom + dy);
      segment(right, top, right + dx, top - dy);
      segment(right, bottom, right + dx, bottom + dy);
    }
    if (frameThickness.v > 0) {
      framePen(frame, frameThickness);
      for (const Wrap32 top : tops) framePath(left, top, right, top + Wp - 2);
    }
  }

  void comparisonDrawing() {
    clear();
    const Wrap32 Lc = Wrap32(parameter()) + 1, Hc = Wrap32(parameter()) + 1;
    const Wrap32 xc = Wrap32(200) - RoundHalf(Lc.v), yc = Wrap32(200) - RoundHalf(Hc.v);
    const Colour frame = g_.colour(), interior = g_.colour();
    const Wrap32 thickness = parameter();
    add({Kind::Style, 1});
    add({Kind::Brush, interior});
    if (Hc.v > 2) {
      add({Kind::Rect, xc.v, yc.v, (xc + Lc).v, (yc + Hc).v});
    } else {
      linePen(interior);
      segment(xc, yc, xc + Lc - 1, yc);
    }
    if (thickness.v > 0) {
      framePen(frame, thickness);
      framePath(xc, yc, xc + Lc - 2, yc + Hc - 2);
    }
  }

  // Now and then a read of the raster, as the window's repaint would make.
  void maybeRead() {
    if (g_.below(3) == 0) add({Kind::ReadPixel, g_.between(0, 399), g_.between(0, 399)});
    if (g_.below(4) == 0) add({Kind::ReadAll});
  }

  std::vector<Op> ops;

 private:
  void add(Op op) { ops.push_back(op); }
  void clear() {
    add({Kind::Brush, clWhite});
    add({Kind::PenColor, clNone});
    add({Kind::Rect, 0, 0, Canvas::Width, Canvas::Height});
    add({Kind::PenColor, clBlack});
  }
  void segment(Wrap32 x1, Wrap32 y1, Wrap32 x2, Wrap32 y2) {
    add({Kind::Move, x1.v, y1.v});
    add({Kind::Line, x2.v, y2.v});
  }
  void framePath(Wrap32 l, Wrap32 t, Wrap32 r, Wrap32 b) {
    add({Kind::Move, l.v, t.v});
    add({Kind::Line, r.v, t.v});
    add({Kind::Line, r.v, b.v});
    add({Kind::Line, l.v, b.v});
    add({Kind::Line, l.v, t.v});
  }
  void linePen(Colour colour) {
    add({Kind::Style, 0});
    add({Kind::PenWidth, 1});
    add({Kind::PenColor, colour});
  }
  void framePen(Colour colour, Wrap32 thickness) {
    add({Kind::Style, 0});
    add({Kind::PenColor, colour});
    add({Kind::PenWidth, thickness.v});
  }

  Generator& g_;
};

constexpr std::uint64_t kSeed = 0x9a6a4e5eedULL;

// Runs the operations on one canvas, reads included.
void paint(Canvas& c, const std::vector<Op>& ops) {
  for (const Op& op : ops) {
    apply(c, op);
    if (op.kind == Kind::ReadPixel) c.pixel(op.a, op.b);
    if (op.kind == Kind::ReadAll) c.rgb32();
  }
}

TEST(CanvasReferenceTest, RandomOperationSequencesPaintAsTheReference) {
  ensureExtendedMode();
  Generator g(kSeed);
  for (int n = 0; n < 2500; ++n) {
    const auto ops = g.sequence(1 + g.below(40));
    if (!runsAsReference(ops, "seed " + std::to_string(kSeed) + ", sequence " + std::to_string(n))) break;
  }
}

// Many paints with no read in between: whatever the canvas keeps of them
// before writing grows as large as it ever does.
TEST(CanvasReferenceTest, LongSequencesWithoutReadsPaintAsTheReference) {
  ensureExtendedMode();
  Generator g(kSeed + 1);
  for (int n = 0; n < 40; ++n) {
    std::vector<Op> ops;
    while (ops.size() < 400) {
      const Op op = g.op();
      if (op.kind != Kind::ReadPixel && op.kind != Kind::ReadAll) ops.push_back(op);
    }
    if (!runsAsReference(ops, "seed " + std::to_string(kSeed + 1) + ", long sequence " + std::to_string(n))) break;
  }
}

// Each image's sequence of drawings, one after another on one canvas: the
// test image is drawn twice, the comparison image three times, and every
// drawing starts with the pen the one before left.
TEST(CanvasReferenceTest, DrawingSequencesPaintAsTheReference) {
  ensureExtendedMode();
  Generator g(kSeed + 2);
  for (int n = 0; n < 600; ++n) {
    DrawingCalls calls(g);
    const bool comparison = n % 2 == 1;
    for (int i = 0; i < (comparison ? 3 : 2); ++i) {
      if (comparison)
        calls.comparisonDrawing();
      else
        calls.testDrawing();
      calls.maybeRead();
    }
    if (!runsAsReference(calls.ops, "seed " + std::to_string(kSeed + 2) + ", drawings " + std::to_string(n))) break;
  }
}

// The drawings of the benchmarks' most expensive settings: frames and fins as
// wide as the raster or near 2^31 wide, in greys that differ from each other.
TEST(CanvasReferenceTest, WideFramesAndFinsPaintAsTheReference) {
  ensureExtendedMode();
  struct Case {
    std::int32_t shaftLength, shaftWidth, frame, fin;
  };
  const Case cases[] = {{149, 49, 400, 400}, {149, 49, 400, 600}, {kMax, kMax, kMax, kMax},
                        {149, 49, 1, 1},     {149, 49, 399, 401}, {kMax, 49, 2, kMax - 1}};
  for (const Case& k : cases) {
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<Op> ops = {{Kind::Brush, clWhite}, {Kind::PenColor, clNone},
                             {Kind::Rect, 0, 0, 400, 400}, {Kind::PenColor, clBlack}};
      const Wrap32 Lp = Wrap32(k.shaftLength) + 1, Wp = Wrap32(k.shaftWidth) + 1;
      const Wrap32 x0 = Wrap32(200) - RoundHalf(Lp.v), y0 = Wrap32(200) - RoundHalf(Wp.v);
      const Wrap32 right = x0 + Lp - 2, bottom = y0 + Wp - 2;
      const auto [dx, dy] = finProjection(30, 45);
      ops.push_back({Kind::Style, 1});
      ops.push_back({Kind::Brush, clRed});
      ops.push_back({Kind::Rect, x0.v, y0.v, (x0 + Lp).v, (y0 + Wp).v});
      ops.push_back({Kind::Style, 0});
      ops.push_back({Kind::PenColor, Grey(64)});
      ops.push_back({Kind::PenWidth, k.fin});
      for (const Wrap32 x : {x0, right})
        for (const Wrap32 y : {y0, bottom}) {
          ops.push_back({Kind::Move, x.v, y.v});
          ops.push_back({Kind::Line, (x == x0 ? x - dx : x + dx).v, (y == y0 ? y - dy : y + dy).v});
        }
      ops.push_back({Kind::PenColor, Grey(128)});
      ops.push_back({Kind::PenWidth, k.frame});
      const std::int32_t path[][2] = {{x0.v, y0.v}, {right.v, y0.v}, {right.v, bottom.v}, {x0.v, bottom.v}, {x0.v, y0.v}};
      ops.push_back({Kind::Move, path[0][0], path[0][1]});
      for (int i = 1; i < 5; ++i) ops.push_back({Kind::Line, path[i][0], path[i][1]});
      // The next drawing's clearing rectangle, with this frame's pen left.
      if (kind > 0) ops.insert(ops.end(), {{Kind::Brush, clWhite}, {Kind::PenColor, clNone}, {Kind::Rect, 0, 0, 400, 400}});
      if (kind > 1) ops.push_back({Kind::ReadPixel, 399, 399});
      std::ostringstream label;
      label << "shaft " << k.shaftLength << " x " << k.shaftWidth << ", frame " << k.frame << ", fins " << k.fin
            << ", variant " << kind;
      runsAsReference(ops, label.str());
    }
  }
}

// Strokes along directions of whole length (3-4-5 and the like) and along
// the diagonals, from near the raster to near or far away: their edges and
// caps pass exactly through pixel centres, or within a hair of them, where
// the last bit of the arithmetic decides a pixel.
TEST(CanvasReferenceTest, StrokesWhoseEdgesMeetPixelCentresPaintAsTheReference) {
  ensureExtendedMode();
  constexpr std::int64_t directions[][2] = {{3, 4}, {5, 12}, {8, 15}, {7, 24}, {20, 21}, {1, 1}, {1, 2}, {0, 1}};
  Generator g(kSeed + 3);
  for (int n = 0; n < 4000; ++n) {
    const auto& d = directions[g.below(8)];
    std::int64_t a = d[0], b = d[1];
    if (g.below(2)) std::swap(a, b);
    if (g.below(2)) a = -a;
    if (g.below(2)) b = -b;
    const std::int64_t x1 = g.between(-60, 460), y1 = g.between(-60, 460);
    const int scale = static_cast<int>(g.below(4));
    const std::int64_t m = scale == 0   ? g.between(0, 40)
                           : scale == 1 ? g.between(1, 3000)
                           : scale == 2 ? (std::int64_t{1} << g.between(10, 26)) + g.between(-3, 3)
                                        : std::int64_t{g.between(1 << 20, 1 << 26)};
    const std::int64_t x2 = x1 + m * a, y2 = y1 + m * b;
    const std::int32_t width = g.below(5) == 0 ? g.width() : g.between(2, 80);
    std::vector<Op> ops = {{Kind::PenColor, clBlack}, {Kind::PenWidth, width},
                           {Kind::Move, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)},
                           {Kind::Line, static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y2)}};
    if (g.below(2)) ops.push_back({Kind::Line, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1)});
    if (!runsAsReference(ops, "seed " + std::to_string(kSeed + 3) + ", stroke " + std::to_string(n))) break;
  }
}

// Slanted strokes whose edges are long straight lines across the raster
// (slanted_strokes.h): their rows are followed in double with an error bound
// and decided in extended arithmetic where that leaves a pixel in doubt.
// Each is painted alone, and again over a stroke of another colour.
TEST(CanvasReferenceTest, SlantedStrokesFromAfarPaintAsTheReference) {
  ensureExtendedMode();
  std::vector<teststroke::StrokeCase> strokes = teststroke::adversarialStrokes();
  const auto random = teststroke::randomStrokes(kSeed + 6, 500);
  strokes.insert(strokes.end(), random.begin(), random.end());
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    const teststroke::StrokeCase& s = strokes[i];
    const teststroke::StrokeCase& under = strokes[(i + 1) % strokes.size()];
    std::vector<Op> ops = {{Kind::PenColor, clBlack}, {Kind::PenWidth, s.width}, {Kind::Move, s.from.x, s.from.y},
                           {Kind::Line, s.to.x, s.to.y}};
    if (i % 2 == 1)
      ops.insert(ops.begin(), {{Kind::PenColor, clRed}, {Kind::PenWidth, under.width},
                               {Kind::Move, under.from.x, under.from.y}, {Kind::Line, under.to.x, under.to.y}});
    if (!runsAsReference(ops, teststroke::describe(s))) break;
  }
}

// Two canvases whose records are equal hold equal pixels, however their
// paints were read in between: a record that left out a paint, or anything
// that decides a paint's pixels, fails here. Each pair paints its own random
// history, then a clear of the whole raster and the same paints, or the same
// with one call changed, with reads in random places.
TEST(CanvasReferenceTest, EqualPaintRecordsMeanEqualPixels) {
  ensureExtendedMode();
  Generator g(kSeed + 4);
  const std::vector<Op> clear = {{Kind::Style, 0},       {Kind::PenWidth, 1}, {Kind::PenColor, clNone},
                                 {Kind::Brush, clWhite}, {Kind::Move, 0, 0},  {Kind::Rect, 0, 0, 400, 400}};
  int equalRecords = 0, changedButEqual = 0;
  for (int n = 0; n < 800; ++n) {
    const std::vector<Op> same = g.sequence(1 + g.below(30));
    std::vector<Op> other = same;
    const bool change = g.below(2) == 0;
    if (change) {
      Op& op = other[g.below(other.size())];
      if (g.below(2)) op = g.op(); else op.a = static_cast<std::int32_t>(static_cast<std::uint32_t>(op.a) + 1);
    }
    Canvas a, b;
    paint(a, g.sequence(g.below(20)));
    paint(b, g.sequence(g.below(20)));
    paint(a, clear);
    paint(b, clear);
    paint(a, same);
    paint(b, other);
    if (!(a.record() == b.record())) continue;
    ++equalRecords;
    changedButEqual += change;
    const auto pa = a.rgb32(), pb = b.rgb32();
    if (std::memcmp(pa.data(), pb.data(), pa.size_bytes()) != 0) {
      std::ostringstream s;
      s << "pair " << n << ": equal records, different pixels; the paints after the clear:\n";
      for (std::size_t i = 0; i < same.size(); ++i) s << "  " << describe(same[i]) << "   " << describe(other[i]) << "\n";
      ADD_FAILURE() << s.str();
      break;
    }
  }
  // Most unchanged pairs compare, and some changed ones whose change paints
  // nothing: otherwise this test would prove nothing.
  EXPECT_GT(equalRecords, 400);
  EXPECT_GT(changedButEqual, 50);
}

// Outside the area that changedArea() gives for two records, both rasters
// show the base colour: an extent of a paint that falls short (a stroke's
// margin too small for its width or its caps, a line's box) fails here.
// Each pair paints its own random history, a clear of the whole raster and
// then its own random paints, with reads in random places.
TEST(CanvasReferenceTest, RastersDifferOnlyWithinTheirRecordsChangedArea) {
  ensureExtendedMode();
  Generator g(kSeed + 5);
  const std::vector<Op> clear = {{Kind::Style, 0},       {Kind::PenWidth, 1}, {Kind::PenColor, clNone},
                                 {Kind::Brush, clWhite}, {Kind::Rect, 0, 0, 400, 400}};
  int compared = 0;
  for (int n = 0; n < 800; ++n) {
    Canvas a, b;
    paint(a, g.sequence(g.below(10)));
    paint(b, g.sequence(g.below(10)));
    paint(a, clear);
    paint(b, clear);
    const std::vector<Op> opsA = g.sequence(1 + g.below(12)), opsB = g.sequence(g.below(12));
    paint(a, opsA);
    paint(b, opsB);
    const PixelRect area = changedArea(a.record(), b.record());
    if (area == PixelRect{0, 0, 399, 399}) continue;
    ++compared;
    const auto pa = a.rgb32(), pb = b.rgb32();
    const std::uint32_t white = rgb32(paintedRgb(clWhite));
    for (int y = 0; y < Canvas::Height; ++y)
      for (int x = 0; x < Canvas::Width; ++x) {
        if (x >= area.left && x <= area.right && y >= area.top && y <= area.bottom) continue;
        const std::size_t i = static_cast<std::size_t>(y) * Canvas::Width + x;
        if (pa[i] == white && pb[i] == white) continue;
        std::ostringstream s;
        s << "pair " << n << ": pixel (" << x << ", " << y << ") outside the area " << area.left << ".."
          << area.right << " x " << area.top << ".." << area.bottom << " is painted; the paints:\n";
        for (const Op& op : opsA) s << "  a: " << describe(op) << "\n";
        for (const Op& op : opsB) s << "  b: " << describe(op) << "\n";
        FAIL() << s.str();
      }
  }
  EXPECT_GT(compared, 200);  // a third of the pairs paint less than the whole raster
}

}  // namespace
}  // namespace yabane
