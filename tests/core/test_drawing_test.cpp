// The test drawing: the four figure kinds on the pixels, the start values of
// the comparison, the order of the reads, what a failure part-way leaves
// behind, and the pen and brush that one drawing leaves for the next.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "colour.h"
#include "drawing.h"
#include "errors.h"
#include "extended.h"
#include "form_model.h"
#include "picture.h"
#include "recording_controls.h"

namespace yabane {
namespace {

using testpix::kBlack;
using testpix::kBlue;
using testpix::kRed;
using testpix::kWhite;
using testpix::Picture;

// The ends of the 32-bit range. They serve as figure kinds outside the four and as extreme
// parameters whose geometry sums wrap.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The parameters of a test drawing, at the window's start values.
struct Settings {
  // RadioGroup1's item index. Kinds 0 and 1 are single figures, kind 2 is an upper and lower pair,
  // and kind 3 is the Brentano pair side by side. Any other value only clears the image.
  std::int32_t kind = 0;
  std::int32_t shaftLength = 150;
  std::int32_t shaftWidth = 50;
  std::int32_t frameGrey = 0;
  // RadioGroup2's item index, fed to shaftColour(). The pen-and-brush cases show 0 as red, 1 as
  // white, 2 as blue and 3 as black.
  std::int32_t shaftColour = 0;
  std::int32_t finGrey = 0;
  // A thickness of 1 draws one-pixel lines or paths, above 1 draws wide strokes, and 0 or less
  // draws nothing. finThickness follows the same three cases.
  std::int32_t frameThickness = 1;
  std::int32_t finThickness = 1;
  std::int32_t finLength = 50;
  std::int32_t finAngle = 30;
  std::int32_t stackGap = 150;
};

// Lets gtest name a Settings parameter in failure messages. The kind is left out because Figures
// takes it from the other element of its tuple.
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "L" << s.shaftLength << " W" << s.shaftWidth << " frameGrey " << s.frameGrey
      << " colour " << s.shaftColour << " finGrey " << s.finGrey << " frame " << s.frameThickness << " fin "
      << s.finThickness << " finLength " << s.finLength << " angle " << s.finAngle << " gap " << s.stackGap;
}

// Writes every setting into the control the drawing reads it from. RadioGroup3, the comparison
// start, keeps its start value 0. No pixel changes until Button1Click, so the order of the writes
// does not matter.
void apply(FormModel& form, const Settings& s) {
  form.setItemIndex(RadioGroup::RadioGroup1, s.kind);
  form.setItemIndex(RadioGroup::RadioGroup2, s.shaftColour);
  form.setText(EditBox::Edit1, std::to_string(s.shaftLength));
  form.setText(EditBox::Edit2, std::to_string(s.shaftWidth));
  form.setText(EditBox::Edit5, std::to_string(s.frameGrey));
  form.setText(EditBox::Edit7, std::to_string(s.frameThickness));
  form.setText(EditBox::Edit8, std::to_string(s.finThickness));
  form.setText(EditBox::Edit9, std::to_string(s.finGrey));
  form.setText(EditBox::Edit10, std::to_string(s.finLength));
  form.setText(EditBox::Edit11, std::to_string(s.finAngle));
  form.setText(EditBox::Edit12, std::to_string(s.stackGap));
}

// Sums of the geometry are 32-bit sums.
std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// The figure as the drawing rules place it, painted over `pic` (the cleared
// image).
Picture expectedFigure(const Settings& s, Picture pic) {
  // Kinds outside 0..3 return the cleared image unchanged, as FigureKindOutsideTheFourOnlyClears
  // expects of the drawing itself.
  if (s.kind < 0 || s.kind > 3) return pic;
  // With the defaults, Lp = 151 and Wp = 51. Both are wrapped, so a shaftLength of kMax gives Lp =
  // kMin, just as the drawing's 32-bit sum does.
  const std::int64_t Lp = wrap(s.shaftLength + 1LL);
  const std::int64_t Wp = wrap(s.shaftWidth + 1LL);
  // RoundHalf rounds ties to the even neighbour, as the cases below show. For Lp = 151, 75.5
  // becomes 76 and x0 = 124. For Wp = 51, 25.5 becomes 26 and y0 = 174, which are the default
  // shaft's top-left pixel.
  const std::int64_t x0 = wrap(200 - static_cast<std::int64_t>(RoundHalf(static_cast<std::int32_t>(Lp))));
  const std::int64_t y0 = wrap(200 - static_cast<std::int64_t>(RoundHalf(static_cast<std::int32_t>(Wp))));
  // This is the half-gap by the same tie rule: 150 gives 75, 151 gives 76 and 149 gives 74. Kind 2
  // moves each shaft this far from y0.
  const std::int64_t hg = RoundHalf(s.stackGap);
  const std::uint32_t shaft = paintedRgb(shaftColour(s.shaftColour));
  const std::uint32_t fin = paintedRgb(Grey(s.finGrey));
  const std::uint32_t frame = paintedRgb(Grey(s.frameGrey));
  // Kind 0 mirrors the fin angle to 180 - angle, which turns its fins inward. The default 30
  // becomes 150, and a left fin runs from column 124 to 167 instead of 124 to 81.
  const std::int32_t phi = s.kind == 0 ? wrap(180LL - s.finAngle) : s.finAngle;
  // The fin's horizontal and vertical reach. For length 50 at angle 30, the default figures show
  // 43 columns and 25 rows, so (124,174) runs to (81,149).
  const FinProjection p = finProjection(s.finLength, phi);
  const std::int64_t dx = p.dx, dy = p.dy;

  struct Seg {
    std::int64_t x1, y1, x2, y2;
  };
  // rects are used when the shaft is at least two pixels wide, lines when it is narrower. fins and
  // frames are drawn after the shafts, in that order.
  std::vector<Seg> rects, lines, fins;
  std::vector<std::pair<std::int64_t, std::int64_t>> frames;  // top-left corners
  // The frame's right column is Lp - 2 from its left one, so the default frame runs from 124 to
  // 273, the same span as the filled columns.
  const std::int64_t frameRight = Lp - 2;  // right corner column, from the left one
  // Fins start at the four frame corners, at rows t and t + Wp - 2 and columns x0 and x0 + Lp - 2.
  // Left fins reach -sx*dx and right fins +sx*dx. The upper fins rise by dy and the lower ones
  // fall by dy.
  const auto single = [&](std::int64_t t, std::int64_t sx) {  // fins of the outward figure, dx times sx
    // The bounds extend one past the filled span. With Lp = 151 this rectangle covers 124..275 but
    // fills columns 124..273 and rows 174..223.
    rects.push_back({x0, t, x0 + Lp, t + Wp});
    // The line for a shaft one pixel wide or narrower runs along row t and stops at x0 + Lp - 1,
    // one column short of the rectangle's bound.
    lines.push_back({x0, t, x0 + Lp - 1, t});
    fins.push_back({x0, t, x0 - sx * dx, t - dy});
    fins.push_back({x0, t + Wp - 2, x0 - sx * dx, t + Wp - 2 + dy});
    fins.push_back({x0 + Lp - 2, t, x0 + Lp - 2 + sx * dx, t - dy});
    fins.push_back({x0 + Lp - 2, t + Wp - 2, x0 + Lp - 2 + sx * dx, t + Wp - 2 + dy});
    frames.push_back({x0, t});
  };
  if (s.kind <= 1) {
    single(y0, 1);
  } else if (s.kind == 2) {
    // The upper shaft (sx = 1) has outward fins and the lower one (sx = -1) has inward fins. With
    // the defaults the tops are rows 99 and 249.
    single(y0 - hg, 1);
    single(y0 + hg, -1);
  } else {
    // The left shaft starts at xb. The joint column, xb + Lp - 2, works out to 198 +
    // RoundHalf(finLength) whatever the shaft length. Default: 49 + 25 = 74, so the joint is 223.
    const std::int64_t xb = 200 - Lp + RoundHalf(s.finLength);
    // The right shaft starts one column before the left rectangle's bound, so the two fills meet
    // without a gap. By default they are 74..223 and 224..373.
    rects = {{xb, y0, xb + Lp, y0 + Wp}, {xb + Lp - 1, y0, xb + 2 * Lp - 1, y0 + Wp}};
    lines = {{xb, y0, xb + Lp - 1, y0}, {xb + Lp - 1, y0, xb + 2 * Lp - 1, y0}};
    // The outer-left fins point outward and the joint fins point right. The right-end fins start
    // at column xb + 2Lp - 2 (374 by default) and point back inward.
    fins = {{xb, y0, xb - dx, y0 - dy},
            {xb, y0 + Wp - 2, xb - dx, y0 + Wp - 2 + dy},
            {xb + Lp - 2, y0, xb + Lp - 2 + dx, y0 - dy},
            {xb + Lp - 2, y0 + Wp - 2, xb + Lp - 2 + dx, y0 + Wp - 2 + dy},
            {xb + 2 * Lp - 2, y0, xb + 2 * Lp - 2 - dx, y0 - dy},
            {xb + 2 * Lp - 2, y0 + Wp - 2, xb + 2 * Lp - 2 - dx, y0 + Wp - 2 + dy}};
    frames = {{xb, y0}, {xb + Lp - 2, y0}};
  }
  // Wraps each coordinate to 32 bits the way the drawing's own sums wrap, so extreme settings can
  // still be compared pixel for pixel.
  const auto w = [](Seg g) { return Seg{wrap(g.x1), wrap(g.y1), wrap(g.x2), wrap(g.y2)}; };

  // A width of 2 or more gives Wp > 2 and a filled shaft. Width 1 gives Wp = 2 and y0 = 199. Width
  // 0 gives Wp = 1, where 0.5 rounds to 0, so y0 = 200 and the line lies on row 200.
  if (Wp > 2) {
    for (const Seg& r : rects) {
      const Seg g = w(r);
      pic.clearPenRectangle(g.x1, g.y1, g.x2, g.y2, shaft);
    }
  } else {
    for (const Seg& l : lines) {
      const Seg g = w(l);
      pic.line(g.x1, g.y1, g.x2, g.y2, shaft);
    }
  }
  // A fin pen of width 0 or less is clear.
  if (s.finThickness == 1) {
    for (const Seg& f : fins) {
      const Seg g = w(f);
      pic.line(g.x1, g.y1, g.x2, g.y2, fin);
    }
  } else if (s.finThickness > 1) {
    // All fins are collected and given to a single strokes() call with the fin thickness and grey.
    std::vector<Picture::Segment> strokes;
    for (const Seg& f : fins) {
      const Seg g = w(f);
      strokes.push_back({static_cast<long double>(g.x1), static_cast<long double>(g.y1),
                         static_cast<long double>(g.x2), static_cast<long double>(g.y2)});
    }
    pic.strokes(strokes, s.finThickness, fin);
  }
  // Frames come last and overpaint shafts and fins. That is why a one-pixel shaft turns black
  // under a frame of the default grey.
  if (s.frameThickness > 0) {
    std::vector<Picture::Segment> strokes;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto [left, top] = frames[i];
      // The right Brentano path runs from the joint to the right end.
      const std::int64_t right = s.kind == 3 && i == 1 ? left + Lp : left + frameRight;
      // Default: 174 + 49 = 223, the shaft's last filled row.
      const std::int64_t bottom = top + Wp - 2;
      const long double l = wrap(left), t = wrap(top), r = wrap(right), b = wrap(bottom);
      // A one-pixel frame is a closed five-point path, corner to corner and back to the start.
      if (s.frameThickness == 1)
        pic.path({{wrap(left), wrap(top)},
                  {wrap(right), wrap(top)},
                  {wrap(right), wrap(bottom)},
                  {wrap(left), wrap(bottom)},
                  {wrap(left), wrap(top)}},
                 frame);
      // Each ring adds its four sides as separate segments. Wider frames paint the segments of
      // every ring together once the loop is done.
      for (const Picture::Segment& g : {Picture::Segment{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}})
        strokes.push_back(g);
    }
    if (s.frameThickness > 1) pic.strokes(strokes, s.frameThickness, frame);
  }
  return pic;
}

