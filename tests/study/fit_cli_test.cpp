// Runs the built yabane-study fit as a script would, on counts tables and
// data files written in a test directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "choice_file.h"
#include "counts_table.h"
#include "csv.h"
#include "fit_table.h"
#include "program.h"
#include "psychometric_fit.h"
#include "setting_rows.h"
#include "table.h"

namespace yabane::study {
namespace {

using testing_io::Outcome;
using testing_io::TempDir;

// Copies the bytes readFile returns into a string, one char per byte, so file contents can be
// compared with program output.
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Observer P's answers about 100: of 20 trials at 80, 90, ..., 120, 2, 5, 10,
// 15 and 18 "longer", symmetric about 100 (k at 100 + d is n - k at 100 -
// d), so that a fit with γ = λ puts the PSE at 100; Q's the same about 104,
// R's about 108. Condition B: P and Q, asymmetric.
std::string symmetric(const std::string& observer, const std::string& condition, int centre) {
  std::string rows;
  // With centre 104, for example, i = 0..4 gives levels 84, 94, 104, 114 and 124, each with n =
  // 20.
  const int k[] = {2, 5, 10, 15, 18};
  for (int i = 0; i < 5; ++i)
    rows += observer + "," + condition + "," + std::to_string(centre - 20 + 10 * i) + ",20," + std::to_string(k[i]) + "\n";
  return rows;
}

// Rows run by condition, then observer: P, Q and R in A, then P and Q in B. A holds 3 × 100 = 300
// trials and B 100 + 50 = 150, which gives the 450 the summary line reports.
const std::string countsTable = "observer,condition,level,n,k\n" + symmetric("P", "A", 100) + symmetric("Q", "A", 104) +
                                symmetric("R", "A", 108) +
                                "P,B,80,20,3\nP,B,90,20,9\nP,B,100,20,12\nP,B,110,20,17\nP,B,120,20,20\n"
                                "Q,B,80,10,1\nQ,B,90,10,2\nQ,B,100,10,6\nQ,B,110,10,7\nQ,B,120,10,10\n";

class FitCli : public ::testing::Test {
 protected:
  // Every test starts with counts.csv written, which is why each directory listing below includes
  // it.
  void SetUp() override { write("counts.csv", countsTable); }

  Outcome run(std::vector<std::string> args) {
    // Puts the built program's path and the fit subcommand in front, so tests pass only fit's own
    // arguments; the program is run with the temp directory's path, and tests name files relative
    // to it.
    args.insert(args.begin(), {YABANE_STUDY, "fit"});
    return testing_io::runProgram(args, dir.path());
  }
  void write(const std::string& name, const std::string& content) {
    testing_io::writeFile(dir / name, {content.begin(), content.end()});
  }
  std::string read(const std::string& name) const { return text(testing_io::readFile(dir / name)); }

