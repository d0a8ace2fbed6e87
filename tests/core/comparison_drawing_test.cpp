// The comparison drawing: the rectangle of the spin boxes' size about the
// centre, its line and frame cases, its reads and failures, and the pen and
// brush it leaves for the next comparison drawing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <limits>
#include <string>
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
using testpix::kWhite;
using testpix::Picture;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kGrey = 0x808080;

const Canvas& raster(const Image& image) {
  const Canvas* c = image.raster();
  if (c == nullptr) throw std::logic_error("the image has no raster");
  return *c;
}

class ComparisonTest : public ::testing::Test {
 protected:
  void draw(const std::string& length, const std::string& height) {
    form.setSpinText(SpinEdit::SpinEdit1, length);
    form.setSpinText(SpinEdit::SpinEdit2, height);
    form.Button2Click();
  }
  const Canvas& image() const { return raster(form.Image2); }

  FormModel form;
};

// Fill columns left..right and rows top..bottom, framed in black.
Picture framedBox(int left, int top, int right, int bottom, std::uint32_t fill) {
  Picture p;
  p.fill(left, top, right, bottom, kBlack);
  p.fill(left + 1, top + 1, right - 1, bottom - 1, fill);
  return p;
}

TEST_F(ComparisonTest, RectangleAboutTheCentreWithTiesToEven) {
  struct Case {
    const char* length;
    const char* height;
    int left, top, right, bottom;
  };
  const Case cases[] = {
      {"120", "20", 140, 190, 259, 209},  // the start values for the default shaft
      {"100", "30", 150, 184, 249, 213},  // the spin boxes' stored values
      {"180", "80", 110, 160, 289, 239},
      {"150", "50", 124, 174, 273, 223},  // exactly the default test shaft
      {"121", "21", 139, 189, 259, 209},  // odd sizes: the extra pixel above and left
      {"2", "2", 198, 198, 199, 199},     // 4k + 2: one pixel up and left
      {"400", "400", 0, 0, 399, 399},
  };
  form.setText(EditBox::Edit6, "128");
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.length << " x " << k.height);
    draw(k.length, k.height);
    EXPECT_TRUE(framedBox(k.left, k.top, k.right, k.bottom, kGrey).matches(image()));
    EXPECT_EQ(image().bitsPerPixel(), 24);
  }
}

TEST_F(ComparisonTest, DefaultComparisonIsWhiteInsideABlackFrame) {
  form.Button2Click();  // 100 x 30, InteriorGrey 255, FrameGrey 0, FrameThickness 1
  EXPECT_TRUE(framedBox(150, 184, 249, 213, kWhite).matches(image()));
  EXPECT_EQ(form.comparisonDrawings, 1);
}

TEST_F(ComparisonTest, CoversTheTestShaftsPixels) {
  form.Button1Click();
  form.setText(EditBox::Edit6, "0");
  draw("150", "50");
  const Canvas& test = raster(form.Image1);
  for (const auto& p : testpix::pixelsOf(test, testpix::kRed)) ASSERT_EQ(image().pixel(p.x, p.y), kBlack);
  EXPECT_EQ(testpix::countOf(image(), kBlack), 150 * 50);
  for (const auto& [x, y] : {std::pair{124, 174}, {273, 174}, {124, 223}, {273, 223}}) {
    EXPECT_EQ(test.pixel(x, y), kBlack);
    EXPECT_EQ(image().pixel(x, y), kBlack);
  }
}

TEST_F(ComparisonTest, HeightOneOrLessIsALine) {
  struct Case {
    const char* height;
    const char* frame;
    std::vector<std::array<int, 5>> fills;  // left, top, right, bottom, colour
  };
  const Case cases[] = {
      {"1", "0", {{140, 199, 259, 199, static_cast<int>(kGrey)}}},
      {"1", "1", {{140, 199, 259, 199, static_cast<int>(kBlack)}}},  // the frame repaints the line
      {"0", "0", {{140, 200, 259, 200, static_cast<int>(kGrey)}}},
      // The frame's bottom row lies one above the line, and its path from
      // there back to the top-left corner repaints the line.
      {"0", "1", {{140, 199, 259, 200, static_cast<int>(kBlack)}}},
  };
  form.setText(EditBox::Edit6, "128");
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "height " << k.height << " frame " << k.frame);
    form.setText(EditBox::Edit7, k.frame);
    draw("120", k.height);
    Picture expected;
    for (const auto& f : k.fills) expected.fill(f[0], f[1], f[2], f[3], static_cast<std::uint32_t>(f[4]));
    EXPECT_TRUE(expected.matches(image()));
  }
}

