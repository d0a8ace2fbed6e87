// fdlibm's log, exp and erfc (portable_math.h), step for step as Sun wrote
// them: the same constants, by their bits as fdlibm lists them, and the
// same order of every operation. Compiled with -ffp-contract=off.
//
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
// Copyright (C) 2004 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunSoft, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================
#include "portable_math.h"

#include <cstdint>
#include <limits>

namespace yabane::study::portable {
namespace {

// The high and low 32 bits of a double (sign, exponent and the top 20 bits
// of the significand; the rest of the significand), as fdlibm's __HI, __LO.
// (__builtin_bit_cast is std::bit_cast, which the web build's libc++ 13
// lacks; GCC and Clang both have it.)
constexpr std::int32_t highWord(double x) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(__builtin_bit_cast(std::uint64_t, x) >> 32));
}

constexpr std::uint32_t lowWord(double x) { return static_cast<std::uint32_t>(__builtin_bit_cast(std::uint64_t, x)); }

constexpr double withWords(std::int32_t high, std::uint32_t low) {
  return __builtin_bit_cast(double, std::uint64_t{static_cast<std::uint32_t>(high)} << 32 | low);
}

// fdlibm's constants by their bits, "the intended ones", its decimal values
// beside them.
constexpr double word(std::uint32_t high, std::uint32_t low) { return withWords(static_cast<std::int32_t>(high), low); }

constexpr double withHighWord(double x, std::int32_t high) { return withWords(high, lowWord(x)); }

constexpr double infinity = std::numeric_limits<double>::infinity();

// ln 2 = ln2Hi + ln2Lo, ln2Hi's last 32 bits zero so that k * ln2Hi is
// exact for |k| < 2000.
constexpr double ln2Hi = word(0x3fe62e42, 0xfee00000);  // 6.93147180369123816490e-01
constexpr double ln2Lo = word(0x3dea39ef, 0x35793c76);  // 1.90821492927058770002e-10

// e_log.c. x = 2^k (1 + f), sqrt(2)/2 < 1 + f < sqrt(2); with s = f / (2 +
// f), log(1 + f) = 2s + s R(s^2), R a polynomial within 2^-58.45 of its
// series 2/3 s^2 + 2/5 s^4 + ...; log x = k ln2Hi + (f - (f^2/2 - s (f^2/2
// + R) - k ln2Lo)). Below 1 ulp.
constexpr double two54 = word(0x43500000, 0x00000000);  // 1.80143985094819840000e+16
constexpr double lg1 = word(0x3fe55555, 0x55555593);  // 6.666666666666735130e-01
constexpr double lg2 = word(0x3fd99999, 0x9997fa04);  // 3.999999999940941908e-01
constexpr double lg3 = word(0x3fd24924, 0x94229359);  // 2.857142874366239149e-01
constexpr double lg4 = word(0x3fcc71c5, 0x1d8e78af);  // 2.222219843214978396e-01
constexpr double lg5 = word(0x3fc74664, 0x96cb03de);  // 1.818357216161805012e-01
constexpr double lg6 = word(0x3fc39a09, 0xd078c69f);  // 1.531383769920937332e-01
constexpr double lg7 = word(0x3fc2f112, 0xdf3e5244);  // 1.479819860511658591e-01

// e_exp.c. x = k ln2 + r, |r| <= ln2 / 2, r = hi - lo; with R(r^2) = r
// (e^r + 1) / (e^r - 1) = 2 + r^2/6 - r^4/360 + ... by a polynomial within
// 2^-59 and c = r - (P1 r^2 + ... + P5 r^10), e^r = 1 + r + r c / (2 - c);
// e^x = 2^k e^r by the exponent's bits. Below 1 ulp.
constexpr double overflowAbove = word(0x40862e42, 0xfefa39ef);  // 7.09782712893383973096e+02
constexpr double underflowBelow = word(0xc0874910, 0xd52d3051);  // -7.45133219101941108420e+02
constexpr double twoToMinus1000 = word(0x01700000, 0x00000000);  // 9.33263618503218878990e-302
constexpr double invLn2 = word(0x3ff71547, 0x652b82fe);  // 1.44269504088896338700e+00
constexpr double p1 = word(0x3fc55555, 0x5555553e);  // 1.66666666666666019037e-01
constexpr double p2 = word(0xbf66c16c, 0x16bebd93);  // -2.77777777770155933842e-03
constexpr double p3 = word(0x3f11566a, 0xaf25de2c);  // 6.61375632143793436117e-05
constexpr double p4 = word(0xbebbbd41, 0xc5d26bf1);  // -1.65339022054652515390e-06
constexpr double p5 = word(0x3e663769, 0x72bea4d0);  // 4.13813679705723846039e-08