// Gives the image's canvas, and throws instead of dereferencing null when no drawing has made a
// raster yet. A fresh form has none.
const Canvas& raster(const Image& image) {
  const Canvas* c = image.raster();
  if (c == nullptr) throw std::logic_error("the image has no raster");
  return *c;
}

// ---------------------------------------------------------------------------
// The default figures at the pixels the drawing rules give for them.

struct DefaultFigure {
  std::int32_t kind;
  // Each entry is left column, top row, right column, bottom row, all filled in the shaft colour.
  std::vector<std::array<int, 4>> shafts;  // filled columns and rows, inclusive
  // The start is a frame corner. The end is the first pixel the fin line does not paint.
  std::vector<std::array<int, 4>> fins;    // start and end point
  // Each frame is a closed list of corners, joined with one-pixel lines.
  std::vector<std::vector<std::pair<int, int>>> frames;
  // One default ring has 2*150 + 2*50 - 4 = 396 pixels. Kind 3's right ring spans 223..374, so it
  // has 2*152 + 2*50 - 4 = 400 pixels, less the 50-pixel column it shares: 350.
  int blackPixels;  // the frame rings and 42 pixels of each fin
};

// Names only the kind in the parameter description, since the kind decides everything else in a
// DefaultFigure.
void PrintTo(const DefaultFigure& f, std::ostream* os) { *os << "kind " << f.kind; }

class DefaultFigures : public ::testing::TestWithParam<DefaultFigure> {};

