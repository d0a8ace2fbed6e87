// What `yabane-study summary` costs on a data file of 10^5 rows (100
// observers x 20 conditions x 50 settings, one file), against:
//   - the floor: drawing the same number of random indices its bootstrap
//     needs (10,000 resamples of each cell's settings: 10^9 draws) and
//     summing the values they pick, spread over every core as the summary
//     spreads its rows. Target: the whole summary, reading included, within
//     2.5x of it: what the bootstrap does besides drawing (each resample's
//     mean and spread, the ends by selection) and reading the file cost no
//     more than one and a half times the draws. Measured 1.7x on 2 cores.
//   - R: `read.csv` of the same file, then `aggregate` with `t.test` per
//     observer and condition, the least a user of R would run for the t
//     intervals (real time of an Rscript child; shown only where Rscript is
//     installed). Target: our summary without its bootstrap (--bootstrap 0:
//     reading, every other column, the same t intervals) at most as long.
//     Measured 0.45x.
// The peak memory of summarising a file of 10^6 rows is in the counter
// "peak_MB" of BM_SummaryMillionRows (the process's high-water mark, read
// from /proc after the run; the 10^5 runs come first, so it is the larger's).
//
//   yabane-summary-bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data_file.h"
#include "parallel.h"
#include "random.h"
#include "summary.h"
#include "summary_input.h"
#include "targets.h"

namespace {

using namespace yabane::study;

constexpr std::int32_t conditions = 20, settingsPerCell = 50;
constexpr std::size_t resamples = 10'000;

// A data file of `rows` rows in the temporary folder, written once.
std::string dataFile(std::int64_t rows) {
  const auto path = std::filesystem::temp_directory_path() / ("yabane_summary_bench_" + std::to_string(rows) + ".csv");
  if (std::filesystem::exists(path)) return path.string();
  std::ofstream out(path, std::ios::binary);
  out << dataHeader();
  Random random(1);
  const std::int64_t observers = rows / (conditions * settingsPerCell);
  for (std::int64_t o = 0; o < observers; ++o) {
    DataRow row;
    row.observer = "P" + std::to_string(o);
    row.session = row.observer + "_20261217T101500Z";
    row.testSha256 = std::string(64, '0');
    row.comparisonSha256 = std::string(64, '1');
    row.timeUtc = "2026-12-17T10:15:03.250Z";
    for (std::int32_t c = 0; c < conditions; ++c) {
      row.condition = "c" + std::to_string(c);
      row.parameters[Parameter::Kind] = c % 2;
      row.parameters[Parameter::FinAngle] = 15 + 15 * (c / 2 % 4);
      row.parameters[Parameter::ShaftLength] = 150;
      for (std::int32_t s = 0; s < settingsPerCell; ++s) {
        ++row.trial;
        row.rep = s + 1;
        row.series = s % 2 == 0 ? Series::Ascending : Series::Descending;
        row.finalLength = 150 + (c % 5 - 2) * 6 + std::int32_t(random.between(-15, 15));
        row.rtMs = random.between(250, 4000);
        completeDerived(row);
        out << formatDataRow(row);
      }
    }
  }
  return path.string();
}

Summary summariseFile(const std::string& path, std::size_t bootstrap) {
  SummaryInput input;
  takeDataFile(input, path);
  return summarise(std::move(input), {.bootstrapResamples = bootstrap});
}

void BM_Summary(benchmark::State& state) {
  const std::string path = dataFile(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(summariseFile(path, resamples));
}

void BM_SummaryWithoutBootstrap(benchmark::State& state) {
  const std::string path = dataFile(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(summariseFile(path, 0));
}

// The bootstrap's draws alone: for each cell, resamples x its settings
// indices, each picking a value to sum, on every core.
void BM_DrawFloor(benchmark::State& state) {
  const std::size_t cells = std::size_t(state.range(0)) / settingsPerCell;
  std::vector<double> values(settingsPerCell, 150.0);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] += double(i % 7);
  for (auto _ : state) {
    std::vector<double> sums(cells);
    forEachInParallel(cells, 0, [&](std::size_t cell) {
      Random random(cell);
      const IndexDrawer draw(values.size());
      double sum = 0;
      for (std::size_t b = 0; b < resamples; ++b)
        for (std::size_t i = 0; i < values.size(); ++i) sum += values[draw(random)];
      sums[cell] = sum;
    });
    benchmark::DoNotOptimize(sums);
  }
}

// R's read.csv, then aggregate with t.test per observer and condition.
void BM_R(benchmark::State& state) {
  if (std::system("Rscript --version >/dev/null 2>&1") != 0) {
    state.SkipWithError("Rscript is not installed");
    return;
  }
  const std::string path = dataFile(state.range(0));
  const std::string command =
      "Rscript --vanilla -e 'd <- read.csv(\"" + path +
      "\", na.strings = \"\", stringsAsFactors = FALSE); "
      "a <- aggregate(final_length ~ observer + condition, data = d, "
      "FUN = function(x) c(mean = mean(x), sd = sd(x), t.test(x)$conf.int)); "
      "invisible(nrow(a))' >/dev/null";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (status != 0) state.SkipWithError("Rscript failed");
  }
}

long peakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
  return -1;
}

void BM_SummaryMillionRows(benchmark::State& state) {
  const std::string path = dataFile(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(summariseFile(path, 0));
  state.counters["peak_MB"] = double(peakMegabytes());
}

BENCHMARK(BM_DrawFloor)->Arg(100'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Summary)->Arg(100'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SummaryWithoutBootstrap)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_R)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SummaryMillionRows)->Arg(1'000'000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_Summary/100000", "BM_DrawFloor/100000", 2.5, "summary / drawing its indices, 10^5 rows"},
       {"BM_SummaryWithoutBootstrap/100000", "BM_R/100000", 1.0, "summary without bootstrap / R, 10^5 rows"}});
}
