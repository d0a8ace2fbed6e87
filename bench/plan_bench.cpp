// What making a plan costs when its order is drawn at random, against the
// floor of the same plan in file order, which draws nothing for the order
// and makes the same trials with the same draws of start offsets: at
// 100,000 trials of 10,000 conditions (10 reps each), the size of the
// largest studies, and at 1,000 trials of 10 conditions (100 reps each).
//
// Target: the random order within 2x of the file order at both sizes, so
// that drawing the order costs no more per trial than making the trial,
// however many conditions there are. Part of the difference is not the
// drawing: the random order copies each trial's condition from all over the
// list, where the file order walks it from start to end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "plan.h"
#include "targets.h"

namespace {

using namespace yabane::study;

// A design of this many conditions with this many reps each, made once.
const Design& design(std::int64_t conditions, std::int64_t reps) {
  static std::map<std::pair<std::int64_t, std::int64_t>, Design> made;
  Design& d = made[{conditions, reps}];
  if (d.conditions.empty()) {
    d.reps = static_cast<std::int32_t>(reps);
    for (std::int64_t i = 0; i < conditions; ++i) {
      Condition c{"c" + std::to_string(i), std::nullopt, {}, {}, {}};
      c.parameters[Parameter::ShaftLength] = 100 + static_cast<std::int32_t>(i % 200);
      d.conditions.push_back(c);
    }
  }
  return d;
}

// Arguments: conditions, reps.
void runPlans(benchmark::State& state, Order order) {
  Design d = design(state.range(0), state.range(1));
  d.order = order;
  std::uint64_t seed = 1;
  for (auto _ : state) benchmark::DoNotOptimize(makePlan(d, seed++));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}

void BM_RandomOrderPlan(benchmark::State& state) { runPlans(state, Order::Random); }
void BM_FileOrderPlan(benchmark::State& state) { runPlans(state, Order::Sequential); }

BENCHMARK(BM_FileOrderPlan)->Args({10000, 10})->Args({10, 100})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomOrderPlan)->Args({10000, 10})->Args({10, 100})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_RandomOrderPlan/10000/10", "BM_FileOrderPlan/10000/10", 2.0, "random / file order, 10^5 of 10^4"},
       {"BM_RandomOrderPlan/10/100", "BM_FileOrderPlan/10/100", 2.0, "random / file order, 10^3 of 10"}});
}
