// A 32-bit signed integer whose sums, differences and products wrap in two's
// complement. The geometry adds arbitrary parameters together, and on
// overflow the coordinates must wrap as the platform's integers do rather
// than be undefined.
#pragma once

#include <cstdint>

namespace yabane {

struct Wrap32 {
  std::int32_t v = 0;

  constexpr Wrap32(std::int32_t value = 0) : v(value) {}  // NOLINT: implicit by design

  friend constexpr Wrap32 operator+(Wrap32 a, Wrap32 b) { return from(bits(a) + bits(b)); }
  friend constexpr Wrap32 operator-(Wrap32 a, Wrap32 b) { return from(bits(a) - bits(b)); }
  friend constexpr Wrap32 operator*(Wrap32 a, Wrap32 b) { return from(bits(a) * bits(b)); }
  friend constexpr Wrap32 operator-(Wrap32 a) { return from(0u - bits(a)); }
  friend constexpr bool operator==(Wrap32 a, Wrap32 b) { return a.v == b.v; }

 private:
  static constexpr std::uint32_t bits(Wrap32 a) { return static_cast<std::uint32_t>(a.v); }
  static constexpr Wrap32 from(std::uint32_t u) { return Wrap32(static_cast<std::int32_t>(u)); }
};

}  // namespace yabane
