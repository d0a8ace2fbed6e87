// The pixel rules of the canvas operations, checked on every pixel of the
// raster: what each operation paints, and that everything else stays as it
// was.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

#include "colour.h"
#include "picture.h"

namespace yabane {
namespace {

using testpix::kBlack;
using testpix::kBlue;
using testpix::kRed;
using testpix::kWhite;
using testpix::Picture;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class CanvasTest : public ::testing::Test {
 protected:
  // Pen and brush for a picture: a solid black pen of the given width and a
  // red brush.
  void solidPen(std::int32_t width) {
    c.setPenStyle(PenStyle::psSolid);
    c.setPenColor(clBlack);
    c.setPenWidth(width);
    c.setBrushColor(clRed);
  }
  void line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    c.MoveToEx(x1, y1);
    c.LineTo(x2, y2);
  }

  Canvas c;
};

TEST_F(CanvasTest, StartsWhiteWithSolidBlackPenOfWidthOneAndWhiteBrush) {
  EXPECT_TRUE(Picture(kWhite).matches(c));
  EXPECT_EQ(c.pen(), (Pen{clBlack, 1, PenStyle::psSolid}));
  EXPECT_EQ(c.brushColor(), clWhite);
  EXPECT_EQ(c.bitsPerPixel(), 32);
}

TEST_F(CanvasTest, ClearPenRectangleFillsOnePixelShortOfTheRightAndBottomEdge) {
  struct Case {
    std::int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {124, 174, 275, 225},  // the default shaft, 150 x 50
      {0, 0, 400, 400},      // column 399 and row 399 stay
      {10, 10, 12, 12},      // a single pixel
      {10, 10, 11, 30},      // one column short of any width: nothing
      {-5, -7, 3, 2},        // clipped at the top left
      {390, 395, 1000, 1000},
  };
  for (const Case& r : cases) {
    SCOPED_TRACE(::testing::Message() << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2);
    Canvas canvas;
    canvas.setPenStyle(PenStyle::psClear);
    canvas.setBrushColor(clRed);
    canvas.Rectangle(r.x1, r.y1, r.x2, r.y2);
    Picture expected;
    expected.fill(r.x1, r.y1, r.x2 - 2, r.y2 - 2, kRed);
    EXPECT_TRUE(expected.matches(canvas));
  }
}

TEST_F(CanvasTest, ClearPenRectangleOfTheDefaultShaftCoversExactly150By50) {
  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(clRed);
  c.Rectangle(124, 174, 275, 225);
  EXPECT_EQ(testpix::countOf(c, kRed), 150 * 50);
  EXPECT_EQ(c.pixel(124, 174), kRed);
  EXPECT_EQ(c.pixel(273, 223), kRed);
  EXPECT_EQ(c.pixel(274, 223), kWhite);
  EXPECT_EQ(c.pixel(273, 224), kWhite);
  EXPECT_EQ(c.pixel(123, 174), kWhite);
  EXPECT_EQ(c.pixel(124, 173), kWhite);
}

TEST_F(CanvasTest, ThinPenRectangleIsARingInThePenRoundTheBrush) {
  for (const std::int32_t width : {1, 0}) {
    SCOPED_TRACE(width);
    Canvas canvas;
    canvas.setPenWidth(width);
    canvas.setBrushColor(clRed);
    canvas.Rectangle(10, 20, 15, 24);
    canvas.Rectangle(30, 30, 32, 32);  // 2 x 2: the ring alone
    Picture expected;
    expected.fill(10, 20, 14, 23, kBlack);
    expected.fill(11, 21, 13, 22, kRed);
    expected.fill(30, 30, 31, 31, kBlack);
    EXPECT_TRUE(expected.matches(canvas));
  }
}

TEST_F(CanvasTest, ThinHorizontalAndVerticalLinesLeaveOutTheirEndPoint) {
  solidPen(1);
  line(10, 5, 20, 5);      // right: columns 10..19
  line(20, 50, 10, 50);    // left: columns 20..11
  line(7, 100, 7, 110);    // down: rows 100..109
  line(9, 130, 9, 120);    // up: rows 130..121
  line(300, 300, 300, 300);  // to the current position: nothing
  Picture expected;
  expected.fill(10, 5, 19, 5, kBlack);
  expected.fill(11, 50, 20, 50, kBlack);
  expected.fill(7, 100, 7, 109, kBlack);
  expected.fill(9, 121, 9, 130, kBlack);
  EXPECT_TRUE(expected.matches(c));
  EXPECT_EQ(c.penPos(), (Point{300, 300}));
}

TEST_F(CanvasTest, SlopingThinLineTakesOnePixelPerStepNearestTheLine) {
  struct Case {
    std::int32_t x1, y1, x2, y2;
  };
  // The fins of the default figures and a few steeper and shallower ones,
  // in all four directions.
  const Case cases[] = {
      {124, 174, 167, 149}, {124, 223, 167, 248}, {273, 174, 230, 149}, {273, 223, 230, 248},
      {124, 174, 81, 149},  {273, 174, 316, 149}, {10, 10, 15, 15},     {10, 10, 13, 30},
      {200, 300, 180, 10},  {0, 399, 399, 0},     {50, 60, 350, 61},    {-100, -37, 500, 260},
      {100, 100, 104, 102}, {100, 100, 96, 98},    {300, 10, 290, 30},   // midway at every other step
  };
  for (const Case& s : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << s.x1 << "," << s.y1 << ") to (" << s.x2 << "," << s.y2 << ")");
    Canvas canvas;
    canvas.MoveToEx(s.x1, s.y1);
    canvas.LineTo(s.x2, s.y2);
    Picture expected;
    expected.line(s.x1, s.y1, s.x2, s.y2, kBlack);
    EXPECT_TRUE(expected.matches(canvas));
    EXPECT_EQ(canvas.penPos(), (Point{s.x2, s.y2}));
    // One pixel per step, also where the line passes midway between two.
    if (testpix::inside(s.x1, s.y1) && testpix::inside(s.x2, s.y2)) {
      EXPECT_EQ(testpix::countOf(canvas, kBlack), std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)));
    }
  }
}