// Only the kind is set, so every other parameter is at the window's start values.
TEST_P(DefaultFigures, PaintShaftsFinsAndFramesAtTheirPixels) {
  const DefaultFigure& f = GetParam();
  FormModel form;
  form.setItemIndex(RadioGroup::RadioGroup1, f.kind);
  form.Button1Click();
  const Canvas& c = raster(form.Image1);

  // The expected picture is built in the drawing's order, so the fins and frames overpaint the red
  // shafts.
  Picture expected(kWhite);
  for (const auto& s : f.shafts) expected.fill(s[0], s[1], s[2], s[3], kRed);
  for (const auto& g : f.fins) expected.line(g[0], g[1], g[2], g[3], kBlack);
  for (const auto& path : f.frames)
    for (std::size_t i = 1; i < path.size(); ++i)
      expected.line(path[i - 1].first, path[i - 1].second, path[i].first, path[i].second, kBlack);
  EXPECT_TRUE(expected.matches(c));

  // Each fin: its corner and 42 more pixels, all outside the shafts; the end
  // point stays unpainted.
  for (const auto& g : f.fins) EXPECT_EQ(c.pixel(g[2], g[3]), kWhite) << "end of fin at " << g[0] << "," << g[1];
  // Every black pixel is accounted for, so a fin that strays off its line changes this count even
  // if it happens to land on another black pixel.
  EXPECT_EQ(testpix::countOf(c, kBlack), f.blackPixels);
  // The test image ends up at 24 bits per pixel after a complete drawing.
  EXPECT_EQ(c.bitsPerPixel(), 24);
}

// The numbers follow from the rules above. Kind 3's joint is 198 + RoundHalf(50) = 223, and its
// right ring ends at 223 + 151 = 374.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DefaultFigures,
    ::testing::Values(
        DefaultFigure{0,
                      {{124, 174, 273, 223}},
                      {{124, 174, 167, 149}, {124, 223, 167, 248}, {273, 174, 230, 149}, {273, 223, 230, 248}},
                      {{{124, 174}, {273, 174}, {273, 223}, {124, 223}, {124, 174}}},
                      396 + 4 * 42},
        DefaultFigure{1,
                      {{124, 174, 273, 223}},
                      {{124, 174, 81, 149}, {124, 223, 81, 248}, {273, 174, 316, 149}, {273, 223, 316, 248}},
                      {{{124, 174}, {273, 174}, {273, 223}, {124, 223}, {124, 174}}},
                      396 + 4 * 42},
        DefaultFigure{2,
                      {{124, 99, 273, 148}, {124, 249, 273, 298}},
                      {{124, 99, 81, 74},
                       {124, 148, 81, 173},
                       {273, 99, 316, 74},
                       {273, 148, 316, 173},
                       {124, 249, 167, 224},
                       {124, 298, 167, 323},
                       {273, 249, 230, 224},
                       {273, 298, 230, 323}},
                      {{{124, 99}, {273, 99}, {273, 148}, {124, 148}, {124, 99}},
                       {{124, 249}, {273, 249}, {273, 298}, {124, 298}, {124, 249}}},
                      2 * 396 + 8 * 42},
        DefaultFigure{3,
                      {{74, 174, 223, 223}, {224, 174, 373, 223}},
                      {{74, 174, 31, 149},
                       {74, 223, 31, 248},
                       {223, 174, 266, 149},
                       {223, 223, 266, 248},
                       {374, 174, 331, 149},
                       {374, 223, 331, 248}},
                      {{{74, 174}, {223, 174}, {223, 223}, {74, 223}, {74, 174}},
                       {{223, 174}, {374, 174}, {374, 223}, {223, 223}, {223, 174}}},
                      396 + 350 + 6 * 42}));

// The fins of a single figure are mirror images about the shaft's centre
// lines, column 198.5 and row 198.5, with no offset between the sides.
TEST(TestDrawing, SingleFiguresAreMirrorSymmetric) {
  // Kinds 2 and 3 are left out because their two shafts are not symmetric about both centre lines.
  for (const std::int32_t kind : {0, 1}) {
    // Fins of an odd number of steps: no pixel is a tie between two.
    for (const std::int32_t angle : {30, 10, 60, 45}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " angle " << angle);
      FormModel form;
      form.setItemIndex(RadioGroup::RadioGroup1, kind);
      form.setText(EditBox::Edit11, std::to_string(angle));
      // With a fin length of 70 at these angles, each fin has an odd number of steps.
      form.setText(EditBox::Edit10, "70");
      form.Button1Click();
      const Canvas& c = raster(form.Image1);
      int asymmetric = 0;
      // Mirroring x to 397 - x and y to 397 - y reflects about 198.5. Every pixel must equal both
      // of its mirror images.
      for (int y = 0; y <= 397; ++y)
        for (int x = 0; x <= 397; ++x)
          asymmetric += c.pixel(x, y) != c.pixel(397 - x, y) || c.pixel(x, y) != c.pixel(x, 397 - y);
      EXPECT_EQ(asymmetric, 0);
    }
  }
}

// Column 374 holds the right ring's right edge. Column 373 is the last one the right shaft fills.
TEST(TestDrawing, BrentanoRightEndColumnHasFinsAndFrameButNoFill) {
  FormModel form;
  form.setItemIndex(RadioGroup::RadioGroup1, 3);
  form.Button1Click();
  const Canvas& c = raster(form.Image1);
  for (int y = 174; y <= 223; ++y) EXPECT_EQ(c.pixel(374, y), kBlack) << y;
  EXPECT_EQ(c.pixel(373, 200), kRed);
  EXPECT_EQ(c.pixel(375, 200), kWhite);

  // Without frames, column 374 keeps only the start pixels of the two right-end fins.
  form.setText(EditBox::Edit7, "0");  // no frames
  form.Button1Click();
  EXPECT_EQ(c.pixel(374, 174), kBlack);  // the start pixels of the right-end fins
  EXPECT_EQ(c.pixel(374, 223), kBlack);
  for (int y = 175; y <= 222; ++y) EXPECT_EQ(c.pixel(374, y), kWhite) << y;
  EXPECT_EQ(c.pixel(373, 174), kRed);
  EXPECT_EQ(c.pixel(223, 200), kRed);  // the joint keeps the shaft colour
  EXPECT_EQ(c.pixel(224, 200), kRed);
}

