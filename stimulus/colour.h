// Colour values: 32-bit values 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>

namespace yabane {

using Colour = std::int32_t;

inline constexpr Colour clBlack = 0x000000;
inline constexpr Colour clWhite = 0xFFFFFF;
inline constexpr Colour clRed = 0x0000FF;
inline constexpr Colour clBlue = 0xFF0000;
// The value for "no colour"; the drawings use it only as the outline colour
// of the clearing rectangle.
inline constexpr Colour clNone = 0x1FFFFFFF;

// Grey(v) = v * 0x010101 as a wrapping 32-bit product, with no range test:
// Grey(256) is 0x01010100, Grey(-1) is -65793.
constexpr Colour Grey(std::int32_t v) {
  return static_cast<Colour>(static_cast<std::uint32_t>(v) * 0x010101u);
}

// The shaft's fill colour for a ShaftColour item: red, white, blue, black,
// and black for any other item index.
constexpr Colour shaftColour(std::int32_t itemIndex) {
  switch (itemIndex) {
    case 0: return clRed;
    case 1: return clWhite;
    case 2: return clBlue;
    default: return clBlack;
  }
}

// What a colour value paints: its low three bytes as blue, green and red.
// Values outside 0..0xFFFFFF (clNone, Grey of a level outside 0..255) keep
// only those bytes, so clNone paints white, like the background it outlines,
// and Grey(256) paints 0x010100. The raster stores exactly these 24 bits.
constexpr std::uint32_t paintedRgb(Colour c) { return static_cast<std::uint32_t>(c) & 0xFFFFFFu; }

// How the raster holds a painted colour: 0xFFRRGGBB, the 32-bit layout of a
// screen (Qt's RGB32), whose bytes in memory are blue, green, red and 0xFF,
// the order of a BMP file's pixels. rgb32() takes 0x00BBGGRR to it and
// bgrOf() back; bgrOf(rgb32(v)) == v for every v of 24 bits.
constexpr std::uint32_t rgb32(std::uint32_t bgr) {
  return 0xFF000000u | (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
}
constexpr std::uint32_t bgrOf(std::uint32_t stored) {
  return (stored & 0xFFu) << 16 | (stored & 0xFF00u) | (stored >> 16 & 0xFFu);
}

}  // namespace yabane