TEST_F(CanvasTest, DefaultFinCovers43PixelsOnePerColumn) {
  solidPen(1);
  line(124, 174, 167, 149);
  const auto painted = testpix::pixelsOf(c, kBlack);
  ASSERT_EQ(painted.size(), 43u);
  EXPECT_EQ(c.pixel(124, 174), kBlack);
  EXPECT_EQ(c.pixel(167, 149), kWhite);
  for (int x = 124; x <= 166; ++x) {
    int inColumn = 0;
    for (const auto& p : painted) inColumn += p.x == x;
    EXPECT_EQ(inColumn, 1) << "column " << x;
  }
}

TEST_F(CanvasTest, ClosedPathPaintsTheOutlineRingExactly) {
  solidPen(1);
  c.MoveToEx(50, 60);
  c.LineTo(80, 60);
  c.LineTo(80, 90);
  c.LineTo(50, 90);
  c.LineTo(50, 60);
  // The smallest closed path: two by two pixels.
  c.MoveToEx(10, 10);
  c.LineTo(11, 10);
  c.LineTo(11, 11);
  c.LineTo(10, 11);
  c.LineTo(10, 10);
  Picture expected;
  expected.fill(50, 60, 80, 90, kBlack);
  expected.fill(51, 61, 79, 89, kWhite);
  expected.fill(10, 10, 11, 11, kBlack);
  EXPECT_TRUE(expected.matches(c));
  EXPECT_EQ(testpix::countOf(c, kBlack), 2 * 31 + 2 * 29 + 4);
}

TEST_F(CanvasTest, NegativePenWidthIsIgnoredAndZeroDrawsOnePixelLines) {
  solidPen(3);
  c.setPenWidth(-3);
  EXPECT_EQ(c.pen().Width, 3);
  line(100, 100, 120, 100);
  for (int y = 99; y <= 101; ++y) EXPECT_EQ(c.pixel(110, y), kBlack) << "row " << y;

  Canvas thin;
  thin.setPenWidth(0);
  thin.MoveToEx(10, 5);
  thin.LineTo(20, 5);
  thin.LineTo(40, 17);
  Picture expected;
  expected.fill(10, 5, 19, 5, kBlack);
  expected.line(20, 5, 40, 17, kBlack);
  EXPECT_TRUE(expected.matches(thin));
}

TEST_F(CanvasTest, ClearPenPaintsNothingButMovesThePosition) {
  solidPen(1);
  c.setPenStyle(PenStyle::psClear);
  line(10, 10, 50, 50);
  c.setPenWidth(9);
  c.LineTo(50, 300);
  c.Rectangle(100, 100, 200, 200);  // the brush still fills
  EXPECT_EQ(c.penPos(), (Point{50, 300}));
  c.setPenStyle(PenStyle::psSolid);
  c.setPenWidth(1);
  c.LineTo(60, 300);
  Picture expected;
  expected.fill(100, 100, 198, 198, kRed);
  expected.fill(50, 300, 59, 300, kBlack);
  EXPECT_TRUE(expected.matches(c));
}

