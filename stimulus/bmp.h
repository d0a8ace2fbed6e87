// The 24-bit BMP file of a 400 x 400 raster: a 14-byte file header, a 40-byte
// info header, no colour table, then the rows bottom-up, each pixel as blue,
// green, red; 480054 bytes in all, little-endian throughout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace yabane {

inline constexpr std::size_t bmpFileSize = 480054;

// The whole file's bytes.
std::vector<std::uint8_t> encodeBmp(const Canvas& raster);

// Writes the raster's file to the path as typed through saveFile, whose
// contract (safe_file.h) holds: an existing file is replaced whole or left
// as it was; EFCreateError or EWriteError on failure.
void saveBmp(const Canvas& raster, const std::string& path);

// The pixels of a file that encodeBmp wrote, as 0x00BBGGRR row by row from
// the top; empty when the bytes are not such a file.
std::vector<std::uint32_t> decodeBmp(const std::vector<std::uint8_t>& bytes);

}  // namespace yabane
