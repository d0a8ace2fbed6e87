#include "portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "random.h"

namespace yabane::study {
namespace {

// The error of a double in units of the last place of the true value, the
// true value taken from the x87's extended functions (a 64-bit significand:
// 11 bits beyond a double's).
long double ulpsFrom(double value, long double exact) {
  if (exact == 0) return value == 0 ? 0 : std::numeric_limits<long double>::infinity();
  int exponent = 0;
  std::frexp(exact, &exponent);
  // A double's ulp at |exact| in [2^(e-1), 2^e): 2^(e-53), never below the
  // subnormals' 2^-1074.
  const long double ulp = std::ldexp(1.0L, std::max(exponent - 53, -1074));
  return std::fabs(static_cast<long double>(value) - exact) / ulp;
}

struct Function {
  const char* name;
  std::function<double(double)> portable;
  std::function<long double(long double)> exact;
  // fdlibm's bound: below 1 ulp for log and exp. Its erfc's rational
  // functions are within 2^-57 or better, then multiplied and divided (and
  // its asymptotic branches multiply two exponentials): within 3 ulps, as
  // glibc's erfc, whose worst on these ranges is 4.3.
  long double maxUlps;
  // Ranges of the arguments, each covering one or more of the algorithm's
  // branches: {low, high}, drawn uniformly.
  std::vector<std::pair<double, double>> ranges;
};

std::vector<Function> functions() {
  return {
      {"log", [](double x) { return portable::log(x); }, [](long double x) { return std::log(x); }, 1,
       {{0x1p-1074, 0x1p-1022},  // subnormal: scaled up by 2^54
        {1e-300, 1e-10},
        {0.5, 2},                 // k = 0 and 1, both forms of the series
        {1 - 0x1p-19, 1 + 0x1p-19},  // |f| < 2^-20
        {2 - 0x1p-18, 2 + 0x1p-18},
        {1, 1e300}}},
      {"exp", [](double x) { return portable::exp(x); }, [](long double x) { return std::exp(x); }, 1,
       {{-0x1p-27, 0x1p-27},  // below 2^-28
        {-0.35, 0.35},        // k = 0
        {-1.05, 1.05},        // k = +-1
        {-40, 40},
        {-745, -708},  // subnormal results: k below -1021
        {700, 709.78}}},
      {"erfc", [](double x) { return portable::erfc(x); }, [](long double x) { return std::erfc(x); }, 3,
       {{-1e-17, 1e-17},  // below 2^-56
        {-0.84375, 0.84375},
        {0.84375, 1.25},
        {-1.25, -0.84375},
        {1.25, 1 / 0.35},
        {1 / 0.35, 26.5},  // erfc(26.55) is the smallest normal double
        {-6.5, -1.25}}},
  };
}

// Every branch of each function within fdlibm's bound of the true value,
// over 20,000 arguments a range; a wrong constant or a step out of order
// shows as thousands of ulps.
TEST(PortableMath, EveryBranchWithinFdlibmsBoundOfTheTrueValue) {
  Random random(21);
  for (const Function& f : functions()) {
    for (const auto& [low, high] : f.ranges) {
      SCOPED_TRACE(std::string(f.name) + " on [" + std::to_string(low) + ", " + std::to_string(high) + "]");
      long double worst = 0;
      double worstAt = 0;
      for (int i = 0; i < 20'000; ++i) {
        const double u = static_cast<double>(random.next() >> 11) * 0x1p-53;
        // Log-uniform where the range spans decades, else uniform.
        const double x = low > 0 && high / low > 1e3 ? std::exp(std::log(low) + u * (std::log(high) - std::log(low)))
                                                     : low + u * (high - low);
        const long double error = ulpsFrom(f.portable(x), f.exact(x));
        if (error > worst) worst = error, worstAt = x;
      }
      EXPECT_LT(worst, f.maxUlps) << "at x = " << std::hexfloat << worstAt;
    }
  }
}

// The ends of each range, where the values are exact: infinities, NaN, and
// results that round to 0, 1 or 2 (erfc(28) is 7e-343, below half the least
// subnormal; erfc(-6) is 2 - 2e-17, within half an ulp of 2).
TEST(PortableMath, ValuesAtTheEnds) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double least = std::numeric_limits<double>::denorm_min();
  struct Case {
    double (*f)(double);
    const char* name;
    double x, expected;
  };
  const std::vector<Case> cases = {
      {portable::log, "log", 1, 0},         {portable::log, "log", 0, -inf},     {portable::log, "log", -0.0, -inf},
      {portable::log, "log", -1, nan},      {portable::log, "log", -inf, nan},   {portable::log, "log", inf, inf},
      {portable::log, "log", nan, nan},     {portable::exp, "exp", 0, 1},        {portable::exp, "exp", -0.0, 1},
      {portable::exp, "exp", least, 1},     {portable::exp, "exp", inf, inf},    {portable::exp, "exp", -inf, 0},
      {portable::exp, "exp", 710, inf},     {portable::exp, "exp", -746, 0},     {portable::exp, "exp", nan, nan},
      {portable::erfc, "erfc", 0, 1},       {portable::erfc, "erfc", least, 1},  {portable::erfc, "erfc", inf, 0},
      {portable::erfc, "erfc", -inf, 2},    {portable::erfc, "erfc", 28, 0},     {portable::erfc, "erfc", 30, 0},
      {portable::erfc, "erfc", -6, 2},      {portable::erfc, "erfc", -28, 2},    {portable::erfc, "erfc", nan, nan},
  };
  for (const Case& c : cases) {
    const double got = c.f(c.x);
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(got)) << c.name << "(" << c.x << ") = " << got;
    else
      EXPECT_EQ(got, c.expected) << c.name << "(" << c.x << ")";
  }
}

}  // namespace
}  // namespace yabane::study
