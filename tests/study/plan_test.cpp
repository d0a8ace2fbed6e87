#include "plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "csv.h"
#include "table.h"

#include "input_error_check.h"
#include "random.h"
#include "sha256.h"

namespace yabane::study {
namespace {

Design designOf(const std::vector<std::int32_t>& reps) {
  Design d;
  for (std::size_t i = 0; i < reps.size(); ++i) {
    Condition c{"c" + std::to_string(i), reps[i], {}, {}, {}};
    c.parameters[Parameter::ShaftLength] = 100 + 10 * static_cast<std::int32_t>(i);
    c.parameters[Parameter::ShaftWidth] = 30 + static_cast<std::int32_t>(i);
    d.conditions.push_back(c);
  }
  return d;
}

std::string orderOf(const std::vector<Trial>& plan) {
  std::string order;
  for (const Trial& t : plan) order += t.condition + " ";
  return order;
}

// The plan as a version 1 plan file has it: the pinned plans below were
// written so, before trials had a side, shifts, a block or practice.
std::string versionOneText(const std::vector<Trial>& plan) {
  const auto& columns = planVersions().front().columns;
  std::string text = csvLine(columnNames(columns));
  for (const Trial& t : plan) text += formatRow(columns, t);
  return text;
}

int repeats(const std::vector<Trial>& plan) {
  int n = 0;
  for (std::size_t i = 1; i < plan.size(); ++i) n += plan[i].condition == plan[i - 1].condition;
  return n;
}

// Any change to the drawing of a plan shows here: a plan once made must be
// made again from its design and seed.
TEST(Plan, PinnedForAFixedSeed) {
  Design d = designOf({3, 2, 4});
  d.conditions[1].label = "外向き, \"45\"";
  d.conditions[2].parameters[Parameter::Kind] = 1;
  d.adjustHeight = true;
  d.startOffsetMin = 5;
  d.startOffsetMax = 9;
  EXPECT_EQ(versionOneText(makePlan(d, 12345)),
      "trial,condition,rep,series,start_length,start_height,kind,colour,shaft_length,shaft_width,frame_thickness,frame_grey,interior_grey,fin_thickness,fin_grey,fin_length,fin_angle,stack_gap\n"
      "1,c2,1,ascending,114,25,1,0,120,32,1,0,255,1,0,50,30,150\n"
      "2,\"外向き, \"\"45\"\"\",1,descending,116,37,0,0,110,31,1,0,255,1,0,50,30,150\n"
      "3,c2,2,descending,127,38,1,0,120,32,1,0,255,1,0,50,30,150\n"
      "4,c0,1,ascending,91,24,0,0,100,30,1,0,255,1,0,50,30,150\n"
      "5,c2,3,descending,129,39,1,0,120,32,1,0,255,1,0,50,30,150\n"
      "6,\"外向き, \"\"45\"\"\",2,ascending,104,24,0,0,110,31,1,0,255,1,0,50,30,150\n"
      "7,c0,2,descending,108,36,0,0,100,30,1,0,255,1,0,50,30,150\n"
      "8,c2,4,ascending,113,24,1,0,120,32,1,0,255,1,0,50,30,150\n"
      "9,c0,3,ascending,94,21,0,0,100,30,1,0,255,1,0,50,30,150\n");
}

// A design drawn from its number, in four shapes by the number's remainder
// by 4: (0) 1 to 50 conditions of 1 to 12 reps; (1) as (0) with one of 13 to
// 1000, mostly more than all the others together, so that repeats cannot be
// avoided; (2) as (0) with one holding as many as all the others together or
// one more, the edge where they still can; (3) 1 to 3 conditions, one of 13
// to 1000. A quarter of the conditions take the design's reps; series,
// heights and offsets vary too.
Design drawnDesign(std::uint64_t number) {
  Random r(number);
  const int shape = static_cast<int>(number % 4);
  std::vector<std::int32_t> reps(static_cast<std::size_t>(r.between(1, shape == 3 ? 3 : 50)));
  for (auto& n : reps) n = static_cast<std::int32_t>(r.between(1, 12));
  const std::size_t dominant = shape == 0 ? reps.size() : r.below(reps.size());
  Design d = designOf(reps);
  d.reps = static_cast<std::int32_t>(r.between(1, 12));
  std::int32_t rest = 0;
  for (std::size_t i = 0; i < reps.size(); ++i) {
    if (i == dominant) continue;
    if (r.below(4) == 0) d.conditions[i].reps.reset();
    rest += d.repsOf(d.conditions[i]);
  }
  if (dominant < reps.size()) {
    const auto most = shape == 2 ? std::min<std::int64_t>(rest + r.between(0, 1), maxReps) : r.between(13, maxReps);
    d.conditions[dominant].reps = static_cast<std::int32_t>(most);
  }
  d.series = std::array{SeriesChoice::Both, SeriesChoice::Ascending, SeriesChoice::Descending}[r.below(3)];
  d.adjustHeight = r.below(2) == 1;
  d.startOffsetMin = static_cast<std::int32_t>(r.between(0, 30));
  d.startOffsetMax = d.startOffsetMin + static_cast<std::int32_t>(r.between(0, 30));
  return d;
}

// The plans below were made by the earlier drawing of the order, which
// scanned every condition for every trial. A plan is a pure function of its
// design and seed, and people keep a seed to make the same plan again: any
// change to one of these hashes is a fault, whatever the reason.
TEST(Plan, PinnedHashesOfTheExampleAndOfDrawnDesigns) {
  const Design exampleDesign = loadDesign(YABANE_EXAMPLES "/design.json");
  ASSERT_EQ(exampleDesign.conditions.size(), 6u);
  const std::pair<std::uint64_t, const char*> exampleCases[] = {
      {20261217, "d93d4c34fa8574a4548245aa875965a4c2ea35e65714039ce7474d6da292ab44"},
      {0, "4a4e05240846aca98d3c36546eec25ed72dcdb92b0599f620d1f3c11ab6153d4"},
      {1, "700a1aed05175dc1f847e30bba8baf8c2cb2479f8482e103e00f2f3bec4776d3"},
      {std::numeric_limits<std::uint64_t>::max(), "f73a5d6c8fdc57cdb80f193e4e6f486f3d4f0a2f63efe8a3ee710e0d6c641568"},
  };
  for (const auto& [seed, hash] : exampleCases) {
    EXPECT_EQ(sha256Hex(versionOneText(makePlan(exampleDesign, seed))), hash) << "example, seed " << seed;
  }
  struct Case {
    std::uint64_t design, seed;
    const char* hash;
  };
  const Case drawnCases[] = {
      {1, 0, "687ad646fae3fd687de6737e6a7bf8a19b47139be94590f86365377f0a54a9cf"},
      {2, 2000006, "3fe6f9ac62ed59feaf73aa61d48f4b4c52480cd951198758b9b68209f20de4e5"},
      {3, 3000009, "18e823f7ad3915c4c334284a1b3709c38a87a7a2cf0233f504c0d43759092417"},
      {4, 4000012, "6470abb7fd89c1112f2f152b2429e8660bca12c056d7188997432003578bcbf5"},
      {5, 5000015, "dcde7a7094c05a545c0b952e945d261a65d820eed3ed136b3addf515dbc71dbd"},
      {6, std::numeric_limits<std::uint64_t>::max(), "6a30ece64ab7c40b1c1bf259b3d2f045fa555b9d97d83999f119d0149b094b9c"},
      {7, 7000021, "f154e49fa737de0cd0538de96bacd32181daaf88d229293a4ea1d27c37891d96"},
      {8, 8000024, "3a45bef05b31e6674dc0c523041d5ea318bb3347700603b4fb3b9c33e2bec29b"},
      {9, 9000027, "f40b563d885195b387f886722d5bf34794ec3dc6b5b6dfc48699c3f7d91d525b"},
      {10, 10000030, "a8c8e61b044fa7c9311ac58b8b252624a6bbb661cea1f05313b1e398af946c82"},
      {11, 11000033, "e5e261c29f028ce71d88d0fd0d98f2b6e7596749d17906048043e632c55df8b1"},
      {12, 12000036, "e55f4ffbb796d0628fcab8638f6052a1a077de9a12e517273f16b1c2036a514d"},
      {13, 13000039, "3c5f59d3eb4ab66b21c639e8a06bb0956181ca5c81afd28aa582b3c8b9912efe"},
      {14, 14000042, "5174d95ebba68d734b259d903096aa940ff091f2b797b8748a69e48383e60857"},
      {15, 15000045, "0e8bb411a5e228b41c27ae708be43b00424d1925f18f23058c99cceec0f58564"},
      {16, 16000048, "87133a840b19420faa94b11f2bc0a6322320a778d018fd7fdaea84ea1a5f5dc9"},
  };
  for (const Case& c : drawnCases) {
    EXPECT_EQ(sha256Hex(versionOneText(makePlan(drawnDesign(c.design), c.seed))), c.hash)
        << "design " << c.design << ", seed " << c.seed;
  }
}

// The order as it was drawn when each trial scanned every condition, kept
// here line for line as the reference that the faster drawing must match,
// draw for draw.
std::vector<std::size_t> scannedOrder(std::vector<std::int64_t> left, Random& random) {
  std::int64_t n = 0;
  for (const auto l : left) n += l;
  std::vector<std::size_t> order;
  std::size_t last = left.size();  // none yet
  std::vector<std::size_t> candidates;
  for (; n > 0; --n) {
    const auto top = static_cast<std::size_t>(std::max_element(left.begin(), left.end()) - left.begin());
    std::int64_t second = 0;
    for (std::size_t c = 0; c < left.size(); ++c) {
      if (c != top) second = std::max(second, left[c]);
    }
    candidates.clear();
    for (std::size_t c = 0; c < left.size(); ++c) {
      const std::int64_t others = c == top ? second : left[top];
      if (left[c] > 0 && c != last && 2 * (left[c] - 1) <= n - 1 && 2 * others <= n) candidates.push_back(c);
    }
    if (candidates.empty() && top != last) candidates.push_back(top);
    for (std::size_t c = 0; candidates.empty() && c < left.size(); ++c) {
      if (left[c] > 0 && c != last) candidates.push_back(c);
    }
    if (candidates.empty()) candidates.push_back(last);

    std::int64_t weights = 0;
    for (const auto c : candidates) weights += left[c];
    auto draw = static_cast<std::int64_t>(random.below(static_cast<std::uint64_t>(weights)));
    std::size_t chosen = candidates.front();
    for (const auto c : candidates) {
      if (draw < left[c]) {
        chosen = c;
        break;
      }
      draw -= left[c];
    }
    order.push_back(chosen);
    --left[chosen];
    last = chosen;
  }
  return order;
}

// Counts of trials per condition, drawn in the shape of the run's number.
std::vector<std::int32_t> drawnCounts(Random& r, int run) {
  struct Shape {
    std::int64_t conditions, low, high, dominant;  // dominant: one of up to this many, or 0
  };
  const Shape shapes[] = {
      {12, 0, 9, 0},     // any, zeros among them
      {12, 1, 1, 0},     // all 1
      {12, 1, 3, 60},    // one far more than the others
      {1, 0, 9, 0},      // a single condition
      {12, 0, 2, 0},     // many zeros and ties
      {40, 0, 2, 150},   // many others while repeats cannot be avoided
  };
  Shape shape = shapes[run % 6];
  if (run % 30 == 4) shape.conditions = 200;  // now and then a long list
  std::vector<std::int32_t> counts(static_cast<std::size_t>(r.between(1, shape.conditions)));
  for (auto& n : counts) n = static_cast<std::int32_t>(r.between(shape.low, shape.high));
  if (shape.dominant > 0) counts[r.below(counts.size())] = static_cast<std::int32_t>(r.between(1, shape.dominant));
  return counts;
}

// The plan's order and every draw after it, trial for trial, are those of
// the reference: with the series all ascending nothing is drawn before the
// order, and the widest offsets show each later draw in the start lengths.
TEST(Plan, RandomOrderDrawsAsTheScanningReferenceDid) {
  Random counts(2024);
  int repeated = 0;
  for (int run = 0; run < 3000; ++run) {
    const std::vector<std::int32_t> reps = drawnCounts(counts, run);
    Design d = designOf(reps);
    d.series = SeriesChoice::Ascending;
    d.startOffsetMin = 0;
    d.startOffsetMax = std::numeric_limits<std::int32_t>::max();
    const auto seed = static_cast<std::uint64_t>(run) * 7919;
    const std::vector<Trial> plan = makePlan(d, seed);

    Random random(seed);
    const std::vector<std::size_t> order = scannedOrder({reps.begin(), reps.end()}, random);
    ASSERT_EQ(plan.size(), order.size()) << "run " << run;
    for (std::size_t i = 0; i < order.size(); ++i) {
      ASSERT_EQ(plan[i].condition, d.conditions[order[i]].label) << "run " << run << ", trial " << i + 1;
      const auto offset = static_cast<std::uint32_t>(plan[i].parameters[Parameter::ShaftLength]) -
                          static_cast<std::uint32_t>(plan[i].startLength);
      ASSERT_EQ(offset, static_cast<std::uint64_t>(random.between(d.startOffsetMin, d.startOffsetMax)))
          << "run " << run << ", trial " << i + 1;
    }
    repeated += repeats(plan) > 0;
  }
  EXPECT_GT(repeated, 300) << "too few orders with unavoidable repeats to test their fall-backs";
}

TEST(Plan, SeriesBalancedAndStartsWithinTheirRange) {
  struct Case {
    SeriesChoice series;
    bool adjustHeight;
  };
  for (const Case c : {Case{SeriesChoice::Both, false}, Case{SeriesChoice::Both, true},
                       Case{SeriesChoice::Ascending, true}, Case{SeriesChoice::Descending, false}}) {
    Design d = designOf({1, 2, 3, 4, 5, 8});
    d.series = c.series;
    d.adjustHeight = c.adjustHeight;
    d.startOffsetMin = 3;
    d.startOffsetMax = 6;
    std::map<std::pair<std::string, Series>, int> counts;
    std::set<std::int32_t> offsets;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
      const auto plan = makePlan(d, seed);
      ASSERT_EQ(plan.size(), 23u);
      for (const Trial& t : plan) {
        ++counts[{t.condition, t.series}];
        const std::int32_t sign = t.series == Series::Ascending ? -1 : 1;
        const std::int32_t length = (t.startLength - t.parameters[Parameter::ShaftLength]) * sign;
        const std::int32_t height = (t.startHeight - t.parameters[Parameter::ShaftWidth]) * sign;
        EXPECT_TRUE(length >= 3 && length <= 6) << t.startLength;
        if (c.adjustHeight) {
          EXPECT_TRUE(height >= 3 && height <= 6) << t.startHeight;
        } else {
          EXPECT_EQ(height, 0);
        }
        offsets.insert(length);
      }
      // Each condition splits as evenly as its count allows, in every plan.
      for (const Condition& condition : d.conditions) {
        const auto n = std::count_if(plan.begin(), plan.end(), [&](const Trial& t) {
          return t.condition == condition.label && t.series == Series::Ascending;
        });
        const std::int32_t reps = *condition.reps;
        if (c.series == SeriesChoice::Both) {
          EXPECT_TRUE(n == reps / 2 || n == (reps + 1) / 2) << condition.label;
        } else {
          EXPECT_EQ(n, c.series == SeriesChoice::Ascending ? reps : 0);
        }
      }
    }
    EXPECT_EQ(offsets, (std::set<std::int32_t>{3, 4, 5, 6}));
    if (c.series == SeriesChoice::Both) {
      // Over 20 seeds the odd repetition falls both ways.
      for (const Condition& odd : d.conditions) {
        const int even = 20 * (*odd.reps / 2);
        if (*odd.reps % 2 == 0) continue;
        EXPECT_GT(counts[std::pair(odd.label, Series::Ascending)], even) << odd.label;
        EXPECT_GT(counts[std::pair(odd.label, Series::Descending)], even) << odd.label;
      }
    }
  }
}

TEST(Plan, RepsCountEachConditionsTrialsInOrder) {
  const auto plan = makePlan(designOf({3, 5, 2}), 7);
  std::map<std::string, std::int64_t> seen;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(plan[i].trial, static_cast<std::int64_t>(i) + 1);
    EXPECT_EQ(plan[i].rep, ++seen[plan[i].condition]);
  }
  EXPECT_EQ(seen, (std::map<std::string, std::int64_t>{{"c0", 3}, {"c1", 5}, {"c2", 2}}));
}

