// A 400 x 400 raster with the drawing state of its image: pen, brush and the
// current position, and the three operations the drawings paint with.
//
// Pixel rules:
//  - Rectangle(X1, Y1, X2, Y2) fills with the brush and outlines with the pen.
//    With a clear pen the fill covers columns X1..X2-2 and rows Y1..Y2-2, one
//    pixel short in each direction. With a solid pen of width 0 or 1 it covers
//    X1..X2-1 by Y1..Y2-1, the outermost ring in the pen colour and the
//    inside in the brush colour. With a wider solid pen the brush fills
//    X1..X2-1 by Y1..Y2-1 and the outline is a stroke of the pen's width
//    centred on that ring.
//  - MoveToEx(X, Y) sets the current position and paints nothing.
//  - LineTo(X, Y) paints from the current position to (X, Y) and moves there.
//    A clear pen paints nothing. Width 0 or 1: one pixel per step along the
//    longer axis, the start pixel included and the end pixel left out. A
//    wider pen: a stroke of that width centred on the segment, with round caps
//    at both ends; every LineTo is a stroke of its own.
//  - Pen.Width ignores a negative width.
//
// Coordinates are arbitrary 32-bit values; whatever falls outside the raster
// is dropped. Every operation clips to the raster before it iterates, so it
// costs at most a few passes over the raster whatever its coordinates.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "colour.h"

namespace yabane {

enum class PenStyle { psSolid, psClear };

struct Point {
  std::int32_t x;
  std::int32_t y;
  friend bool operator==(Point, Point) = default;
};

struct Pen {
  Colour Color = clBlack;
  std::int32_t Width = 1;
  PenStyle Style = PenStyle::psSolid;
  friend bool operator==(const Pen&, const Pen&) = default;
};

// A paint as the canvas keeps it until its pixels are worked out: a box
// already clipped to the raster, or a line or stroke between two points, in
// a colour as the raster holds it (rgb32()).
struct Paint {
  enum class Kind : std::uint8_t { Box, Line, Stroke };
  Kind kind;
  std::uint32_t rgb;
  std::int32_t a, b, c, d;  // left, top, right, bottom; or from.x, from.y, to.x, to.y
  std::int32_t width;       // a stroke's
  friend bool operator==(const Paint&, const Paint&) = default;
};

// Pixels left..right of rows top..bottom; empty when left > right.
struct PixelRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return left > right || top > bottom; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What a raster's pixels follow from: the colour it was last painted over in
// whole and every paint since, as called. Equal records mean equal pixels,
// whenever and however often either raster was read, so a window can tell
// that a raster drawn again the same way shows what it showed without
// reading a pixel. A record of more paints than it holds equals no other.
class PaintRecord {
 public:
  friend bool operator==(const PaintRecord& a, const PaintRecord& b) {
    return a.count_ <= Capacity && a.base_ == b.base_ && a.count_ == b.count_ &&
           std::equal(a.paints_.begin(), a.paints_.begin() + a.count_, b.paints_.begin());
  }
  // Where rasters that follow a and b may differ: the pixels that a paint of
  // either may cover, or the whole raster when their bases differ or either
  // record overflowed. Outside it both show their common base colour.
  friend PixelRect changedArea(const PaintRecord& a, const PaintRecord& b);

 private:
  friend class Canvas;
  static constexpr int Capacity = 48;
  void restart(std::uint32_t base) {
    base_ = base;
    count_ = 0;
  }
  void add(const Paint& paint) {
    if (count_ < Capacity) paints_[count_] = paint;
    if (count_ <= Capacity) ++count_;  // Capacity + 1: overflowed
  }

  std::uint32_t base_ = 0;
  int count_ = 0;
  std::array<Paint, Capacity> paints_{};
};

class Canvas {
 public:
  static constexpr int Width = 400;
  static constexpr int Height = 400;