// Length 0, also the value of a spin box whose text is not an integer: the
// fill is empty, the frame path still paints columns 199 and 200.
TEST_F(ComparisonTest, LengthZeroLeavesOnlyTheFramePathsTwoColumns) {
  form.setText(EditBox::Edit6, "128");
  for (const char* length : {"0", "", "abc", "1.5", "-", "７"}) {
    SCOPED_TRACE(length);
    draw(length, "20");
    Picture expected;
    expected.fill(199, 190, 200, 209, kBlack);
    EXPECT_TRUE(expected.matches(image()));
  }
}

TEST_F(ComparisonTest, SizesBeyondTheImageAndNegativeSizes) {
  form.setText(EditBox::Edit6, "128");
  draw("500", "20");  // xc = -50: all 400 columns, the side edges outside
  Picture wide;
  wide.fill(0, 190, 399, 209, kBlack);
  wide.fill(0, 191, 399, 208, kGrey);
  EXPECT_TRUE(wide.matches(image()));

  // -10: Rectangle(204, 190, 195, 211), reversed; with the default white
  // interior only the frame path shows.
  form.setText(EditBox::Edit6, "255");
  draw("-10", "20");
  Picture reversed;
  reversed.path({{204, 190}, {193, 190}, {193, 209}, {204, 209}, {204, 190}}, kBlack);
  EXPECT_TRUE(reversed.matches(image()));
}

struct Comparison {
  std::int32_t length = 100, height = 30, frameGrey = 0, interiorGrey = 255, frameThickness = 1;
};

void PrintTo(const Comparison& c, std::ostream* os) {
  *os << c.length << " x " << c.height << " frameGrey " << c.frameGrey << " interior " << c.interiorGrey
      << " frame " << c.frameThickness;
}

std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// The comparison as the rules place it, over the cleared image.
Picture expectedComparison(const Comparison& c, Picture pic) {
  const std::int64_t Lc = wrap(c.length + 1LL), Hc = wrap(c.height + 1LL);
  const std::int64_t xc = wrap(200 - static_cast<std::int64_t>(RoundHalf(static_cast<std::int32_t>(Lc))));
  const std::int64_t yc = wrap(200 - static_cast<std::int64_t>(RoundHalf(static_cast<std::int32_t>(Hc))));
  const std::uint32_t interior = paintedRgb(Grey(c.interiorGrey));
  const std::uint32_t frame = paintedRgb(Grey(c.frameGrey));
  if (Hc > 2)
    pic.clearPenRectangle(xc, yc, wrap(xc + Lc), wrap(yc + Hc), interior);
  else
    pic.line(xc, yc, wrap(xc + Lc - 1), yc, interior);
  const std::int64_t right = wrap(xc + Lc - 2), bottom = wrap(yc + Hc - 2);
  if (c.frameThickness == 1) {
    pic.path({{xc, yc}, {right, yc}, {right, bottom}, {xc, bottom}, {xc, yc}}, frame);
  } else if (c.frameThickness > 1) {
    const long double l = xc, t = yc, r = right, b = bottom;
    pic.strokes({{l, t, r, t}, {r, t, r, b}, {r, b, l, b}, {l, b, l, t}}, c.frameThickness, frame);
  }
  return pic;
}

class Comparisons : public ::testing::TestWithParam<Comparison> {};

