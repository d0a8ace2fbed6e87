// QUEST+'s work between an observer's answer and the next trial: the
// posterior's update and the choice of the next level by the least expected
// entropy, on Watson's example 3 grid, 21 levels x 11 pse x 10 sigma x 5
// lapse (11,550 cells a choice), reported per answer. Its runs are of 64
// trials, from a uniform prior, a simulated observer (pse 1, sigma 3, lapse
// 0.02) answering; the start of a run (the likelihood table and the first
// choice) is reported on its own.
//
// No target is checked yet. The later one: an answer to the next trial
// painted within 2x of the adjustment's key step (yabane-session-bench's
// BM_KeyStep), of which this is the procedure's part.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "quest_plus.h"
#include "random.h"

namespace {

using namespace yabane::study;

QuestGrid example3() {
  QuestGrid grid;
  for (int x = -10; x <= 10; ++x) grid.levelsPx.push_back(x);
  for (int m = -5; m <= 5; ++m) grid.psePx.push_back(m);
  for (int s = 1; s <= 10; ++s) grid.sigmaPx.push_back(s);
  for (int l = 0; l <= 4; ++l) grid.lapse.push_back(0.01 * l);
  return grid;
}

// The simulated observer's answer at a level.
Answer observed(std::int32_t levelPx, Random& random) {
  const double longer = 0.02 + 0.96 * 0.5 * std::erfc(-(levelPx - 1) / 3.0 / std::sqrt(2.0));
  return static_cast<double>(random.next() >> 11) * 0x1p-53 < longer ? Answer::Longer : Answer::Shorter;
}

void BM_QuestAnswer(benchmark::State& state) {
  const QuestPlus start(example3());
  QuestPlus quest = start;
  Random random(2017);
  for (auto _ : state) {
    if (quest.finished()) {
      state.PauseTiming();
      quest = start;
      state.ResumeTiming();
    }
    quest.answer(observed(quest.levelPx(), random));
    benchmark::DoNotOptimize(quest.levelPx());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuestAnswer)->Unit(benchmark::kMicrosecond);

void BM_QuestStart(benchmark::State& state) {
  const QuestGrid grid = example3();
  for (auto _ : state) {
    QuestPlus quest(grid);
    benchmark::DoNotOptimize(quest.levelPx());
  }
}
BENCHMARK(BM_QuestStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
