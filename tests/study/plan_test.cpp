#include "plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "input_error_check.h"
#include "random.h"

namespace yabane::study {
namespace {

Design designOf(const std::vector<std::int32_t>& reps) {
  Design d;
  for (std::size_t i = 0; i < reps.size(); ++i) {
    Condition c{"c" + std::to_string(i), reps[i], {}};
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
  EXPECT_EQ(formatPlan(makePlan(d, 12345)),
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
  d.conditions[1].parameters[Parameter::FinAngle] = -2147483647 - 1;
  const auto plan = makePlan(d, 5);
  EXPECT_EQ(readPlan(formatPlan(plan), "p.csv"), plan);
  EXPECT_EQ(planHeader().substr(0, 53), "trial,condition,rep,series,start_length,start_height,");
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
      {text + "3,c0\n", "p.csv:4: 2 fields where the header has 18"},
  };
  for (const auto& [bad, message] : cases) {
    expectInputError([&] { readPlan(bad, "p.csv"); }, message);
  }
}

}  // namespace
}  // namespace yabane::study
