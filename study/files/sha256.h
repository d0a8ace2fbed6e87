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

// The hash of bytes given a part at a time, for a file read in blocks.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void add(std::string_view bytes);
  // The hash of every byte added; nothing may be added after it.
  std::string hex();

 private:
  void* context_;  // libcrypto's EVP_MD_CTX
};

}  // namespace yabane::study