// s_erf.c. |x| < 0.84375: erfc = 1 - (x + x R(x^2)), R = P/Q within
// 2^-57.90 of (erf(x) - x) / x.
constexpr double pp0 = word(0x3fc06eba, 0x8214db68);  // 1.28379167095512558561e-01
constexpr double pp1 = word(0xbfd4cd7d, 0x691cb913);  // -3.25042107247001499370e-01
constexpr double pp2 = word(0xbf9d2a51, 0xdbd7194f);  // -2.84817495755985104766e-02
constexpr double pp3 = word(0xbf77a291, 0x236668e4);  // -5.77027029648944159157e-03
constexpr double pp4 = word(0xbef8ead6, 0x120016ac);  // -2.37630166566501626084e-05
constexpr double qq1 = word(0x3fd97779, 0xcddadc09);  // 3.97917223959155352819e-01
constexpr double qq2 = word(0x3fb0a54c, 0x5536ceba);  // 6.50222499887672944485e-02
constexpr double qq3 = word(0x3f74d022, 0xc4d36b0f);  // 5.08130628187576562776e-03
constexpr double qq4 = word(0x3f215dc9, 0x221c1a10);  // 1.32494738004321644526e-04
constexpr double qq5 = word(0xbed09c43, 0x42a26120);  // -3.96022827877536812320e-06
// 0.84375 <= |x| < 1.25, s = |x| - 1: erf(1 + s) = erx + P1(s)/Q1(s), erx
// erf(1) rounded to a float, within 2^-59.06.
constexpr double erx = word(0x3feb0ac1, 0x60000000);  // 8.45062911510467529297e-01
constexpr double pa0 = word(0xbf6359b8, 0xbef77538);  // -2.36211856075265944077e-03
constexpr double pa1 = word(0x3fda8d00, 0xad92b34d);  // 4.14856118683748331666e-01
constexpr double pa2 = word(0xbfd7d240, 0xfbb8c3f1);  // -3.72207876035701323847e-01
constexpr double pa3 = word(0x3fd45fca, 0x805120e4);  // 3.18346619901161753674e-01
constexpr double pa4 = word(0xbfbc6398, 0x3d3e28ec);  // -1.10894694282396677476e-01
constexpr double pa5 = word(0x3fa22a36, 0x599795eb);  // 3.54783043256182359371e-02
constexpr double pa6 = word(0xbf61bf38, 0x0a96073f);  // -2.16637559486879084300e-03
constexpr double qa1 = word(0x3fbb3e66, 0x18eee323);  // 1.06420880400844228286e-01
constexpr double qa2 = word(0x3fe14af0, 0x92eb6f33);  // 5.40397917702171048937e-01
constexpr double qa3 = word(0x3fb2635c, 0xd99fe9a7);  // 7.18286544141962662868e-02
constexpr double qa4 = word(0x3fc02660, 0xe763351f);  // 1.26171219808761642112e-01
constexpr double qa5 = word(0x3f8bedc2, 0x6b51dd1c);  // 1.36370839120290507362e-02
constexpr double qa6 = word(0x3f888b54, 0x5735151d);  // 1.19844998467991074170e-02
// 1.25 <= |x| < 28: erfc(x) = exp(-x^2 - 0.5625 + R(z)/S(z)) / x, z = 1 /
// x^2, by one rational function up to 1/0.35 (within 2^-62.57) and another
// beyond (within 2^-61.52).
constexpr double ra0 = word(0xbf843412, 0x600d6435);  // -9.86494403484714822705e-03
constexpr double ra1 = word(0xbfe63416, 0xe4ba7360);  // -6.93858572707181764372e-01
constexpr double ra2 = word(0xc0251e04, 0x41b0e726);  // -1.05586262253232909814e+01
constexpr double ra3 = word(0xc04f300a, 0xe4cba38d);  // -6.23753324503260060396e+01
constexpr double ra4 = word(0xc0644cb1, 0x84282266);  // -1.62396669462573470355e+02
constexpr double ra5 = word(0xc067135c, 0xebccabb2);  // -1.84605092906711035994e+02
constexpr double ra6 = word(0xc0545265, 0x57e4d2f2);  // -8.12874355063065934246e+01
constexpr double ra7 = word(0xc023a0ef, 0xc69ac25c);  // -9.81432934416914548592e+00
constexpr double sa1 = word(0x4033a6b9, 0xbd707687);  // 1.96512716674392571292e+01
constexpr double sa2 = word(0x4061350c, 0x526ae721);  // 1.37657754143519042600e+02
constexpr double sa3 = word(0x407b290d, 0xd58a1a71);  // 4.34565877475229228821e+02
constexpr double sa4 = word(0x40842b19, 0x21ec2868);  // 6.45387271733267880336e+02
constexpr double sa5 = word(0x407ad021, 0x57700314);  // 4.29008140027567833386e+02
constexpr double sa6 = word(0x405b28a3, 0xee48ae2c);  // 1.08635005541779435134e+02
constexpr double sa7 = word(0x401a47ef, 0x8e484a93);  // 6.57024977031928170135e+00
constexpr double sa8 = word(0xbfaeeff2, 0xee749a62);  // -6.04244152148580987438e-02
constexpr double rb0 = word(0xbf843412, 0x39e86f4a);  // -9.86494292470009928597e-03
constexpr double rb1 = word(0xbfe993ba, 0x70c285de);  // -7.99283237680523006574e-01
constexpr double rb2 = word(0xc031c209, 0x555f995a);  // -1.77579549177547519889e+01
constexpr double rb3 = word(0xc064145d, 0x43c5ed98);  // -1.60636384855821916062e+02
constexpr double rb4 = word(0xc083ec88, 0x1375f228);  // -6.37566443368389627722e+02
constexpr double rb5 = word(0xc0900461, 0x6a2e5992);  // -1.02509513161107724954e+03
constexpr double rb6 = word(0xc07e384e, 0x9bdc383f);  // -4.83519191608651397019e+02
constexpr double sb1 = word(0x403e568b, 0x261d5190);  // 3.03380607434824582924e+01
constexpr double sb2 = word(0x40745cae, 0x221b9f0a);  // 3.25792512996573918826e+02
constexpr double sb3 = word(0x409802eb, 0x189d5118);  // 1.53672958608443695994e+03
constexpr double sb4 = word(0x40a8ffb7, 0x688c246a);  // 3.19985821950859553908e+03
constexpr double sb5 = word(0x40a3f219, 0xcedf3be6);  // 2.55305040643316442583e+03
constexpr double sb6 = word(0x407da874, 0xe79fe763);  // 4.74528541206955367215e+02
constexpr double sb7 = word(0xc03670e2, 0x42712d62);  // -2.24409524465858183362e+01

}  // namespace

