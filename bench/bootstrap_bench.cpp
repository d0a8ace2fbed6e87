// The bootstrap interval of the mean (bootstrap.h), two ways:
//
//   yabane-bootstrap-bench [--benchmark_filter=...]
//     its speed: the summary's interval of n = 4, 8, 16 values with B =
//     10,000 resamples against the floor of drawing the same B · n indices
//     (IndexDrawer) and summing the values they pick, and the former
//     percentile interval (Random::below, a full sort) beside them.
//     Target: the interval within 3x of the floor at every n, so that what
//     it does besides drawing (counting the draws, each resample's mean and
//     spread, selecting the ends) costs no more than twice the draws. It
//     measured 2.0x to 2.5x on a loaded machine (2 cores, load 9).
//
//   yabane-bootstrap-bench --coverage[=SETS] [--resamples=B] [--seed=S] [--data=FILE]
//     the coverage run that chose the summary's method and its fewest values
//     (bootstrap.h): each interval's coverage of the true mean on SETS
//     seeded data sets (10,000 unless given) of each population and n, B =
//     999 unless given, and the median of its widths over the t interval's. --data also writes those data sets, as CSV, for
//     bench/bootstrap_coverage.R to compute R's coverage on the same sets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bootstrap.h"
#include "coverage_simulation.h"
#include "statistics.h"
#include "targets.h"

namespace {

using namespace yabane::study;
namespace sim = yabane::study::simulation;

constexpr std::size_t speedResamples = 10000;

std::vector<double> settings(std::size_t n) {
  Random random(n);
  std::vector<double> values(n);
  for (double& x : values) x = 200 + 10 * sim::standardNormal(random);
  return values;
}

void BM_DrawFloor(benchmark::State& state) {
  const std::vector<double> values = settings(std::size_t(state.range(0)));
  const IndexDrawer draw(values.size());
  Random random(1);
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t b = 0; b < speedResamples; ++b)
      for (std::size_t i = 0; i < values.size(); ++i) sum += values[draw(random)];
    benchmark::DoNotOptimize(sum);
  }
}

void BM_SummaryInterval(benchmark::State& state) {
  const std::vector<double> values = settings(std::size_t(state.range(0)));
  Random random(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(bootstrapMeanInterval(values, summaryBootstrapMethod, speedResamples, random));
}

void BM_AllThreeIntervals(benchmark::State& state) {
  const std::vector<double> values = settings(std::size_t(state.range(0)));
  Random random(1);
  for (auto _ : state) benchmark::DoNotOptimize(bootstrapIntervals(values, speedResamples, random));
}

// The percentile interval as the summary drew it before: each index by
// Random::below (a division per draw), the ends after a full sort.
Interval formerPercentile(std::span<const double> values, std::size_t resamples, Random& random) {
  std::vector<double> means(resamples);
  for (double& m : means) {
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) sum += values[random.below(values.size())];
    m = sum / double(values.size());
  }
  std::ranges::sort(means);
  const std::size_t k = std::max<std::size_t>(1, (resamples + 1) / 40);
  return {means[k - 1], means[resamples - k]};
}

void BM_FormerPercentile(benchmark::State& state) {
  const std::vector<double> values = settings(std::size_t(state.range(0)));
  Random random(1);
  for (auto _ : state) benchmark::DoNotOptimize(formerPercentile(values, speedResamples, random));
}

BENCHMARK(BM_DrawFloor)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SummaryInterval)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllThreeIntervals)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormerPercentile)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

const std::vector<std::size_t> coverageCounts = {2, 3, 4, 5, 6, 8, 10, 12, 16};

void printCoverage(std::size_t sets, std::size_t resamples, std::uint64_t seed, const std::string& dataFile) {
  std::ofstream data;
  if (!dataFile.empty()) {
    data.open(dataFile);
    data.precision(17);
    data << "population,n,set,true_mean,value\n";
  }
  std::printf("coverage of the true mean, %%, %zu data sets a cell, B = %zu, seed %llu;\n"
              "in brackets: data sets without an interval; width: the median over the data sets of\n"
              "the interval's width / the t interval's\n",
              sets, resamples, (unsigned long long)seed);
  for (const sim::Population& p : sim::populations()) {
    std::printf("\n%-22s", p.name.c_str());
    for (const std::size_t n : coverageCounts) std::printf(" %10s", ("n = " + std::to_string(n)).c_str());
    std::printf("\n");
    std::vector<sim::Coverage> cells;
    for (const std::size_t n : coverageCounts) {
      cells.push_back(sim::coverage(p, n, sets, resamples, seed));
      if (data.is_open()) {
        const auto all = sim::dataSets(p, n, sets, seed);
        for (std::size_t s = 0; s < all.size(); ++s)
          for (const double x : all[s]) data << p.name << ',' << n << ',' << s + 1 << ',' << p.mean << ',' << x << '\n';
      }
    }
    for (int m = 0; m < sim::methodCount; ++m) {
      std::printf("  %-20s", sim::methodNames[m]);
      for (const sim::Coverage& c : cells) {
        const sim::Tally& t = c.tallies[m];
        const std::string none = t.none ? "(" + std::to_string(t.none) + ")" : "";
        std::printf(" %5.1f%-5s", 100 * c.share(sim::Method(m)), none.c_str());
      }
      std::printf("\n");
    }
    for (int m = sim::Percentile; m < sim::methodCount; ++m) {
      std::printf("  %-20s", (std::string(sim::methodNames[m]) + " width").c_str());
      for (sim::Coverage& c : cells) {
        std::vector<double>& ratios = c.widthRatios[m];
        if (ratios.empty()) {
          std::printf(" %10s", "-");
          continue;
        }
        const auto middle = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        std::printf(" %10.2f", *middle);
      }
      std::printf("\n");
    }
  }
  std::printf("\nMonte-Carlo standard error at 95 %%: ±%.2f points\n",
              100 * std::sqrt(0.95 * 0.05 / double(sets)));
}

// The value of --name=value, or `otherwise`.
std::string option(int argc, char** argv, std::string_view name, std::string otherwise) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == name) return otherwise;
    if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=')
      return std::string(arg.substr(name.size() + 1));
  }
  return otherwise;
}

bool given(int argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with(name)) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (given(argc, argv, "--coverage")) {
    printCoverage(std::stoull(option(argc, argv, "--coverage", "10000")),
                  std::stoull(option(argc, argv, "--resamples", "999")),
                  std::stoull(option(argc, argv, "--seed", "1")), option(argc, argv, "--data", ""));
    return 0;
  }
  std::vector<yabane::bench::Target> targets;
  for (const char* n : {"4", "8", "16"})
    targets.push_back({std::string("BM_SummaryInterval/") + n, std::string("BM_DrawFloor/") + n, 3.0,
                       std::string("summary's interval / drawing floor, n = ") + n});
  return yabane::bench::runWithTargets(argc, argv, targets);
}
