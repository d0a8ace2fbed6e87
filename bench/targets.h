// The speed targets as ratios between benchmarks of one run, checked after
// the run: each figure beside its baseline, the ratio, and whether the target
// is met. A figure is the median of the repetitions when there are several,
// CPU time for work in this process and real time where a benchmark measures
// it (child processes). A target with a figure missing from the run (a
// filter left it out) is not shown.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace yabane::bench {

struct Target {
  std::string figure;    // a benchmark's name, or a prefix ending in '*': the slowest of them
  std::string baseline;  // a benchmark's name
  double limit;          // figure / baseline at most this; for a counter, figure - baseline
  std::string what;
  std::string counter = {};  // compare this counter of both instead of their times
};

class TargetReporter : public benchmark::ConsoleReporter {
 public:
  explicit TargetReporter(std::vector<Target> targets) : targets_(std::move(targets)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const auto& n = run.run_name;
      const std::string name = n.function_name + (n.args.empty() ? "" : "/" + n.args);
      // A median replaces the single runs it summarises.
      if (!median && medians_.count(name)) continue;
      const bool real = n.time_type == "real_time" || n.time_type == "manual_time";
      const double t = real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      times_[name] = t / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;  // microseconds
      for (const auto& [counter, value] : run.counters) counters_[name + "@" + counter] = value.value;
      if (median) medians_.insert(name);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-52s %12s %12s %8s %8s\n", "target", "figure", "baseline", "ratio", "limit");
    for (const Target& t : targets_) {
      if (!t.counter.empty()) {
        const auto figure = counters_.find(t.figure + "@" + t.counter);
        const auto baseline = counters_.find(t.baseline + "@" + t.counter);
        if (figure == counters_.end() || baseline == counters_.end()) continue;
        const double more = figure->second - baseline->second;
        std::printf("%-52s %9.1f %-2s %9.1f %-2s %+7.2f  %+7.2f   %-7s  (%s - %s)\n", t.what.c_str(),
                    figure->second, "", baseline->second, "", more, t.limit,
                    more <= t.limit ? "met" : "NOT MET", t.figure.c_str(), t.baseline.c_str());
        continue;
      }
      const auto figure = find(t.figure);
      const auto baseline = find(t.baseline);
      if (!figure || !baseline) continue;
      const double ratio = figure->second / baseline->second;
      const bool met = ratio <= t.limit;
      std::printf("%-52s %9.1f us %9.1f us %7.2fx %7.2fx  %-7s  (%s / %s)\n", t.what.c_str(),
                  figure->second, baseline->second, ratio, t.limit, met ? "met" : "NOT MET",
                  figure->first.c_str(), baseline->first.c_str());
    }
  }

 private:
  // The named figure, or for a prefix the slowest figure that starts with it.
  std::optional<std::pair<std::string, double>> find(const std::string& name) const {
    std::optional<std::pair<std::string, double>> found;
    const bool prefix = !name.empty() && name.back() == '*';
    const std::string stem = prefix ? name.substr(0, name.size() - 1) : name;
    for (const auto& [n, t] : times_) {
      if (prefix ? n.rfind(stem, 0) != 0 : n != stem) continue;
      if (!found || t > found->second) found = std::pair{n, t};
    }
    return found;
  }
  std::vector<Target> targets_;
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;  // "name@counter"
  std::set<std::string> medians_;
};

// main() of a benchmark executable that checks these targets.
inline int runWithTargets(int argc, char** argv, std::vector<Target> targets) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TargetReporter reporter(std::move(targets));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace yabane::bench
