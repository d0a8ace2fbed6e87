/*
 * Implements the seeded draws: unbiased bounded integers by rejection, a generator for each row
 * seeded from an FNV-1a hash, and fresh seeds from the system.
 */
#include "random.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace yabane::study {

std::uint64_t Random::below(std::uint64_t n) {
  // 2^64 mod n: the draws under it are the ones that would favour small
  // results, so they are drawn again.
  const std::uint64_t unfair = (0 - n) % n;
  std::uint64_t draw = next();
  while (draw < unfair) draw = next();
  return draw % n;
}

std::int64_t Random::between(std::int64_t low, std::int64_t high) {
  // In unsigned arithmetic high - low never overflows; low = INT64_MIN with high = INT64_MAX gives
  // UINT64_MAX, whose + 1 would wrap to 0, so a raw draw covers that span.
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  const std::uint64_t offset = span == UINT64_MAX ? next() : below(span + 1);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + offset);
}

Random rowRandom(std::uint64_t seed, std::string_view observer, std::string_view condition) {
  std::uint64_t hash = 14695981039346656037ull;
  // The 0x1f separator keeps observer "ab" with condition "c" from hashing like "a" with "bc".
  for (const std::string_view part : {observer, std::string_view("\x1f"), condition})
    for (const char c : part) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  return Random(seed ^ hash);
}

std::uint64_t freshSeed() {
  std::uint64_t seed = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&seed);
  std::size_t got = 0;
  while (got < sizeof seed) {
    const ssize_t n = ::getrandom(bytes + got, sizeof seed - got, 0);
    if (n < 0) {
      // An interrupted call is retried, and a short read carries on from the bytes already got.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    got += static_cast<std::size_t>(n);
  }
  return seed;
}

}  // namespace yabane::study
