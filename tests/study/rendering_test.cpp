/*
 * Checks that the drawing functions reproduce, pixel for pixel, what the window model draws when
 * its controls hold the same values as a Parameters set. Each test fills a Parameters and a
 * FormModel alike, makes the form draw (Button1Click, or Button2Click on a fresh image) and
 * compares the rgb32 pixels of both images. One test also checks the placement of the comparison
 * rectangle directly.
 */
#include "rendering.h"

#include <gtest/gtest.h>

#include <vector>

#include "colour.h"
#include "drawing.h"
#include "extended.h"
#include "form_model.h"

namespace yabane::study {
namespace {

// Copies the raster's rgb32 span into a vector, so two images compare with EXPECT_EQ and a
// mismatch prints their pixels.
std::vector<std::uint32_t> pixelsOf(const Image& image) {
  const auto span = image.raster()->rgb32();
  return {span.begin(), span.end()};
}

class Rendering : public ::testing::Test {
 protected:
  // ensureExtendedMode runs before every test, so each comparison is made in that mode.
  void SetUp() override { ensureExtendedMode(); }
};

TEST_F(Rendering, TestImageIsTheWindowsDrawingWithTheSameTexts) {
  // Every setting away from its start value, one case per figure kind.
  for (std::int32_t kind = 0; kind < 4; ++kind) {
    Parameters p;
    p[Parameter::Kind] = kind;
    p[Parameter::Colour] = 2;
    p[Parameter::ShaftLength] = 121;
    p[Parameter::ShaftWidth] = 17;
    p[Parameter::FrameThickness] = 3;
    p[Parameter::FrameGrey] = 90;
    p[Parameter::FinThickness] = 2;
    p[Parameter::FinGrey] = 40;
    p[Parameter::FinLength] = 37;
    p[Parameter::FinAngle] = 25;
    p[Parameter::StackGap] = 61;

    // Each control matches one parameter above: radio group 1 the kind, group 2 the colour, and
    // each edit box the same number as text.
    FormModel form;
    form.setItemIndex(RadioGroup::RadioGroup1, kind);
    form.setItemIndex(RadioGroup::RadioGroup2, 2);
    form.setText(EditBox::Edit1, "121");
    form.setText(EditBox::Edit2, "$11");  // 17, as a person may type it
    form.setText(EditBox::Edit7, "3");
    form.setText(EditBox::Edit5, "90");
    form.setText(EditBox::Edit8, "2");
    form.setText(EditBox::Edit9, "40");
    form.setText(EditBox::Edit10, "37");
    form.setText(EditBox::Edit11, "25");
    form.setText(EditBox::Edit12, "61");
    form.Button1Click();

    EXPECT_EQ(pixelsOf(drawTestImage(p)), pixelsOf(form.Image1)) << "kind " << kind;
  }
}

TEST_F(Rendering, ExtremeValuesSurviveTheirDecimalText) {
  Parameters p;
  p[Parameter::ShaftLength] = -2147483647 - 1;
  p[Parameter::FinAngle] = 2147483647;
  FormModel form;
  // These hexadecimal texts must reach the int32 extremes set in p for the two images to match.
  form.setText(EditBox::Edit1, "$80000000");
  form.setText(EditBox::Edit11, "$7FFFFFFF");
  form.Button1Click();
  EXPECT_EQ(pixelsOf(drawTestImage(p)), pixelsOf(form.Image1));
}

TEST_F(Rendering, ComparisonImageIsDrawnOnAFreshCanvasAtTheGivenSize) {
  Parameters p;
  p[Parameter::InteriorGrey] = 128;
  p[Parameter::FrameThickness] = 0;
  const Image image = drawComparisonImage(p, 100, 20);
  const Canvas& c = *image.raster();
  // Lc = 101, xc = 200 - Round(50.5) = 150; Hc = 21, yc = 200 - Round(10.5) = 190.
  EXPECT_EQ(c.pixel(150, 190), paintedRgb(Grey(128)));
  // These corners and the pixels just past them bound the grey rectangle to columns 150 to 249 and
  // rows 190 to 209.
  EXPECT_EQ(c.pixel(249, 209), paintedRgb(Grey(128)));
  EXPECT_EQ(c.pixel(250, 209), paintedRgb(clWhite));
  EXPECT_EQ(c.pixel(249, 210), paintedRgb(clWhite));
  EXPECT_EQ(c.pixel(149, 190), paintedRgb(clWhite));
  EXPECT_EQ(c.bitsPerPixel(), 24);

  // The same as the window's comparison drawing on a fresh image.
  FormModel form;
  form.setText(EditBox::Edit6, "128");
  form.setText(EditBox::Edit7, "0");
  form.setSpinText(SpinEdit::SpinEdit1, "100");
  form.setSpinText(SpinEdit::SpinEdit2, "20");
  Image fresh;
  Button2Click(form, fresh);
  EXPECT_EQ(pixelsOf(image), pixelsOf(fresh));
}

}  // namespace
}  // namespace yabane::study
