// The BMP writer and reader on canvases painted from the fuzzer's input.
//
// Input, front to back:
//   up to 64 canvas operations, each an opcode byte o, by o % 8:
//     0 Pen.Color := 32-bit value   1 Brush.Color := 32-bit value
//     2 Pen.Width := n              3 Pen.Style := clear if the next byte is odd
//     4 Rectangle(n, n, n, n)       5 MoveToEx(n, n)     6 LineTo(n, n)
//     7 end of the operations
//   where n is a 16-bit value, or when that is -32768 a 32-bit value after it;
//   then up to 8 changes to the encoded file, each a 24-bit offset (taken
//   modulo the file size) and the byte to put there.
//
// Oracles: the file is 480054 bytes with the fixed header, every pixel sits at
// 54 + (399 - y) * 1200 + 3 * x as blue, green, red; decodeBmp gives back the
// canvas's pixels, and after the changes either exactly the changed pixels
// (changes in the pixel array) or nothing (a header byte changed, or a file
// of any other size); and the fuzzer's raw input decodes without a fault.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bmp.h"
#include "byte_reader.h"
#include "canvas.h"
#include "untraced.h"

namespace {

using yabane::Canvas;
using yabane::fuzz::ByteReader;

constexpr int kW = Canvas::Width;
constexpr int kH = Canvas::Height;
constexpr std::size_t kHeaderSize = 54;
constexpr std::size_t kFileSize = kHeaderSize + std::size_t{kW} * kH * 3;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_bmp: %s\n", what.c_str());
  std::abort();
}

void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The header as its fields give it, built field by field.
std::vector<std::uint8_t> expectedHeader() {
  std::vector<std::uint8_t> h = {'B', 'M'};
  putLe(h, kFileSize, 4);                  // bfSize
  putLe(h, 0, 2);                          // bfReserved1
  putLe(h, 0, 2);                          // bfReserved2
  putLe(h, kHeaderSize, 4);                // bfOffBits
  putLe(h, 40, 4);                         // biSize
  putLe(h, kW, 4);                         // biWidth
  putLe(h, kH, 4);                         // biHeight, bottom-up
  putLe(h, 1, 2);                          // biPlanes
  putLe(h, 24, 2);                         // biBitCount
  putLe(h, 0, 4);                          // biCompression
  putLe(h, std::uint32_t{kW} * kH * 3, 4);  // biSizeImage
  for (int i = 0; i < 4; ++i) putLe(h, 0, 4);  // resolution, colour counts
  return h;
}

YABANE_UNTRACED std::size_t offsetOf(int x, int y) {
  return kHeaderSize + static_cast<std::size_t>(kH - 1 - y) * kW * 3 + static_cast<std::size_t>(x) * 3;
}

// The checks below index raw pointers: the containers' operator[] is traced
// like everything else in this file, and a traced call for every byte of
// every file would cost more than the code under test.
YABANE_UNTRACED std::uint32_t storedPixel(const std::uint8_t* file, int x, int y) {
  const std::uint8_t* bgr = file + offsetOf(x, y);
  return std::uint32_t{bgr[0]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[2];
}

std::int32_t coordinate(ByteReader& in) {
  const std::int16_t n = in.int16();
  return n == -32768 ? in.int32() : n;
}

void paint(Canvas& c, ByteReader& in) {
  for (int op = 0; op < 64 && !in.done(); ++op) {
    switch (*in.byte() % 8) {
      case 0: c.setPenColor(in.int32()); break;
      case 1: c.setBrushColor(in.int32()); break;
      case 2: c.setPenWidth(coordinate(in)); break;
      case 3:
        c.setPenStyle(in.byte().value_or(0) % 2 ? yabane::PenStyle::psClear
                                                : yabane::PenStyle::psSolid);
        break;
      case 4: {
        const std::int32_t x1 = coordinate(in), y1 = coordinate(in);
        const std::int32_t x2 = coordinate(in), y2 = coordinate(in);
        c.Rectangle(x1, y1, x2, y2);
        break;
      }
      case 5: {
        const std::int32_t x = coordinate(in), y = coordinate(in);
        c.MoveToEx(x, y);
        break;
      }
      case 6: {
        const std::int32_t x = coordinate(in), y = coordinate(in);
        c.LineTo(x, y);
        break;
      }
      default: return;
    }
  }
}

YABANE_UNTRACED void checkFile(const Canvas& c, const std::vector<std::uint8_t>& file) {
  if (file.size() != kFileSize) fail("the file has " + std::to_string(file.size()) + " bytes");
  const std::vector<std::uint8_t> header = expectedHeader();
  for (std::size_t i = 0; i < kHeaderSize; ++i)
    if (file[i] != header[i]) fail("header byte " + std::to_string(i) + " differs");
  const std::uint32_t* pixels = c.rgb32().data();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (storedPixel(file.data(), x, y) != yabane::bgrOf(pixels[y * kW + x]))
        fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is stored wrongly");
}

// decodeBmp of the file must be its stored pixels, row by row from the top.
YABANE_UNTRACED void checkDecoded(const std::vector<std::uint8_t>& file) {
  const std::vector<std::uint32_t> decoded = yabane::decodeBmp(file);
  if (decoded.size() != std::size_t{kW} * kH) fail("decodeBmp rejects the file");
  const std::uint32_t* pixels = decoded.data();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (pixels[y * kW + x] != storedPixel(file.data(), x, y))
        fail("decodeBmp reads pixel (" + std::to_string(x) + ", " + std::to_string(y) +
             ") wrongly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Arbitrary bytes, nearly always not a file that encodeBmp wrote.
  const std::vector<std::uint8_t> raw(data, data + size);
  const std::size_t rawPixels = yabane::decodeBmp(raw).size();
  if (rawPixels != 0 && (size != kFileSize || rawPixels != std::size_t{kW} * kH))
    fail("decodeBmp gives " + std::to_string(rawPixels) + " pixels for " + std::to_string(size) +
         " bytes of input");

  // 640 KB each: kept off the stack, and made once rather than mapped afresh
  // for every input.
  static const auto fresh = std::make_unique<const Canvas>();
  static const auto canvas = std::make_unique<Canvas>();
  *canvas = *fresh;
  ByteReader in(data, size);
  paint(*canvas, in);

  std::vector<std::uint8_t> file = yabane::encodeBmp(*canvas);
  checkFile(*canvas, file);

  // The file as written has been checked against the canvas, so decoding the
  // changed file and comparing with its stored pixels checks both at once.
  for (int i = 0; i < 8 && !in.done(); ++i) {
    const std::size_t at = in.littleEndian(3) % kFileSize;
    file[at] = in.byte().value_or(0);
  }
  // A later change may put back a header byte that an earlier one changed.
  const std::vector<std::uint8_t> header = expectedHeader();
  if (std::equal(header.begin(), header.end(), file.begin()))
    checkDecoded(file);
  else if (!yabane::decodeBmp(file).empty())
    fail("decodeBmp accepts a changed header");

  // One byte short and one byte long; the buffer is kept between inputs.
  static std::vector<std::uint8_t> resized;
  resized.assign(file.begin(), file.end() - 1);
  if (!yabane::decodeBmp(resized).empty()) fail("decodeBmp accepts a file one byte short");
  resized.push_back(file.back());
  resized.push_back(0);
  if (!yabane::decodeBmp(resized).empty()) fail("decodeBmp accepts a file one byte long");
  return 0;
}
