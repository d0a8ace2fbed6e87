// The one source of chance in a study: a 64-bit Mersenne Twister seeded once
// and passed explicitly, never a hidden global. std::mt19937_64 is fixed bit
// for bit by the C++ standard; the standard distributions and std::shuffle
// are not (each library draws differently), so the draws below are our own.
// The same seed gives the same draws on every machine and every build.
#pragma once

#include <cstdint>
#include <random>
#include <ranges>
#include <string_view>

namespace yabane::study {

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  // The engine's next 64 bits.
  std::uint64_t next() { return engine_(); }

  // A whole number in [0, n), each equally likely, for n > 0: draws below
  // the largest multiple of n that 2^64 holds are kept, the rest drawn again.
  std::uint64_t below(std::uint64_t n);

  // A whole number in [low, high], each equally likely, for low <= high.
  std::int64_t between(std::int64_t low, std::int64_t high);

  // Fisher-Yates, from the last element down: element i swaps with one drawn
  // from [0, i].
  template <std::ranges::random_access_range Range>
  void shuffle(Range&& items) {
    for (std::size_t i = std::ranges::size(items); i > 1; --i) {
      std::ranges::swap(items[i - 1], items[below(i)]);
    }
  }

 private:
  std::mt19937_64 engine_;
};

// Whole numbers in [0, n) for one n > 0 fixed in advance, each equally likely,
// without a division per draw: the bootstrap's resamples draw millions of
// indices below the same count. Lemire's multiply-shift (D. Lemire, "Fast
// random integer generation in an interval", ACM TOMACS 29(1), 2019): the
// 128-bit product of a 64-bit draw and n holds the result in its high half;
// a draw whose low half falls below 2^64 mod n would favour some results and
// is drawn again. That threshold is the one division, made once per n. Its
// draws differ from Random::below's, which trial plans keep using unchanged.
class IndexDrawer {
 public:
  explicit IndexDrawer(std::uint64_t n) : n_(n), unfair_((0 - n) % n) {}

  std::uint64_t operator()(Random& random) const {
    for (;;) {
      const Wide product = Wide{random.next()} * n_;
      if (static_cast<std::uint64_t>(product) >= unfair_) return static_cast<std::uint64_t>(product >> 64);
    }
  }

 private:
  __extension__ typedef unsigned __int128 Wide;
  std::uint64_t n_;
  std::uint64_t unfair_;
};

// A generator of its own for one row of a seeded computation (a summary's or
// a fit's bootstrap): the seed mixed with the FNV-1a hash of
// "<observer>\x1f<condition>", so that each row draws its own sequence
// whatever the other rows and the threads.
Random rowRandom(std::uint64_t seed, std::string_view observer, std::string_view condition);

// A seed from the system's random source, for a design that names none.
std::uint64_t freshSeed();

}  // namespace yabane::study
