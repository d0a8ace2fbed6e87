// Extended-precision arithmetic of the drawings: the x87 80-bit format with a
// 64-bit significand, every operation rounded to nearest, ties to even.
#pragma once

#include <cstdint>

namespace yabane {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the drawings need the x87 extended format for long double");

// The extended value nearest to pi: significand 0xC90FDAA22168C235, slightly
// above the true value.
inline constexpr long double Pi = 0xc.90fdaa22168c235p-2L;

// Puts the floating-point unit into the mode the drawings need: 64-bit
// precision and rounding to nearest. Exceptions stay masked: unmasking them
// would turn a harmless NaN anywhere in the process into a crash.
void ensureExtendedMode();

// The integer nearest to x, ties to even; the result is the low 32 bits of
// that integer. |x| must not exceed 2^63.
std::int32_t Round(long double x);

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

}  // namespace yabane
