// The software extended arithmetic against the x87 and glibc it stands in
// for: every operation on seeded random operands, bit for bit; glibc's sine
// and cosine on every argument the fin projections can take (phi * Pi / 180
// for whole degrees) and on arguments across the whole format; every fin
// projection of the usual angles and lengths. YABANE_LONG_SWEEP=1 runs far
// more of each (minutes instead of seconds); the sanitizer build a tenth.
#include "soft_extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>

#include "extended.h"

namespace yabane {
namespace {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

bool longSweep() {
  const char* v = std::getenv("YABANE_LONG_SWEEP");
  return v != nullptr && *v != '\0' && *v != '0';
}
// Under the sanitizers a tenth of each sweep: they look for memory errors
// and undefined behaviour, which the code meets on the first values as on
// the last, and the plain build compares every value.
#if defined(__SANITIZE_ADDRESS__)
constexpr long share = 10;
#else
constexpr long share = 1;
#endif
long count(long usual, long longer) { return longSweep() ? longer : usual / share; }

struct Bits {
  std::uint16_t signExponent;
  std::uint64_t significand;
  bool operator==(const Bits&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Bits& b) {
  return out << std::hex << "0x" << b.signExponent << ":0x" << b.significand << std::dec;
}
Bits bitsOf(SoftExtended x) { return {x.signExponent(), x.significand()}; }
Bits bitsOf(long double x) { return bitsOf(SoftExtended(x)); }
long double x87(std::uint16_t signExponent, std::uint64_t significand) {
  return static_cast<long double>(SoftExtended::fromBits(signExponent, significand));
}

// The same value, or NaN both: a NaN's payload is not part of the drawings.
::testing::AssertionResult same(long double expected, SoftExtended actual) {
  if (std::isnan(expected) && actual.isNaN()) return ::testing::AssertionSuccess();
  if (bitsOf(expected) == bitsOf(actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "x87 " << bitsOf(expected) << " (" << expected << "), software "
                                       << bitsOf(actual) << " (" << static_cast<long double>(actual) << ")";
}

// Operands of every kind: normal values near 1 and across the whole range,
// integers, doubles, halves a unit either side of a tie, zeros, infinities,
// denormals and NaN; the second of a pair often close to the first, where a
// difference cancels.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : rng_(seed) {}
  long double next() {
    const std::uint16_t sign = (rng_() & 1) != 0 ? 0x8000 : 0;
    switch (rng_() % 10) {
      case 0:
      case 1: return x87(static_cast<std::uint16_t>(sign | (16383 - 40 + rng_() % 80)), rng_() | (1ull << 63));
      case 2: return x87(static_cast<std::uint16_t>(sign | (1 + rng_() % 32766)), rng_() | (1ull << 63));
      case 3: return static_cast<long double>(static_cast<std::int64_t>(rng_() % 4001) - 2000);
      case 4: return static_cast<long double>(static_cast<std::int64_t>(rng_()) >> (rng_() % 64));
      case 5: {
        double d;
        const std::uint64_t b = rng_();
        std::memcpy(&d, &b, sizeof d);
        return std::isnan(d) ? 0.25L : d;
      }
      case 6: {
        const long double tie = static_cast<long double>(static_cast<std::int64_t>(rng_() % 2001) - 1000) + 0.5L;
        const int step = static_cast<int>(rng_() % 3) - 1;
        return step == 0 ? tie : std::nextafter(tie, step * 1e9L);
      }
      case 7: return special(sign);
      default: return x87(static_cast<std::uint16_t>(sign | (16383 - 8 + rng_() % 16)), rng_() | (1ull << 63));
    }
  }
  long double near(long double a) {
    if (!std::isfinite(a) || a == 0 || rng_() % 2 == 0) return next();
    const Bits b = bitsOf(a);
    const std::uint64_t low = rng_() >> (rng_() % 64);  // a few low bits changed, or many
    const std::uint16_t sign = (rng_() % 2 == 0) ? 0 : 0x8000;
    return x87(static_cast<std::uint16_t>(b.signExponent ^ sign), (b.significand ^ low) | (1ull << 63));
  }

 private:
  long double special(std::uint16_t sign) {
    switch (rng_() % 6) {
      case 0: return x87(sign, 0);                                   // zero
      case 1: return x87(static_cast<std::uint16_t>(sign | 0x7FFF), 1ull << 63);  // infinity
      case 2: return x87(sign, rng_() >> 1);                         // denormal
      case 3: return x87(static_cast<std::uint16_t>(sign | 1), rng_() | (1ull << 63));  // least exponent
      case 4: return x87(static_cast<std::uint16_t>(sign | 0x7FFE), rng_() | (1ull << 63));  // greatest
      default: return std::numeric_limits<long double>::quiet_NaN();
    }
  }
  std::mt19937_64 rng_;
};

class SoftExtendedAgainstX87 : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }
};

// Volatile keeps the compiler from working the x87 side out at compile time
// in any other way than the processor does.
template <class Op>
long double onX87(long double a, long double b, Op op) {
  volatile long double va = a, vb = b;
  volatile long double r = op(va, vb);
  return r;
}

TEST_F(SoftExtendedAgainstX87, ArithmeticIsBitForBitTheX87s) {
  Operands operands(20240521);
  const long pairs = count(400000, 40000000);
  long compared = 0;
  for (long i = 0; i < pairs; ++i) {
    const long double a = operands.next(), b = operands.near(a);
    const SoftExtended sa(a), sb(b);
    const auto add = [](long double x, long double y) { return x + y; };
    const auto sub = [](long double x, long double y) { return x - y; };
    const auto mul = [](long double x, long double y) { return x * y; };
    const auto div = [](long double x, long double y) { return x / y; };
    const auto root = [](long double x, long double) { return sqrtl(x); };
    ASSERT_TRUE(same(onX87(a, b, add), sa + sb)) << a << " + " << b;
    ASSERT_TRUE(same(onX87(a, b, sub), sa - sb)) << a << " - " << b;
    ASSERT_TRUE(same(onX87(a, b, mul), sa * sb)) << a << " * " << b;
    ASSERT_TRUE(same(onX87(a, b, div), sa / sb)) << a << " / " << b;
    ASSERT_TRUE(same(onX87(fabsl(a), 0, root), sqrtl(fabsl(sa)))) << "sqrt " << fabsl(a);
    ASSERT_TRUE(same(onX87(a, 0, root), sqrtl(sa))) << "sqrt " << a;
    ASSERT_EQ(a < b, sa < sb) << a << " < " << b;
    ASSERT_EQ(a <= b, sa <= sb) << a << " <= " << b;
    ASSERT_EQ(a > b, sa > sb) << a << " > " << b;
    ASSERT_EQ(a >= b, sa >= sb) << a << " >= " << b;
    ASSERT_EQ(a == b, sa == sb) << a << " == " << b;
    ASSERT_EQ(a != b, sa != sb) << a << " != " << b;
    ASSERT_TRUE(same(-a, -sa));
    ASSERT_TRUE(same(fabsl(a), fabsl(sa)));
    compared += 14;
  }
  std::cout << compared << " operations compared on " << pairs << " pairs\n";
}

TEST_F(SoftExtendedAgainstX87, ConversionsAreBitForBitTheX87s) {
  Operands operands(7);
  std::mt19937_64 rng(11);
  const long values = count(400000, 40000000);
  for (long i = 0; i < values; ++i) {
    const long double a = operands.next();
    // To double, rounded once; llrintl and the fistp of floorSmall, on values
    // scaled into and around the 64-bit range.
    const volatile double d = a;
    const SoftExtended sa(a);
    const double sd = static_cast<double>(sa);
    ASSERT_TRUE(std::isnan(d) ? std::isnan(sd) : std::memcmp(const_cast<const double*>(&d), &sd, sizeof sd) == 0)
        << a << " to double: " << d << " against " << sd;
    const long double scaled = std::isfinite(a) ? a * x87(0x3FFF, 1ull << 63) : a;
    ASSERT_EQ(llrintl(scaled), llrintl(SoftExtended(scaled))) << scaled;
    const long double wide = x87(static_cast<std::uint16_t>((rng() & 0x8000) | (16383 - 2 + rng() % 68)),
                                 rng() | (1ull << 63));
    ASSERT_EQ(llrintl(wide), llrintl(SoftExtended(wide))) << wide;
    // From integers and doubles, exactly.
    const auto n = static_cast<std::int64_t>(rng()) >> (rng() % 64);
    ASSERT_TRUE(same(static_cast<long double>(n), SoftExtended(n))) << n;
    const auto u = rng() >> (rng() % 64);
    ASSERT_TRUE(same(static_cast<long double>(u), SoftExtended(u))) << u;
    double fromBits;
    const std::uint64_t b = rng();
    std::memcpy(&fromBits, &b, sizeof fromBits);
    ASSERT_TRUE(same(static_cast<long double>(fromBits), SoftExtended(fromBits))) << fromBits;
  }
  std::cout << 6 * values << " conversions compared\n";
}

TEST_F(SoftExtendedAgainstX87, RoundingEdgesAreTheX87s) {
  // Ties of each operation and the ends of the range, which random operands
  // seldom meet: 1 + 2^-64 is a tie (to 1), 1 + 3 * 2^-64 one (up); the
  // largest value doubled overflows; the least normal halved is a denormal.
  const long double one = 1, tiny = 0x1p-64L, max = LDBL_MAX, least = LDBL_MIN;
  const struct {
    long double x87;
    SoftExtended soft;
  } cases[] = {
      {onX87(one, tiny, [](long double a, long double b) { return a + b; }), SoftExtended(one) + SoftExtended(tiny)},
      {onX87(one, 3 * tiny, [](long double a, long double b) { return a + b; }),
       SoftExtended(one) + SoftExtended(3 * tiny)},
      {onX87(max, 2, [](long double a, long double b) { return a * b; }), SoftExtended(max) * 2},
      {onX87(least, 2, [](long double a, long double b) { return a / b; }), SoftExtended(least) / 2},
      {onX87(least, 3, [](long double a, long double b) { return a / b; }), SoftExtended(least) / 3},
      {onX87(1, 3, [](long double a, long double b) { return a / b; }), SoftExtended(1) / 3},
      {onX87(2, 0, [](long double a, long double) { return sqrtl(a); }), sqrtl(SoftExtended(2))},
      {onX87(-0.0L, 0, [](long double a, long double) { return sqrtl(a); }), sqrtl(SoftExtended(-0.0))},
      {onX87(-0.0L, -0.0L, [](long double a, long double b) { return a + b; }), SoftExtended(-0.0) + SoftExtended(-0.0)},
      {onX87(5, 5, [](long double a, long double b) { return a - b; }), SoftExtended(5) - SoftExtended(5)},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(c.x87, c.soft));
  EXPECT_EQ(bitsOf(PiOf<long double>), bitsOf(PiOf<SoftExtended>));
  EXPECT_EQ(llrintl(SoftExtended(2.5)), 2);
  EXPECT_EQ(llrintl(SoftExtended(-3.5)), -4);
  EXPECT_EQ(llrintl(SoftExtended(0x1p63)), std::numeric_limits<long long>::min());
}

// glibc's sine and cosine of the radians the fin projections take, phi * Pi
// / 180 rounded as the x87 rounds them: all whole degrees in -720..720 and
// seeded random int32 angles.
TEST_F(SoftExtendedAgainstX87, SineAndCosineOfEveryFinAngleAreGlibcs) {
  std::mt19937_64 rng(30);
  const long randomAngles = count(1000000, 50000000);
  long compared = 0;
  auto check = [&](std::int32_t phi) {
    const long double radians = onX87(static_cast<long double>(phi) * PiOf<long double>, 180,
                                      [](long double a, long double b) { return a / b; });
    const SoftExtended soft = SoftExtended(phi) * PiOf<SoftExtended> / 180;
    ASSERT_TRUE(same(radians, soft)) << phi;
    ASSERT_TRUE(same(sinl(radians), sinl(soft))) << "sin at " << phi << " degrees";
    ASSERT_TRUE(same(cosl(radians), cosl(soft))) << "cos at " << phi << " degrees";
    compared += 2;
  };
  for (std::int32_t phi = -720; phi <= 720; ++phi) check(phi);
  for (const std::int32_t phi : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()})
    check(phi);
  for (long i = 0; i < randomAngles; ++i) {
    check(static_cast<std::int32_t>(rng()));
    if (HasFatalFailure()) return;
  }
  std::cout << compared << " sines and cosines of fin angles compared\n";
}

// The port is the whole of glibc's routine, not only the part the angles
// reach: arguments across the format's exponents, where the reduction takes
// thousands of bits of 2/pi.
TEST_F(SoftExtendedAgainstX87, SineAndCosineAcrossTheFormatAreGlibcs) {
  std::mt19937_64 rng(99);
  const long arguments = count(20000, 2000000);
  for (long i = 0; i < arguments; ++i) {
    const int exponent = i % 4 == 0 ? static_cast<int>(rng() % 32767) : 16383 - 70 + static_cast<int>(rng() % 140);
    const long double x = x87(static_cast<std::uint16_t>((rng() & 0x8000) | exponent),
                              exponent == 0 ? rng() >> 1 : rng() | (1ull << 63));
    const SoftExtended s(x);
    ASSERT_TRUE(same(sinl(x), sinl(s))) << "sin " << x;
    ASSERT_TRUE(same(cosl(x), cosl(s))) << "cos " << x;
  }
  std::cout << 2 * arguments << " sines and cosines across the format compared\n";
}

TEST_F(SoftExtendedAgainstX87, EveryFinProjectionOfTheUsualAnglesAndLengths) {
  long compared = 0;
  for (std::int32_t phi = -720; phi <= 720; ++phi) {
    for (std::int32_t length = 0; length <= 1000; length += share) {
      const FinProjection x87 = finProjectionIn<long double>(length, phi);
      const FinProjection soft = finProjectionIn<SoftExtended>(length, phi);
      ASSERT_EQ(soft.dx, x87.dx) << length << " at " << phi;
      ASSERT_EQ(soft.dy, x87.dy) << length << " at " << phi;
      ++compared;
    }
  }
  std::mt19937_64 rng(5);
  const long randomOnes = count(100000, 20000000);
  for (long i = 0; i < randomOnes; ++i) {
    const auto phi = static_cast<std::int32_t>(rng());
    const auto length = static_cast<std::int32_t>(rng()) >> (rng() % 32);
    const FinProjection x87 = finProjectionIn<long double>(length, phi);
    const FinProjection soft = finProjectionIn<SoftExtended>(length, phi);
    ASSERT_EQ(soft.dx, x87.dx) << length << " at " << phi;
    ASSERT_EQ(soft.dy, x87.dy) << length << " at " << phi;
    ++compared;
  }
  std::cout << compared << " fin projections compared\n";
}

#endif

// Where binary128 or a correctly rounded sine would go the other way: the
// x87 rounds the radians to 64 bits, and there glibc's sine lands a few units
// either side of a half.
TEST(FinProjectionOfBothArithmetics, TheX87sAtTheAnglesWhereOthersDiffer) {
  ensureExtendedMode();
  const struct {
    std::int32_t length, phi, dx, dy;
  } cases[] = {{51, 150, -44, 26}, {51, 210, -44, -25}, {53, 330, 46, -27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " at " << c.phi);
    for (const FinProjection p : {finProjection(c.length, c.phi), finProjectionIn<SoftExtended>(c.length, c.phi)}) {
      EXPECT_EQ(p.dx, c.dx);
      EXPECT_EQ(p.dy, c.dy);
    }
  }
}

}  // namespace
}  // namespace yabane
