// The x87 80-bit extended format in software: a 64-bit significand with an
// explicit integer bit and a 15-bit exponent, every +, -, *, / and square
// root rounded once to 64 bits, to nearest with ties to even, as the x87 does
// at 64-bit precision control; worked out in integers (unsigned __int128), so
// a build without the x87 (WebAssembly, where long double is IEEE binary128)
// gets the same bits. Also the x87's comparisons (unordered NaN), its
// conversions (from integers and double exactly, to double rounded to
// nearest, llrintl as fistp: to nearest even, the integer indefinite -2^63
// when the result does not fit) and fabsl and negation on the sign bit. The
// functions are found by argument-dependent lookup, so the drawings' code
// calls sqrtl, fabsl, llrintl, sinl and cosl alike for either type.
// Overflow gives infinity and underflow a denormal, each rounded once; a NaN
// operand gives that NaN, quiet, an invalid operation the x87's default NaN.
//
// extended.h makes it the drawings' Extended wherever long double is not the
// x87 format; its tests compare it with the x87 on every operation.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace yabane {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0
  template <std::integral Int>
  constexpr SoftExtended(Int n) {  // exact, implicit as long double from an integer
    if constexpr (std::is_signed_v<Int>) {
      const bool negative = n < 0;
      const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
      *this = fromInteger(negative, magnitude);
    } else {
      *this = fromInteger(false, static_cast<std::uint64_t>(n));
    }
  }
  SoftExtended(double d);  // exact, implicit as long double from a double
  // A long double of this build, exact for the x87 format and double,
  // rounded once for binary128.
  explicit SoftExtended(long double x);

  // The value from the x87 format's bits: sign and biased exponent, and the
  // significand with its integer bit.
  static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
    SoftExtended x;
    x.signExponent_ = signExponent;
    x.significand_ = significand;
    return x;
  }
  constexpr std::uint16_t signExponent() const { return signExponent_; }
  constexpr std::uint64_t significand() const { return significand_; }

  explicit operator double() const;
  // The value as this build's long double: exact for the x87 format.
  explicit operator long double() const;

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return fromBits(static_cast<std::uint16_t>(a.signExponent_ ^ 0x8000u), a.significand_);
  }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) { return compare(a, b); }
  friend bool operator==(SoftExtended a, SoftExtended b) { return compare(a, b) == 0; }

  friend SoftExtended sqrtl(SoftExtended x);
  friend constexpr SoftExtended fabsl(SoftExtended x) {
    return fromBits(static_cast<std::uint16_t>(x.signExponent_ & 0x7FFFu), x.significand_);
  }
  friend long long llrintl(SoftExtended x);
  // The sine and cosine that glibc 2.36 gives the x87's long double
  // (extended_sine.cpp).
  friend SoftExtended sinl(SoftExtended x);
  friend SoftExtended cosl(SoftExtended x);

  bool isNaN() const { return (signExponent_ & 0x7FFF) == 0x7FFF && (significand_ << 1) != 0; }

 private:
  static constexpr SoftExtended fromInteger(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) return fromBits(negative ? 0x8000 : 0, 0);
    const int shift = std::countl_zero(magnitude);
    return fromBits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + 63 - shift)),
                    magnitude << shift);
  }
  static std::partial_ordering compare(SoftExtended a, SoftExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace yabane
