// The differential test's digest of a parameter set's two images, computed
// by the same code natively (native_digests.cpp) and in WebAssembly
// (check_exports.cpp): each image's BMP file, as yabane-render writes it,
// digested (imageDigest: a cheap digest of all 480054 bytes, quick enough
// for 60,000 sets; the core's own SHA-256 path is compared on a sample).
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bmp.h"
#include "rendering.h"

namespace yabane::web_tests {

// A parameter set: the twelve parameters in the parameter table's order,
// then the comparison's length and height.
inline constexpr int setSize = 14;

// MurmurHash3's 32-bit block step over the bytes as little-endian words,
// word i into lane i mod 4 (four chains a processor runs side by side), each
// lane finished with the length and MurmurHash3's final mix: 128 bits. Each
// step is one-to-one in the lane and in the word, so images that differ in
// one word always differ here. parameter_sets.mjs computes the same in JS.
inline std::string imageDigest(const std::vector<std::uint8_t>& bytes) {
  const auto rotl = [](std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
  const auto step = [&](std::uint32_t& h, std::uint32_t k) {
    k = rotl(k * 0xcc9e2d51u, 15) * 0x1b873593u;
    h = rotl(h ^ k, 13) * 5 + 0xe6546b64u;
  };
  const std::uint8_t* p = bytes.data();
  static_assert(std::endian::native == std::endian::little, "words are read little-endian");
  const auto word = [p](std::size_t at) {
    std::uint32_t k;
    std::memcpy(&k, p + at, sizeof k);
    return k;
  };
  std::uint32_t h0 = 0x9747b28cu, h1 = 0x85ebca6bu, h2 = 0xc2b2ae35u, h3 = 0x27d4eb2fu;
  const std::size_t n = bytes.size();
  std::size_t at = 0;
  for (; at + 16 <= n; at += 16) {
    step(h0, word(at));
    step(h1, word(at + 4));
    step(h2, word(at + 8));
    step(h3, word(at + 12));
  }
  std::uint32_t lanes[4] = {h0, h1, h2, h3};
  for (; at < n; at += 4) {  // the last words, the last one zero-padded
    std::uint32_t k = 0;
    for (std::size_t b = 0; b < 4 && at + b < n; ++b) k |= std::uint32_t{p[at + b]} << (8 * b);
    step(lanes[at / 4 % 4], k);
  }
  std::string text;
  for (std::uint32_t h : lanes) {
    h ^= static_cast<std::uint32_t>(n);
    h = (h ^ (h >> 16)) * 0x85ebca6bu;
    h = (h ^ (h >> 13)) * 0xc2b2ae35u;
    h ^= h >> 16;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
    text += hex;
  }
  return text;
}

inline std::string bmpDigest(const Image& image) {
  return image.raster() ? imageDigest(encodeBmp(*image.raster())) : std::string("no-image");
}

// "<test digest> <comparison digest>" of one set.
inline std::string setDigests(const std::int32_t* set) {
  study::Parameters parameters;
  for (std::size_t i = 0; i < study::parameterCount; ++i) parameters[static_cast<study::Parameter>(i)] = set[i];
  return bmpDigest(study::drawTestImage(parameters)) + " " +
         bmpDigest(study::drawComparisonImage(parameters, set[12], set[13]));
}

}  // namespace yabane::web_tests