double log(double x) {
  std::int32_t hx = highWord(x);
  int k = 0;
  if (hx < 0x00100000) {  // below 2^-1022, or negative
    if ((static_cast<std::uint32_t>(hx & 0x7fffffff) | lowWord(x)) == 0) return -infinity;
    if (hx < 0) return std::numeric_limits<double>::quiet_NaN();
    k -= 54;  // a subnormal number, scaled up
    x *= two54;
    hx = highWord(x);
  }
  if (hx >= 0x7ff00000) return x + x;
  k += (hx >> 20) - 1023;
  hx &= 0x000fffff;
  const std::int32_t i = (hx + 0x95f64) & 0x100000;
  x = withHighWord(x, hx | (i ^ 0x3ff00000));  // x or x/2, into [sqrt(2)/2, sqrt(2))
  k += i >> 20;
  const double f = x - 1.0;
  const double dk = k;
  if ((0x000fffff & (2 + hx)) < 3) {  // |f| < 2^-20
    if (f == 0.0) return k == 0 ? 0.0 : dk * ln2Hi + dk * ln2Lo;
    const double r = f * f * (0.5 - 0.33333333333333333 * f);
    return k == 0 ? f - r : dk * ln2Hi - ((r - dk * ln2Lo) - f);
  }
  const double s = f / (2.0 + f);
  const double z = s * s;
  const double w = z * z;
  const double t1 = w * (lg2 + w * (lg4 + w * lg6));
  const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
  const double r = t2 + t1;
  if (((hx - 0x6147a) | (0x6b851 - hx)) > 0) {  // f far from 0: the more accurate form
    const double hfsq = 0.5 * f * f;
    return k == 0 ? f - (hfsq - s * (hfsq + r)) : dk * ln2Hi - ((hfsq - (s * (hfsq + r) + dk * ln2Lo)) - f);
  }
  return k == 0 ? f - s * (f - r) : dk * ln2Hi - ((s * (f - r) - dk * ln2Lo) - f);
}