// The joint is 198 + RoundHalf(finLength): 50 gives 223, 51 (25.5 to 26) gives 224, 49 (24.5 to
// 24) gives 222, and 1 (0.5 to 0) gives 198. A shaft length of 60 leaves 224 unchanged.
TEST(TestDrawing, BrentanoJointMovesOnlyWithFinLengthByTheTieRule) {
  struct Case {
    std::int32_t finLength, shaftLength, joint;
  };
  const Case cases[] = {{50, 150, 223}, {51, 150, 224}, {49, 150, 222}, {1, 150, 198}, {51, 60, 224}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "FinLength " << k.finLength << " ShaftLength " << k.shaftLength);
    FormModel form;
    form.setItemIndex(RadioGroup::RadioGroup1, 3);
    form.setText(EditBox::Edit10, std::to_string(k.finLength));
    form.setText(EditBox::Edit1, std::to_string(k.shaftLength));
    form.setText(EditBox::Edit8, "0");  // no fins: the joint shows as the shared frame edge
    form.Button1Click();
    const Canvas& c = raster(form.Image1);
    for (int y = 174; y <= 223; ++y) ASSERT_EQ(c.pixel(k.joint, y), kBlack) << y;
    EXPECT_EQ(c.pixel(k.joint - 1, 200), kRed);
    EXPECT_EQ(c.pixel(k.joint + 1, 200), kRed);
    // Left frame edge ShaftLength - 1 columns before the joint, right frame
    // edge ShaftLength + 1 columns after it.
    EXPECT_EQ(c.pixel(k.joint - k.shaftLength + 1, 200), kBlack);
    EXPECT_EQ(c.pixel(k.joint - k.shaftLength, 200), kWhite);
    EXPECT_EQ(c.pixel(k.joint + k.shaftLength + 1, 200), kBlack);
    EXPECT_EQ(c.pixel(k.joint + k.shaftLength, 200), kRed);
    EXPECT_EQ(c.pixel(k.joint + k.shaftLength + 2, 200), kWhite);
  }
}

// The tops are 174 - hg and 174 + hg, with hg = RoundHalf(gap). A gap of 0 puts both shafts on
// rows 174..223, one over the other.
TEST(TestDrawing, StackGapOfOddSizeGoesToTheEvenHalf) {
  struct Case {
    std::int32_t gap, upperTop, lowerTop;
  };
  const Case cases[] = {{150, 99, 249}, {151, 98, 250}, {149, 100, 248}, {0, 174, 174}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gap);
    FormModel form;
    form.setItemIndex(RadioGroup::RadioGroup1, 2);
    form.setText(EditBox::Edit12, std::to_string(k.gap));
    form.Button1Click();
    const Canvas& c = raster(form.Image1);
    // Column 200 crosses both shafts away from every fin.
    for (const int top : {k.upperTop, k.lowerTop}) {
      // Each shaft's frame has its top row at top and its bottom row at top + Wp - 2 = top + 49.
      // Only the rows between them are red.
      EXPECT_EQ(c.pixel(200, top - 1), kWhite) << top;
      EXPECT_EQ(c.pixel(200, top), kBlack) << top;
      EXPECT_EQ(c.pixel(200, top + 1), kRed) << top;
      EXPECT_EQ(c.pixel(200, top + 48), kRed) << top;
      EXPECT_EQ(c.pixel(200, top + 49), kBlack) << top;
      EXPECT_EQ(c.pixel(200, top + 50), kWhite) << top;
    }
  }
}

TEST(TestDrawing, OneAndZeroPixelShaftsAreLines) {
  {
    // Fins are turned off in every block, so only the shaft line and the frame remain.
    FormModel form;  // ShaftWidth 1, no frame: a red line on row 199
    form.setText(EditBox::Edit2, "1");
    form.setText(EditBox::Edit7, "0");
    form.setText(EditBox::Edit8, "0");
    form.Button1Click();
    Picture expected;
    expected.fill(124, 199, 273, 199, kRed);
    EXPECT_TRUE(expected.matches(raster(form.Image1)));
  }
  {
    FormModel form;  // ShaftWidth 1 with the frame: the frame repaints the line
    form.setText(EditBox::Edit2, "1");
    form.setText(EditBox::Edit8, "0");
    form.Button1Click();
    Picture expected;
    expected.fill(124, 199, 273, 199, kBlack);
    EXPECT_TRUE(expected.matches(raster(form.Image1)));
  }
  {
    FormModel form;  // ShaftWidth 0: the line on row 200
    form.setText(EditBox::Edit2, "0");
    form.setText(EditBox::Edit7, "0");
    form.setText(EditBox::Edit8, "0");
    form.Button1Click();
    Picture expected;
    expected.fill(124, 200, 273, 200, kRed);
    EXPECT_TRUE(expected.matches(raster(form.Image1)));
  }
  {
    // For width 0 the frame's top row is 200 and its bottom row is 200 + 1 - 2 = 199. The frame is
    // drawn after the line and covers rows 199..200 in the grey from Edit5.
    FormModel form;  // ...and the frame's lower edge one row above it, on row 199
    form.setText(EditBox::Edit2, "0");
    form.setText(EditBox::Edit8, "0");
    form.setText(EditBox::Edit5, "128");
    form.Button1Click();
    Picture expected;
    expected.fill(124, 199, 273, 200, 0x808080);
    EXPECT_TRUE(expected.matches(raster(form.Image1)));
  }
}

