// The arithmetic of the geometry: Round with ties to even on extended values,
// the halves of the sizes, the fin projections, and the colour values.
#include "extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "colour.h"

namespace yabane {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class Extended : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }
};

TEST_F(Extended, RoundTakesTiesToEven) {
  struct Case {
    long double x;
    std::int32_t expected;
  };
  const Case cases[] = {
      {25.5L, 26},  {24.5L, 24}, {0.5L, 0},    {-0.5L, 0},   {-1.5L, -2}, {1.5L, 2},
      {2.5L, 2},    {-2.5L, -2}, {75.5L, 76},  {76.5L, 76},  {60.5L, 60}, {10.5L, 10},
      {15.5L, 16},  {0.0L, 0},   {-0.0L, 0},   {0.49L, 0},   {0.51L, 1},  {-7.7L, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(Round(c.x), c.expected);
  }
}

// A value one unit of the 64-bit significand off a tie is no tie: a rounding
// that went through double precision would see the tie and go to even.
TEST_F(Extended, RoundSeesTheLastBitOfTheExtendedValue) {
  EXPECT_EQ(Round(std::nextafter(24.5L, 100.0L)), 25);
  EXPECT_EQ(Round(std::nextafter(25.5L, 0.0L)), 25);
  EXPECT_EQ(Round(std::nextafter(-24.5L, -100.0L)), -25);
  EXPECT_EQ(Round(std::nextafter(0.5L, 1.0L)), 1);
}

TEST_F(Extended, RoundKeepsTheLow32BitsOfLargeResults) {
  EXPECT_EQ(Round(2147483647.0L), kMax);
  EXPECT_EQ(Round(-2147483648.0L), kMin);
  EXPECT_EQ(Round(2147483647.5L), kMin);  // 2^31, ties to even
  EXPECT_EQ(Round(2147483648.0L), kMin);
  EXPECT_EQ(Round(-2147483648.5L), kMin);
  EXPECT_EQ(Round(-2147483649.0L), kMax);
  EXPECT_EQ(Round(4294967296.0L), 0);
  EXPECT_EQ(Round(4294967297.0L), 1);
  EXPECT_EQ(Round(1e18L), -1486618624);  // 10^18 mod 2^32, as a signed value
}

TEST_F(Extended, RoundHalfOfOddSizesGoesToTheEvenNeighbour) {
  struct Case {
    std::int32_t n;
    std::int32_t expected;
  };
  const Case cases[] = {
      {150, 75},  {151, 76},  {153, 76},        {121, 60},          {31, 16},
      {1, 0},     {3, 2},     {0, 0},           {-1, 0},            {-3, -2},
      {-9, -4},   {401, 200}, {kMax, 1073741824}, {kMin, -1073741824}, {kMin + 1, -1073741824},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(RoundHalf(c.n), c.expected);
  }
}

TEST_F(Extended, FinProjectionOfTheDefaults) {
  struct Case {
    std::int32_t length, phi, dx, dy;
  };
  const Case cases[] = {
      {50, 30, 43, 25},   {50, 150, -43, 25},  {50, 0, 50, 0},     {50, 90, 0, 50},
      {50, 180, -50, 0},  {50, 270, 0, -50},   {50, 360, 50, 0},   {50, -90, 0, -50},
      {50, 60, 25, 43},   {50, 210, -43, -25}, {50, 330, 43, -25}, {0, 30, 0, 0},
      {-50, 30, -43, -25}, {150, 45, 106, 106},
      // The product 51 * sin 30 lands on the tie or just above it in extended
      // precision, and goes up either way.
      {51, 30, 44, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " at " << c.phi);
    const FinProjection p = finProjection(c.length, c.phi);
    EXPECT_EQ(p.dx, c.dx);
    EXPECT_EQ(p.dy, c.dy);
  }
}

// Every whole angle: the projections are the nearest integers, repeat every
// 360 degrees and mirror with the angle (no FinLength 50 product is near a tie).
TEST_F(Extended, FinProjectionIsNearestAndSymmetricForEveryAngle) {
  for (std::int32_t a = 0; a < 360; ++a) {
    SCOPED_TRACE(a);
    const FinProjection p = finProjection(50, a);
    const double rad = a * 3.14159265358979323846 / 180.0;
    EXPECT_LE(std::abs(p.dx - 50.0 * std::cos(rad)), 0.5);
    EXPECT_LE(std::abs(p.dy - 50.0 * std::sin(rad)), 0.5);
    const FinProjection turned = finProjection(50, a + 360);
    EXPECT_EQ(turned.dx, p.dx);
    EXPECT_EQ(turned.dy, p.dy);
    const FinProjection mirrored = finProjection(50, 180 - a);
    EXPECT_EQ(mirrored.dx, -p.dx);
    EXPECT_EQ(mirrored.dy, p.dy);
    const FinProjection flipped = finProjection(50, -a);
    EXPECT_EQ(flipped.dx, p.dx);
    EXPECT_EQ(flipped.dy, -p.dy);
  }
}

TEST_F(Extended, FinProjectionOfExtremeLengthsAndAngles) {
  // -2^31 * cos 30 = -1859775393.38; -2^31 * sin 30 = -2^30.
  FinProjection p = finProjection(kMin, 30);
  EXPECT_EQ(p.dx, -1859775393);
  EXPECT_EQ(p.dy, -1073741824);
  p = finProjection(kMax, 0);
  EXPECT_EQ(p.dx, kMax);
  EXPECT_EQ(p.dy, 0);
  // -2^31 * cos 180 = 2^31, whose low 32 bits are -2^31.
  p = finProjection(kMin, 180);
  EXPECT_EQ(p.dx, kMin);
  EXPECT_EQ(p.dy, 0);
  // Angles far beyond one turn still give a fin of the same length.
  for (const std::int32_t phi : {kMin, kMax, kMin + 180, -1000000007}) {
    SCOPED_TRACE(phi);
    p = finProjection(50, phi);
    EXPECT_NEAR(std::hypot(p.dx, p.dy), 50.0, 0.75);
  }
}

#if defined(__x86_64__) || defined(__i386__)
std::uint16_t controlWord() {
  std::uint16_t cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
void setControlWord(std::uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

// Whatever mode the unit was left in (53-bit or 24-bit precision, rounding
// up, down or toward zero), the drawings' mode is 64-bit precision with
// rounding to nearest. Under 53-bit precision 51 * sin 30 lands below 25.5.
TEST(ExtendedMode, PutsTheUnitInto64BitPrecisionAndRoundingToNearest) {
  const std::uint16_t saved = controlWord();
  for (const std::uint16_t foreign : {std::uint16_t{0x027F}, std::uint16_t{0x0E7F}, std::uint16_t{0x047F},
                                      std::uint16_t{0x007F}}) {
    SCOPED_TRACE(foreign);
    setControlWord(foreign);
    ensureExtendedMode();
    const std::uint16_t cw = controlWord();
    EXPECT_EQ(cw & 0x0300, 0x0300) << "precision control";
    EXPECT_EQ(cw & 0x0C00, 0x0000) << "rounding control";
    EXPECT_EQ(finProjection(51, 30).dy, 26);
    EXPECT_EQ(Round(std::nextafter(24.5L, 100.0L)), 25);
    EXPECT_EQ(Round(-1.5L), -2);
    EXPECT_EQ(Round(0.7L), 1);
  }
  setControlWord(saved);
}
#endif

TEST(Colour, GreyHasNoRangeTest) {
  EXPECT_EQ(Grey(0), 0);
  EXPECT_EQ(Grey(128), 0x808080);
  EXPECT_EQ(Grey(255), 0xFFFFFF);
  EXPECT_EQ(Grey(256), 0x01010100);
  EXPECT_EQ(Grey(-1), -65793);
  EXPECT_EQ(Grey(kMax), 0x7FFEFEFF);
  EXPECT_EQ(Grey(kMin), kMin);
}

TEST(Colour, ShaftColourTable) {
  EXPECT_EQ(shaftColour(0), 0x0000FF);  // red in the low byte
  EXPECT_EQ(shaftColour(1), 0xFFFFFF);
  EXPECT_EQ(shaftColour(2), 0xFF0000);  // blue in the high byte
  EXPECT_EQ(shaftColour(3), 0x000000);
  for (const std::int32_t other : {-1, 4, 99, kMin, kMax}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(shaftColour(other), clBlack);
  }
}

TEST(Colour, PaintedColourIsTheLow24Bits) {
  EXPECT_EQ(paintedRgb(clRed), 0x0000FFu);
  EXPECT_EQ(paintedRgb(clNone), 0xFFFFFFu);
  EXPECT_EQ(paintedRgb(Grey(256)), 0x010100u);
  EXPECT_EQ(paintedRgb(Grey(-1)), 0xFEFEFFu);
  EXPECT_EQ(paintedRgb(kMin), 0u);
}

}  // namespace
}  // namespace yabane