// Random counts, many of them at the edge where one condition holds half the
// trials: no repeats whenever some order allows none, and never a repeat
// while another condition is left.
TEST(Plan, NoConditionTwiceInARowWhereTheCountsAllowIt) {
  Random counts(99);
  int tight = 0;
  for (int run = 0; run < 400; ++run) {
    std::vector<std::int32_t> reps(static_cast<std::size_t>(counts.between(1, 5)));
    for (auto& r : reps) r = static_cast<std::int32_t>(counts.between(1, 9));
    const std::int32_t total = std::accumulate(reps.begin(), reps.end(), 0);
    const std::int32_t most = *std::max_element(reps.begin(), reps.end());
    const auto plan = makePlan(designOf(reps), static_cast<std::uint64_t>(run));
    ASSERT_EQ(plan.size(), static_cast<std::size_t>(total));
    if (most <= total - most + 1) {
      EXPECT_EQ(repeats(plan), 0) << orderOf(plan);
      tight += 2 * most >= total;
    } else {
      EXPECT_EQ(repeats(plan), most - (total - most) - 1) << orderOf(plan);
    }
  }
  EXPECT_GT(tight, 20) << "too few cases at the edge to test it";
}

TEST(Plan, SameSeedSamePlanOtherSeedsOtherOrders) {
  const Design d = designOf({4, 4, 4, 4, 4, 4});
  std::set<std::string> orders;
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    EXPECT_EQ(makePlan(d, seed), makePlan(d, seed));
    orders.insert(orderOf(makePlan(d, seed)));
  }
  EXPECT_EQ(orders.size(), 30u);
}