TEST_F(CanvasTest, WideHorizontalStrokeCoversItsWidthCentredAndBothEnds) {
  solidPen(3);
  line(100, 100, 120, 100);
  for (int x = 100; x <= 120; ++x)
    for (int y = 99; y <= 101; ++y) EXPECT_EQ(c.pixel(x, y), kBlack) << x << "," << y;
  EXPECT_TRUE(testpix::strokeBand(c, 100, 100, 120, 100, 3, kBlack));
  for (int x = 0; x < 400; ++x) {
    EXPECT_EQ(c.pixel(x, 98), kWhite) << x;
    EXPECT_EQ(c.pixel(x, 102), kWhite) << x;
  }
}

TEST_F(CanvasTest, WideStrokesHaveRoundCaps) {
  solidPen(9);
  line(100, 200, 150, 200);
  // The cap reaches 4 pixels beyond each end point straight out...
  EXPECT_EQ(c.pixel(96, 200), kBlack);
  EXPECT_EQ(c.pixel(154, 200), kBlack);
  // ...but not into the corners of the square round each end point.
  for (const auto& [x, y] : {std::pair{96, 196}, {96, 204}, {154, 196}, {154, 204}})
    EXPECT_EQ(c.pixel(x, y), kWhite) << x << "," << y;
  EXPECT_TRUE(testpix::strokeBand(c, 100, 200, 150, 200, 9, kBlack));
}

TEST_F(CanvasTest, WideSlopingStrokesAreSeparateStrokesWithTheirOwnCaps) {
  solidPen(5);
  c.MoveToEx(100, 100);
  c.LineTo(160, 140);
  Canvas second;
  second.setPenWidth(7);
  second.MoveToEx(300, 50);
  second.LineTo(250, 350);
  EXPECT_TRUE(testpix::strokeBand(c, 100, 100, 160, 140, 5, kBlack));
  EXPECT_TRUE(testpix::strokeBand(second, 300, 50, 250, 350, 7, kBlack));
  EXPECT_EQ(c.pixel(100, 100), kBlack);
  EXPECT_EQ(c.pixel(160, 140), kBlack);
}

// A path of wide LineTo calls meets in the union of two round-capped
// strokes: the outer corner is rounded, not mitred.
TEST_F(CanvasTest, WidePathCornersAreTheUnionOfRoundCaps) {
  solidPen(9);
  c.MoveToEx(100, 100);
  c.LineTo(200, 100);
  c.LineTo(200, 250);
  c.LineTo(120, 300);
  EXPECT_EQ(c.pixel(204, 100), kBlack);
  EXPECT_EQ(c.pixel(200, 96), kBlack);
  EXPECT_EQ(c.pixel(204, 96), kWhite);  // a mitre would reach this corner
  Picture expected;
  expected.strokes({{100, 100, 200, 100}, {200, 100, 200, 250}, {200, 250, 120, 300}}, 9, kBlack);
  EXPECT_TRUE(expected.matches(c));
}

TEST_F(CanvasTest, WidePenRectangleOutlineIsABandCentredOnTheRing) {
  solidPen(5);
  c.Rectangle(100, 100, 200, 180);  // ring: columns 100 and 199, rows 100 and 179
  for (int y = 110; y <= 170; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(c.pixel(97, y), kWhite);
    for (int x = 98; x <= 102; ++x) EXPECT_EQ(c.pixel(x, y), kBlack) << x;
    EXPECT_EQ(c.pixel(103, y), kRed);
    EXPECT_EQ(c.pixel(196, y), kRed);
    for (int x = 197; x <= 201; ++x) EXPECT_EQ(c.pixel(x, y), kBlack) << x;
    EXPECT_EQ(c.pixel(202, y), kWhite);
  }
  for (int x = 110; x <= 190; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(c.pixel(x, 97), kWhite);
    for (int y = 98; y <= 102; ++y) EXPECT_EQ(c.pixel(x, y), kBlack) << y;
    EXPECT_EQ(c.pixel(x, 103), kRed);
    EXPECT_EQ(c.pixel(x, 176), kRed);
    for (int y = 177; y <= 181; ++y) EXPECT_EQ(c.pixel(x, y), kBlack) << y;
    EXPECT_EQ(c.pixel(x, 182), kWhite);
  }
  for (int y = 103; y <= 176; ++y)
    for (int x = 103; x <= 196; ++x) ASSERT_EQ(c.pixel(x, y), kRed) << x << "," << y;
}

