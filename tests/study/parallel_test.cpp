#include "parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace yabane::study {
namespace {

// Item 1 fails late, the items after it at once: the failure reported is
// item 1's, the one a run in order meets first, and no item is left half
// run (every item taken before the failure is finished).
TEST(ForEachInParallel, TheLowestFailingItemIsReportedWhateverTheTiming) {
  for (unsigned threads : {1u, 2u, 4u, 8u}) {
    std::atomic<int> finished = 0;
    try {
      forEachInParallel(100, threads, [&](std::size_t i) {
        if (i == 1) std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++finished;
        if (i >= 1) throw std::runtime_error("item " + std::to_string(i));
      });
      ADD_FAILURE() << "no failure reported with " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "item 1") << threads << " threads";
    }
    EXPECT_GE(finished, 2) << threads << " threads";
    EXPECT_LE(finished, static_cast<int>(threads) + 1) << threads << " threads: items handed out after a failure";
  }
}

TEST(ForEachInParallel, EveryItemRunsOnce) {
  std::vector<std::atomic<int>> runs(1000);
  forEachInParallel(runs.size(), 3, [&](std::size_t i) { ++runs[i]; });
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << "item " << i;
  forEachInParallel(0, 3, [](std::size_t) { FAIL() << "work given no items"; });
}

}  // namespace
}  // namespace yabane::study
