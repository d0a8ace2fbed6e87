#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <vector>

namespace yabane::study {
namespace {

TEST(Random, EngineIsTheStandardMersenneTwister) {
  // The C++ standard fixes the 10000th output of a default-seeded mt19937_64.
  Random random(5489u);
  std::uint64_t value = 0;
  for (int i = 0; i < 10000; ++i) value = random.next();
  EXPECT_EQ(value, 9981545732273789042ull);
}

TEST(Random, BelowIsUniformAndInRange) {
  // 60,000 draws of 6 values: each count's standard deviation is 91, so
  // 10,000 +- 500 fails only for a real bias.
  Random random(42);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t v = random.below(6);
    ASSERT_LT(v, 6u);
    ++counts[v];
  }
  for (const int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, BelowRejectsTheUnfairDraws) {
  // With n = 2^63 + 1 every draw from 2^63 + 1 upward is folded onto a small
  // result; a plain modulo would give a result below 2^62 three times in four.
  Random random(7);
  const std::uint64_t n = (std::uint64_t{1} << 63) + 1;
  int small = 0;
  for (int i = 0; i < 4000; ++i) small += random.below(n) < (std::uint64_t{1} << 62);
  EXPECT_NEAR(small, 2000, 200);
}

TEST(Random, BetweenCoversItsBoundsOnly) {
  Random random(1);
  std::map<std::int64_t, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[random.between(-2, 2)];
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 2);
  EXPECT_EQ(random.between(9, 9), 9);
  const auto lowest = std::numeric_limits<std::int64_t>::min();
  const auto highest = std::numeric_limits<std::int64_t>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    const std::int64_t v = random.between(lowest, highest);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, ShuffleGivesEveryOrderAlikeAndTheSameOrderForTheSameSeed) {
  Random random(3);
  std::map<std::array<int, 3>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    std::array<int, 3> items = {0, 1, 2};
    random.shuffle(items);
    ++orders[items];
  }
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150);

  std::vector<int> a(50), b(50);
  std::iota(a.begin(), a.end(), 0);
  std::iota(b.begin(), b.end(), 0);
  Random first(99), second(99);
  first.shuffle(a);
  second.shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), b.begin()));
}

TEST(Random, DrawsArePinnedForAFixedSeed) {
  // Plans and bootstrap intervals are reproducible from their seed only if
  // the draws never change; a change to the algorithm shows here. 2^64 mod
  // 1000 is 616, so below(1000) is the engine's output mod 1000 unless that
  // output is under 616.
  Random random(20261217);
  std::mt19937_64 engine(20261217);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(random.below(1000), engine() % 1000);
  std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7};
  random.shuffle(items);
  EXPECT_EQ(items, (std::vector<int>{1, 4, 5, 7, 0, 6, 2, 3}));
}

TEST(Random, IndexDrawerIsUniformAndInRange) {
  // As BelowIsUniformAndInRange: 60,000 draws of 6 values, 10,000 +- 500.
  Random random(42);
  const IndexDrawer draw(6);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t v = draw(random);
    ASSERT_LT(v, 6u);
    ++counts[v];
  }
  for (const int count : counts) EXPECT_NEAR(count, 10000, 500);
  const IndexDrawer one(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(one(random), 0u);
}

TEST(Random, IndexDrawerRejectsTheUnfairDraws) {
  // n = ⌈2^65 / 3⌉: multiply-shift alone maps 1.5 draws onto each result on
  // average, two onto every even result and one onto every odd one, so that
  // two results in three would be even. The rejected third of the draws
  // (2^64 mod n of them) restores one in two.
  Random random(7);
  const IndexDrawer draw(0xAAAAAAAAAAAAAAABull);
  int even = 0;
  for (int i = 0; i < 6000; ++i) even += draw(random) % 2 == 0;
  EXPECT_NEAR(even, 3000, 200);
}

TEST(Random, IndexDrawerIsTheMultiplyShiftOfTheEngine) {
  // Every draw of the engine is kept for n = 2^k (2^64 mod n is 0), and the
  // result is its top k bits; for n = 1000 a draw is kept unless its low
  // 64 bits times 1000 fall below 2^64 mod 1000 = 616.
  Random random(20261217);
  std::mt19937_64 engine(20261217);
  const IndexDrawer sixteen(16);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sixteen(random), engine() >> 60);
  const IndexDrawer thousand(1000);
  for (int i = 0; i < 5; ++i) {
    const unsigned __int128 product = static_cast<unsigned __int128>(engine()) * 1000;
    ASSERT_GE(static_cast<std::uint64_t>(product), 616u);
    EXPECT_EQ(thousand(random), static_cast<std::uint64_t>(product >> 64));
  }
}

TEST(Random, FreshSeedsDiffer) {
  EXPECT_NE(freshSeed(), freshSeed());
}

}  // namespace
}  // namespace yabane::study
