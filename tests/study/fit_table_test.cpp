// The counts table's reader and the table of psychometric fits: where bad
// input is named, how rows merge, the constant error in mm and degrees, the
// groups that cannot be fitted, and the same bytes on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "choice_tracks.h"
#include "counts_table.h"
#include "csv.h"
#include "fit_file.h"
#include "fit_table.h"
#include "input_error.h"

namespace yabane::study {
namespace {

TEST(CountsTable, ReadsColumnsInAnyOrderWithOrWithoutNames) {
  const auto rows = readCountsTable("k,condition,level,n\r\n3,A,-2.5,10\n10,\"B\nC\",4,10\n", "t.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].observer, "");
  EXPECT_EQ(rows[0].condition, "A");
  EXPECT_EQ(rows[0].counts.level, -2.5);
  EXPECT_EQ(rows[0].counts.n, 10);
  EXPECT_EQ(rows[0].counts.k, 3);
  EXPECT_EQ(rows[1].condition, "B\nC");
  EXPECT_EQ(rows[1].line, 3u);
  EXPECT_EQ(rows[1].counts.k, 10);
  EXPECT_TRUE(isCountsHeader({"observer", "n", "level", "k"}));
  EXPECT_FALSE(isCountsHeader({"level", "n", "correct"}));
}

TEST(CountsTable, BadInputNamesFileLineAndColumn) {
  const std::pair<std::string, std::string> cases[] = {
      {"level,n,k\n10,5,6\n", "t.csv:2: column 'k': '6' is not a count from 0 to n (5)"},
      {"level,n,k\n10,5,-1\n", "t.csv:2: column 'k': '-1' is not a count from 0 to n (5)"},
      {"level,n,k\n10,5,1.5\n", "t.csv:2: column 'k': '1.5' is not a whole number in range"},
      {"level,n,k\n10,0,0\n", "t.csv:2: column 'n': '0' is not a number of trials above 0"},
      {"level,n,k\n10,-4,0\n", "t.csv:2: column 'n': '-4' is not a number of trials above 0"},
      {"level,n,k\n10,2.5,1\n", "t.csv:2: column 'n': '2.5' is not a whole number in range"},
      {"level,n,k\n10,5,1\ninf,5,1\n", "t.csv:3: column 'level': 'inf' is not a number"},
      {"level,n,k\nnan,5,1\n", "t.csv:2: column 'level': 'nan' is not a number"},
      {"level,n,k\n1e999,5,1\n", "t.csv:2: column 'level': '1e999' is not a number"},
      {"k,n,level\n1,5,\n", "t.csv:2: column 'level': '' is not a number"},
      {"level,n\n10,5\n",
       "t.csv:1: no column 'k': a counts table has the columns level, n and k, and optionally observer and condition"},
      {"level,n,k,obsever\n10,5,1,P\n",
       "t.csv:1: column 'obsever': not a column of a counts table: a counts table has the columns level, n and k, and "
       "optionally observer and condition"},
      {"level,n,k,n\n10,5,1,5\n", "t.csv:1: column 'n': this column stands twice in the header"},
      {"observer,level,n,k\nP,1,5,1\nALL,2,5,1\n",
       "t.csv:3: column 'observer': the observer name 'ALL' is kept for the rows across observers"},
      {"condition,level,n,k\n\"A\nB\",1,5,1\n,2,5,1\n", "t.csv:4: column 'condition': empty"},
      {"level,n,k\n10,5\n", "t.csv:2: 2 fields where the header has 3"},
      {"level,n,k\n10,5,\"1\n", "t.csv:2: "},
  };
  for (const auto& [text, message] : cases) {
    try {
      readCountsTable(text, "t.csv");
      ADD_FAILURE() << text << " was read";
    } catch (const InputError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(message)) << text << "\n" << e.what();
    }
  }
}

FitInput countsInput(std::string_view text) {
  FitInput input;
  for (const CountsRow& row : readCountsTable(text, "t.csv")) input.add(row);
  return input;
}

// Two observers, two conditions, graded answers at five levels.
constexpr std::string_view twoByTwo =
    "observer,condition,level,n,k\n"
    "P,A,80,20,2\nP,A,90,20,6\nP,A,100,20,11\nP,A,110,20,15\nP,A,120,20,19\n"
    "Q,A,80,20,1\nQ,A,90,20,3\nQ,A,100,20,8\nQ,A,110,20,14\nQ,A,120,20,18\n"
    "P,B,80,20,4\nP,B,90,20,9\nP,B,100,20,12\nP,B,110,20,17\nP,B,120,20,20\n"
    "Q,B,80,20,3\nQ,B,90,20,7\nQ,B,100,20,13\nQ,B,110,20,16\nQ,B,120,20,19\n";

TEST(FitTable, RowsOfOneLevelMergeFromAnyRow) {
  // P's 11 of 20 at 100 split into 4 of 8 and 7 of 12, in another order.
  std::string split(twoByTwo);
  split.replace(split.find("P,A,100,20,11\n"), 14, "");
  split += "P,A,100,8,4\nP,A,100,12,7\n";
  const FitTableOptions options{.resamples = 30};
  EXPECT_EQ(fitCsv(fitTable(countsInput(split), options)), fitCsv(fitTable(countsInput(twoByTwo), options)));
  const FitTable table = fitTable(countsInput(split), options);
  const FitRow* p = table.find("P", 0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->counts.size(), 5u);
  EXPECT_EQ(p->counts[2].n, 20);
  EXPECT_EQ(p->counts[2].k, 11);
  EXPECT_EQ(p->nTrials, 100);
}

TEST(FitTable, SameBytesOnOneThreadAndOnSeveral) {
  const FitInput input = countsInput(twoByTwo);
  FitTableOptions options{.resamples = 40, .seed = 7};
  options.threads = 1;
  const std::string one = fitCsv(fitTable(input, options));
  options.threads = 3;
  EXPECT_EQ(fitCsv(fitTable(input, options)), one);
  options.seed = 8;
  EXPECT_NE(fitCsv(fitTable(input, options)), one);
}

TEST(FitTable, OrderByConditionOrByObserver) {
  const FitInput input = countsInput(twoByTwo);
  const auto order = [&](SummaryOrder o) {
    const FitTable table = fitTable(input, {.resamples = 0, .order = o});
    std::vector<std::string> rows;
    for (const FitRow& r : table.rows) rows.push_back(r.observer + table.conditions[r.condition].label);
    return rows;
  };
  EXPECT_EQ(order(SummaryOrder::ByCondition), (std::vector<std::string>{"PA", "QA", "ALLA", "PB", "QB", "ALLB"}));
  EXPECT_EQ(order(SummaryOrder::ByObserver), (std::vector<std::string>{"PA", "PB", "QA", "QB", "ALLA", "ALLB"}));
}

// The constant error in mm and degrees: the mean over the trials of the
// PSE's error converted by each trial's calibration.
TEST(FitTable, ConstantErrorInEachTrialsUnits) {
  Parameters parameters;
  parameters[Parameter::ShaftLength] = 200;
  FitInput input;
  const int levels[] = {180, 190, 200, 210, 220, 230};
  const int longer[] = {1, 3, 6, 11, 15, 18};  // of 20 at each level
  for (std::size_t l = 0; l < 6; ++l)
    for (int t = 0; t < 20; ++t) {
      // Half the trials at 4 px/mm from 500 mm, half at 2 px/mm from 1000 mm.
      const bool first = t % 2 == 0;
      input.addTrial("P", "A", parameters, levels[l], t < longer[l], first ? 4.0 : 2.0, first ? 500.0 : 1000.0,
                     Message("trial"));
    }
  const FitTable table = fitTable(input, {.resamples = 0});
  const FitRow& row = table.rows.front();
  ASSERT_TRUE(row.fit);
  EXPECT_EQ(row.nTrials, 120);
  const double pse = row.psePx, ce = pse - 200;
  EXPECT_GT(ce, 5);  // fewer than half the answers "longer" up to 210
  EXPECT_DOUBLE_EQ(*row.cePx, ce);
  EXPECT_DOUBLE_EQ(*row.cePct, ce / 2);
  EXPECT_NEAR(*row.ceMm, (ce / 4 + ce / 2) / 2, 1e-12);
  const auto deg = [](double mm, double distance) { return 2 * std::atan(mm / (2 * distance)) * 180 / std::numbers::pi; };
  EXPECT_NEAR(*row.ceDeg, (deg(pse / 4, 500) - deg(50, 500) + deg(pse / 2, 1000) - deg(100, 1000)) / 2, 1e-12);
  // One trial without a calibration: no value in mm or degrees.
  input.addTrial("P", "A", parameters, 200, true, std::nullopt, std::nullopt, Message("trial"));
  const FitTable withoutTable = fitTable(input, {.resamples = 0});
  const FitRow& without = withoutTable.rows.front();
  EXPECT_TRUE(without.cePx);
  EXPECT_FALSE(without.ceMm);
  EXPECT_FALSE(without.ceDeg);
  // A counts table has no shaft: no constant error at all.
  const FitTable counts = fitTable(countsInput(twoByTwo), {.resamples = 0});
  EXPECT_FALSE(counts.rows.front().cePx);
}

TEST(FitTable, GroupsThatCannotBeFittedAreNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"observer,condition,level,n,k\nP,A,1,5,2\nP,A,2,5,3\nQ,A,1,5,2\nQ,A,1,5,3\n",
       "observer 'Q', condition 'A': 1 level; a psychometric function needs at least two different levels"},
      {"level,n,k\n0,5,2\n2,5,3\n", "observer '', condition '': the level 0 is not above 0, as the Weibull needs"},
  };
  FitTableOptions weibull{.resamples = 0};
  weibull.fit.sigmoid = Sigmoid::Weibull;
  for (const auto& [text, message] : cases) {
    try {
      fitTable(countsInput(text), weibull);
      ADD_FAILURE() << text;
    } catch (const FitTableError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // Options no fit can take, named with the first row.
  FitTableOptions lapse{.resamples = 0};
  lapse.fit.lapse = 0.7;
  try {
    fitTable(countsInput(twoByTwo), lapse);
    ADD_FAILURE() << "a lapse rate of 0.7 was taken";
  } catch (const FitTableError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("observer 'P', condition 'A': ")) << e.what();
  }
  Parameters a, b;
  b[Parameter::ShaftLength] = 300;
  FitInput input;
  input.addTrial("P", "A", a, 1, true, {}, {}, Message("trial 1"));
  EXPECT_THROW(input.addTrial("P", "A", b, 1, true, {}, {}, Message("trial 2")), FitTableError);
  EXPECT_THROW(input.addTrial("ALL", "B", b, 1, true, {}, {}, Message("trial 3")), FitTableError);
}

// fit.csv reads back as it was written, every row and cell; a cell that
// fit would not write is refused naming the file, line and column, and a
// header of a later version naming the format.
TEST(FitFile, ReadsBackWhatFitWritesAndNamesFaults) {
  FitInput input;
  for (const char* observer : {"P", "Q"})
    for (int i = 0; i < 4; ++i) input.add(CountsRow{observer, "A", {double(i), 10, observer[0] == 'P' ? 3 * i : 1 + 2 * i}, 2});
  const FitTable table = fitTable(input, {.resamples = 20});
  const std::string text = fitCsv(table);
  const std::vector<FitLine> lines = readFitCsv(text, "fit.csv");
  ASSERT_EQ(lines.size(), table.rows.size());
  for (std::size_t r = 0; r < lines.size(); ++r) EXPECT_EQ(lines[r], fitLine(table, table.rows[r])) << r;
  EXPECT_EQ(lines[2].observer, "ALL");
  EXPECT_FALSE(lines[2].nLevels);
  EXPECT_EQ(lines[0].psePx, table.rows[0].psePx);  // the shortest text that reads back as the same double
  EXPECT_EQ(fitCsv(lines), text);

  // Line 2's cell of a column replaced.
  const auto withCell = [&](std::string_view column, const std::string& value) {
    std::vector<CsvRecord> records = readCsv(text);
    const auto at = std::size_t(std::ranges::find(records[0].fields, column) - records[0].fields.begin());
    records[1].fields.at(at) = value;
    std::string changed;
    for (const CsvRecord& r : records) changed += csvLine(r.fields);
    return changed;
  };
  const std::pair<std::string, std::string> faults[] = {
      {withCell("model", "probit"), "fit.csv:2: column 'model': 'probit' is not normal, logistic or weibull"},
      {withCell("flags", "lapse at its bound; no spread"), "fit.csv:2: column 'flags': 'lapse at its bound; no spread'"},
      {withCell("flags", "no spread; "), "fit.csv:2: column 'flags': 'no spread; '"},
      {withCell("flags", "no spreads"), "fit.csv:2: column 'flags': 'no spreads'"},
      {withCell("pse_px", ""), "fit.csv:2: column 'pse_px': "},
      {withCell("n_levels", "4.5"), "fit.csv:2: column 'n_levels': '4.5' is not a whole number in range"},
      {withCell("deviance_p", "nan"), "fit.csv:2: column 'deviance_p': "},
      {"observer,condition,extra\n", "fit.csv:1: the header is not that of a table of psychometric fits version "
                                      "this build reads (yabane-fit version 1)"},
  };
  for (const auto& [changed, message] : faults) {
    try {
      readFitCsv(changed, "fit.csv");
      ADD_FAILURE() << "read: " << message;
    } catch (const InputError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(message)) << e.what();
    }
  }
  // Flags in their order read.
  EXPECT_NO_THROW(readFitCsv(withCell("flags", "no spread; lapse at its bound"), "fit.csv"));
}