  TempDir dir;
};

// The table's cells by column name.
struct Table {
  // The first record is the header, so data rows start at index 1 and rows() leaves the header
  // out.
  explicit Table(const std::string& csv) : records(readCsv(csv)) {}
  const std::string& cell(std::size_t row, std::string_view column) const {
    const auto& header = records.front().fields;
    // Looks the column up in the header on each call; a name missing from the header yields the
    // header's size as the index, past every field of the row.
    return records.at(row).fields.at(std::size_t(std::ranges::find(header, column) - header.begin()));
  }
  // Used where a test compares within a tolerance rather than as printed text.
  double number(std::size_t row, std::string_view column) const { return readNumber(cell(row, column)); }
  std::size_t rows() const { return records.size() - 1; }
  std::vector<CsvRecord> records;
};

TEST_F(FitCli, TableOfEachObserverAndTheRowAcrossThem) {
  // 100 resamples keep the run short while still giving intervals to check against each fit.
  const Outcome outcome = run({"counts.csv", "--bootstrap", "100"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The summary goes to standard error, so standard output holds only the table.
  EXPECT_EQ(outcome.err, "450 trials; 3 observers; 2 conditions; model normal; bootstrap of 100 resamples, seed 1\n");
  const Table table(outcome.out);
  EXPECT_EQ(table.records.front().fields, fitColumnNames());
  EXPECT_EQ(fitColumnNames(),
            (std::vector<std::string>{"observer", "condition", "n_trials", "n_levels", "model", "alpha", "beta", "guess",
                                      "lapse", "pse_px", "pse_ci_low", "pse_ci_high", "jnd_px", "jnd_ci_low",
                                      "jnd_ci_high", "ce_px", "ce_pct", "ce_mm", "ce_deg", "log_likelihood",
                                      "deviance", "deviance_p", "flags"}));
  // Seven rows: one for each observer in each condition (five), plus an ALL row after each
  // condition's observers.
  ASSERT_EQ(table.rows(), 7u);
  const std::string order[][2] = {{"P", "A"}, {"Q", "A"}, {"R", "A"}, {"ALL", "A"}, {"P", "B"}, {"Q", "B"}, {"ALL", "B"}};
  for (std::size_t r = 1; r <= 7; ++r) {
    EXPECT_EQ(table.cell(r, "observer"), order[r - 1][0]);
    EXPECT_EQ(table.cell(r, "condition"), order[r - 1][1]);
    EXPECT_EQ(table.cell(r, "model"), "normal");
    // For counts-table input the four constant-error columns stay empty; the forced-choice test
    // below fills them.
    EXPECT_EQ(table.cell(r, "ce_px") + table.cell(r, "ce_pct") + table.cell(r, "ce_mm") + table.cell(r, "ce_deg"), "");
  }
  // Each observer's numbers are fitPsychometric's on the same counts (the
  // plumbing, not the maths: psychometric_fit_test has those).
  const auto counts = readCountsTable(countsTable, "counts.csv");
  // Table rows of the five single-observer fits; row 4 is A's ALL row and is checked apart.
  const std::size_t row[] = {1, 2, 3, 5, 6};
  const std::string who[][2] = {{"P", "A"}, {"Q", "A"}, {"R", "A"}, {"P", "B"}, {"Q", "B"}};
  for (std::size_t i = 0; i < 5; ++i) {
    std::vector<LevelCounts> cell;
    for (const CountsRow& c : counts)
      if (c.observer == who[i][0] && c.condition == who[i][1]) cell.push_back(c.counts);
    const PsychometricFit fit = fitPsychometric(cell, {});
    // Comparing text checks that the CLI prints exactly formatNumber of the same fit, not merely a
    // close value.
    EXPECT_EQ(table.cell(row[i], "pse_px"), formatNumber(fit.pse)) << i;
    EXPECT_EQ(table.cell(row[i], "jnd_px"), formatNumber(fit.jnd)) << i;
    EXPECT_EQ(table.cell(row[i], "alpha"), formatNumber(fit.parameters.alpha)) << i;
    // With default options guess equals lapse; GuessAndLapseOptions covers the rules.
    EXPECT_EQ(table.cell(row[i], "lapse"), table.cell(row[i], "guess")) << i;
    EXPECT_EQ(table.cell(row[i], "deviance"), formatNumber(fit.deviance)) << i;
    EXPECT_EQ(table.cell(row[i], "n_levels"), "5");
    // The bootstrap ends depend on the resampling, so they are only checked to enclose the point
    // estimate.
    EXPECT_LT(table.number(row[i], "pse_ci_low"), fit.pse);
    EXPECT_GT(table.number(row[i], "pse_ci_high"), fit.pse);
    EXPECT_LT(table.number(row[i], "jnd_ci_low"), fit.jnd);
    EXPECT_GT(table.number(row[i], "jnd_ci_high"), fit.jnd);
  }
  // The symmetric observers' PSEs are 100, 104 and 108; across them the mean
  // 104, SD 4 (deviations -4, 0, 4: sqrt(32 / 2)), SE 4 / sqrt(3) =
  // 2.3094, t(0.975; 2) = 4.302653 (a table of Student's t), half-width
  // 9.93655: the interval 94.0634 to 113.9366.
  EXPECT_NEAR(table.number(1, "pse_px"), 100, 1e-3);
  EXPECT_NEAR(table.number(2, "pse_px"), 104, 1e-3);
  EXPECT_NEAR(table.number(3, "pse_px"), 108, 1e-3);
  // Row 4, A's ALL row, is the mean of the three observers' PSEs, not a fit to pooled counts.
  EXPECT_NEAR(table.number(4, "pse_px"), 104, 1e-3);
  // The wider tolerance allows for each fitted PSE being only within 1e-3 of 100, 104 or 108.
  EXPECT_NEAR(table.number(4, "pse_ci_low"), 94.063449, 2e-3);
  EXPECT_NEAR(table.number(4, "pse_ci_high"), 113.936551, 2e-3);
  // And from the three PSEs as printed, to the last digits.
  const double pses[] = {table.number(1, "pse_px"), table.number(2, "pse_px"), table.number(3, "pse_px")};
  const double mean = (pses[0] + pses[1] + pses[2]) / 3;
  double squares = 0;
  for (const double p : pses) squares += (p - mean) * (p - mean);
  // Rebuilds the interval from the printed PSEs: sample SD with divisor n − 1 = 2, over sqrt(3),
  // times the t quantile for 2 degrees of freedom, so the tolerances below can be tight.
  const double half = 4.302652729749464 * std::sqrt(squares / 2) / std::sqrt(3.0);
  EXPECT_NEAR(table.number(4, "pse_px"), mean, 1e-12);
  EXPECT_NEAR(table.number(4, "pse_ci_low"), mean - half, 1e-9);
  EXPECT_NEAR(table.number(4, "pse_ci_high"), mean + half, 1e-9);
  // An ALL row's JND is likewise the plain mean of its observers' JNDs.
  EXPECT_NEAR(table.number(4, "jnd_px"), (table.number(1, "jnd_px") + table.number(2, "jnd_px") + table.number(3, "jnd_px")) / 3, 1e-12);
  // What an ALL row leaves empty.
  for (const std::string_view column : {"n_levels", "alpha", "beta", "guess", "lapse", "log_likelihood", "deviance",
                                        "deviance_p"})
    EXPECT_EQ(table.cell(4, column), "") << column;
  // An ALL row's trials are its observers' sum: 3 observers × 5 levels × 20 = 300.
  EXPECT_EQ(table.cell(4, "n_trials"), "300");
}

TEST_F(FitCli, SeedAndBootstrapDecideTheIntervals) {
  // With no --seed the summary reports seed 1, so first and again must match byte for byte.
  const Outcome first = run({"counts.csv", "--bootstrap", "60"});
  const Outcome again = run({"counts.csv", "--bootstrap", "60", "--seed", "1"});
  const Outcome seeded = run({"counts.csv", "--bootstrap", "60", "--seed", "2"});
  const Outcome more = run({"counts.csv", "--bootstrap", "120"});
  const Outcome none = run({"counts.csv", "--bootstrap", "0"});
  for (const Outcome* o : {&first, &again, &seeded, &more, &none}) ASSERT_EQ(o->status, 0) << o->err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_NE(seeded.out, first.out);
  // Changing only the number of resamples changes the output, so the intervals depend on it as
  // well as on the seed.
  EXPECT_NE(more.out, first.out);
  const Table a(first.out), b(seeded.out), c(more.out), d(none.out);
  for (std::size_t r = 1; r <= a.rows(); ++r) {
    // Only the intervals change.
    for (const std::string_view column : {"pse_px", "jnd_px", "alpha", "deviance"})
      EXPECT_EQ(a.cell(r, column), b.cell(r, column)) << column;
    // ALL rows are skipped, since their intervals come from the observers' PSEs, not from
    // resampling, and the checks below would not hold for them.
    if (a.cell(r, "observer") == "ALL") continue;
    EXPECT_NE(a.cell(r, "pse_ci_low"), b.cell(r, "pse_ci_low")) << r;
    EXPECT_NE(a.cell(r, "jnd_ci_high"), c.cell(r, "jnd_ci_high")) << r;
    // --bootstrap 0 leaves every single-observer interval cell empty rather than writing a number.
    for (const std::string_view column : {"pse_ci_low", "pse_ci_high", "jnd_ci_low", "jnd_ci_high"})
      EXPECT_EQ(d.cell(r, column), "") << column;
  }
}

TEST_F(FitCli, WritesTheTableAndThePlotOnlyWhereAsked) {
  const Outcome outcome = run({"counts.csv", "--bootstrap", "20", "--out", "fit.csv", "--plot", "fit.png", "--by",
                               "observer", "--model", "logistic"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // With --out the table goes to the file and standard output stays empty.
  EXPECT_EQ(outcome.out, "");
  // Without --seed both runs use seed 1, so even the bootstrap columns of the file must equal the
  // printed table.
  EXPECT_EQ(read("fit.csv"), run({"counts.csv", "--bootstrap", "20", "--by", "observer", "--model", "logistic"}).out);
  const Table table(read("fit.csv"));
  // --by observer puts rows in observer order, so P's two conditions come before Q's.
  EXPECT_EQ(table.cell(1, "observer") + table.cell(2, "observer") + table.cell(3, "observer"), "PPQ");
  EXPECT_EQ(table.cell(1, "model"), "logistic");
  // The file starts with the PNG signature, so the .png extension of --plot picks the format.
  EXPECT_TRUE(read("fit.png").starts_with("\x89PNG\r\n\x1a\n"));
  // No other file appears, so the program writes only where asked and leaves nothing else behind.
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"counts.csv", "fit.csv", "fit.png"}));
}

// --guess fixes γ (λ then free), --lapse fixes λ or frees it.
TEST_F(FitCli, GuessAndLapseOptions) {
  // Runs without bootstrap to keep it fast and returns the first row's guess and lapse as parsed
  // numbers.
  const auto fitted = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"counts.csv", "--bootstrap", "0"});
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const Table table(outcome.out);
    return std::pair(table.number(1, "guess"), table.number(1, "lapse"));
  };
  // Fixed rates come back exactly, so EXPECT_EQ on doubles holds: the printed 0.1 parses to the
  // same double.
  EXPECT_EQ(fitted({"--guess", "0.1"}).first, 0.1);
  // A fixed lapse without --guess also sets guess to it; adding --guess 0 below breaks that tie.
  EXPECT_EQ(fitted({"--lapse", "0"}), std::pair(0.0, 0.0));
  EXPECT_EQ(fitted({"--lapse", "0.02"}), std::pair(0.02, 0.02));
  EXPECT_EQ(fitted({"--lapse", "0.02", "--guess", "0"}), std::pair(0.0, 0.02));
  // --max-lapse bounds a free lapse, so the fitted value is only checked to stay at or under it.
  const auto [guess, lapse] = fitted({"--lapse", "free", "--guess", "0.05", "--max-lapse", "0.01"});
  EXPECT_EQ(guess, 0.05);
  EXPECT_LE(lapse, 0.01);
  // Without --guess, free and equal give the same fit, as the help text says.
  EXPECT_EQ(fitted({"--lapse", "free"}), fitted({"--lapse", "equal"}));
}