TEST(Plan, SequentialCyclesThroughTheConditionsInFileOrder) {
  Design d = designOf({2, 3, 1});
  d.order = Order::Sequential;
  EXPECT_EQ(orderOf(makePlan(d, 1)), "c0 c1 c2 c0 c1 c1 ");
}

TEST(Plan, StartSizesWrapAsTheSpinBoxesDo) {
  Design d = designOf({2});
  d.conditions[0].parameters[Parameter::ShaftLength] = 2147483647;
  d.conditions[0].parameters[Parameter::ShaftWidth] = -2147483647 - 1;
  d.adjustHeight = true;
  d.startOffsetMin = d.startOffsetMax = 1;
  for (const Trial& t : makePlan(d, 3)) {
    if (t.series == Series::Descending) {
      EXPECT_EQ(t.startLength, -2147483647 - 1);
      EXPECT_EQ(t.startHeight, -2147483647);
    } else {
      EXPECT_EQ(t.startLength, 2147483646);
      EXPECT_EQ(t.startHeight, 2147483647);
    }
  }
}

TEST(Plan, FileReadsBackExactly) {
  Design d = designOf({2, 3});
  d.conditions[0].label = "内向, \"30\"";
  d.conditions[0].block = "b, \"1\"";
  d.conditions[1].block = "b2";
  d.conditions[1].parameters[Parameter::FinAngle] = -2147483647 - 1;
  d.conditions[1].parameters[Parameter::Kind] = 3;
  d.conditions[1].parameters[Parameter::Colour] = 7;  // beyond the items: kept as its number
  d.practice = 2;
  d.testSide = TestSide::Balanced;
  d.jitterPx = 30;
  const auto plan = makePlan(d, 5);
  EXPECT_EQ(readPlan(formatPlan(plan), "p.csv"), plan);
  EXPECT_TRUE(planHeader().starts_with(
      "trial,condition,rep,series,practice,block,test_side,test_shift_x,test_shift_y,comparison_shift_x,"
      "comparison_shift_y,start_length,start_height,kind,colour,"))
      << planHeader();
}

