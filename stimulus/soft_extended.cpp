#include "soft_extended.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace yabane {
namespace {

using u128 = unsigned __int128;

constexpr int Bias = 16383;
constexpr std::uint16_t MaxExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr u128 Half = u128{1} << 63;  // of the 64 bits below the kept ones
// The x87's default NaN ("real indefinite"), the result of an invalid operation.
constexpr SoftExtended DefaultNaN = SoftExtended::fromBits(0xFFFF, 0xC000000000000000);

// A finite value as sign, exponent and significand: significand * 2^(exponent
// - 63), the significand's bit 63 set unless the value is 0. Denormals are
// normalised here, with an exponent below the format's least.
struct Unpacked {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};

std::uint64_t bitsOfDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
double doubleOfBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

enum class Kind { Zero, Finite, Infinite, NaN };

Kind kindOf(SoftExtended x) {
  const int e = x.signExponent() & MaxExponent;
  if (e == MaxExponent) return (x.significand() << 1) != 0 ? Kind::NaN : Kind::Infinite;
  return x.significand() == 0 ? Kind::Zero : Kind::Finite;
}

bool negative(SoftExtended x) { return (x.signExponent() & 0x8000) != 0; }

Unpacked unpack(SoftExtended x) {
  Unpacked u{negative(x), (x.signExponent() & MaxExponent) - Bias, x.significand()};
  if ((x.signExponent() & MaxExponent) == 0) u.exponent = 1 - Bias;  // a denormal
  const int shift = std::countl_zero(u.significand);
  u.significand <<= shift;
  u.exponent -= shift;
  return u;
}

SoftExtended signedZero(bool neg) { return SoftExtended::fromBits(neg ? 0x8000 : 0, 0); }
SoftExtended infinity(bool neg) { return SoftExtended::fromBits(neg ? 0xFFFF : 0x7FFF, IntegerBit); }
SoftExtended quiet(SoftExtended nan) {
  return SoftExtended::fromBits(nan.signExponent(), nan.significand() | (std::uint64_t{1} << 62));
}

// m shifted right by n, any bit shifted out kept in the lowest bit ("sticky"),
// which then decides a rounding that would otherwise be a tie.
u128 shiftRightSticky(u128 m, int n) {
  if (n <= 0) return m;
  if (n >= 128) return m != 0 ? 1 : 0;
  return (m >> n) | ((m & ((u128{1} << n) - 1)) != 0 ? 1 : 0);
}

// The value m * 2^(exponent - 127), m's bit 127 set, rounded once to the
// format: to 64 bits, to nearest with ties to even, a denormal below the
// least exponent, infinity above the greatest.
SoftExtended roundAndPack(bool neg, int exponent, u128 m) {
  int biased = exponent + Bias;
  if (biased <= 0) {
    m = shiftRightSticky(m, 1 - biased);
    biased = 0;
  }
  auto kept = static_cast<std::uint64_t>(m >> 64);
  const u128 rest = m & ((u128{1} << 64) - 1);
  if (rest > Half || (rest == Half && (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carried out of the significand
      kept = IntegerBit;
      ++biased;
    }
  }
  if (biased == 0 && (kept & IntegerBit) != 0) biased = 1;  // rounded up out of the denormals
  if (biased >= MaxExponent) return infinity(neg);
  return SoftExtended::fromBits(static_cast<std::uint16_t>((neg ? 0x8000 : 0) | biased), kept);
}

// m's top bit moved to bit 127, the exponent of that bit adjusted: m * 2^(e -
// 127) keeps its value.
SoftExtended normaliseAndRound(bool neg, int exponentOfBit127, u128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  const int leading = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
  return roundAndPack(neg, exponentOfBit127 - leading, m << leading);
}

SoftExtended addMagnitudes(SoftExtended a, SoftExtended b, bool subtract) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  const bool nb = negative(b) != subtract;  // b's sign as it is added
  if (ka == Kind::NaN) return quiet(a);
  if (kb == Kind::NaN) return quiet(b);
  if (ka == Kind::Infinite) return (kb == Kind::Infinite && negative(a) != nb) ? DefaultNaN : a;
  if (kb == Kind::Infinite) return infinity(nb);
  if (kb == Kind::Zero) return ka == Kind::Zero ? signedZero(negative(a) && nb) : a;
  if (ka == Kind::Zero) return subtract ? -b : b;
  Unpacked x = unpack(a), y = unpack(b);
  y.negative = nb;
  if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
  // Both at bit 126 (room for a carry), the smaller shifted to x's exponent.
  const u128 big = u128{x.significand} << 63;
  const u128 small = shiftRightSticky(u128{y.significand} << 63, x.exponent - y.exponent);
  if (x.negative == y.negative) return normaliseAndRound(x.negative, x.exponent + 1, big + small);
  const u128 difference = big - small;
  if (difference == 0) return signedZero(false);
  return normaliseAndRound(x.negative, x.exponent + 1, difference);
}

}  // namespace