TEST_F(FitCli, BadInputExitsWithTwoAndWritesNothing) {
  const std::pair<std::string, std::string> files[] = {
      {"k.csv", "level,n,k\n1,5,6\n2,5,1\n"},
      {"n0.csv", "level,n,k\n1,0,0\n2,5,1\n"},
      {"neg.csv", "level,n,k\n1,5,-2\n2,5,1\n"},
      {"half.csv", "level,n,k\n1,5,1\n2,5.5,1\n"},
      {"inf.csv", "level,n,k\ninf,5,1\n2,5,1\n"},
      {"nok.csv", "level,n,correct\n1,5,1\n"},
      {"one.csv", "observer,condition,level,n,k\nP,A,1,5,1\nP,A,2,5,3\nQ,A,1,5,1\n"},
      {"zero.csv", "level,n,k\n0,5,1\n2,5,3\n"},
  };
  // Gives an adjustment data file of observer P, a file of the other kind that fit must refuse.
  testing::Rows adjustment;
  adjustment.set(196).set(204);
  // Writes every input up front and records the expected listing, so each case can check it left
  // no file behind.
  const std::set<std::string> before = [&] {
    std::set<std::string> names = {"counts.csv", "adjustment.csv"};
    for (const auto& [name, content] : files) names.insert(name), write(name, content);
    write("adjustment.csv", adjustment.file("P"));
    return names;
  }();
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  };
  // Where a message is cut short, only its start is checked, leaving the rest (such as a range's
  // upper end) open.
  const Case cases[] = {
      {{"k.csv"}, "yabane-study: k.csv:2: column 'k': '6' is not a count from 0 to n (5)\n"},
      {{"n0.csv"}, "yabane-study: n0.csv:2: column 'n': '0' is not a number of trials above 0\n"},
      {{"neg.csv"}, "yabane-study: neg.csv:2: column 'k': '-2' is not a count from 0 to n (5)\n"},
      {{"half.csv"}, "yabane-study: half.csv:3: column 'n': '5.5' is not a whole number in range\n"},
      {{"inf.csv"}, "yabane-study: inf.csv:2: column 'level': 'inf' is not a number\n"},
      {{"nok.csv"}, "yabane-study: nok.csv:1: column 'correct': not a column of a counts table"},
      {{"one.csv"},
       "yabane-study: observer 'Q', condition 'A': 1 level; a psychometric function needs at least two different "
       "levels\n"},
      {{"counts.csv", "adjustment.csv"},
       "yabane-study: adjustment.csv:1: an adjustment data file: fit takes forced-choice data files and counts "
       "tables, summary takes adjustment data files\n"},
      {{"counts.csv", "none.csv"}, "yabane-study: none.csv: cannot be read: No such file or directory\n"},
      {{"counts.csv", "--model", "probit"}, "--model: probit not in {normal,logistic,weibull}"},
      {{"counts.csv", "--lapse", "0.5"}, "yabane-study: --lapse: '0.5' is not equal, free or a rate from 0 to below 0.5\n"},
      {{"counts.csv", "--lapse", "-0.01"}, "yabane-study: --lapse: '-0.01' is not equal, free or a rate"},
      {{"counts.csv", "--lapse", "some"}, "yabane-study: --lapse: 'some' is not equal, free or a rate"},
      {{"counts.csv", "--max-lapse", "0.5"}, "yabane-study: --max-lapse: 0.5 is not a rate from 0 to below 0.5\n"},
      {{"counts.csv", "--guess", "1"}, "yabane-study: --guess: '1' is not a rate from 0 to below 1\n"},
      {{"counts.csv", "--guess", "-0.1"}, "yabane-study: --guess: '-0.1' is not a rate from 0 to below 1\n"},
      {{"counts.csv", "--guess", "nan"}, "yabane-study: --guess: 'nan' is not a rate from 0 to below 1\n"},
      {{"counts.csv", "--guess", "0.95"}, "yabane-study: --guess 0.95 and a lapse rate up to 0.06 add up to 1 or more\n"},
      {{"counts.csv", "--guess", "0.5", "--lapse", "0.5"}, "yabane-study: --lapse: '0.5' is not equal"},
      {{"counts.csv", "--guess", "0.6", "--lapse", "0.4"}, "yabane-study: --guess 0.6 and a lapse rate up to 0.4 add up"},
      {{"counts.csv", "--guess", "0.5", "--lapse", "equal"}, "yabane-study: --lapse equal makes the guess rate follow"},
      {{"counts.csv", "--bootstrap", "-1"}, "--bootstrap: Value -1 not in range"},
      {{"counts.csv", "--seed", "-1"}, "yabane-study: --seed: '-1' is not a whole number from 0 to "},
      {{"counts.csv", "--plot", "fit.jpg"}, "yabane-study: --plot: 'fit.jpg' does not end in .svg, .png or .pdf\n"},
      {{"counts.csv", "--out", "counts.csv"}, "yabane-study: the output 'counts.csv' is the input 'counts.csv'"},
      {{"zero.csv", "--model", "weibull", "--guess", "0.5", "--lapse", "0"},
       "yabane-study: observer '', condition '': the level 0 is not above 0, as the Weibull needs\n"},
      {{}, "FILES is required"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // --out and --plot are added wherever a case lacks them, so each failure must stop before
    // either file is written.
    if (std::ranges::find(args, "--out") == args.end()) args.insert(args.end(), {"--out", "fit.csv"});
    if (std::ranges::find(args, "--plot") == args.end()) args.insert(args.end(), {"--plot", "fit.svg"});
    const Outcome outcome = run(args);
    // Exit status 2 for any bad input: a file's content, a missing file, an option or a clash of
    // options.
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << c.err << "\n" << outcome.err;
    // The listing must equal the one taken before the loop, so no failing run leaves even a
    // partial output.
    EXPECT_EQ(dir.entries(), before);
  }
}

