// Writes the data files that summary_oracle_test summarises twice, with
// yabane-study and with R: drawn from a fixed seed, one file per session, in
// the directory named on the command line.
//
// What the files hold, so that every column of the summary has values to
// compare and empty cells where it should have them:
//   - four observers, one of them with two sessions of different
//     calibrations (so an observer's ce_mm and ce_deg are means over rows
//     with different px_per_mm and viewing distances);
//   - observers with px_per_mm and a viewing distance, with px_per_mm
//     only, and with neither, so that the ALL rows' ce_mm and ce_deg are
//     there in some conditions and empty in others;
//   - every figure kind, several fin angles and shaft lengths, a label
//     with a comma and one with a quote;
//   - cells with both series, with one series only, with a single setting,
//     with a single setting in one series (no Welch interval), and a
//     condition only one observer ran (its ALL row has n = 1);
//   - a condition in which every setting is the same (no spread: no
//     interval, and the flag);
//   - practice trials, which the summary leaves out; settings outside
//     ±50 % of the shaft and answers faster than 300 ms, which it flags.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data_file.h"
#include "random.h"

namespace {

using namespace yabane::study;

struct Condition {
  std::string label;
  std::int32_t kind, finAngle, shaft;
  double bias;  // the illusion's mean effect, px
};

const std::vector<Condition> conditions = {
    {"in30", 0, 30, 200, -18}, {"in60", 0, 60, 200, -11}, {"out30", 1, 30, 200, 21},
    {"out,60", 1, 60, 150, 9}, {"stack\"45", 2, 45, 180, 4}, {"bren30", 3, 30, 240, -6},
    {"solo", 0, 15, 120, -3},  {"flat", 0, 45, 160, 5},
};

// How many settings of each series an observer makes in a condition.
struct Cell {
  std::string condition;
  int ascending, descending;
};

struct Session {
  std::string observer, name;
  std::optional<double> pxPerMm, viewingDistanceMm;
  std::vector<Cell> cells;
};

const std::vector<Session> sessions = {
    {"A01", "A01_20261217T101500Z", 3.7795275590551185, 570,
     {{"in30", 3, 4}, {"in60", 4, 3}, {"out30", 3, 3}, {"out,60", 2, 2}, {"stack\"45", 3, 2},
      {"bren30", 2, 3}, {"solo", 2, 2}, {"flat", 2, 2}}},
    {"A01", "A01_20261218T090000Z", 4.1, 612.5,
     {{"in30", 2, 2}, {"out30", 3, 1}, {"bren30", 2, 2}, {"solo", 1, 0}}},
    {"B02", "B02_20261217T133000Z", 2.834645669291339, std::nullopt,
     {{"in30", 5, 5}, {"in60", 4, 4}, {"out30", 6, 5}, {"out,60", 5, 0}, {"flat", 3, 0}}},
    {"C03", "C03_20261217T140000Z", std::nullopt, std::nullopt, {{"in30", 4, 4}, {"out30", 2, 3}}},
    {"D04", "D04_20261219T080000Z", 5.25, 450,
     {{"in30", 3, 3}, {"in60", 2, 2}, {"out30", 4, 4}, {"out,60", 3, 3}, {"stack\"45", 1, 3},
      {"bren30", 1, 0}}},
};

const Condition& conditionNamed(const std::string& label) {
  for (const Condition& c : conditions)
    if (c.label == label) return c;
  throw std::logic_error("no condition " + label);
}

DataRow row(const Session& session, const Condition& condition, std::int64_t trial, std::int64_t rep,
            Series series, std::int32_t finalLength, std::int64_t rtMs, bool practice) {
  DataRow r;
  r.observer = session.observer;
  r.session = session.name;
  r.seed = 20261217;
  r.trial = trial;
  r.condition = condition.label;
  r.rep = rep;
  r.series = series;
  r.parameters[Parameter::Kind] = condition.kind;
  r.parameters[Parameter::FinAngle] = condition.finAngle;
  r.parameters[Parameter::ShaftLength] = condition.shaft;
  r.practice = practice;
  r.finalLength = finalLength;
  r.rtMs = rtMs;
  r.pxPerMm = session.pxPerMm;
  r.viewingDistanceMm = session.viewingDistanceMm;
  r.testSha256 = r.comparisonSha256 = std::string(64, '0');
  r.timeUtc = "2026-12-17T10:15:03.250Z";
  completeDerived(r);
  return r;
}

// A final length: the shaft, the condition's bias, the observer's own
// offset and noise; now and then far outside ±50 % of the shaft.
std::int32_t finalLength(Random& random, const Condition& condition, Series series) {
  if (condition.label == "flat") return std::int32_t(condition.shaft + condition.bias);  // no spread at all
  if (random.below(25) == 0) return std::int32_t(condition.shaft * 16 / 10 + random.between(0, 9));
  const double seriesEffect = series == Series::Ascending ? -2.5 : 2.5;
  return std::int32_t(condition.shaft + condition.bias + seriesEffect + double(random.between(-14, 14)));
}

std::string sessionFile(const Session& session, Random& random) {
  std::string text = dataHeader();
  std::int64_t trial = 0;
  // Two practice trials first, far off, so that counting them would show.
  for (int i = 0; i < 2; ++i) {
    const Condition& c = conditionNamed(session.cells.front().condition);
    text += formatDataRow(row(session, c, ++trial, i + 1, Series::Descending, c.shaft * 3, 100, true));
  }
  for (const Cell& cell : session.cells) {
    const Condition& c = conditionNamed(cell.condition);
    std::int64_t rep = 0;
    const auto add = [&](Series series) {
      const std::int64_t rt = random.below(8) == 0 ? random.between(120, 299) : random.between(300, 4000);
      text += formatDataRow(row(session, c, ++trial, ++rep, series, finalLength(random, c, series), rt, false));
    };
    for (int i = 0; i < cell.ascending; ++i) add(Series::Ascending);
    for (int i = 0; i < cell.descending; ++i) add(Series::Descending);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: summary_oracle_data DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  Random random(7);
  for (const Session& session : sessions) {
    std::ofstream out(dir / (session.name + ".csv"), std::ios::binary);
    out << sessionFile(session, random);
    if (!out.flush()) {
      std::cerr << "cannot write " << (dir / (session.name + ".csv")).string() << "\n";
      return 1;
    }
  }
  return 0;
}
