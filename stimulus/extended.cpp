#include "extended.h"

#include <cfenv>
#include <cmath>

namespace yabane {

void ensureExtendedMode() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  // Precision control (bits 8-9) to 64 bits, rounding control (bits 10-11) to
  // nearest; the exception masks (bits 0-5) are left as they are.
  control = static_cast<std::uint16_t>((control & ~0x0F00u) | 0x0300u);
  asm volatile("fldcw %0" : : "m"(control));
  std::fesetround(FE_TONEAREST);
}

std::int32_t Round(long double x) {
  // llrintl rounds by the current mode, which ensureExtendedMode keeps at
  // nearest-even. Only the low 32 bits are used, wrapping as the platform does.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(llrintl(x)));
}

std::int32_t RoundHalf(std::int32_t n) { return Round(static_cast<long double>(n) / 2.0L); }

namespace {

// A sine or cosine whose argument is 2^63 or more in magnitude counts as 0, as
// on the x87, which leaves such arguments unreduced.
long double boundedSin(long double a) { return fabsl(a) >= 0x1p63L ? 0.0L : sinl(a); }
long double boundedCos(long double a) { return fabsl(a) >= 0x1p63L ? 0.0L : cosl(a); }

}  // namespace

FinProjection finProjection(std::int32_t finLength, std::int32_t phi) {
  // volatile keeps every intermediate rounded to extended in the stated order
  // instead of letting the compiler fuse or reorder it.
  volatile long double product = static_cast<long double>(phi) * Pi;
  const long double radians = product / 180.0L;
  const long double length = finLength;
  volatile long double x = length * boundedCos(radians);
  const std::int32_t dx = Round(x);
  volatile long double y = length * boundedSin(radians);
  const std::int32_t dy = Round(y);
  return {dx, dy};
}

}  // namespace yabane
