#include "summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "csv.h"
#include "bootstrap.h"
#include "input_error_check.h"
#include "setting_rows.h"
#include "text_table.h"

namespace yabane::study {
namespace {

constexpr double close = 1e-4;

using testing::Rows;

constexpr Series up = Series::Ascending, down = Series::Descending;

void expectInterval(const std::optional<Interval>& actual, std::optional<Interval> expected) {
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (!expected) return;
  EXPECT_NEAR(actual->low, expected->low, close);
  EXPECT_NEAR(actual->high, expected->high, close);
}

void expectValue(const std::optional<double>& actual, std::optional<double> expected) {
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (expected) {
    EXPECT_NEAR(*actual, *expected, close);
  }
}

// Practice trials are left out unless asked for: a practice setting far off
// changes nothing; asked for, it counts.
TEST(Summary, PracticeLeftOutUnlessAsked) {
  Rows data;
  data.set(198, up).set(202, down).set(300, up);
  data.rows.back().practice = true;
  EXPECT_EQ(summarise(data.rows).rows[0].nSettings, 2u);
  EXPECT_NEAR(summarise(data.rows).rows[0].psePx, 200, close);
  const Summary all = summarise(data.rows, {.practice = true});
  EXPECT_EQ(all.rows[0].nSettings, 3u);
  EXPECT_TRUE(all.options.practice);
  EXPECT_FALSE(summarise(data.rows).options.practice);
}

TEST(Summary, HandWorkedDataSet) {
  // One observer, shaft 200 px: ascending 198, 202; descending 204, 212,
  // 212, 212.
  //   n = 6, sum 1240, PSE = 206.666667; sorted 198 202 204 212 212 212,
  //   median (204 + 212) / 2 = 208.
  //   Deviations -8.667, -4.667, -2.667, 5.333 (three times): squares sum to
  //   75.111 + 21.778 + 7.111 + 3 · 28.444 = 189.333; sd = √(189.333 / 5) =
  //   6.153590; se = sd / √6 = 2.512192; t(0.975; 5) = 2.570582;
  //   interval 206.666667 ± 6.457796.
  //   CE = 6.666667 px = 3.333333 % of 200.
  //   Series: ascending mean 200, descending 210, difference -10; Welch:
  //   va = 8 / 2 = 4, vb = 16 / 4 = 4, ν = 64 / (16 / 1 + 16 / 3) = 3,
  //   t(0.975; 3) = 3.182446, se = √8: -10 ± 9.001317.
  Rows data;
  data.set(198, up).set(212, down).set(202, up).set(204, down).set(212, down).set(212, down);
  const Summary summary = summarise(data.rows);
  // One observer: its row, then the condition's ALL row of its one PSE.
  ASSERT_EQ(summary.rows.size(), 2u);
  const SummaryRow& all = summary.rows[1];
  EXPECT_EQ(all.observer, "ALL");
  EXPECT_EQ(all.nObservers, 1u);
  EXPECT_EQ(all.nSettings, 6u);
  EXPECT_NEAR(all.psePx, 206.666667, close);
  EXPECT_FALSE(all.sdPx || all.ci || all.bootstrap || all.seriesCi);
  expectValue(all.seriesDiffPx, -10);
  const SummaryRow& row = summary.rows[0];
  EXPECT_EQ(row.observer, "P");
  EXPECT_EQ(row.nSettings, 6u);
  EXPECT_EQ(row.nObservers, 1u);
  EXPECT_NEAR(row.psePx, 206.666667, close);
  EXPECT_NEAR(row.medianPx, 208, close);
  expectValue(row.sdPx, 6.153590);
  expectValue(row.sePx, 2.512192);
  expectValue(row.df, 5);
  expectInterval(row.ci, Interval{200.208870, 213.124463});
  EXPECT_NEAR(row.cePx, 6.666667, close);
  expectValue(row.cePct, 3.333333);
  expectValue(row.ascMeanPx, 200);
  expectValue(row.descMeanPx, 210);
  expectValue(row.seriesDiffPx, -10);
  expectInterval(row.seriesCi, Interval{-19.001317, -0.998683});
  expectValue(row.seriesDf, 3);
  EXPECT_EQ(row.nAsc, 2u);
  EXPECT_EQ(row.nDesc, 4u);
  EXPECT_FALSE(row.seriesObservers);
  // The bootstrap interval lies about the PSE.
  ASSERT_TRUE(row.bootstrap);
  EXPECT_LT(row.bootstrap->low, row.psePx);
  EXPECT_GT(row.bootstrap->high, row.psePx);
  EXPECT_FALSE(row.ceMm);  // no calibration
  EXPECT_FALSE(row.ceDeg);
  EXPECT_EQ(flagText(row.flags), "");
}

struct Expected {
  std::string observer;
  std::size_t n;
  double pse, median;
  std::optional<double> sd;
  std::optional<Interval> ci;
  std::optional<double> asc, desc, diff;
  std::optional<Interval> seriesCi;
};

void expectRow(const Summary& summary, const Expected& e) {
  SCOPED_TRACE(e.observer);
  const SummaryRow* row = summary.find(e.observer, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(e.observer == "ALL" ? row->nObservers : row->nSettings, e.n);
  EXPECT_NEAR(row->psePx, e.pse, close);
  EXPECT_NEAR(row->medianPx, e.median, close);
  expectValue(row->sdPx, e.sd);
  expectInterval(row->ci, e.ci);
  expectValue(row->ascMeanPx, e.asc);
  expectValue(row->descMeanPx, e.desc);
  expectValue(row->seriesDiffPx, e.diff);
  expectInterval(row->seriesCi, e.seriesCi);
}

TEST(Summary, HandWorkedCases) {
  const auto none = std::nullopt;
  struct Case {
    std::string name;
    Rows data;
    std::vector<Expected> rows;
  };
  std::vector<Case> cases;

  // One setting: no spread and no interval of any kind. With one observer
  // the ALL row holds that observer's PSE, n = 1; no series values, which
  // are of the observers with both series.
  cases.push_back({"n = 1",
                   Rows().set(203, down),
                   {{"P", 1, 203, 203, none, none, none, 203, none, none},
                    {"ALL", 1, 203, 203, none, none, none, none, none, none}}});
  EXPECT_FALSE(summarise(cases.back().data.rows).rows[0].bootstrap);

  // Ascending only: 196 and 204; sd = √32 = 5.656854, se = 4,
  // t(0.975; 1) = 12.706205: 200 ± 50.824819. No descending series, so no
  // difference.
  cases.push_back({"ascending only",
                   Rows().set(196, up).set(204, up),
                   {{"P", 2, 200, 200, 5.656854, Interval{149.175181, 250.824819}, 200, none, none, none},
                    {"ALL", 1, 200, 200, none, none, none, none, none, none}}});

  // Two observers of unequal counts. P: 196 (ascending), 204 (descending),
  // PSE 200 as above, series difference -8 (one setting each: no Welch
  // interval). Q: 205 and 215 ascending, 210 descending: PSE 210, sd 5,
  // se = 5 / √3 = 2.886751, t(0.975; 2) = 4.302653: 210 ± 12.420689;
  // ascending 210, descending 210, difference 0.
  // ALL, from the PSEs 200 and 210 (not the pooled mean of five settings,
  // 206): PSE 205, sd = √50 = 7.071068, se = 5, 205 ± 63.531024;
  // ascending (196 + 210) / 2 = 203, descending (204 + 210) / 2 = 207;
  // difference mean(-8, 0) = -4, its t interval: sd √32, se 4,
  // -4 ± 50.824819.
  Rows two;
  two.set(196, up).set(204, down).observer("Q").set(205, up).set(210, down).set(215, up);
  cases.push_back({"two observers",
                   two,
                   {{"P", 2, 200, 200, 5.656854, Interval{149.175181, 250.824819}, 196, 204, -8, none},
                    {"Q", 3, 210, 210, 5, Interval{197.579311, 222.420689}, 210, 210, 0, none},
                    {"ALL", 2, 205, 205, 7.071068, Interval{141.468976, 268.531024}, 203, 207, -4,
                     Interval{-54.824819, 46.824819}}}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Summary summary = summarise(c.data.rows);
    EXPECT_EQ(summary.rows.size(), c.rows.size());
    for (const Expected& e : c.rows) expectRow(summary, e);
  }
}

// The constant error's t intervals, which the plot draws. Two observers,
// shaft 200. P: 196 and 204, errors -4 and 4 px = -2 and 2 %: CE 0,
// sd √32 px = √8 %, se 4 px = 2 %, t(0.975; 1) = 12.706205: 0 ± 50.824819
// px, 0 ± 25.412410 %. Q: 205, 210, 215, errors 2.5, 5, 7.5 %: CE 10 px =
// 5 %, se 2.886751 px = 1.443376 %, t(0.975; 2) = 4.302653: 10 ± 12.420689
// px, 5 ± 6.210345 %. ALL, of the observers' CEs 0 and 10 px (0 and 5 %):
// 5 ± 63.531024 px, 2.5 ± 31.765512 %. A shaft of 0 has no error in %.
TEST(Summary, ConstantErrorIntervals) {
  Rows data;
  data.set(196).set(204).observer("Q").set(205).set(210).set(215);
  data.condition("zero", 0, 45, 0).set(5).set(7);  // after A by its fin angle
  const Summary summary = summarise(data.rows);
  struct Case {
    std::string observer;
    std::size_t condition;
    std::optional<Interval> px, pct;
  };
  const Case cases[] = {
      {"P", 0, Interval{-50.824819, 50.824819}, Interval{-25.412410, 25.412410}},
      {"Q", 0, Interval{-2.420689, 22.420689}, Interval{-1.210345, 11.210345}},
      {"ALL", 0, Interval{-58.531024, 68.531024}, Interval{-29.265512, 34.265512}},
      {"Q", 1, Interval{-6.706205, 18.706205}, std::nullopt},  // errors 5 and 7 px
      {"ALL", 1, std::nullopt, std::nullopt},                   // one observer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.observer + " " + std::to_string(c.condition));
    const SummaryRow* row = summary.find(c.observer, c.condition);
    ASSERT_NE(row, nullptr);
    expectInterval(row->ceCi, c.px);
    expectInterval(row->cePctCi, c.pct);
  }
  // Each setting carries its error as its data row gives it.
  const SummaryRow* q = summary.find("Q", 0);
  EXPECT_EQ(q->settings[0].errorPx, 5);
  expectValue(q->settings[0].errorPct, 2.5);
  EXPECT_FALSE(summary.find("Q", 1)->settings[0].errorPct);
}

TEST(Summary, FlagsCountButNeverRemove) {
  // Shaft 200: ±50 % is 100..300, both ends inside; 99 and 301 are outside.
  // An answer of 299 ms is fast, 300 ms is not.
  Rows data;
  data.set(100).set(300, up, 299).set(99).set(301, down, 300);
  const SummaryRow row = summarise(data.rows).rows[0];
  EXPECT_EQ(row.flags.outside, 2u);
  EXPECT_EQ(row.flags.fast, 1u);
  EXPECT_EQ(row.nSettings, 4u);
  EXPECT_NEAR(row.psePx, 200, close);  // (100 + 300 + 99 + 301) / 4: every setting counted
  const std::vector<bool> outside = {false, false, true, true};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(row.settings[i].outside, outside[i]) << i;
  EXPECT_TRUE(row.settings[1].fast);

  EXPECT_EQ(flagText({.outside = 2, .fast = 1}), "2 outside ±50 %; 1 faster than 300 ms");
  EXPECT_EQ(flagText({.fast = 3}), "3 faster than 300 ms");
  EXPECT_EQ(flagText({.outside = 1}), "1 outside ±50 %");
  EXPECT_EQ(flagText({.outside = 1, .noSpread = true, .seriesNoSpread = true, .fewForBootstrap = true}),
            "no spread; no spread in the series; no bootstrap below n = " + std::to_string(minimumBootstrapCount) +
                "; 1 outside ±50 %");
  // Across observers, the counts of all of them.
  data.observer("Q").set(400, up, 10);
  const Summary summary = summarise(data.rows);
  EXPECT_EQ(summary.find("ALL", 0)->flags.outside, 3u);
  EXPECT_EQ(summary.find("ALL", 0)->flags.fast, 2u);
}

TEST(Summary, CalibratedErrorsInMillimetresAndDegrees) {
  // 4 px per mm, 500 mm away, shaft 200 px = 50 mm. Settings 216 and 224
  // px: errors 16 and 24 px = 4 and 6 mm, CE 20 px = 5 mm. In degrees, each
  // setting's angle minus the shaft's, 2 atan(size / 1000) in degrees:
  // shaft 5.724810°, 54 mm 6.181940°, 56 mm 6.410432°; errors 0.457130° and
  // 0.685621°, mean 0.571375°.
  Rows data;
  data.pxPerMm = 4;
  data.viewingDistanceMm = 500;
  data.set(216).set(224);
  const SummaryRow row = summarise(data.rows).rows[0];
  expectValue(row.ceMm, 5);
  expectValue(row.ceDeg, 0.571375);
  // Shown to two decimals, degrees to three.
  const auto table = summaryTable(summarise(data.rows));
  EXPECT_EQ(table[0][16], "ce_mm");
  EXPECT_EQ(table[1][16], "5.00");
  EXPECT_EQ(table[0][17], "ce_deg");
  EXPECT_EQ(table[1][17], "0.571");

  // A calibration without a distance gives millimetres only; a setting
  // without a calibration leaves both out.
  data.viewingDistanceMm.reset();
  data.set(220);
  EXPECT_FALSE(summarise(data.rows).rows[0].ceDeg);
  data.pxPerMm.reset();
  data.set(220);
  EXPECT_FALSE(summarise(data.rows).rows[0].ceMm);
}

// The ALL row's series values are all over the observers with both series,
// so that its ascending mean minus its descending mean is its difference.
// P: ascending 196, 200 (198), descending 210 (210), difference -12.
// Q: ascending 204 (204), descending 200, 202 (201), difference 3.
// R: ascending only, 150 and 152: left out of every series value.
// ALL: ascending (198 + 204) / 2 = 201, descending (210 + 201) / 2 = 205.5,
// difference mean(-12, 3) = -4.5 = 201 - 205.5; the t interval of the two
// differences: sd = √(2 · 7.5²) = 10.606602, se 7.5, t(0.975; 1) =
// 12.706205: -4.5 ± 95.296536. Settings behind: 3 ascending, 3 descending.
TEST(Summary, AllRowTakesItsSeriesOverTheSameObservers) {
  Rows data;
  data.set(196, up).set(200, up).set(210, down);
  data.observer("Q").set(204, up).set(200, down).set(202, down);
  data.observer("R").set(150, up).set(152, up);
  const Summary summary = summarise(data.rows);
  const SummaryRow& all = *summary.find("ALL", 0);
  EXPECT_EQ(all.nObservers, 3u);
  EXPECT_EQ(all.nSettings, 8u);
  EXPECT_EQ(all.seriesObservers, 2u);
  EXPECT_EQ(all.nAsc, 3u);
  EXPECT_EQ(all.nDesc, 3u);
  expectValue(all.ascMeanPx, 201);
  expectValue(all.descMeanPx, 205.5);
  expectValue(all.seriesDiffPx, -4.5);
  EXPECT_NEAR(*all.ascMeanPx - *all.descMeanPx, *all.seriesDiffPx, 1e-12);
  expectValue(all.seriesDf, 1);
  expectInterval(all.seriesCi, Interval{-99.796536, 90.796536});
}

// The columns of spread, standard error and degrees of freedom, and the
// constant error's intervals in mm and degrees, on two observers at 4 px
// per mm, 500 mm away, shaft 200 px = 50 mm.
// P: 216, 224, 220: errors 16, 24, 20 px = 4, 6, 5 mm; ce 5 mm, sd 1 mm,
// se 1 / √3 = 0.577350, t(0.975; 2) = 4.302653: 5 ± 2.484138 mm.
// Q: 204, 212: PSE 208, errors 1, 3 mm: ce 2 mm.
// ALL of the PSEs 220 and 208: sd_between √72 = 8.485281, se 6, df 1,
// 214 ± 76.237230; ce_mm of 5 and 2: 3.5, sd √4.5, se 1.5, ± 19.059307.
// In degrees, 2 atan(size / 1000): shaft 50 mm 5.724810°, 55 mm 6.295908°,
// so P's middle setting is 0.571098° off.
TEST(Summary, SpreadStandardErrorAndIntervalsInMillimetresAndDegrees) {
  Rows data;
  data.pxPerMm = 4;
  data.viewingDistanceMm = 500;
  data.set(216).set(224).set(220).observer("Q").set(204).set(212);
  const Summary summary = summarise(data.rows);
  const SummaryRow& p = *summary.find("P", 0);
  expectValue(p.sdPx, 4);
  expectValue(p.sePx, 4 / std::sqrt(3.0));
  expectValue(p.df, 2);
  expectValue(p.ceMm, 5);
  expectInterval(p.ceMmCi, Interval{2.515862, 7.484138});
  ASSERT_TRUE(p.ceDegCi && p.ceDeg);
  EXPECT_LT(p.ceDegCi->low, *p.ceDeg);
  EXPECT_GT(p.ceDegCi->high, *p.ceDeg);
  EXPECT_EQ(p.settings[2].errorPx, 20);
  const SummaryRow& all = *summary.find("ALL", 0);
  expectValue(all.sdPx, std::sqrt(72.0));
  expectValue(all.sePx, 6);
  expectValue(all.df, 1);
  expectInterval(all.ci, Interval{137.762770, 290.237230});
  expectValue(all.ceMm, 3.5);
  expectInterval(all.ceMmCi, Interval{-15.559307, 22.559307});
  // In summary.csv, the ALL row's spread is in sd_between_px, the
  // observer's in sd_px.
  const auto lines = summaryLines(summary);
  EXPECT_EQ(lines[0].sdPx, p.sdPx);
  EXPECT_FALSE(lines[0].sdBetweenPx);
  EXPECT_EQ(lines[2].sdBetweenPx, all.sdPx);
  EXPECT_FALSE(lines[2].sdPx);
  EXPECT_FALSE(lines[2].medianPx);
  EXPECT_EQ(lines[2].medianBetweenPx, all.medianPx);
}

// Values all equal give no interval of zero width but the flag "no spread";
// too few values for the bootstrap give no bootstrap interval and a flag.
TEST(Summary, NoSpreadAndTooFewForTheBootstrapAreFlagged) {
  Rows data;
  for (int i = 0; i < 5; ++i) data.set(200);
  data.observer("Q");
  for (int i = 0; i < 5; ++i) data.set(200);
  const Summary flat = summarise(data.rows);
  for (const SummaryRow& row : flat.rows) {
    SCOPED_TRACE(row.observer);
    expectValue(row.sdPx, 0);
    EXPECT_FALSE(row.ci || row.bootstrap || row.ceCi || row.cePctCi);
    EXPECT_EQ(flagText(row.flags), "no spread");
  }

  // Each series without spread: the settings vary, the series' difference
  // has no interval. Two observers alike: their differences do not vary
  // either, nor do their PSEs.
  Rows series;
  series.set(198, up).set(198, up).set(210, down).set(210, down);
  series.observer("Q").set(198, up).set(198, up).set(210, down).set(210, down);
  const Summary flatSeries = summarise(series.rows);
  const SummaryRow& p = *flatSeries.find("P", 0);
  EXPECT_TRUE(p.ci);
  EXPECT_FALSE(p.seriesCi || p.seriesDf);
  expectValue(p.seriesDiffPx, -12);
  EXPECT_EQ(flagText(p.flags), "no spread in the series");
  const SummaryRow& all = *flatSeries.find("ALL", 0);
  EXPECT_FALSE(all.ci || all.seriesCi);
  EXPECT_EQ(flagText(all.flags), "no spread; no spread in the series");

  Rows few;
  for (std::size_t i = 0; i + 1 < minimumBootstrapCount; ++i) few.set(std::int32_t(200 + i));
  const SummaryRow below = summarise(few.rows).rows[0];
  EXPECT_TRUE(below.ci);
  EXPECT_FALSE(below.bootstrap);
  EXPECT_EQ(flagText(below.flags), "no bootstrap below n = " + std::to_string(minimumBootstrapCount));
  few.set(230);
  const SummaryRow enough = summarise(few.rows).rows[0];
  EXPECT_TRUE(enough.bootstrap);
  EXPECT_EQ(flagText(enough.flags), "");
  // No resamples asked for: no interval and nothing to flag.
  EXPECT_EQ(flagText(summarise(few.rows, {.bootstrapResamples = 0}).rows[0].flags), "");
}

// Rows are worked out on several threads, each drawing from its own
// generator: the summary is the same byte for byte on any number of them.
TEST(Summary, SameOnAnyNumberOfThreads) {
  Rows data;
  for (const std::string observer : {"P", "Q", "R", "S", "T"}) {
    data.observer(observer);
    for (std::int32_t angle = 15; angle <= 60; angle += 15) {
      data.condition("c" + std::to_string(angle), 0, angle);
      for (std::int32_t i = 0; i < 9; ++i) data.set(190 + (i * 7 + angle + std::int32_t(observer[0])) % 23);
    }
  }
  const std::string one = summaryCsv(summarise(data.rows, {.bootstrapResamples = 2'000, .threads = 1}));
  for (const unsigned threads : {2u, 3u, 8u})
    EXPECT_EQ(summaryCsv(summarise(data.rows, {.bootstrapResamples = 2'000, .threads = threads})), one) << threads;
}

// Two observers, three conditions given in no particular order.
Rows threeConditions() {
  Rows data;
  for (const std::string observer : {"R", "P"}) {
    data.observer(observer);
    data.condition("外向 45", 1, 45).set(190).set(194);
    data.condition("内向 15", 0, 15).set(210).set(214);
    data.condition("外向 15", 1, 15).set(195).set(199);
  }
  return data;
}

std::vector<std::string> order(const Summary& summary) {
  std::vector<std::string> names;
  for (const SummaryRow& row : summary.rows)
    names.push_back(row.observer + " " + summary.conditions[row.condition].label);
  return names;
}

TEST(Summary, RowOrderByConditionAndByObserver) {
  const Rows data = threeConditions();
  // Conditions by kind, then fin angle; observers by name.
  const Summary byCondition = summarise(data.rows);
  EXPECT_EQ(order(byCondition), (std::vector<std::string>{
                                    "P 内向 15", "R 内向 15", "ALL 内向 15",
                                    "P 外向 15", "R 外向 15", "ALL 外向 15",
                                    "P 外向 45", "R 外向 45", "ALL 外向 45"}));
  const Summary byObserver = summarise(data.rows, {.order = SummaryOrder::ByObserver});
  EXPECT_EQ(order(byObserver), (std::vector<std::string>{
                                   "P 内向 15", "P 外向 15", "P 外向 45",
                                   "R 内向 15", "R 外向 15", "R 外向 45",
                                   "ALL 内向 15", "ALL 外向 15", "ALL 外向 45"}));
  // The same numbers either way, and whatever the order of the rows read.
  std::vector<DataRow> reversed(data.rows.rbegin(), data.rows.rend());
  EXPECT_EQ(summaryCsv(summarise(reversed)), summaryCsv(byCondition));
  EXPECT_EQ(byObserver.find("R", 2)->bootstrap, byCondition.find("R", 2)->bootstrap);
}

TEST(Summary, BootstrapFollowsTheSeedOnly) {
  // Eight settings for P and 40 resamples, so that the interval's ends (the
  // smallest and largest of 40 resampled means) depend on every draw.
  Rows data;
  for (const std::int32_t px : {190, 197, 201, 204, 206, 211, 215, 222}) data.set(px);
  data.observer("Q").set(205).set(209).set(214);
  const SummaryOptions seven{.bootstrapResamples = 40, .seed = 7};
  const Summary one = summarise(data.rows, seven);
  EXPECT_EQ(summaryCsv(summarise(data.rows, seven)), summaryCsv(one));
  EXPECT_NE(summarise(data.rows, {.bootstrapResamples = 40, .seed = 8}).find("P", 0)->bootstrap,
            one.find("P", 0)->bootstrap);
  // The rows in another order (files given the other way round): each
  // observer's settings are taken in the order of session and trial.
  std::vector<DataRow> reversed(data.rows.rbegin(), data.rows.rend());
  EXPECT_EQ(summaryCsv(summarise(reversed, seven)), summaryCsv(one));
  // An observer's interval stays when another observer's data are left out.
  std::vector<DataRow> onlyP(data.rows.begin(), data.rows.begin() + 8);
  EXPECT_EQ(summarise(onlyP, seven).find("P", 0)->bootstrap, one.find("P", 0)->bootstrap);
  // No resamples, no bootstrap.
  EXPECT_FALSE(summarise(data.rows, {.bootstrapResamples = 0}).find("P", 0)->bootstrap);
}

TEST(Summary, RowsThatCannotBeSummarisedTogether) {
  struct Case {
    std::string name;
    std::function<void(std::vector<DataRow>&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"an observer named ALL", [](auto& rows) { rows[1].observer = "ALL"; },
       "session 'P_20261217T101500Z' trial 2: the observer name 'ALL' is kept for the rows across "
       "observers"},
      {"a trial twice", [](auto& rows) { rows.push_back(rows[0]); },
       "session 'P_20261217T101500Z' trial 1 appears twice (the same data file given twice?)"},
      {"a condition with two shaft lengths", [](auto& rows) { rows[1].parameters[Parameter::ShaftLength] = 201; },
       "session 'P_20261217T101500Z' trial 2: condition 'A' has other parameters than in session "
       "'P_20261217T101500Z' trial 1"},
      // What the messages quote is shown with control characters escaped.
      {"a label with an escape sequence",
       [](auto& rows) {
         rows[0].condition = rows[1].condition = "\x1b[2J";
         rows[1].parameters[Parameter::ShaftLength] = 201;
       },
       "session 'P_20261217T101500Z' trial 2: condition '\\x1b[2J' has other parameters than in session "
       "'P_20261217T101500Z' trial 1"},
      {"a session name with an escape sequence",
       [](auto& rows) {
         rows[0].session = "\x1b]0;owned\x07";
         rows.push_back(rows[0]);
       },
       "session '\\x1b]0;owned\\x07' trial 1 appears twice (the same data file given twice?)"},
  };
  for (const Case& c : cases) {
    Rows data;
    data.set(200).set(201);
    c.change(data.rows);
    try {
      summarise(data.rows);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const SummaryError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
  }
}

TEST(Summary, CsvColumnsAndEmptyCells) {
  Rows data;
  data.condition("内向, 30°").set(203, down);
  const auto records = readCsv(summaryCsv(summarise(data.rows)));
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> header = {
      "observer",       "condition",      "kind",           "fin_angle",        "shaft_length",
      "n_settings",     "n_observers",    "pse_px",         "median_px",        "median_between_px",
      "sd_px",          "sd_between_px",  "se_px",          "df",               "ci_low_px",
      "ci_high_px",     "boot_low_px",    "boot_high_px",   "ce_px",            "ce_pct",
      "ce_ci_low_pct",  "ce_ci_high_pct", "ce_mm",          "ce_ci_low_mm",     "ce_ci_high_mm",
      "ce_deg",         "ce_ci_low_deg",  "ce_ci_high_deg", "asc_mean_px",      "desc_mean_px",
      "n_asc",          "n_desc",         "series_observers", "series_diff_px", "series_df",
      "series_ci_low_px", "series_ci_high_px", "flags"};
  EXPECT_EQ(records[0].fields, header);
  // One setting of 203 against 200: the spread and every interval empty,
  // the error 3 px = 1.5 %; no calibration; only a descending series. The
  // kind by its name.
  const std::vector<std::string> row = {"P", "内向, 30°", "inward", "30", "200",
                                        "1", "1", "203", "203", "",
                                        "", "", "", "", "",
                                        "", "", "", "3", "1.5",
                                        "", "", "", "", "",
                                        "", "", "", "", "203",
                                        "0", "1", "", "", "",
                                        "", "", ""};
  EXPECT_EQ(records[1].fields, row);
  // The ALL row: the median in its own column; no observer with both
  // series, so no series values, and the count of such observers.
  std::vector<std::string> all = row;
  all[0] = "ALL";
  all[8] = "";
  all[9] = "203";
  all[29] = "";
  all[31] = "0";
  all[32] = "0";
  EXPECT_EQ(records[2].fields, all);
}

// summary.csv reads back as written: every number exactly (the shortest
// form that reads back), empty cells as none, the flags as their counts.
TEST(Summary, CsvReadsBackExactly) {
  Rows data;
  data.pxPerMm = 3.7795275590551185;
  data.viewingDistanceMm = 570;
  data.condition("内向, 30°").set(203, down).set(199, up, 120).set(401).observer("Q").set(207, down);
  data.pxPerMm.reset();
  data.condition("wide", 1, 45).set(190, up).set(211, down);
  const Summary summary = summarise(data.rows);
  const std::string csv = summaryCsv(summary);
  const auto lines = readSummaryCsv(csv, "summary.csv");
  ASSERT_EQ(lines.size(), summary.rows.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SummaryRow& row = summary.rows[i];
    const SummaryLine& line = lines[i];
    EXPECT_EQ(line.observer, row.observer);
    EXPECT_EQ(line.condition, summary.conditions[row.condition].label);
    EXPECT_EQ(line.shaftLength, summary.conditions[row.condition].parameters[Parameter::ShaftLength]);
    EXPECT_EQ(line.nSettings, row.nSettings);
    EXPECT_EQ(line.nObservers, row.nObservers);
    EXPECT_EQ(line.psePx, row.psePx);
    EXPECT_EQ(row.acrossObservers() ? line.sdBetweenPx : line.sdPx, row.sdPx);
    EXPECT_EQ(line.df, row.df);
    EXPECT_EQ(line.ciLowPx, row.ci ? std::optional(row.ci->low) : std::nullopt);
    EXPECT_EQ(line.bootHighPx, row.bootstrap ? std::optional(row.bootstrap->high) : std::nullopt);
    EXPECT_EQ(line.ceDeg, row.ceDeg);
    EXPECT_EQ(line.seriesCiHighPx, row.seriesCi ? std::optional(row.seriesCi->high) : std::nullopt);
    EXPECT_EQ(line.flags, row.flags);
  }
  EXPECT_EQ(lines, summaryLines(summary));
  EXPECT_EQ(summaryCsv(lines), csv);
  // Both kinds of flag and a degree that is not whole are in the table.
  EXPECT_EQ(summary.rows[0].flags.outside, 1u);
  EXPECT_EQ(summary.rows[0].flags.fast, 1u);
  EXPECT_TRUE(summary.rows[0].ceDeg);
}

TEST(Summary, CsvFaultsNameTheLineAndColumn) {
  Rows data;
  data.set(203).set(401, up, 120);
  const std::string good = summaryCsv(summarise(data.rows));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const std::string flags = "1 outside ±50 %; 1 faster than 300 ms";
  const std::string notFlags = " is not a list of flags as \"no spread; 2 outside ±50 %; 1 faster than 300 ms\"";
  // Two settings are too few for the bootstrap, which the flags say first.
  const std::string few = "'no bootstrap below n = " + std::to_string(minimumBootstrapCount) + "; ";
  const std::pair<std::string, std::string> cases[] = {
      {replaced(flags, "1 faster than 300 ms; 1 outside ±50 %"),
       "summary.csv:2: column 'flags': " + few + "1 faster than 300 ms; 1 outside ±50 %'" + notFlags},
      {replaced(flags, "0 outside ±50 %"), "summary.csv:2: column 'flags': " + few + "0 outside ±50 %'" + notFlags},
      {replaced(flags, "01 outside ±50 %"), "summary.csv:2: column 'flags': " + few + "01 outside ±50 %'" + notFlags},
      {replaced(flags, "99999999999999999999 outside ±50 %"),
       "summary.csv:2: column 'flags': " + few + "99999999999999999999 outside ±50 %'" + notFlags},
      {replaced(flags, "many"), "summary.csv:2: column 'flags': " + few + "many'" + notFlags},
      {replaced("\nP,A,", "\n,A,"), "summary.csv:2: column 'observer': empty"},
      {replaced(",2,1,302,", ",-2,1,302,"), "summary.csv:2: column 'n_settings': '-2' is not a whole number in range"},
      {replaced(",2,1,302,", ",2,1,nan,"), "summary.csv:2: column 'pse_px': 'nan' is not a number"},
      {replaced("P,A,inward,", "P,A,sideways,"), "summary.csv:2: column 'kind': 'sideways' is not a whole number in range"},
      {replaced("observer,", "observer_name,"),
       "summary.csv:1: the header is not that of a summary version this build reads (yabane-summary versions 1 to "
       "2): field 1 is not version 2's 'observer'"},
  };
  for (const auto& [text, message] : cases) expectInputError([&] { readSummaryCsv(text, "summary.csv"); }, message);
}

TEST(Summary, TerminalTableAlignsJapaneseLabels) {
  Rows data;
  data.condition("内向", 0, 15).set(201).set(204).condition("wide", 0, 30).set(199).set(215, up, 100);
  const std::string text = summaryText(summarise(data.rows));
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // The header, then each condition's observer row and its ALL row.
  ASSERT_EQ(lines.size(), 5u);
  // "内向" takes four columns, like "wide": the PSE column ends at the same
  // place on screen in every line, and its numbers have two decimals.
  const auto endOf = [](const std::string& line, const std::string& cell) {
    return displayWidth(line.substr(0, line.find(cell) + cell.size()));
  };
  EXPECT_EQ(endOf(lines[1], "202.50"), endOf(lines[0], "pse_px"));
  EXPECT_EQ(endOf(lines[3], "207.00"), endOf(lines[0], "pse_px"));
  EXPECT_EQ(endOf(lines[1], "内向"), endOf(lines[3], "wide"));
  EXPECT_NE(lines[3].find("1 faster than 300 ms"), std::string::npos);
  // The cells themselves, for a window.
  const auto table = summaryTable(summarise(data.rows));
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[0][7], "pse_px");
  EXPECT_EQ(table[1][7], "202.50");
  EXPECT_EQ(table[0][14], "ce_px");
  EXPECT_EQ(table[3][14], "7.00");
}

// The text table goes to a terminal: control characters are shown as \xNN
// and a label of many kilobytes is cut. The CSV keeps every byte.
TEST(Summary, TerminalTableShowsControlCharactersEscaped) {
  Rows data;
  const std::string red = "\x1b[31mred\xC2\x9B" "0m", observer = "P\x1b[2J", longLabel(100'000, 'y');
  data.observer(observer).condition(red).set(201).condition(longLabel, 0, 45).set(199);
  const Summary summary = summarise(data.rows);
  const std::string text = summaryText(summary);
  EXPECT_NE(text.find("P\\x1b[2J  \\x1b[31mred\\xc2\\x9b0m"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(256, 'y') + "… (100000 bytes)"), std::string::npos);
  EXPECT_EQ(text.find_first_of("\x1b\x9b"), std::string::npos) << text;
  EXPECT_LT(text.size(), 10'000u);

  const auto records = readCsv(summaryCsv(summary));
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[1].fields[0], observer);
  EXPECT_EQ(records[1].fields[1], red);
  EXPECT_EQ(records[3].fields[1], longLabel);
}

// No number the summary writes is infinite or NaN: an input that would make
// one is refused, naming the row and the column.
TEST(Summary, ValuesThatWouldNotBeFiniteAreRefused) {
  struct Case {
    const char* name;
    double pxPerMm;
    std::vector<std::int32_t> finals;
  };
  const Case cases[] = {
      // 59 / 1e-320 mm is beyond the largest double.
      {"a setting's error in mm", 1e-320, {141}},
      // Each error, about 1e308 mm, is finite; their sum is not.
      {"the mean of the errors in mm", 2e-299, {2'000'000'000, 2'000'000'000}},
  };
  for (const Case& c : cases) {
    Rows data;
    data.pxPerMm = c.pxPerMm;
    for (const std::int32_t final : c.finals) data.set(final);
    try {
      summarise(data.rows);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const SummaryError& e) {
      EXPECT_EQ(std::string(e.what()),
                "observer 'P', condition 'A': ce_mm is not a finite number; the px_per_mm or "
                "viewing_distance_mm of its data rows is out of range")
          << c.name;
    }
  }
}

// The README's table of summary.csv's columns lists each column written,
// in order, with its unit: a column added or renamed without its line there
// fails here.
TEST(Summary, ReadmeListsEveryColumnWithItsUnit) {
  std::ifstream readme(YABANE_README);
  ASSERT_TRUE(readme) << YABANE_README;
  std::vector<std::pair<std::string, std::string>> listed;
  bool inSection = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("**Summary** (`summary --out`)")) inSection = true;
    if (inSection && line.starts_with("Version 1 wrote")) break;
    if (!inSection || !line.starts_with("| `")) continue;
    const std::size_t nameEnd = line.find('`', 3);
    const std::size_t unitEnd = line.find(" |", nameEnd + 4);
    listed.emplace_back(line.substr(3, nameEnd - 3), line.substr(nameEnd + 4, unitEnd - nameEnd - 4));
  }
  std::vector<std::pair<std::string, std::string>> written;
  for (const SummaryColumnInfo& c : summaryColumnInfo()) written.emplace_back(c.name, c.unit);
  EXPECT_EQ(listed, written);
}

TEST(Summary, DisplayWidth) {
  struct Case {
    std::string text;
    std::size_t width;
  };
  for (const auto& [text, width] : {Case{"", 0}, Case{"abc", 3}, Case{"内向 30°", 8}, Case{"ｱｲ", 2},
                                    Case{"ＡＢ", 4}, Case{"か\u3099", 2}, Case{"e\u0301", 1}, Case{"\xff", 1}}) {
    EXPECT_EQ(displayWidth(text), width) << text;
  }
}

}  // namespace
}  // namespace yabane::study
