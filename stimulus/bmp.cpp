#include "bmp.h"

#include <algorithm>
#include <array>

#include "safe_file.h"

namespace yabane {
namespace {

constexpr std::size_t headerSize = 54;
constexpr std::size_t rowBytes = Canvas::Width * 3;  // 1200: a multiple of 4, no padding

static_assert(headerSize + rowBytes * Canvas::Height == bmpFileSize);

// Every file holds the same raster size and format, so the whole header is a
// constant. Little-endian throughout.
constexpr std::array<std::uint8_t, headerSize> header = {
    // File header, 14 bytes.
    0x42, 0x4D,              // bfType: "BM"
    0x36, 0x53, 0x07, 0x00,  // bfSize: 480054, the whole file
    0x00, 0x00,              // bfReserved1
    0x00, 0x00,              // bfReserved2
    0x36, 0x00, 0x00, 0x00,  // bfOffBits: 54, where the pixel array starts
    // Info header, 40 bytes.
    0x28, 0x00, 0x00, 0x00,  // biSize: 40
    0x90, 0x01, 0x00, 0x00,  // biWidth: 400
    0x90, 0x01, 0x00, 0x00,  // biHeight: 400, positive, so the rows run bottom-up
    0x01, 0x00,              // biPlanes: 1
    0x18, 0x00,              // biBitCount: 24
    0x00, 0x00, 0x00, 0x00,  // biCompression: 0, uncompressed
    0x00, 0x53, 0x07, 0x00,  // biSizeImage: 480000, the pixel array
    0x00, 0x00, 0x00, 0x00,  // biXPelsPerMeter
    0x00, 0x00, 0x00, 0x00,  // biYPelsPerMeter
    0x00, 0x00, 0x00, 0x00,  // biClrUsed: no colour table
    0x00, 0x00, 0x00, 0x00,  // biClrImportant
};

}  // namespace

std::vector<std::uint8_t> encodeBmp(const Canvas& raster) {
  std::vector<std::uint8_t> bytes(bmpFileSize);
  std::copy(header.begin(), header.end(), bytes.begin());
  // The raster holds 0xFFRRGGBB: in memory blue, green, red, 0xFF, so each
  // pixel's first three bytes are the file's.
  const auto pixels = raster.rgb32();
  auto out = bytes.begin() + headerSize;
  for (int y = Canvas::Height - 1; y >= 0; --y) {
    const auto row = pixels.subspan(static_cast<std::size_t>(y) * Canvas::Width, Canvas::Width);
    for (const std::uint32_t rgb : row) {
      *out++ = static_cast<std::uint8_t>(rgb);        // blue
      *out++ = static_cast<std::uint8_t>(rgb >> 8);   // green
      *out++ = static_cast<std::uint8_t>(rgb >> 16);  // red
    }
  }
  return bytes;
}

void saveBmp(const Canvas& raster, const std::string& path) {
  // Encoded before the file is touched, so that running out of memory here
  // leaves an existing file of that name as it was.
  saveFile(path, encodeBmp(raster));
}

std::vector<std::uint32_t> decodeBmp(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != bmpFileSize || !std::equal(header.begin(), header.end(), bytes.begin()))
    return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Canvas::Width) * Canvas::Height);
  auto in = bytes.begin() + headerSize;
  for (int y = Canvas::Height - 1; y >= 0; --y) {
    auto out = pixels.begin() + static_cast<std::ptrdiff_t>(y) * Canvas::Width;
    for (int x = 0; x < Canvas::Width; ++x, in += 3) {
      const std::uint32_t blue = in[0], green = in[1], red = in[2];
      *out++ = blue << 16 | green << 8 | red;
    }
  }
  return pixels;
}

}  // namespace yabane