TEST_P(Comparisons, MatchTheRulesOnEveryPixel) {
  const Comparison& c = GetParam();
  FormModel form;
  form.setSpinText(SpinEdit::SpinEdit1, std::to_string(c.length));
  form.setSpinText(SpinEdit::SpinEdit2, std::to_string(c.height));
  form.setText(EditBox::Edit5, std::to_string(c.frameGrey));
  form.setText(EditBox::Edit6, std::to_string(c.interiorGrey));
  form.setText(EditBox::Edit7, std::to_string(c.frameThickness));
  form.Button2Click();
  EXPECT_TRUE(expectedComparison(c, Picture(kWhite)).matches(raster(form.Image2)));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Comparisons,
    ::testing::Values(Comparison{}, Comparison{120, 20}, Comparison{121, 21}, Comparison{1, 1}, Comparison{1, 30},
                      Comparison{0, 0}, Comparison{0, 1}, Comparison{-1, -1}, Comparison{-10, 20, 0, 0},
                      Comparison{20, -10, 0, 0}, Comparison{-10, 1, 0, 100}, Comparison{401, 401, 0, 100},
                      Comparison{1000, 3, 0, 100}, Comparison{3, 1000, 0, 100}, Comparison{399, 0, 50, 100}));

INSTANTIATE_TEST_SUITE_P(
    Settings, Comparisons,
    ::testing::Values(Comparison{100, 30, 0, 128, 0}, Comparison{100, 30, 0, 128, -1},
                      Comparison{100, 30, 200, 0, 1}, Comparison{100, 30, 256, -1, 1},
                      Comparison{100, 30, kMin, kMax, 1}, Comparison{100, 30, 100, 0, kMax},
                      Comparison{1, 0, 100, 0, kMax}, Comparison{100, 0, 60, 128, 0},
                      // Wide frames: four strokes with round caps centred on the ring.
                      Comparison{100, 30, 0, 128, 5}, Comparison{120, 20, 60, 128, 4},
                      Comparison{150, 50, 0, 200, 15}, Comparison{120, 1, 0, 128, 3},
                      Comparison{400, 400, 0, 128, 9}));