// Kind and colour are written by the renderer's names; a version 1 plan,
// which wrote their indices, reads the same trials.
TEST(Plan, ItemsByNameAndVersionOneReadsTheSame) {
  Design d = designOf({2});
  d.conditions[0].parameters[Parameter::Kind] = 2;
  d.conditions[0].parameters[Parameter::Colour] = 3;
  const auto plan = makePlan(d, 9);
  EXPECT_NE(formatPlan(plan).find(",stacked,black,"), std::string::npos) << formatPlan(plan);
  EXPECT_EQ(readPlan(versionOneText(plan), "p.csv"), plan);
}

// Over many seeds: within each condition and series, the test is on the left
// as often as on the right (one more on a side where the count is odd); every
// shift is within the jitter and each value of the range turns up.
TEST(Plan, BalancedSidesAndJitterWithinBounds) {
  Design d = designOf({4, 5, 6});
  d.testSide = TestSide::Balanced;
  d.jitterPx = 3;
  d.practice = 3;
  std::set<std::int32_t> seen;
  std::array<int, 2> practiceSides{};
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    std::map<std::pair<std::string, Series>, int> leftMinusRight;
    for (const Trial& t : makePlan(d, seed)) {
      for (const std::int32_t v : {t.testShift.x, t.testShift.y, t.comparisonShift.x, t.comparisonShift.y}) {
        ASSERT_LE(std::abs(v), 3) << "seed " << seed;
        seen.insert(v);
      }
      if (t.practice) {
        ++practiceSides[t.testSide == Side::Left ? 0 : 1];
        continue;
      }
      leftMinusRight[{t.condition, t.series}] += t.testSide == Side::Left ? 1 : -1;
    }
    for (const auto& [group, difference] : leftMinusRight) EXPECT_LE(std::abs(difference), 1) << "seed " << seed;
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_GT(practiceSides[0], 200);
  EXPECT_GT(practiceSides[1], 200);
  for (const TestSide side : {TestSide::Left, TestSide::Right}) {
    d.testSide = side;
    d.jitterPx = 0;
    for (const Trial& t : makePlan(d, 4)) {
      EXPECT_EQ(t.testSide, side == TestSide::Left ? Side::Left : Side::Right);
      EXPECT_EQ(t.testShift, Shift{});
    }
  }
}

