// The expected picture of a 400 x 400 raster, built from the pixel rules
// themselves and compared with a canvas pixel for pixel.
//
// Each pixel holds the colour it must show, or one of two colours where the
// rules leave the choice open: a one-pixel line that passes exactly midway
// between two pixels may take either of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "canvas.h"

namespace yabane::testpix {

inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr int kSize = 400;

struct Px {
  int x;
  int y;
  friend bool operator==(Px, Px) = default;
  friend auto operator<=>(Px, Px) = default;
};

inline bool inside(std::int64_t x, std::int64_t y) { return x >= 0 && x < kSize && y >= 0 && y < kSize; }

class Picture {
 public:
  explicit Picture(std::uint32_t rgb = kWhite) : px_(kSize * kSize, {rgb, rgb}) {}

  static Picture of(const Canvas& canvas) {
    Picture p;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) p.set(x, y, canvas.pixel(x, y));
    return p;
  }

  void set(std::int64_t x, std::int64_t y, std::uint32_t rgb) {
    if (inside(x, y)) at(x, y) = {rgb, rgb};
  }
  // The pixel may keep what it shows now or take rgb.
  void allow(std::int64_t x, std::int64_t y, std::uint32_t rgb) {
    if (inside(x, y)) at(x, y).second = rgb;
  }

  // Columns left..right and rows top..bottom, both inclusive, clipped.
  void fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            std::uint32_t rgb) {
    for (std::int64_t y = std::max<std::int64_t>(top, 0); y <= std::min<std::int64_t>(bottom, kSize - 1); ++y)
      for (std::int64_t x = std::max<std::int64_t>(left, 0); x <= std::min<std::int64_t>(right, kSize - 1); ++x)
        set(x, y, rgb);
  }
  void fillAll(std::uint32_t rgb) { fill(0, 0, kSize - 1, kSize - 1, rgb); }

  // Rectangle with a clear pen: columns X1..X2-2 and rows Y1..Y2-2. A
  // rectangle with X2 <= X1 or Y2 <= Y1 may paint anything between its
  // coordinates in the brush colour.
  void clearPenRectangle(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                         std::uint32_t rgb) {
    if (x2 > x1 && y2 > y1) {
      fill(x1, y1, x2 - 2, y2 - 2, rgb);
      return;
    }
    for (std::int64_t y = std::max<std::int64_t>(std::min(y1, y2), 0);
         y <= std::min<std::int64_t>(std::max(y1, y2), kSize - 1); ++y)
      for (std::int64_t x = std::max<std::int64_t>(std::min(x1, x2), 0);
           x <= std::min<std::int64_t>(std::max(x1, x2), kSize - 1); ++x)
        allow(x, y, rgb);
  }

  // A one-pixel LineTo from a to b: one pixel per step along the longer
  // axis, the start included and the end left out, each the pixel nearest to
  // the exact line (either of two where the line passes midway).
  void line(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::uint32_t rgb) {
    const std::int64_t dx = bx - ax;
    const std::int64_t dy = by - ay;
    const std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major0 = xMajor ? ax : ay;
    const std::int64_t minor0 = xMajor ? ay : ax;
    const std::int64_t step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t dMinor = xMajor ? dy : dx;
    // Steps k whose major coordinate lies on the raster.
    std::int64_t k0 = step > 0 ? -major0 : major0 - (kSize - 1);
    std::int64_t k1 = step > 0 ? (kSize - 1) - major0 : major0;
    k0 = std::max<std::int64_t>(k0, 0);
    k1 = std::min<std::int64_t>(k1, n - 1);
    for (std::int64_t k = k0; k <= k1; ++k) {
      const std::int64_t major = major0 + k * step;
      // Offset k * dMinor / n rounded to nearest; a tie leaves two choices.
      const __int128 twoNum = static_cast<__int128>(2) * k * dMinor + n;
      const __int128 twoN = static_cast<__int128>(2) * n;
      __int128 q = twoNum / twoN;
      __int128 r = twoNum % twoN;
      if (r < 0) {
        q -= 1;
        r += twoN;
      }
      const std::int64_t minor = minor0 + static_cast<std::int64_t>(q);
      const auto put = [&](std::int64_t m, bool either) {
        const std::int64_t x = xMajor ? major : m;
        const std::int64_t y = xMajor ? m : major;
        if (either)
          allow(x, y, rgb);
        else
          set(x, y, rgb);
      };
      if (r == 0) {
        put(minor, true);
        put(minor - 1, true);
      } else {
        put(minor, false);
      }
    }
  }

  // MoveToEx to the first point, then LineTo each of the others.
  void path(std::initializer_list<std::pair<std::int64_t, std::int64_t>> points, std::uint32_t rgb) {
    const auto* prev = points.begin();
    for (const auto* p = prev + 1; p != points.end(); prev = p, ++p)
      line(prev->first, prev->second, p->first, p->second, rgb);
  }

  // The closed path round the pixels (left, top) to (right, bottom).
  void ring(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            std::uint32_t rgb) {
    path({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}, rgb);
  }

  // Wide-pen LineTo strokes of width w, each centred on its segment with
  // round caps: every pixel whose centre lies within w/2 - 1/2 of a segment
  // takes rgb, pixels up to w/2 + 1/2 away may, the rasteriser decides that
  // rim. An even width cannot be centred on a pixel: its band may sit half a
  // pixel off in either direction, so its rim is wider.
  struct Segment {
    long double ax, ay, bx, by;
  };
  void strokes(const std::vector<Segment>& segments, long double w, std::uint32_t rgb) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        long double d = std::numeric_limits<long double>::infinity();
        for (const Segment& s : segments) d = std::min(d, distance(s, x, y));
        if (d <= w / 2 - rim(w))
          set(x, y, rgb);
        else if (d <= w / 2 + rim(w))
          allow(x, y, rgb);
      }
  }

  static long double rim(long double w) { return std::fmod(w, 2.0L) == 0 ? 1.25L : 0.5L; }

  static long double distance(const Segment& s, long double x, long double y) {
    const long double vx = s.bx - s.ax, vy = s.by - s.ay;
    const long double len2 = vx * vx + vy * vy;
    long double t = len2 == 0 ? 0 : ((x - s.ax) * vx + (y - s.ay) * vy) / len2;
    t = std::clamp<long double>(t, 0, 1);
    return std::hypot(x - (s.ax + t * vx), y - (s.ay + t * vy));
  }

  ::testing::AssertionResult matches(const Canvas& canvas) const {
    int wrong = 0;
    std::ostringstream report;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const auto [a, b] = px_[static_cast<std::size_t>(y) * kSize + x];
        const std::uint32_t actual = canvas.pixel(x, y);
        if (actual == a || actual == b) continue;
        if (++wrong <= 12) {
          report << "\n  (" << x << ", " << y << "): expected " << std::hex << a;
          if (b != a) report << " or " << b;
          report << ", actual " << actual << std::dec;
        }
      }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ" << report.str();
  }

 private:
  std::pair<std::uint32_t, std::uint32_t>& at(std::int64_t x, std::int64_t y) {
    return px_[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)];
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> px_;
};

