// The canvas as it was before it was made fast: every operation writes its
// pixels at once, row by row, with the straightforward arithmetic. It stays
// here, unchanged, as the slow and plainly correct model that the real
// canvas is compared with pixel for pixel (canvas_reference_test.cpp); the
// pixel rules are those in canvas.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "canvas.h"
#include "colour.h"

namespace yabane::reference {

class ReferenceCanvas {
 public:
  static constexpr int Width = Canvas::Width;
  static constexpr int Height = Canvas::Height;

  // A white raster in the display's format (32 bits per pixel), a solid black
  // pen of width 1 and a white brush.
  ReferenceCanvas();

  void setPenColor(Colour c) { pen_.Color = c; }
  void setPenWidth(std::int32_t n) {
    if (n >= 0) pen_.Width = n;
  }
  void setPenStyle(PenStyle s) { pen_.Style = s; }
  void setBrushColor(Colour c) { brush_ = c; }

  const Pen& pen() const { return pen_; }
  Colour brushColor() const { return brush_; }
  Point penPos() const { return position_; }

  void Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2);
  void MoveToEx(std::int32_t X, std::int32_t Y) { position_ = {X, Y}; }
  void LineTo(std::int32_t X, std::int32_t Y);

  // The painted colour of a pixel as 0x00BBGGRR.
  std::uint32_t pixel(int x, int y) const {
    return uniform_ ? *uniform_ : pixels_[static_cast<std::size_t>(y) * Width + x];
  }
  // All pixels, row by row from the top, each 0x00BBGGRR.
  std::span<const std::uint32_t> pixels() const {
    materialise();
    return pixels_;
  }

  // The raster's pixel format; the drawings switch it to 24 bits at the end.
  // The stored colours are 24-bit either way, so the switch keeps every pixel.
  int bitsPerPixel() const { return bitsPerPixel_; }
  void setPixelFormat24() { bitsPerPixel_ = 24; }

 private:
  void fillBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               std::uint32_t rgb);
  void thinLine(Point from, Point to, std::uint32_t rgb);
  void wideStroke(Point from, Point to, std::int32_t width, std::uint32_t rgb);
  void materialise() const;

  // A raster painted over in one colour is only noted in uniform_, and
  // pixels_ is written out when something paints part of it or reads it
  // whole. A figure whose strokes are wider than the image then costs no more
  // than one whose strokes are thin, and painting a uniform raster in its own
  // colour costs nothing.
  mutable std::array<std::uint32_t, Width * Height> pixels_;
  mutable std::optional<std::uint32_t> uniform_;
  Pen pen_;
  Colour brush_ = clWhite;
  Point position_{0, 0};
  int bitsPerPixel_ = 32;
};

}  // namespace yabane::reference