SoftExtended::SoftExtended(double d) {
  const auto bits = bitsOfDouble(d);
  const bool neg = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (e == 0x7FF) {
    *this = fraction == 0 ? infinity(neg)
                          : fromBits(neg ? 0xFFFF : 0x7FFF, IntegerBit | (fraction << 11));
    return;
  }
  if (e == 0 && fraction == 0) {
    *this = signedZero(neg);
    return;
  }
  // A normal double's significand has its implicit bit; a denormal's is
  // normalised, the format reaching far below double's least exponent.
  std::uint64_t significand = e == 0 ? fraction : (fraction | (std::uint64_t{1} << 52));
  const int exponent = (e == 0 ? 1 : e) - 1023;  // of bit 52, double's implicit bit
  significand <<= 11;
  const int shift = std::countl_zero(significand);
  *this = fromBits(static_cast<std::uint16_t>((neg ? 0x8000 : 0) | (exponent - shift + Bias)),
                   significand << shift);
}

SoftExtended::SoftExtended(long double x) {
#if LDBL_MANT_DIG == 64
  static_assert(sizeof(long double) >= 10);
  std::memcpy(&significand_, &x, 8);
  std::memcpy(&signExponent_, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
#elif LDBL_MANT_DIG == 113
  // IEEE binary128: 112 fraction bits below an implicit one, rounded once.
  u128 bits;
  static_assert(sizeof(bits) == sizeof(x));
  std::memcpy(&bits, &x, sizeof(bits));
  const bool neg = (bits >> 127) != 0;
  const int e = static_cast<int>((bits >> 112) & 0x7FFF);
  const u128 fraction = bits & ((u128{1} << 112) - 1);
  if (e == 0x7FFF) {
    *this = fraction == 0 ? infinity(neg)
                          : fromBits(neg ? 0xFFFF : 0x7FFF, IntegerBit | static_cast<std::uint64_t>(fraction >> 49));
    return;
  }
  if (e == 0 && fraction == 0) {
    *this = signedZero(neg);
    return;
  }
  const u128 significand = e == 0 ? fraction : (fraction | (u128{1} << 112));
  *this = normaliseAndRound(neg, (e == 0 ? 1 : e) - 16383, significand << 15);
#else
  *this = SoftExtended(static_cast<double>(x));
#endif
}

SoftExtended::operator double() const {
  switch (kindOf(*this)) {
    case Kind::Zero: return negative(*this) ? -0.0 : 0.0;
    case Kind::Infinite: return negative(*this) ? -HUGE_VAL : HUGE_VAL;
    case Kind::NaN: return doubleOfBits((std::uint64_t{negative(*this)} << 63) | 0x7FF8000000000000 |
                                                 ((significand_ << 1) >> 12));
    case Kind::Finite: break;
  }
  Unpacked u = unpack(*this);
  // 53 bits kept, fewer below double's least exponent; rounded once.
  u128 m = u128{u.significand} << 64;
  int exponent = u.exponent;
  if (exponent < -1022) {
    m = shiftRightSticky(m, -1022 - exponent);
    exponent = -1022;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(m >> 75);
  const u128 rest = m & ((u128{1} << 75) - 1), half = u128{1} << 74;
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (kept == (std::uint64_t{1} << 53)) {
    kept >>= 1;
    ++exponent;
  }
  if (exponent > 1023) return negative(*this) ? -HUGE_VAL : HUGE_VAL;
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent - 52);
  return u.negative ? -magnitude : magnitude;
}

SoftExtended::operator long double() const {
#if LDBL_MANT_DIG == 64
  long double x = 0;
  std::memcpy(&x, &significand_, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signExponent_, 2);
  return x;
#else
  // Every finite value of the format is a binary128 value; this is only
  // used to show values.
  if (kindOf(*this) != Kind::Finite) return static_cast<long double>(static_cast<double>(*this));
  const Unpacked u = unpack(*this);
  const long double magnitude = std::ldexp(static_cast<long double>(u.significand), u.exponent - 63);
  return u.negative ? -magnitude : magnitude;
#endif
}

SoftExtended operator+(SoftExtended a, SoftExtended b) { return addMagnitudes(a, b, false); }
SoftExtended operator-(SoftExtended a, SoftExtended b) { return addMagnitudes(a, b, true); }

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  const bool neg = negative(a) != negative(b);
  if (ka == Kind::NaN) return quiet(a);
  if (kb == Kind::NaN) return quiet(b);
  if (ka == Kind::Infinite || kb == Kind::Infinite)
    return (ka == Kind::Zero || kb == Kind::Zero) ? DefaultNaN : infinity(neg);
  if (ka == Kind::Zero || kb == Kind::Zero) return signedZero(neg);
  const Unpacked x = unpack(a), y = unpack(b);
  // The exact product: its bit 126 weighs 2^(ex + ey).
  return normaliseAndRound(neg, x.exponent + y.exponent + 1, u128{x.significand} * y.significand);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  const bool neg = negative(a) != negative(b);
  if (ka == Kind::NaN) return quiet(a);
  if (kb == Kind::NaN) return quiet(b);
  if (ka == Kind::Infinite) return kb == Kind::Infinite ? DefaultNaN : infinity(neg);
  if (kb == Kind::Infinite) return signedZero(neg);
  if (kb == Kind::Zero) return ka == Kind::Zero ? DefaultNaN : infinity(neg);
  if (ka == Kind::Zero) return signedZero(neg);
  const Unpacked x = unpack(a), y = unpack(b);
  // A 64-bit quotient q with its remainder r: the dividend is shifted so that
  // q's bit 63 is set, and 2r against the divisor is the rest below q.
  const int shift = x.significand >= y.significand ? 63 : 64;
  const u128 dividend = u128{x.significand} << shift;
  const auto q = static_cast<std::uint64_t>(dividend / y.significand);
  const u128 twiceR = 2 * (dividend % y.significand);
  const u128 rest = twiceR > y.significand ? (Half | 1) : twiceR == y.significand ? Half : (twiceR != 0 ? 1 : 0);
  return roundAndPack(neg, x.exponent - y.exponent - shift + 63, (u128{q} << 64) | rest);
}