// A fin pen of width 5 goes through strokes(), which paints the end point that a one-pixel line
// leaves white.
TEST(TestDrawing, WideFinCoversItsEndPoint) {
  FormModel form;
  form.setText(EditBox::Edit8, "5");
  form.Button1Click();
  const Canvas& c = raster(form.Image1);
  // Each end point, and a pixel 5 further along the fin's direction.
  for (const auto& [x, y, bx, by] :
       {std::array{167, 149, 171, 146}, {167, 248, 171, 251}, {230, 149, 226, 146}, {230, 248, 226, 251}}) {
    EXPECT_EQ(c.pixel(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(c.pixel(bx, by), kWhite) << bx << "," << by;
  }
}

// kMin and kMax check that the kind test does not depend on a subtraction that could wrap.
TEST(TestDrawing, FigureKindOutsideTheFourOnlyClears) {
  for (const std::int32_t kind : {4, -1, 99, kMin, kMax}) {
    SCOPED_TRACE(kind);
    FormModel form;
    // The first drawing leaves a pen and brush behind. The checks below show that the clearing
    // sets its own brush and pen colour all the same.
    form.Button1Click();  // a figure first
    form.setItemIndex(RadioGroup::RadioGroup1, kind);
    const int before = form.comparisonDrawings;
    form.Button1Click();
    const Canvas& c = raster(form.Image1);
    EXPECT_TRUE(Picture(kWhite).matches(c));
    EXPECT_EQ(c.bitsPerPixel(), 24);
    EXPECT_EQ(c.brushColor(), clWhite);
    EXPECT_EQ(c.pen(), (Pen{clBlack, 1, PenStyle::psSolid}));
    // No spin box changes on the second drawing, so only the comparison at the end runs.
    EXPECT_EQ(form.comparisonDrawings, before + 1);
  }
}

// ---------------------------------------------------------------------------
// Every kind under many settings, extremes included, against the figure the
// rules place.

class Figures : public ::testing::TestWithParam<std::tuple<std::int32_t, Settings>> {};

TEST_P(Figures, MatchTheRulesOnEveryPixel) {
  // The Settings values in each suite keep kind 0. The kind comes from the tuple's first element,
  // so every settings value runs with all four kinds.
  Settings s = std::get<1>(GetParam());
  s.kind = std::get<0>(GetParam());
  FormModel form;
  apply(form, s);
  form.Button1Click();
  EXPECT_TRUE(expectedFigure(s, Picture(kWhite)).matches(raster(form.Image1)));
  EXPECT_EQ(raster(form.Image1).bitsPerPixel(), 24);
}

// Default settings with one field replaced through a pointer to member.
Settings with(std::int32_t Settings::*field, std::int32_t value) {
  Settings s;
  s.*field = value;
  return s;
}

// Default settings with two fields replaced. The second is applied last, so it wins if both name
// the same field.
Settings with(std::int32_t Settings::*a, std::int32_t va, std::int32_t Settings::*b, std::int32_t vb) {
  Settings s = with(a, va);
  s.*b = vb;
  return s;
}

// Shaft sizes and gaps around the tie rule, one-pixel and zero-pixel widths, negative sizes, and
// figures that fill or overflow the 400-pixel image.
INSTANTIATE_TEST_SUITE_P(
    Geometry, Figures,
    ::testing::Combine(::testing::Values(0, 1, 2, 3),
                       ::testing::Values(Settings{}, with(&Settings::shaftLength, 152),
                                         with(&Settings::shaftLength, 151), with(&Settings::shaftLength, 400),
                                         with(&Settings::shaftLength, 175), with(&Settings::shaftLength, 176),
                                         with(&Settings::shaftLength, 1), with(&Settings::shaftLength, 0),
                                         with(&Settings::shaftLength, -10), with(&Settings::shaftWidth, 2),
                                         with(&Settings::shaftWidth, 1), with(&Settings::shaftWidth, 0),
                                         with(&Settings::shaftWidth, -5), with(&Settings::shaftWidth, 400),
                                         with(&Settings::stackGap, 151), with(&Settings::stackGap, 0),
                                         with(&Settings::stackGap, -150), with(&Settings::stackGap, 400))));

// Fin angles and lengths of every sign, including ones that fold the fins back over the shaft, and
// wide fin and frame pens alone and together.
INSTANTIATE_TEST_SUITE_P(
    Fins, Figures,
    ::testing::Combine(::testing::Values(0, 1, 2, 3),
                       ::testing::Values(with(&Settings::finAngle, 0), with(&Settings::finAngle, 90),
                                         with(&Settings::finAngle, 150), with(&Settings::finAngle, 180),
                                         with(&Settings::finAngle, -30), with(&Settings::finAngle, 45),
                                         with(&Settings::finLength, 0), with(&Settings::finLength, -50),
                                         with(&Settings::finLength, 51), with(&Settings::finLength, 49),
                                         with(&Settings::finLength, 1), with(&Settings::finLength, 500),
                                         with(&Settings::finThickness, 0), with(&Settings::finThickness, -3),
                                         with(&Settings::finThickness, 2), with(&Settings::finThickness, 5),
                                         with(&Settings::frameThickness, 4), with(&Settings::frameThickness, 9),
                                         with(&Settings::frameThickness, 5, &Settings::finThickness, 3),
                                         with(&Settings::frameThickness, 7, &Settings::shaftWidth, 1),
                                         with(&Settings::finThickness, 6, &Settings::finLength, -80),
                                         with(&Settings::shaftWidth, 1, &Settings::finAngle, 0))));

// Shaft colour indexes outside 0..3, greys outside 0..255, and frames and fins turned off.
INSTANTIATE_TEST_SUITE_P(
    Colours, Figures,
    ::testing::Combine(::testing::Values(0, 1, 2, 3),
                       ::testing::Values(with(&Settings::shaftColour, 1), with(&Settings::shaftColour, 2),
                                         with(&Settings::shaftColour, 3), with(&Settings::shaftColour, 7),
                                         with(&Settings::shaftColour, -1), with(&Settings::finGrey, 128),
                                         with(&Settings::finGrey, 256), with(&Settings::frameGrey, 200),
                                         with(&Settings::frameGrey, -1), with(&Settings::frameThickness, 0),
                                         with(&Settings::frameThickness, -1),
                                         with(&Settings::frameThickness, 0, &Settings::finThickness, 0),
                                         with(&Settings::shaftWidth, 1, &Settings::frameThickness, 0))));

// Parameters at the ends of the 32-bit range: no crash, no undefined
// behaviour (run under the sanitizers), and still the pixels the rules give.
INSTANTIATE_TEST_SUITE_P(
    Extremes, Figures,
    ::testing::Combine(
        ::testing::Values(0, 1, 2, 3),
        ::testing::Values(with(&Settings::shaftLength, kMax), with(&Settings::shaftLength, kMin),
                          with(&Settings::shaftWidth, kMax), with(&Settings::shaftWidth, kMin),
                          with(&Settings::finLength, kMin), with(&Settings::finLength, kMax),
                          with(&Settings::finAngle, kMin), with(&Settings::finAngle, kMax),
                          with(&Settings::stackGap, kMax), with(&Settings::stackGap, kMin),
                          with(&Settings::finThickness, kMax, &Settings::finGrey, 128),
                          with(&Settings::frameThickness, kMax, &Settings::frameGrey, 128),
                          with(&Settings::finGrey, kMin), with(&Settings::frameGrey, kMax),
                          with(&Settings::shaftLength, kMax, &Settings::shaftWidth, kMin),
                          with(&Settings::shaftLength, kMin, &Settings::finLength, kMin),
                          with(&Settings::shaftWidth, kMax, &Settings::stackGap, kMin))));

// ---------------------------------------------------------------------------
// The comparison's start values and how often the comparison is drawn.

TEST(TestDrawing, ControlsStartAtTheWindowsValues) {
  // Edit3, Edit6 and the spin boxes are not read by the test drawing. They are checked here so the
  // start values of the whole window are covered.
  FormModel form;
  const std::pair<EditBox, const char*> texts[] = {
      {EditBox::Edit1, "150"}, {EditBox::Edit2, "50"},  {EditBox::Edit3, "c:\\stimulus.bmp"},
      {EditBox::Edit5, "0"},   {EditBox::Edit6, "255"}, {EditBox::Edit7, "1"},
      {EditBox::Edit8, "1"},   {EditBox::Edit9, "0"},   {EditBox::Edit10, "50"},
      {EditBox::Edit11, "30"}, {EditBox::Edit12, "150"}};
  for (const auto& [box, text] : texts) EXPECT_EQ(form.text(box), text) << testpix::nameOf(box);
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "100");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "30");
  for (const RadioGroup g : {RadioGroup::RadioGroup1, RadioGroup::RadioGroup2, RadioGroup::RadioGroup3})
    EXPECT_EQ(form.itemIndex(g), 0);
  // Neither image has a raster until something is drawn, which is why raster() throws on a fresh
  // form.
  EXPECT_EQ(form.Image1.raster(), nullptr);
  EXPECT_EQ(form.Image2.raster(), nullptr);
}

