// The psychometric fit of one condition (8 levels × 40 trials: the fit and
// its 2,000 bootstrap refits) against its floor, evaluating the
// log-likelihood 2,000 × as often as one fit of those counts does (grid
// included), with nothing else around it: yabane-fit-bench.
//   yabane-fit-bench --coverage [DATA_SETS [B]]
// runs instead the long seeded coverage run behind psychometric_fit.h's
// choice of interval method (tests/study/fit_coverage.h) and prints its
// table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fit_coverage.h"
#include "psychometric_fit.h"
#include "targets.h"

namespace {

using namespace yabane::study;
namespace sim = yabane::study::fit_simulation;

std::vector<LevelCounts> condition() {
  Random random(2718);
  return sim::observerData({8, 40}, random);
}

void BM_FitCondition(benchmark::State& state) {
  const std::vector<LevelCounts> counts = condition();
  for (auto _ : state) {
    const PsychometricFit fit = fitPsychometric(counts, {});
    Random random(1);
    FitIntervals intervals = fitIntervals(counts, {}, fit, defaultFitResamples, random);
    benchmark::DoNotOptimize(intervals);
  }
}
BENCHMARK(BM_FitCondition)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// 2,000 × the evaluations of one fit, each at a point of its own.
void BM_LikelihoodFloor(benchmark::State& state) {
  const std::vector<LevelCounts> counts = condition();
  const PsychometricFit fit = fitPsychometric(counts, {});
  const std::size_t evaluations = defaultFitResamples * fit.evaluations;
  state.counters["evaluations_per_fit"] = double(fit.evaluations);
  for (auto _ : state) {
    double sum = 0;
    PsychometricParameters p = fit.parameters;
    for (std::size_t i = 0; i < evaluations; ++i) {
      p.alpha = fit.parameters.alpha + 1e-6 * double(i % 1000);
      sum += logLikelihood(Sigmoid::Normal, p, counts);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LikelihoodFloor)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int coverageRun(std::size_t dataSets, std::size_t resamples) {
  std::printf("coverage (%%) of the generating PSE and JND, %zu data sets a row, B = %zu\n", dataSets, resamples);
  std::printf("  levels x trials   PSE perc  PSE BCa   JND perc  JND BCa\n");
  for (const sim::Design design : {sim::Design{5, 20}, sim::Design{8, 20}, sim::Design{8, 40}}) {
    const sim::Coverage c = sim::coverage(design, dataSets, resamples, 4242);
    const auto pc = [&](std::size_t n) { return 100.0 * double(n) / double(c.dataSets); };
    std::printf("  %2d x %-3lld         %5.1f     %5.1f     %5.1f     %5.1f\n", design.levels,
                static_cast<long long>(design.trials), pc(c.psePercentile), pc(c.pseBca), pc(c.jndPercentile),
                pc(c.jndBca));
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--coverage") == 0) {
    return coverageRun(argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 1000,
                       argc >= 4 ? std::strtoul(argv[3], nullptr, 10) : 999);
  }
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_FitCondition", "BM_LikelihoodFloor", 2.0,
        "fit + 2,000 refits vs 2,000 fits' likelihood evaluations"}});
}
