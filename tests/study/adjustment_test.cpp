/*
 * Checks that Adjustment's length and height step with 32-bit wraparound, and that undo walks its
 * steps back in reverse order to the starting size.
 */
#include "adjustment.h"

#include <gtest/gtest.h>

#include <climits>

namespace yabane::study {
namespace {

TEST(Adjustment, StepsWrapAsThirtyTwoBitValues) {
  struct Case {
    std::int32_t start, step, after;
  };
  const Case cases[] = {
      {120, 1, 121}, {1, -10, -9}, {INT32_MAX, 1, INT32_MIN}, {INT32_MIN, -10, INT32_MAX - 9}, {0, -1, -1},
  };
  for (const Case& c : cases) {
    Adjustment a(c.start, c.start);
    a.step(c.step, -c.step);
    EXPECT_EQ(a.length(), c.after) << c.start << " + " << c.step;
    // Height takes the negated step. The expected value is worked out in unsigned arithmetic so
    // the test itself never overflows a signed int: INT32_MIN with step -10 gives INT32_MIN + 10.
    EXPECT_EQ(a.height(), std::int32_t(std::uint32_t(c.start) - std::uint32_t(c.step)));
  }
}

TEST(Adjustment, UndoGoesBackStepByStepToTheStart) {
  Adjustment a(100, 20);
  a.step(1, 0);
  a.step(10, 0);
  a.step(0, -1);
  EXPECT_EQ(std::pair(a.length(), a.height()), std::pair(111, 19));
  EXPECT_TRUE(a.undo());
  EXPECT_EQ(std::pair(a.length(), a.height()), std::pair(111, 20));
  a.step(-10, 0);
  // Undoes the -10 step taken after the earlier undo (back to 111), then the +10 step, leaving
  // 101.
  EXPECT_TRUE(a.undo());
  EXPECT_TRUE(a.undo());
  EXPECT_EQ(std::pair(a.length(), a.height()), std::pair(101, 20));
  EXPECT_TRUE(a.undo());
  EXPECT_EQ(std::pair(a.length(), a.height()), std::pair(100, 20));
  EXPECT_FALSE(a.undo());
  EXPECT_EQ(std::pair(a.length(), a.height()), std::pair(100, 20));
  // Four steps and four undos that changed the size; the last did nothing.
  EXPECT_EQ(a.changes(), 8);
}

}  // namespace
}  // namespace yabane::study