TEST(TestDrawing, SetsTheComparisonStartValues) {
  struct Case {
    std::int32_t start;
    const char* length;
    const char* width;
    const char* spin1;
    const char* spin2;
  };
  // Start 0 sets the spin boxes to length - 30 and width - 30, and start 1 to length + 30 and
  // width + 30. kMax + 30 wraps to kMin + 29 = -2147483619. Any other start leaves 100 and 30
  // unchanged.
  const Case cases[] = {
      {0, "150", "50", "120", "20"},   {1, "150", "50", "180", "80"},  {0, "150", "10", "120", "-20"},
      {1, "-2147483648", "2147483647", "-2147483618", "-2147483619"},  // 32-bit sums wrap
      {2, "150", "50", "100", "30"},   {-1, "150", "50", "100", "30"}, {0, "30", "30", "0", "0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.start << " " << k.length << " " << k.width);
    FormModel form;
    form.setItemIndex(RadioGroup::RadioGroup3, k.start);
    form.setText(EditBox::Edit1, k.length);
    form.setText(EditBox::Edit2, k.width);
    form.Button1Click();
    EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), k.spin1);
    EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), k.spin2);
  }
}

// A comparison drawing runs only when a spin box's text changes, plus once at the end.
TEST(TestDrawing, RunsTheComparisonOncePerChangedSpinBoxAndOnceAtTheEnd) {
  FormModel form;
  form.Button1Click();
  // The default start 0 sets 120 and 20, so two changes and the end give 3.
  EXPECT_EQ(form.comparisonDrawings, 3);  // 100 -> 120, 30 -> 20, the end
  form.Button1Click();
  EXPECT_EQ(form.comparisonDrawings, 4);  // both already at their start values
  form.setSpinText(SpinEdit::SpinEdit1, "125");
  form.Button1Click();
  // Spin box 1 goes from 125 back to 120 and spin box 2 is unchanged, so two drawings: 6.
  EXPECT_EQ(form.comparisonDrawings, 6);
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "120");
  form.setItemIndex(RadioGroup::RadioGroup3, 1);
  form.Button1Click();
  // Start 1 sets 180 and 80, both changes, so three drawings: 9.
  EXPECT_EQ(form.comparisonDrawings, 9);
  form.setItemIndex(RadioGroup::RadioGroup3, 2);
  form.setSpinText(SpinEdit::SpinEdit2, "7");
  form.Button1Click();
  // Start 2 sets no spin box. The hand-set "7" stays and only the end drawing runs: 10.
  EXPECT_EQ(form.comparisonDrawings, 10);
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "7");
  // The text decides, not the value: "0120" becomes "120", a change.
  form.setItemIndex(RadioGroup::RadioGroup3, 0);
  form.setSpinText(SpinEdit::SpinEdit1, "0120");
  form.setSpinText(SpinEdit::SpinEdit2, "20");
  form.Button1Click();
  EXPECT_EQ(form.comparisonDrawings, 12);
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "120");
}

// ---------------------------------------------------------------------------
// The order of the reads.

TEST(TestDrawing, ReadsInItsFixedOrderAroundTheComparisonDrawings) {
  // RecordingControls logs each control read and each spin box set. The free Button1Click runs the
  // drawing against it, and each Button2Click is followed by the comparison's own reads.
  testpix::RecordingControls form;
  Button1Click(form, form.image1);
  std::vector<std::string> expected = {"RadioGroup3", "Edit1", "set SpinEdit1=120", "Button2Click"};
  for (const auto& r : testpix::comparisonReads()) expected.push_back(r);
  // The width's start value is read only after the first nested comparison has finished.
  for (const auto& r : {"Edit2", "set SpinEdit2=20", "Button2Click"}) expected.push_back(r);
  for (const auto& r : testpix::comparisonReads()) expected.push_back(r);
  // The test drawing reads FinGrey (Edit9) and RadioGroup2 before FrameThickness (Edit7), and the
  // figure kind last. The image is switched to 24 bits only after every read has succeeded.
  for (const auto& r : {"Edit1", "Edit2", "Edit5", "RadioGroup2", "Edit9", "Edit7", "Edit8", "Edit10", "Edit11",
                        "Edit12", "RadioGroup1", "Button2Click (test image at 24 bits)"})
    expected.push_back(r);
  for (const auto& r : testpix::comparisonReads()) expected.push_back(r);
  EXPECT_EQ(form.log, expected);

  // Spin boxes already at their start values, and another figure kind:
  // every parameter is still read, the comparison drawn once.
  form.items[RadioGroup::RadioGroup1] = 99;
  // The spin boxes keep 120 and 20 from the first run. The sets are still logged, but the
  // unchanged texts run no nested comparison.
  form.clearLog();
  Button1Click(form, form.image1);
  expected = {"RadioGroup3", "Edit1", "set SpinEdit1=120", "Edit2", "set SpinEdit2=20",
              "Edit1", "Edit2", "Edit5", "RadioGroup2", "Edit9", "Edit7", "Edit8", "Edit10", "Edit11",
              "Edit12", "RadioGroup1", "Button2Click (test image at 24 bits)"};
  for (const auto& r : testpix::comparisonReads()) expected.push_back(r);
  EXPECT_EQ(form.log, expected);

  // Any other ComparisonStart reads neither size before the clearing.
  form.items[RadioGroup::RadioGroup3] = 5;
  // With start 5, no spin box is set and no comparison runs before the test drawing. Its own reads
  // of Edit1 and Edit2 come straight after RadioGroup3.
  form.clearLog();
  Button1Click(form, form.image1);
  EXPECT_EQ(std::vector<std::string>(form.log.begin(), form.log.begin() + 3),
            (std::vector<std::string>{"RadioGroup3", "Edit1", "Edit2"}));
}

// The reported text is the earlier of the two bad texts in read order, not in box order. Edit9
// comes before Edit7, as the read log shows.
TEST(TestDrawing, FirstBadTextInReadOrderIsReported) {
  struct Case {
    EditBox first, second;
  };
  // FinGrey is read before FrameThickness although its box comes later.
  const Case cases[] = {{EditBox::Edit9, EditBox::Edit7},  {EditBox::Edit5, EditBox::Edit9},
                        {EditBox::Edit11, EditBox::Edit12}, {EditBox::Edit8, EditBox::Edit10},
                        {EditBox::Edit1, EditBox::Edit2},  {EditBox::Edit7, EditBox::Edit8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testpix::nameOf(k.first) + " before " + testpix::nameOf(k.second));
    FormModel form;
    // Start 2 keeps the comparison drawings, which read some of the same boxes, from failing
    // first.
    form.setItemIndex(RadioGroup::RadioGroup3, 2);  // no comparison before the reads
    form.setText(k.first, "first");
    form.setText(k.second, "second");
    try {
      form.Button1Click();
      ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
      // The EConvertError message quotes the offending text.
      EXPECT_STREQ(e.what(), "'first' は整数ではありません");
    }
  }
}

