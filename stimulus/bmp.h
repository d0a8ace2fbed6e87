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

// Writes the raster to the path as typed: a new file, or the existing one
// emptied; no extension added, no directory made. Throws EFCreateError with
// "ファイル <path> を作成できません" when the file cannot be created, and
// EWriteError with "ストリームへの書き込みエラー" when a write falls short (the
// bytes written before stay). The file is closed on every path.
void saveBmp(const Canvas& raster, const std::string& path);

// The pixels of a file that encodeBmp wrote, as 0x00BBGGRR row by row from
// the top; empty when the bytes are not such a file.
std::vector<std::uint32_t> decodeBmp(const std::vector<std::uint8_t>& bytes);

}  // namespace yabane