  // A white raster in the display's format (32 bits per pixel), a solid black
  // pen of width 1 and a white brush.
  Canvas();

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
    if (deferredCount_ != 0) flush();
    return bgrOf(uniform_ ? *uniform_ : pixels_[static_cast<std::size_t>(y) * Width + x]);
  }
  // All pixels as the raster holds them, row by row from the top, each
  // 0xFFRRGGBB (colour.h: rgb32()), 16-byte aligned: a screen shows them
  // and a BMP file takes their bytes without converting a pixel. The span
  // shows the raster as it is now: read it again after the next paint.
  std::span<const std::uint32_t> rgb32() const {
    flush();
    materialise();
    return pixels_;
  }

  // What the pixels follow from; see PaintRecord.
  const PaintRecord& record() const { return record_; }

  // The raster's pixel format; the drawings switch it to 24 bits at the end.
  // The stored colours are 24-bit either way, so the switch keeps every pixel.
  int bitsPerPixel() const { return bitsPerPixel_; }
  void setPixelFormat24() { bitsPerPixel_ = 24; }

 private:
  static constexpr int Words = (Width + 63) / 64;
  using RowMask = std::array<std::uint64_t, Words>;
  static constexpr int MaxDeferred = 32;

  void fillBox(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
               std::uint32_t rgb);
  void defer(const Paint& op);
  void flush() const;
  bool evaluate(const Paint& op) const;
  void claim(int row, int left, int right, std::uint32_t rgb) const;
  void claimBetweenRuns(int row, int left, int right, std::uint32_t rgb) const;
  void claimBits(int row, int left, int right, std::uint32_t rgb) const;
  void paintInOrder() const;
  void paintAll(std::uint32_t rgb) const;
  void writeUnclaimed() const;
  void materialise() const;

  // Painting is put off until the raster is read, so that what is painted
  // over before anyone looks costs next to nothing:
  //  - operations wait in deferred_ as they were called; a paint over the
  //    whole raster drops every one of them unworked, since it hides them.
  //  - they are worked out on a read, or when the queue is full. When they
  //    cover about three rasters or less in all, they are painted as called
  //    over the raster written out first. Otherwise they are worked out
  //    from the last to the first: each writes the pixels that no later one
  //    has claimed and claims them, and skips the rows that later ones
  //    claimed whole. Each pixel is written once, by the last operation that
  //    covers it, and wide strokes that overlap cost little more than the
  //    last of them.
  // Under them, a raster painted over in one colour is only noted in
  // uniform_, and the pixels that no operation claimed are written in that
  // colour once the queue is worked out, rows that none touched as one block
  // of memory. A figure whose strokes are wider than the image then costs
  // little more than one whose strokes are thin, and painting a uniform
  // raster in its own colour costs nothing.
  alignas(64) mutable std::array<std::uint32_t, Width * Height> pixels_;
  mutable std::optional<std::uint32_t> uniform_;
  mutable std::array<Paint, MaxDeferred> deferred_;
  mutable int deferredCount_ = 0;
  // While the queue is worked out: the pixels its later operations have
  // claimed on each row, and the rows they touch. A row's claimed pixels are
  // mostly a few runs, since each operation covers one run of a row: they
  // are kept as those runs, in order, and a new run is split into what lies
  // between them without looking at a bit. A row whose claimed pixels grow
  // into more runs than that keeps them as bits in claimed_.
  struct RowClaim {
    static constexpr int MaxRuns = 8;
    std::int8_t runs = 0;    // -1: the bits hold them
    std::int16_t count = 0;  // how many pixels are claimed
    std::array<std::int16_t, MaxRuns> left{}, right{};  // with a pixel at least between them
  };
  mutable std::array<RowClaim, Height> rowClaims_{};
  mutable std::array<RowMask, Height> claimed_{};
  mutable int claimedTop_ = Height, claimedBottom_ = -1;
  PaintRecord record_;
  Pen pen_;
  Colour brush_ = clWhite;
  Point position_{0, 0};
  int bitsPerPixel_ = 32;
};

// An image control's picture: no raster until its canvas is first used.
class Image {
 public:
  // The canvas, created white in its start state on first use.
  Canvas& canvas() {
    if (!canvas_) canvas_ = std::make_unique<Canvas>();
    return *canvas_;
  }
  // The raster, or null before the canvas was first used.
  const Canvas* raster() const { return canvas_.get(); }

 private:
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace yabane