// ---------------------------------------------------------------------------
// What a failure part-way through leaves behind.

class Failures : public ::testing::Test {
 protected:
  // A complete default drawing, then the spin boxes moved by hand.
  void SetUp() override {
    // The default start 0 leaves the spin boxes at 120 and 20, the test image with the default
    // figure and the comparison image fully drawn.
    form.Button1Click();
    testImage = Picture::of(raster(form.Image1));
    comparisonImage = Picture::of(raster(form.Image2));
  }

  // Fails the test if the click does not throw. Otherwise it checks that the message quotes
  // exactly the given text.
  void expectFailureNaming(const std::string& text) {
    try {
      form.Button1Click();
      ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.what()), "'" + text + "' は整数ではありません");
    }
  }

  FormModel form;
  Picture testImage;
  // Snapshots from SetUp. The tests compare against them to show that an image was left alone.
  Picture comparisonImage;
};

// Edit1 is read first, for the start values, so the failure comes before any spin box set,
// comparison drawing or clearing.
TEST_F(Failures, BadShaftLengthForTheStartValuesLeavesEverythingAsItWas) {
  form.setSpinText(SpinEdit::SpinEdit1, "77");
  form.setSpinText(SpinEdit::SpinEdit2, "88");
  form.setItemIndex(RadioGroup::RadioGroup1, 1);
  form.setText(EditBox::Edit1, " 150x");
  const int before = form.comparisonDrawings;
  expectFailureNaming(" 150x");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "77");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "88");
  EXPECT_TRUE(testImage.matches(raster(form.Image1)));
  EXPECT_TRUE(comparisonImage.matches(raster(form.Image2)));
  EXPECT_EQ(form.comparisonDrawings, before);
}

// Length 160 sets spin box 1 to 130, and that change runs one comparison. The empty width then
// fails before spin box 2 or the test image is touched.
TEST_F(Failures, BadShaftWidthForTheStartValuesKeepsTheFirstSpinBoxSet) {
  form.setText(EditBox::Edit1, "160");
  form.setText(EditBox::Edit2, "");
  form.setItemIndex(RadioGroup::RadioGroup1, 1);
  const int before = form.comparisonDrawings;
  expectFailureNaming("");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "130");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "20");
  EXPECT_EQ(form.comparisonDrawings, before + 1);
  EXPECT_TRUE(testImage.matches(raster(form.Image1)));
}

// A bad FrameGrey fails first inside the comparison drawing that the first
// spin box's change runs: the failure leaves through the setting and ends
// the test drawing before it clears its image.
TEST_F(Failures, BadTextInsideANestedComparisonEndsTheTestDrawing) {
  form.setText(EditBox::Edit1, "160");
  form.setText(EditBox::Edit2, "60");
  form.setText(EditBox::Edit5, "1.0");
  form.setItemIndex(RadioGroup::RadioGroup1, 1);
  const int before = form.comparisonDrawings;
  expectFailureNaming("1.0");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "130");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "20");
  EXPECT_EQ(form.comparisonDrawings, before + 1);
  EXPECT_TRUE(testImage.matches(raster(form.Image1)));
  EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image2)));  // cleared only
}

// Start 2 runs no comparison first, so the test drawing clears Image1 and then fails on the bad
// box. Image2, the spin boxes and the comparison count are left alone.
TEST_F(Failures, BadTextInTheTestDrawingsReadsLeavesTheClearedImage) {
  form.setItemIndex(RadioGroup::RadioGroup3, 2);  // the sizes are read only after the clearing
  for (const EditBox box : {EditBox::Edit1, EditBox::Edit2, EditBox::Edit5, EditBox::Edit9, EditBox::Edit7,
                            EditBox::Edit8, EditBox::Edit10, EditBox::Edit11, EditBox::Edit12}) {
    SCOPED_TRACE(testpix::nameOf(box));
    form.Button1Click();
    ASSERT_TRUE(testImage.matches(raster(form.Image1)));
    comparisonImage = Picture::of(raster(form.Image2));
    const std::string good = form.text(box);
    // The hand-set 77 shows that start 2 sets no spin box even when the drawing fails.
    form.setSpinText(SpinEdit::SpinEdit1, "77");
    form.setText(box, "+-5");
    const int before = form.comparisonDrawings;
    expectFailureNaming("+-5");
    EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image1)));
    EXPECT_EQ(raster(form.Image1).bitsPerPixel(), 24);  // from the earlier drawings
    EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "77");
    EXPECT_EQ(form.comparisonDrawings, before);
    EXPECT_TRUE(comparisonImage.matches(raster(form.Image2)));
    // Restoring the box and spin box 1 lets the next pass redraw the SetUp picture first.
    form.setText(box, good);
    form.setSpinText(SpinEdit::SpinEdit1, "120");
  }
}

// Edit6 is read only by the comparisons. Both spin boxes are already at their start values, so the
// last comparison is the only one, and it fails after the test image is complete.
TEST_F(Failures, BadInteriorGreyFailsOnlyInTheLastComparison) {
  form.setItemIndex(RadioGroup::RadioGroup1, 1);
  // Full-width digits are not accepted as an integer.
  form.setText(EditBox::Edit6, "２５５");
  const int before = form.comparisonDrawings;
  expectFailureNaming("２５５");
  EXPECT_TRUE(expectedFigure(Settings{.kind = 1}, Picture(kWhite)).matches(raster(form.Image1)));
  EXPECT_EQ(raster(form.Image1).bitsPerPixel(), 24);
  EXPECT_EQ(form.comparisonDrawings, before + 1);
  EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image2)));
}

// Both spin boxes change and run their comparisons before the test drawing clears Image1 and fails
// on the gap. The switch to 24 bits comes after the reads, so the fresh raster stays at 32 bits.
TEST(TestDrawingFailure, BadStackGapAtTheFirstDrawingLeavesTheImageClearedAndNotAt24Bits) {
  FormModel form;
  form.setText(EditBox::Edit12, "1 5 0");
  EXPECT_THROW(form.Button1Click(), EConvertError);
  EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image1)));
  EXPECT_EQ(raster(form.Image1).bitsPerPixel(), 32);
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit1), "120");
  EXPECT_EQ(form.spinText(SpinEdit::SpinEdit2), "20");
  EXPECT_EQ(form.comparisonDrawings, 2);
}

TEST(TestDrawingFailure, NestedFailureSetsNoFurtherSpinBox) {
  testpix::RecordingControls form;
  // The first nested comparison fails on this box, so spin box 2 is never set and the test drawing
  // never starts.
  form.texts[EditBox::Edit10] = "abc";  // FinLength: read by the comparison as a check
  EXPECT_THROW(Button1Click(form, form.image1), EConvertError);
  std::vector<std::string> expected = {"RadioGroup3", "Edit1", "set SpinEdit1=120", "Button2Click"};
  for (const auto& r : testpix::comparisonReads()) {
    expected.push_back(r);
    if (r == "Edit10") break;
  }
  EXPECT_EQ(form.log, expected);
  EXPECT_EQ(form.spins[SpinEdit::SpinEdit2], "30");
  EXPECT_EQ(form.image1.raster(), nullptr);  // never even cleared
}