// The clearing rectangle with a wide pen: a band of clNone, which paints
// white, along the image's border, half of it outside the image.
TEST_F(CanvasTest, WideClearingOutlineInClNonePaintsAWhiteBand) {
  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(clBlue);
  c.Rectangle(0, 0, 401, 401);
  c.setPenStyle(PenStyle::psSolid);
  c.setPenWidth(5);
  c.setPenColor(clNone);
  c.setBrushColor(clRed);
  c.Rectangle(0, 0, 400, 400);
  Picture expected(kWhite);
  expected.fill(3, 3, 396, 396, kRed);
  EXPECT_TRUE(expected.matches(c));
}

TEST_F(CanvasTest, ColoursPaintTheirLow24Bits) {
  struct Case {
    Colour colour;
    std::uint32_t painted;
  };
  const Case cases[] = {
      {clRed, 0x0000FF}, {clBlue, 0xFF0000}, {0x123456, 0x123456}, {Grey(256), 0x010100},
      {Grey(-1), 0xFEFEFF}, {clNone, 0xFFFFFF}, {kMin, 0x000000}, {-1, 0xFFFFFF},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.colour);
    Canvas canvas;
    canvas.setPenStyle(PenStyle::psClear);
    canvas.setBrushColor(0x00AA00);  // a background that no case paints
    canvas.Rectangle(0, 0, 401, 401);
    canvas.setBrushColor(k.colour);
    canvas.Rectangle(10, 10, 21, 21);  // brush: columns and rows 10..19
    canvas.setPenStyle(PenStyle::psSolid);
    canvas.setPenColor(k.colour);
    canvas.MoveToEx(50, 5);
    canvas.LineTo(60, 5);  // thin pen
    canvas.setPenWidth(3);
    canvas.MoveToEx(100, 100);
    canvas.LineTo(150, 100);  // wide pen
    Picture expected(0x00AA00);
    expected.fill(10, 10, 19, 19, k.painted);
    expected.fill(50, 5, 59, 5, k.painted);
    // The wide stroke: rows 99..101 from end to end, its caps either way.
    expected.fill(100, 99, 150, 101, k.painted);
    for (int y = 97; y <= 103; ++y)
      for (const int x : {97, 98, 99, 151, 152, 153}) expected.allow(x, y, k.painted);
    EXPECT_TRUE(expected.matches(canvas));
  }
}

// Coordinates and widths anywhere in the 32-bit range: only what falls on
// the raster is painted, exactly as the unclipped operation would.
TEST_F(CanvasTest, ExtremeThinLinesAreClippedExactly) {
  struct Case {
    std::int32_t x1, y1, x2, y2;
  };
  const Case cases[] = {
      {kMin, kMin, kMax, kMax},  // the main diagonal
      {kMax, kMax, kMin, kMin},
      {kMin, 5, kMax, 5},        // row 5 end to end
      {kMax, 6, kMin, 6},
      {7, kMin, 7, kMax},
      {kMin, 0, kMax, 399},      // a near-horizontal line through the middle
      {kMin, kMax, kMax, kMin},
      {-1000000000, 100, 1000000000, 301},
      {200, 200, kMin, kMax},
      {kMin, kMin, kMin, kMax},  // far outside: nothing
      {-1, -1, -1, 399},
  };
  for (const Case& s : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << s.x1 << "," << s.y1 << ") to (" << s.x2 << "," << s.y2 << ")");
    Canvas canvas;
    canvas.MoveToEx(s.x1, s.y1);
    canvas.LineTo(s.x2, s.y2);
    Picture expected;
    expected.line(s.x1, s.y1, s.x2, s.y2, kBlack);
    EXPECT_TRUE(expected.matches(canvas));
  }
  Canvas diagonal;
  diagonal.MoveToEx(kMin, kMin);
  diagonal.LineTo(kMax, kMax);
  EXPECT_EQ(testpix::countOf(diagonal, kBlack), 400);
  for (int i = 0; i < 400; ++i) EXPECT_EQ(diagonal.pixel(i, i), kBlack);
}