// A forced-choice data file of observer P in condition A (shaft 200 px, 4
// px/mm seen from 500 mm): 10 trials at each offset -20, -10, ..., 20 px, of
// them `longer[i]` answered "the comparison", on the right.
std::vector<ChoiceRow> choiceRows(const std::string& observer) {
  // Answers of "the comparison" out of 10 at each of the five offsets.
  const int longer[] = {1, 2, 4, 8, 9};
  std::vector<ChoiceRow> rows;
  for (int i = 0; i < 5; ++i)
    for (int t = 0; t < 10; ++t) {
      ChoiceRow row;
      row.observer = observer;
      row.session = observer + "_20261217T101500Z";
      // rows.size() before the push numbers the trials 1 to 50 in order, which the duplicate-trial
      // check below relies on.
      row.trial = std::int64_t(rows.size()) + 1;
      row.condition = "A";
      row.parameters[Parameter::ShaftLength] = 200;
      row.offsetPx = -20 + 10 * i;
      // Comparison length is the shaft plus the offset, 180 to 220 px, the levels the counts in
      // the test below use.
      row.comparisonLength = 200 + *row.offsetPx;
      row.comparisonHeight = 10;
      row.comparisonSide = Side::Right;
      // The comparison is always on the right, so a Right response and comparisonLonger agree on
      // every row until one is edited.
      row.response = t < longer[i] ? Side::Right : Side::Left;
      row.comparisonLonger = t < longer[i];
      row.pxPerMm = 4;
      row.viewingDistanceMm = 500;
      row.testSha256 = row.comparisonSha256 = std::string(64, '0');
      row.timeUtc = "2026-12-17T10:15:03.250Z";
      rows.push_back(row);
    }
  return rows;
}

