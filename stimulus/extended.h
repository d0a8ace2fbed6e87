// Extended-precision arithmetic of the drawings: the x87 80-bit format with a
// 64-bit significand, every operation rounded to nearest, ties to even.
//
// Extended is that number: long double itself on the x87 (x86-64, i386),
// where the processor does the arithmetic; elsewhere SoftExtended
// (soft_extended.h), which gives the same bits in software: WebAssembly,
// where long double is IEEE binary128, draws the same pixels. Either reads
// the same: +, -, *, /, comparisons, and sqrtl, fabsl, llrintl, sinl and cosl
// (the sine and cosine are glibc's for the x87's long double).
//
// Building the core elsewhere (emscripten: em++ -std=c++20 -O2) needs no
// define; compile stimulus/extended_sine.cpp with -ffp-contract=off (as the
// CMake build does). -DYABANE_SOFT_EXTENDED takes the software type on the
// x87 too (CMake option YABANE_SOFT_EXTENDED), to compare the two natively.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "soft_extended.h"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && !defined(YABANE_SOFT_EXTENDED)
#define YABANE_X87 1
#else
#define YABANE_X87 0
#endif

namespace yabane {

// The extended value nearest to pi: significand 0xC90FDAA22168C235, slightly
// above the true value. PiOf<Number> for either type.
template <class Number>
inline constexpr Number PiOf = SoftExtended::fromBits(0x4000, 0xC90FDAA22168C235);
#if LDBL_MANT_DIG == 64
template <>
inline constexpr long double PiOf<long double> = 0xc.90fdaa22168c235p-2L;
#endif

#if YABANE_X87
static_assert(sizeof(long double) >= 10 && LDBL_MANT_DIG == 64, "the x87 extended format for long double");
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

inline constexpr Extended Pi = PiOf<Extended>;

// Puts the floating-point unit into the mode the drawings need: 64-bit
// precision and rounding to nearest. Exceptions stay masked: unmasking them
// would turn a harmless NaN anywhere in the process into a crash. Without
// the x87, only the rounding of double to nearest.
void ensureExtendedMode();

// The integer nearest to x, ties to even; the result is the low 32 bits of
// that integer. |x| must not exceed 2^63. RoundIn for either type.
template <class Number>
std::int32_t RoundIn(Number x) {
  // llrintl rounds to nearest-even (on the x87 by the current mode, which
  // ensureExtendedMode keeps there). Only the low 32 bits are used, wrapping
  // as the platform does.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(llrintl(x)));
}
std::int32_t Round(Extended x);

// Round(n / 2), the halves of the geometry: exact, so an odd n meets a tie.
std::int32_t RoundHalf(std::int32_t n);

// The projections of a fin of the given length in the direction phi (whole
// degrees): dx = Round(length * cos(radians)), dy = Round(length *
// sin(radians)) with radians = (phi * Pi) / 180, in that order, dx first.
struct FinProjection {
  std::int32_t dx;
  std::int32_t dy;
};
FinProjection finProjection(std::int32_t finLength, std::int32_t phi);

// finProjection in either arithmetic, Number being long double (on the x87
// only) or SoftExtended: what finProjection does with Extended.
template <class Number>
FinProjection finProjectionIn(std::int32_t finLength, std::int32_t phi) {
  // A sine or cosine whose argument is 2^63 or more in magnitude counts as 0,
  // as on the x87, which leaves such arguments unreduced.
  const Number radians = Number(phi) * PiOf<Number> / 180;
  const bool unreduced = fabsl(radians) >= Number(0x1p63);
  const Number length = finLength;
  const Number x = length * (unreduced ? Number(0) : cosl(radians));
  const Number y = length * (unreduced ? Number(0) : sinl(radians));
  return {RoundIn(x), RoundIn(y)};
}

}  // namespace yabane