// The tracks of adaptive procedures: each staircase its own track, its
// trials numbered among all the observer's trials of the condition (the
// other staircase's and constant-stimuli trials too) in the order of
// session and trial, whatever order the rows came in; levels as the fit
// takes them (shaft + offset), answers and reversals as the rows have them.
TEST(ChoiceTracks, NumberedWithinTheObserversConditionInOrder) {
  Parameters parameters;
  parameters[Parameter::ShaftLength] = 150;
  const auto row = [&](std::string observer, std::string session, std::int64_t trial, std::string condition,
                       Procedure procedure, std::int32_t staircase, std::int32_t offset, bool longer, bool reversal) {
    ChoiceRow r;
    r.observer = observer, r.session = session, r.trial = trial, r.condition = condition;
    r.procedure = procedure, r.staircase = staircase, r.offsetPx = offset, r.parameters = parameters;
    r.comparisonSide = Side::Left, r.response = longer ? Side::Left : Side::Right, r.reversal = reversal;
    return r;
  };
  ChoiceTracks tracks;
  // Session b after session a; rows given out of order.
  tracks.add(row("P", "P_b", 1, "A", Procedure::Staircase, 2, -4, true, true));
  tracks.add(row("P", "P_a", 3, "A", Procedure::Staircase, 1, 8, true, false));
  tracks.add(row("P", "P_a", 1, "A", Procedure::Staircase, 1, 12, true, false));
  tracks.add(row("P", "P_a", 2, "A", Procedure::Staircase, 2, -12, false, false));
  tracks.add(row("P", "P_a", 4, "B", Procedure::Constant, 0, 0, true, false));
  tracks.add(row("P", "P_a", 5, "A", Procedure::Constant, 0, 0, true, false));
  tracks.add(row("Q", "Q_a", 1, "A", Procedure::Quest, 0, 3, false, false));
  const std::vector<ChoiceTrack> got = tracks.tracks();
  ASSERT_EQ(got.size(), 3u);
  const auto points = [](const ChoiceTrack& t) {
    std::vector<std::tuple<std::size_t, double, bool, bool>> p;
    for (const TrackPoint& x : t.points) p.emplace_back(x.trial, x.levelPx, x.longer, x.reversal);
    return p;
  };
  using P = std::vector<std::tuple<std::size_t, double, bool, bool>>;
  EXPECT_EQ(got[0].observer + got[0].condition + std::to_string(got[0].staircase), "PA1");
  EXPECT_EQ(points(got[0]), (P{{1, 162, true, false}, {3, 158, true, false}}));
  EXPECT_EQ(got[1].observer + got[1].condition + std::to_string(got[1].staircase), "PA2");
  EXPECT_EQ(points(got[1]), (P{{2, 138, false, false}, {5, 146, true, true}}));  // after the constant trial 4
  EXPECT_EQ(got[2].procedure, Procedure::Quest);
  EXPECT_EQ(points(got[2]), (P{{1, 153, false, false}}));
}

}  // namespace
}  // namespace yabane::study
