#include "extended.h"

#include <cfenv>
#include <cmath>

namespace yabane {

void ensureExtendedMode() {
#if YABANE_X87
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  // Precision control (bits 8-9) to 64 bits, rounding control (bits 10-11) to
  // nearest; the exception masks (bits 0-5) are left as they are.
  control = static_cast<std::uint16_t>((control & ~0x0F00u) | 0x0300u);
  asm volatile("fldcw %0" : : "m"(control));
#endif
  std::fesetround(FE_TONEAREST);
}

std::int32_t Round(Extended x) { return RoundIn(x); }

std::int32_t RoundHalf(std::int32_t n) { return Round(Extended(n) / 2); }

FinProjection finProjection(std::int32_t finLength, std::int32_t phi) { return finProjectionIn<Extended>(finLength, phi); }

}  // namespace yabane