// Practice trials come first, numbered from 1, and leave the conditions'
// trials as they are, in the same order.
TEST(Plan, PracticeComesFirstAndLeavesTheOrderAlone) {
  Design d = designOf({3, 4});
  const auto without = makePlan(d, 11);
  d.practice = 5;
  const auto with = makePlan(d, 11);
  ASSERT_EQ(with.size(), without.size() + 5);
  std::string practiceOrder, rest;
  for (std::size_t i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].trial, std::int64_t(i) + 1);
    EXPECT_EQ(with[i].practice, i < 5);
    if (i >= 5) rest += with[i].condition + " ";
  }
  EXPECT_EQ(rest, orderOf(without));
  EXPECT_EQ(planCounts(d, with).substr(0, 26), "practice: 5 trials first\nc");
}

std::vector<std::string> blocksOf(const std::vector<Trial>& plan) {
  std::vector<std::string> blocks;
  for (const Trial& t : plan)
    if (blocks.empty() || blocks.back() != t.block) blocks.push_back(t.block);
  return blocks;
}

// Each block's trials run together, the blocks in the design's list, else in
// the file's order, else shuffled; counterbalanced, observers 1 to 6 of three
// blocks take the six rows of a balanced Latin square: each block at each
// place twice, and each block right after each other twice.
TEST(Plan, BlocksRunWholeInTheirOrder) {
  Design d = designOf({2, 2, 2, 2});
  const std::string names[] = {"b", "a", "b", "c"};
  for (std::size_t i = 0; i < 4; ++i) d.conditions[i].block = names[i];
  EXPECT_EQ(blocksOf(makePlan(d, 1)), (std::vector<std::string>{"b", "a", "c"}));
  d.blocks = {"c", "b", "a"};
  EXPECT_EQ(blocksOf(makePlan(d, 1)), d.blocks);
  d.blockOrder = BlockOrder::Random;
  std::set<std::vector<std::string>> orders;
  for (std::uint64_t seed = 0; seed < 40; ++seed) orders.insert(blocksOf(makePlan(d, seed)));
  EXPECT_EQ(orders.size(), 6u);

  d.blockOrder = BlockOrder::Counterbalanced;
  std::map<std::pair<std::string, std::size_t>, int> atPlace;
  std::map<std::pair<std::string, std::string>, int> after;
  for (const char* observer : {"S1", "S02", "S003", "p4", "5", "x6"}) {
    const auto blocks = blocksOf(makePlan(d, 1, observer));
    ASSERT_EQ(blocks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) ++atPlace[{blocks[i], i}];
    for (std::size_t i = 1; i < 3; ++i) ++after[{blocks[i - 1], blocks[i]}];
  }
  EXPECT_EQ(atPlace.size(), 9u);
  for (const auto& [place, n] : atPlace) EXPECT_EQ(n, 2);
  EXPECT_EQ(after.size(), 6u);
  for (const auto& [pair, n] : after) EXPECT_EQ(n, 2);
  EXPECT_EQ(blocksOf(makePlan(d, 1, "S07")), blocksOf(makePlan(d, 99, "S1")));
  EXPECT_EQ(blockOrderProblem(d, "S1"), "");
  EXPECT_NE(blockOrderProblem(d, "anna"), "");
  EXPECT_NE(blockOrderProblem(d, "S0"), "");
}

TEST(Plan, FileFaultsNameTheLine) {
  const std::string text = formatPlan(makePlan(designOf({2}), 5));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"trial,condition\n", "p.csv:1: the header is not that of a plan"},
      {replaced("\n2,", "\n3,"), "p.csv:3: column 'trial': trial 3 where trial 2 comes next"},
      {replaced("\n1,c0,1,", "\n1,c0,x,"), "p.csv:2: column 'rep': 'x' is not a whole number"},
      {text + "3,c0\n", "p.csv:4: 2 fields where the header has 25"},
      {replaced(",left,", ",up,"), "p.csv:2: column 'test_side': 'up' is neither left nor right"},
      {replaced(",0,,left,", ",2,,left,"), "p.csv:2: column 'practice': '2' is neither 1 nor 0"},
      {replaced(",inward,", ",sideways,"), "p.csv:2: column 'kind': 'sideways' is not a whole number"},
  };
  for (const auto& [bad, message] : cases) {
    expectInputError([&] { readPlan(bad, "p.csv"); }, message);
  }
}

}  // namespace
}  // namespace yabane::study