std::string choiceFile(const std::vector<ChoiceRow>& rows) {
  // Header first, then one formatted line per row, as a data file holds them.
  std::string text = choiceHeader();
  for (const ChoiceRow& row : rows) text += formatChoiceRow(row);
  return text;
}

TEST_F(FitCli, ForcedChoiceDataFilesGiveTheConstantError) {
  std::vector<ChoiceRow> rows = choiceRows("P");
  write("p.csv", choiceFile(rows));
  const Outcome outcome = run({"p.csv", "--bootstrap", "0"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Table table(outcome.out);
  ASSERT_EQ(table.rows(), 2u);
  // The same 50 trials as counts: level is the comparison length, n is 10 and k is longer[i].
  const std::vector<LevelCounts> counts = {{180, 10, 1}, {190, 10, 2}, {200, 10, 4}, {210, 10, 8}, {220, 10, 9}};
  const PsychometricFit fit = fitPsychometric(counts, {});
  EXPECT_EQ(table.cell(1, "pse_px"), formatNumber(fit.pse));
  EXPECT_EQ(table.cell(1, "n_trials"), "50");
  // Constant error is the PSE minus the 200 px shaft: as a percentage of 200 that is ce / 2, and
  // at 4 px/mm it is ce / 4 mm.
  const double ce = fit.pse - 200;
  EXPECT_EQ(table.number(1, "ce_px"), ce);
  EXPECT_NEAR(table.number(1, "ce_pct"), ce / 2, 1e-12);
  EXPECT_NEAR(table.number(1, "ce_mm"), ce / 4, 1e-12);
  // Both lengths in mm (/ 4) seen from 500 mm: 2 atan(size / 1000).
  const double deg = (2 * std::atan(fit.pse / 4 / 1000) - 2 * std::atan(50.0 / 1000)) * 180 / std::numbers::pi;
  EXPECT_NEAR(table.number(1, "ce_deg"), deg, 1e-12);
  // With one observer, the ALL row repeats that observer's constant errors.
  EXPECT_EQ(table.cell(2, "observer"), "ALL");
  EXPECT_EQ(table.cell(2, "ce_mm"), table.cell(1, "ce_mm"));

  // comparison_longer edited by hand: a warning, and the fit goes by the
  // response and the comparison's side, as before.
  rows[0].comparisonLonger = false;
  write("edited.csv", choiceFile(rows));
  const Outcome edited = run({"edited.csv", "--bootstrap", "0"});
  ASSERT_EQ(edited.status, 0) << edited.err;
  EXPECT_TRUE(edited.err.starts_with("yabane-study: warning: edited.csv:2: column 'comparison_longer': the file has "
                                     "'0', the row's other columns give '1'\n"))
      << edited.err;
  // The warning goes only to standard error; the table is byte for byte as before.
  EXPECT_EQ(edited.out, outcome.out);

  // Mixed kinds and a file given twice are refused before anything is written.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"p.csv", "counts.csv"},
       "yabane-study: counts.csv: a counts table, where p.csv is a forced-choice data file: fit takes files of one "
       "kind in a run\n"},
      {{"counts.csv", "p.csv"},
       "yabane-study: p.csv: a forced-choice data file, where counts.csv is a counts table: fit takes files of one "
       "kind in a run\n"},
      {{"p.csv", "p.csv"},
       "yabane-study: session 'P_20261217T101500Z' trial 1 appears twice (the same data file given twice?)\n"},
  };
  // Each refusal is run with --out and --plot and compared whole, and the listing shows neither
  // file was created.
  for (const auto& [args, err] : refused) {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--out", "fit.csv", "--plot", "fit.png"});
    const Outcome o = run(all);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"counts.csv", "p.csv", "edited.csv"}));
  }
}

TEST_F(FitCli, HelpSaysHowInputsAndRatesGo) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // Fragments rather than the whole help are checked, so layout may change while defaults such as
  // 2000 resamples, a max lapse of 0.06 and seed 1 stay pinned.
  for (const std::string_view words : {"--model TEXT:{normal,logistic,weibull}=normal", "--max-lapse FLOAT=0.06",
                                       "--bootstrap UINT:UINT in [0 - 1000000]=2000", "not both in",
                                       "without --guess the same as equal", "seed of the bootstrap [1]"})
    EXPECT_NE(help.out.find(words), std::string::npos) << words << "\n" << help.out;
}

}  // namespace
}  // namespace yabane::study