// The pixels that show a colour, row by row.
inline std::vector<Px> pixelsOf(const Canvas& canvas, std::uint32_t rgb) {
  std::vector<Px> out;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (canvas.pixel(x, y) == rgb) out.push_back({x, y});
  return out;
}

inline int countOf(const Canvas& canvas, std::uint32_t rgb) {
  const auto stored = canvas.rgb32();
  return static_cast<int>(std::count(stored.begin(), stored.end(), yabane::rgb32(rgb)));
}

// A stroke of width w centred on the segment a-b with round caps, checked
// as Picture::strokes describes: painted well inside, unpainted well
// outside, the rim between left to the rasteriser.
inline ::testing::AssertionResult strokeBand(const Canvas& canvas, long double ax, long double ay,
                                             long double bx, long double by, long double w,
                                             std::uint32_t rgb) {
  int wrong = 0;
  std::ostringstream report;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const long double d = Picture::distance({ax, ay, bx, by}, x, y);
      const bool painted = canvas.pixel(x, y) == rgb;
      if ((d <= w / 2 - Picture::rim(w) && !painted) || (d > w / 2 + Picture::rim(w) && painted))
        if (++wrong <= 12)
          report << "\n  (" << x << ", " << y << ") " << (painted ? "" : "not ") << "painted at distance "
                 << static_cast<double>(d);
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels off the stroke" << report.str();
}

}  // namespace yabane::testpix
