// The differential test's digest of a parameter set's two images, computed
// by the same code natively (native_digests.cpp) and in WebAssembly
// (check_exports.cpp): each image's BMP file, as yabane-render writes it,
// hashed by FNV-1a 64 (a cheap digest of all 480054 bytes: 60,000 sets in a
// few minutes; the core's own SHA-256 path is compared on a sample).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bmp.h"
#include "rendering.h"

namespace yabane::web_tests {

// A parameter set: the twelve parameters in the parameter table's order,
// then the comparison's length and height.
inline constexpr int setSize = 14;

inline std::string fnv1a64(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

inline std::string bmpDigest(const Image& image) {
  return image.raster() ? fnv1a64(encodeBmp(*image.raster())) : std::string("no-image");
}

// "<test digest> <comparison digest>" of one set.
inline std::string setDigests(const std::int32_t* set) {
  study::Parameters parameters;
  for (std::size_t i = 0; i < study::parameterCount; ++i) parameters[static_cast<study::Parameter>(i)] = set[i];
  return bmpDigest(study::drawTestImage(parameters)) + " " +
         bmpDigest(study::drawComparisonImage(parameters, set[12], set[13]));
}

}  // namespace yabane::web_tests
