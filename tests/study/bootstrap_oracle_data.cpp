// Writes what bootstrap_oracle_test hands to R (bootstrap_oracle.R), for two
// seeded data sets of 20 values, one normal and one lognormal (σ = 0.5,
// clearly skewed), into the directory named on the command line:
//   NAME.values  the values, one a line;
//   NAME.means   99,999 resample means drawn here (IndexDrawer), one a
//                line: the given statistics for the parts of BCa that R
//                must match exactly;
//   NAME.ours    name,value lines: the mean; from NAME.means, BCa's
//                acceleration, its z0 and its interval, and the percentile
//                interval; and, from bootstrap.h's own 99,999 resamples, the
//                three intervals, which R's own resampling matches within
//                Monte-Carlo error.
// All numbers with 17 significant digits, so that R reads back the same
// doubles.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bootstrap.h"
#include "coverage_simulation.h"
#include "random.h"
#include "statistics.h"

namespace {

using namespace yabane::study;
namespace sim = yabane::study::simulation;

constexpr std::size_t resamples = 99999;

void writeInterval(std::ofstream& out, const std::string& name, const std::optional<Interval>& interval) {
  if (!interval) throw std::runtime_error("no " + name + " interval");
  out << name << "_low," << interval->low << '\n' << name << "_high," << interval->high << '\n';
}

void write(const std::filesystem::path& dir, const std::string& name, const sim::Population& population,
           std::uint64_t seed) {
  const std::vector<double> values = sim::dataSets(population, 20, 1, seed).front();
  std::ofstream valuesFile(dir / (name + ".values")), meansFile(dir / (name + ".means")),
      ours(dir / (name + ".ours"));
  for (auto* out : {&valuesFile, &meansFile, &ours}) out->precision(17);
  for (const double x : values) valuesFile << x << '\n';

  Random random(seed);
  const IndexDrawer draw(values.size());
  std::vector<double> means(resamples), resample(values.size());
  for (double& m : means) {
    for (double& x : resample) x = values[draw(random)];
    m = *mean(resample);
    meansFile << m << '\n';
  }
  const double m = *mean(values);
  ours << "name,value\nmean," << m << '\n';
  ours << "acceleration," << meanAcceleration(values) << '\n';
  ours << "z0," << biasCorrection(means, m) << '\n';
  writeInterval(ours, "given_bca", bcaInterval(means, m, meanAcceleration(values)));
  ours << "given_percentile_low," << resampleQuantile(means, 0.025) << '\n';
  ours << "given_percentile_high," << resampleQuantile(means, 0.975) << '\n';

  const BootstrapIntervals own = bootstrapIntervals(values, resamples, random);
  writeInterval(ours, "percentile", own.percentile);
  writeInterval(ours, "bca", own.bca);
  writeInterval(ours, "studentized", own.studentized);
  if (!valuesFile || !meansFile || !ours) throw std::runtime_error("cannot write into " + dir.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bootstrap_oracle_data DIR\n";
    return 2;
  }
  try {
    write(argv[1], "normal", sim::normal(), 11);
    write(argv[1], "skewed", sim::strongSkew(), 12);
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
