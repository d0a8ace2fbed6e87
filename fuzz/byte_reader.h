// Reads a fuzzer's input front to back. Every read past the end gives
// nothing, so a short input leaves the remaining settings as they start and
// a seed can be written by hand, one field after another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace yabane::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool done() const { return at_ >= size_; }

  std::optional<std::uint8_t> byte() {
    if (done()) return std::nullopt;
    return data_[at_++];
  }

  // n bytes little-endian (n <= 4); missing bytes count as 0.
  std::uint32_t littleEndian(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint32_t{byte().value_or(0)} << (8 * i);
    return v;
  }

  std::int32_t int32() { return static_cast<std::int32_t>(littleEndian(4)); }
  std::int16_t int16() { return static_cast<std::int16_t>(littleEndian(2)); }

  // Up to n bytes as they are.
  std::string text(std::size_t n) {
    const std::size_t take = done() ? 0 : std::min(n, size_ - at_);
    std::string s(reinterpret_cast<const char*>(data_ + at_), take);
    at_ += take;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace yabane::fuzz