// Sizes whose sums leave the 32-bit range: no crash, no undefined behaviour
// (run under the sanitizers), and only the three colours of the drawing.
TEST(ComparisonExtremes, HugeSizesPaintOnlyTheDrawingsColours) {
  const std::int32_t values[] = {kMin, kMin + 1, -2, kMax - 1, kMax};
  for (const std::int32_t length : values) {
    for (const std::int32_t height : values) {
      for (const char* thickness : {"1", "5", "2147483647"}) {
        SCOPED_TRACE(::testing::Message() << length << " x " << height << " frame " << thickness);
        FormModel form;
        form.setSpinText(SpinEdit::SpinEdit1, std::to_string(length));
        form.setSpinText(SpinEdit::SpinEdit2, std::to_string(height));
        form.setText(EditBox::Edit6, "128");
        form.setText(EditBox::Edit5, "64");
        form.setText(EditBox::Edit7, thickness);
        form.Button2Click();
        for (const std::uint32_t stored : raster(form.Image2).rgb32()) {
          const std::uint32_t p = bgrOf(stored);
          ASSERT_TRUE(p == kWhite || p == kGrey || p == 0x404040u) << std::hex << p;
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Reads and failures.

TEST(ComparisonReads, ReadsTheSpinBoxesThenTheSevenSettingsInOrder) {
  testpix::RecordingControls form;
  Button2Click(form, form.image2);
  EXPECT_EQ(form.log, testpix::comparisonReads());
}

TEST(ComparisonReads, TheTestDrawingsOwnTextsAreNeverRead) {
  testpix::RecordingControls form;
  for (const EditBox box : {EditBox::Edit1, EditBox::Edit2, EditBox::Edit3, EditBox::Edit12}) form.texts[box] = "bad";
  form.items = {{RadioGroup::RadioGroup1, 9}, {RadioGroup::RadioGroup2, 9}, {RadioGroup::RadioGroup3, 9}};
  EXPECT_NO_THROW(Button2Click(form, form.image2));
  EXPECT_EQ(testpix::countOf(raster(form.image2), kBlack), 2 * 100 + 2 * 28);
}

TEST(ComparisonFailure, BadSettingStopsTheDrawingAfterTheClearing) {
  const std::vector<std::string> order = testpix::comparisonReads();
  for (const EditBox box : {EditBox::Edit5, EditBox::Edit6, EditBox::Edit9, EditBox::Edit7, EditBox::Edit8,
                            EditBox::Edit10, EditBox::Edit11}) {
    SCOPED_TRACE(testpix::nameOf(box));
    testpix::RecordingControls form;
    form.texts[EditBox::Edit7] = "5";
    Button2Click(form, form.image2);  // leaves a solid pen of width 5
    const Canvas& c = raster(form.image2);
    EXPECT_EQ(c.pen(), (Pen{clBlack, 5, PenStyle::psSolid}));
    form.texts[box] = "1,5";
    form.clearLog();
    try {
      Button2Click(form, form.image2);
      ADD_FAILURE() << "no failure";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "'1,5' は整数ではありません");
    }
    // The reads stop at the bad one.
    std::vector<std::string> reads;
    for (const auto& r : order) {
      reads.push_back(r);
      if (r == testpix::nameOf(box)) break;
    }
    EXPECT_EQ(form.log, reads);
    EXPECT_TRUE(Picture(kWhite).matches(c));
    EXPECT_EQ(c.pen(), (Pen{clBlack, 5, PenStyle::psSolid}));
  }
}

TEST(ComparisonFailure, FailingFirstDrawingLeavesTheRasterAt32Bits) {
  FormModel form;
  form.setText(EditBox::Edit11, "abc");
  EXPECT_THROW(form.Button2Click(), EConvertError);
  EXPECT_TRUE(Picture(kWhite).matches(raster(form.Image2)));
  EXPECT_EQ(raster(form.Image2).bitsPerPixel(), 32);
  EXPECT_EQ(form.comparisonDrawings, 1);
  form.setText(EditBox::Edit11, "30");
  form.Button2Click();
  EXPECT_EQ(raster(form.Image2).bitsPerPixel(), 24);
}

// ---------------------------------------------------------------------------
// The pen and brush left for the next comparison drawing.

TEST_F(ComparisonTest, PenAndBrushLeftBehind) {
  struct Case {
    const char* name;
    const char* height;
    const char* frame;
    Pen pen;
  };
  const Case cases[] = {
      {"frame", "30", "3", Pen{Grey(40), 3, PenStyle::psSolid}},
      {"rectangle, no frame", "30", "0", Pen{clBlack, 3, PenStyle::psClear}},
      {"line, no frame", "1", "-2", Pen{Grey(128), 1, PenStyle::psSolid}},
  };
  form.setText(EditBox::Edit5, "40");
  form.setText(EditBox::Edit6, "128");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    form.setText(EditBox::Edit7, "3");
    draw("100", "30");  // leaves a pen of width 3
    form.setText(EditBox::Edit7, k.frame);
    draw("100", k.height);
    EXPECT_EQ(image().pen(), k.pen);
    EXPECT_EQ(image().brushColor(), Grey(128));
  }
}

// A frameless rectangle leaves the pen clear: the next clearing keeps
// column 399 and row 399 of a comparison that covered the whole image.
TEST_F(ComparisonTest, ClearPenLeftBehindKeepsTheLastColumnAndRow) {
  form.setText(EditBox::Edit6, "0");
  form.setText(EditBox::Edit7, "0");
  draw("400", "400");
  ASSERT_TRUE(Picture(kBlack).matches(image()));
  draw("10", "10");
  Picture expected(kBlack);
  expected.fill(0, 0, 398, 398, kWhite);
  expected.fill(194, 194, 203, 203, kBlack);  // 10 = 4k + 2: one pixel up and left
  EXPECT_TRUE(expected.matches(image()));
}

TEST_F(ComparisonTest, SolidPenLeftBehindClearsTheWholeImage) {
  form.setText(EditBox::Edit6, "0");
  for (const auto& [height, frame] : {std::pair{"400", "1"}, {"400", "6"}, {"1", "0"}}) {
    SCOPED_TRACE(::testing::Message() << height << " " << frame);
    form.setText(EditBox::Edit7, "0");
    draw("400", "400");
    form.setText(EditBox::Edit7, frame);
    draw("400", height);  // whatever this leaves is solid
    form.setText(EditBox::Edit7, "0");
    draw("10", "10");
    Picture expected(kWhite);
    expected.fill(194, 194, 203, 203, kBlack);
    EXPECT_TRUE(expected.matches(image()));
  }
}

}  // namespace
}  // namespace yabane