double exp(double x) {
  const std::int32_t high = highWord(x);
  const int negative = high < 0 ? 1 : 0;
  const std::int32_t hx = high & 0x7fffffff;  // |x|'s high word
  if (hx >= 0x40862e42) {                     // |x| >= 709.78...
    if (hx >= 0x7ff00000) {
      if (((hx & 0xfffff) | static_cast<std::int32_t>(lowWord(x))) != 0) return x + x;  // NaN
      return negative ? 0.0 : x;                                                         // +-inf
    }
    if (x > overflowAbove) return infinity;
    if (x < underflowBelow) return 0.0;
  }
  // x = k ln2 + r, r = hi - lo.
  double hi = 0, lo = 0;
  int k = 0;
  if (hx > 0x3fd62e42) {    // |x| > ln2 / 2
    if (hx < 0x3ff0a2b2) {  // and |x| < 1.5 ln2
      hi = negative ? x + ln2Hi : x - ln2Hi;
      lo = negative ? -ln2Lo : ln2Lo;
      k = negative ? -1 : 1;
    } else {
      k = static_cast<int>(invLn2 * x + (negative ? -0.5 : 0.5));
      const double t = k;
      hi = x - t * ln2Hi;  // exact
      lo = t * ln2Lo;
    }
    x = hi - lo;
  } else if (hx < 0x3e300000) {  // |x| < 2^-28
    return 1.0 + x;
  }
  const double t = x * x;
  const double c = x - t * (p1 + t * (p2 + t * (p3 + t * (p4 + t * p5))));
  if (k == 0) return 1.0 - ((x * c) / (c - 2.0) - x);
  const double y = 1.0 - ((lo - (x * c) / (2.0 - c)) - hi);
  if (k >= -1021) return withHighWord(y, highWord(y) + k * (1 << 20));
  return withHighWord(y, highWord(y) + (k + 1000) * (1 << 20)) * twoToMinus1000;
}

double erfc(double x) {
  const std::int32_t hx = highWord(x);
  const std::int32_t ix = hx & 0x7fffffff;
  if (ix >= 0x7ff00000) return (hx < 0 ? 2.0 : 0.0) + 1.0 / x;  // NaN, or 0 at +inf, 2 at -inf
  if (ix < 0x3feb0000) {                                         // |x| < 0.84375
    if (ix < 0x3c700000) return 1.0 - x;                         // |x| < 2^-56
    const double z = x * x;
    const double r = pp0 + z * (pp1 + z * (pp2 + z * (pp3 + z * pp4)));
    const double s = 1.0 + z * (qq1 + z * (qq2 + z * (qq3 + z * (qq4 + z * qq5))));
    const double y = r / s;
    if (hx < 0x3fd00000) return 1.0 - (x + x * y);  // x < 1/4
    return 0.5 - (x * y + (x - 0.5));
  }
  if (ix < 0x3ff40000) {  // 0.84375 <= |x| < 1.25
    const double s = withHighWord(x, ix) - 1.0;
    const double p = pa0 + s * (pa1 + s * (pa2 + s * (pa3 + s * (pa4 + s * (pa5 + s * pa6)))));
    const double q = 1.0 + s * (qa1 + s * (qa2 + s * (qa3 + s * (qa4 + s * (qa5 + s * qa6)))));
    if (hx >= 0) return (1.0 - erx) - p / q;
    return 1.0 + (erx + p / q);
  }
  if (ix >= 0x403c0000) return hx > 0 ? 0.0 : 2.0;  // |x| >= 28
  if (hx < 0 && ix >= 0x40180000) return 2.0;       // x <= -6
  const double a = withHighWord(x, ix);             // |x|
  const double s = 1.0 / (a * a);
  double r, q;
  if (ix < 0x4006db6d) {  // |x| < 1/0.35
    r = ra0 + s * (ra1 + s * (ra2 + s * (ra3 + s * (ra4 + s * (ra5 + s * (ra6 + s * ra7))))));
    q = 1.0 + s * (sa1 + s * (sa2 + s * (sa3 + s * (sa4 + s * (sa5 + s * (sa6 + s * (sa7 + s * sa8)))))));
  } else {
    r = rb0 + s * (rb1 + s * (rb2 + s * (rb3 + s * (rb4 + s * (rb5 + s * rb6)))));
    q = 1.0 + s * (sb1 + s * (sb2 + s * (sb3 + s * (sb4 + s * (sb5 + s * (sb6 + s * sb7))))));
  }
  // -x^2 = -z^2 + (z - x)(z + x), z |x| with its low 32 bits cleared, so
  // that z^2 is exact.
  const double z = withWords(ix, 0);
  const double e = exp(-z * z - 0.5625) * exp((z - a) * (z + a) + r / q);
  return hx > 0 ? e / a : 2.0 - e / a;
}

}  // namespace yabane::study::portable