TEST_F(CanvasTest, ExtremeRectanglesAndWideStrokesCoverOnlyTheRaster) {
  {
    Canvas canvas;
    canvas.setPenStyle(PenStyle::psClear);
    canvas.setBrushColor(clRed);
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_TRUE(Picture(kRed).matches(canvas));
  }
  {
    Canvas canvas;  // solid thin pen: the ring lies far outside
    canvas.setBrushColor(clRed);
    canvas.Rectangle(kMin, kMin, kMax, kMax);
    EXPECT_TRUE(Picture(kRed).matches(canvas));
  }
  {
    Canvas canvas;  // the widest pen's outline covers everything
    canvas.setPenWidth(kMax);
    canvas.setBrushColor(clRed);
    canvas.Rectangle(0, 0, 10, 10);
    EXPECT_TRUE(Picture(kBlack).matches(canvas));
  }
  for (const auto& [from, to] :
       {std::pair{Point{0, 0}, Point{10, 0}}, {Point{kMin, kMin}, Point{kMax, kMax}},
        {Point{kMax, kMin}, Point{kMin, kMax}}, {Point{kMin, 200}, Point{kMax, 200}}}) {
    SCOPED_TRACE(::testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
    Canvas canvas;
    canvas.setPenWidth(kMax);
    canvas.MoveToEx(from.x, from.y);
    canvas.LineTo(to.x, to.y);
    EXPECT_TRUE(Picture(kBlack).matches(canvas));
  }
  {
    Canvas canvas;  // width 101 along row 200 from end to end: rows 150..250
    canvas.setPenWidth(101);
    canvas.MoveToEx(kMin, 200);
    canvas.LineTo(kMax, 200);
    Picture expected;
    expected.fill(0, 150, 399, 250, kBlack);
    EXPECT_TRUE(expected.matches(canvas));
  }
  {
    Canvas canvas;  // a wide stroke that ends far outside on both sides
    canvas.setPenWidth(11);
    canvas.MoveToEx(kMin, kMin);
    canvas.LineTo(kMax, kMax);
    EXPECT_TRUE(testpix::strokeBand(canvas, kMin, kMin, kMax, kMax, 11, kBlack));
  }
}

// Whole-raster and partial paints in turn: every pixel shows the last paint
// that covered it, read one by one or all at once.
TEST_F(CanvasTest, WholeAndPartialPaintsInTurnKeepEveryPixel) {
  Picture expected;
  const auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(expected.matches(c));
    std::size_t i = 0;
    for (const std::uint32_t p : c.rgb32()) {
      ASSERT_EQ(p, rgb32(c.pixel(static_cast<int>(i % 400), static_cast<int>(i / 400)))) << i;
      ++i;
    }
  };
  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(clRed);
  c.Rectangle(kMin, kMin, kMax, kMax);
  expected.fillAll(kRed);
  check("red everywhere");
  c.setPenStyle(PenStyle::psSolid);
  line(10, 5, 20, 5);
  expected.fill(10, 5, 19, 5, kBlack);
  check("a black line on red");
  c.setPenWidth(kMax);
  c.setPenColor(clBlue);
  c.LineTo(30, 5);
  expected.fillAll(kBlue);
  check("blue everywhere");
  c.LineTo(40, 5);  // the same colour again
  check("blue again");
  c.setPenStyle(PenStyle::psClear);
  c.setBrushColor(clWhite);
  c.Rectangle(0, 0, 400, 400);
  expected.fill(0, 0, 398, 398, kWhite);
  check("white but the last column and row");
  c.setPenStyle(PenStyle::psSolid);
  c.setPenColor(clWhite);
  c.LineTo(50, 5);
  expected.fillAll(kWhite);
  check("white everywhere");
  c.setPenWidth(1);
  c.setPenColor(clRed);
  line(399, 0, 399, 400);
  expected.fill(399, 0, 399, 399, kRed);
  check("a red last column");
}

TEST_F(CanvasTest, ReversedRectanglesPaintOnlyPenAndBrushColours) {
  for (const auto& r : {std::array{kMax, kMax, kMin, kMin}, std::array{300, 10, 100, 50},
                        std::array{100, 300, 300, 100}, std::array{kMax, 0, kMin, 400}}) {
    for (const std::int32_t width : {1, 7, kMax}) {
      SCOPED_TRACE(::testing::Message() << r[0] << "," << r[1] << "," << r[2] << "," << r[3] << " width " << width);
      Canvas canvas;
      canvas.setPenWidth(width);
      canvas.setPenColor(clBlue);
      canvas.setBrushColor(clRed);
      canvas.Rectangle(r[0], r[1], r[2], r[3]);
      for (const std::uint32_t p : canvas.rgb32())
        ASSERT_TRUE(bgrOf(p) == kWhite || bgrOf(p) == kRed || bgrOf(p) == kBlue) << p;
    }
  }
}

}  // namespace
}  // namespace yabane