SoftExtended sqrtl(SoftExtended x) {
  switch (kindOf(x)) {
    case Kind::Zero: return x;
    case Kind::NaN: return quiet(x);
    case Kind::Infinite: return negative(x) ? DefaultNaN : x;
    case Kind::Finite: break;
  }
  if (negative(x)) return DefaultNaN;
  const Unpacked u = unpack(x);
  // x = s * 2^(e - 63); with n = s * 2^k, k making e - 63 - k even, sqrt(x) =
  // sqrt(n) * 2^((e - 63 - k) / 2), and floor(sqrt(n)) has 64 bits.
  const int k = ((u.exponent - 63) & 1) != 0 ? 63 : 64;
  const u128 n = u128{u.significand} << k;
  std::uint64_t root = 0;
  u128 remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {  // digit by digit, two bits of n a step
    const u128 trial = (u128{root} << (bit + 1)) + (u128{1} << (2 * bit));
    if (trial <= n - remainder) {
      remainder += trial;
      root |= std::uint64_t{1} << bit;
    }
  }
  const u128 r = n - remainder;  // n - root^2; never a tie
  const u128 rest = r > root ? (Half | 1) : r != 0 ? 1 : 0;
  return roundAndPack(false, (u.exponent - 63 - k) / 2 + 63, (u128{root} << 64) | rest);
}

long long llrintl(SoftExtended x) {
  constexpr long long Indefinite = static_cast<long long>(IntegerBit);
  const Kind kind = kindOf(x);
  if (kind == Kind::Zero) return 0;
  if (kind != Kind::Finite) return Indefinite;
  const Unpacked u = unpack(x);
  if (u.exponent < -1) return 0;            // under a half
  if (u.exponent >= 63) return Indefinite;  // -2^63 itself, or out of range
  std::uint64_t n = 0;
  if (u.exponent == -1) {
    n = u.significand > IntegerBit ? 1 : 0;  // a half goes to 0
  } else {
    // The integer part, and the fraction as the 64 bits below the point.
    n = u.significand >> (63 - u.exponent);
    const std::uint64_t fraction = u.significand << (u.exponent + 1);
    if (fraction > IntegerBit || (fraction == IntegerBit && (n & 1) != 0)) ++n;
  }
  if (n >= IntegerBit) return Indefinite;
  return u.negative ? -static_cast<long long>(n) : static_cast<long long>(n);
}

std::partial_ordering SoftExtended::compare(SoftExtended a, SoftExtended b) {
  const Kind ka = kindOf(a), kb = kindOf(b);
  if (ka == Kind::NaN || kb == Kind::NaN) return std::partial_ordering::unordered;
  if (ka == Kind::Zero && kb == Kind::Zero) return std::partial_ordering::equivalent;
  const bool na = negative(a) && ka != Kind::Zero, nb = negative(b) && kb != Kind::Zero;
  if (na != nb) return na ? std::partial_ordering::less : std::partial_ordering::greater;
  // The same sign: magnitudes order as (biased exponent, significand).
  auto key = [](SoftExtended v, Kind k) {
    return k == Kind::Zero ? u128{0} : (u128{static_cast<std::uint16_t>(v.signExponent() & MaxExponent)} << 64) | v.significand();
  };
  const u128 ma = key(a, ka), mb = key(b, kb);
  if (ma == mb) return std::partial_ordering::equivalent;
  return (ma < mb) != na ? std::partial_ordering::less : std::partial_ordering::greater;
}

}  // namespace yabane