// ---------------------------------------------------------------------------
// The pen and brush that a drawing leaves for the next one.

// Shafts that cover the whole image, drawn without fins and frames: the pen
// stays clear, so the next clearing leaves column 399 and row 399 red.
TEST(TestDrawingState, ClearPenLeftBehindKeepsTheLastColumnAndRow) {
  // A ShaftLength and ShaftWidth of 400 give Lp = 401, and x0 = 200 - 200 = 0 (200.5 rounds to
  // 200). The shafts fill columns and rows 0..399. With frames off and fins 0 or negative, the pen
  // is left clear.
  for (const std::int32_t kind : {0, 1, 2, 3}) {
    for (const char* finThickness : {"0", "-3"}) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << " FinThickness " << finThickness);
      FormModel form;
      form.setItemIndex(RadioGroup::RadioGroup1, kind);
      form.setText(EditBox::Edit1, "400");
      form.setText(EditBox::Edit2, "400");
      form.setText(EditBox::Edit7, "0");
      form.setText(EditBox::Edit8, finThickness);
      form.Button1Click();
      ASSERT_TRUE(Picture(kRed).matches(raster(form.Image1)));
      EXPECT_EQ(raster(form.Image1).pen().Style, PenStyle::psClear);

      // Kind 99 only clears. Its rectangle with the clear pen fills 0..398, the same one-short
      // span as a shaft rectangle.
      form.setItemIndex(RadioGroup::RadioGroup1, 99);
      form.Button1Click();
      Picture expected(kRed);
      expected.fill(0, 0, 398, 398, kWhite);
      EXPECT_TRUE(expected.matches(raster(form.Image1)));
      // The clear pen survives the clearing too.
      form.Button1Click();
      EXPECT_TRUE(expected.matches(raster(form.Image1)));
    }
  }
}

TEST(TestDrawingState, SolidPenLeftBehindClearsTheWholeImage) {
  // A one-pixel frame, a one-pixel fin pen and a three-pixel frame each leave a visible pen, so
  // the clearing reaches column and row 399.
  for (const auto& [frame, fin] : {std::pair{"1", "0"}, {"0", "1"}, {"3", "0"}}) {
    SCOPED_TRACE(::testing::Message() << "FrameThickness " << frame << " FinThickness " << fin);
    FormModel form;
    form.setText(EditBox::Edit1, "400");
    form.setText(EditBox::Edit2, "400");
    form.setText(EditBox::Edit7, frame);
    form.setText(EditBox::Edit8, fin);
    form.Button1Click();
    form.setItemIndex(RadioGroup::RadioGroup1, 99);
    form.Button1Click();
    EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image1)));
  }
}

TEST(TestDrawingState, PenAndBrushLeftForTheNextDrawing) {
  struct Case {
    const char* name;
    Settings settings;
    Pen pen;
    Colour brush;
  };
  // Each case lists the pen the drawing leaves and the brush of its shaft colour. The frame pen
  // wins when a frame is drawn. Otherwise the fin pen's colour and width remain, with a clear
  // style when no fins are drawn.
  const Case cases[] = {
      {"frame", Settings{.frameGrey = 100, .shaftColour = 2, .frameThickness = 7}, Pen{Grey(100), 7, PenStyle::psSolid},
       clBlue},
      {"fin pen", Settings{.shaftColour = 1, .finGrey = 60, .frameThickness = 0, .finThickness = 4},
       Pen{Grey(60), 4, PenStyle::psSolid}, clWhite},
      {"no fins", Settings{.finGrey = 60, .frameThickness = -2, .finThickness = 0}, Pen{Grey(60), 0, PenStyle::psClear},
       clRed},
      // A negative FinThickness keeps the width the drawing started with...
      {"negative fin width", Settings{.shaftColour = 3, .finGrey = 9, .frameThickness = 0, .finThickness = -4},
       Pen{Grey(9), 7, PenStyle::psClear}, clBlack},
      // ...or width 1 after a one-pixel shaft line.
      {"negative fin width after a line",
       Settings{.shaftWidth = 1, .finGrey = 9, .frameThickness = 0, .finThickness = -4}, Pen{Grey(9), 1, PenStyle::psClear},
       clRed},
  };
  for (const std::int32_t kind : {0, 1, 2, 3}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << "kind " << kind << ": " << k.name);
      FormModel form;
      form.setText(EditBox::Edit7, "7");
      // Frame thickness 7 leaves a solid pen of width 7. apply() then rewrites every parameter, so
      // Edit7 takes the case's value.
      form.Button1Click();  // leaves a pen of width 7
      Settings s = k.settings;
      s.kind = kind;
      apply(form, s);
      form.Button1Click();
      const Canvas& c = raster(form.Image1);
      EXPECT_EQ(c.pen(), k.pen);
      EXPECT_EQ(c.brushColor(), k.brush);

      // The next clearing: pen colour black, style and width as left.
      form.setItemIndex(RadioGroup::RadioGroup1, 99);
      form.Button1Click();
      // The clearing sets only the pen's colour and the brush, so the width and style from the
      // previous drawing carry over.
      EXPECT_EQ(c.pen(), (Pen{clBlack, k.pen.Width, k.pen.Style}));
      EXPECT_EQ(c.brushColor(), clWhite);
    }
  }
}

// A wide frame leaves a wide pen: the next clearing outlines the border with
// a band of clNone, which paints white, so the cleared image is all white.
TEST(TestDrawingState, WideFramePenMakesTheNextClearingABandOfWhite) {
  // The 400-pixel shafts put the frame on the image border. A width-9 pen centred on column 399
  // covers columns 395..399 inside the image.
  FormModel form;
  form.setText(EditBox::Edit1, "400");
  form.setText(EditBox::Edit2, "400");
  form.setText(EditBox::Edit7, "9");
  form.Button1Click();
  const Canvas& c = raster(form.Image1);
  EXPECT_EQ(c.pixel(399, 200), kBlack);  // the frame's band along the border
  EXPECT_EQ(c.pixel(395, 200), kBlack);
  EXPECT_EQ(c.pixel(394, 200), kRed);
  form.setItemIndex(RadioGroup::RadioGroup1, 99);
  form.Button1Click();
  EXPECT_TRUE(Picture(kWhite).matches(c));
  // The clearing keeps the width-9 solid pen and recolours it black, ready for the next drawing.
  EXPECT_EQ(c.pen(), (Pen{clBlack, 9, PenStyle::psSolid}));
}

}  // namespace
}  // namespace yabane
