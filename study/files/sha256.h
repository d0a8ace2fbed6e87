// SHA-256 as lower-case hex, the form sha256sum prints. The hash of an image
// is the hash of its BMP file's bytes, so `sha256sum` of a saved file gives
// the same text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yabane::study {

std::string sha256Hex(std::span<const std::uint8_t> bytes);
std::string sha256Hex(std::string_view bytes);

}  // namespace yabane::study
