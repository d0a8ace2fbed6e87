// Runs the built yabane-study summary as a script would, on data files
// written in a test directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <tuple>

#include "bootstrap.h"
#include "csv.h"
#include "file_format.h"
#include "program.h"
#include "setting_rows.h"
#include "sha256.h"
#include "summary.h"
#include "table.h"
#include "verification.h"
#include "yabane_version.h"

namespace yabane::study {
namespace {

using testing_io::Outcome;
using testing_io::TempDir;

std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class SummaryCli : public ::testing::Test {
 protected:
  // Condition A: P 196 ascending, 204 descending; Q 205 and 215 ascending,
  // 210 descending; PSEs 200 and 210, and across them 205 (see
  // summary_test). Condition B, after A by its fin angle: P 190, Q 220.
  void SetUp() override {
    data.set(196).set(204, Series::Descending).condition("B", 0, 45).set(190);
    data.observer("Q").condition("A").set(205).set(210, Series::Descending).set(215);
    data.condition("B", 0, 45).set(220);
    write("p.csv", data.file("P"));
    write("q.csv", data.file("Q"));
  }

  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), {YABANE_STUDY, "summary"});
    return testing_io::runProgram(args, dir.path());
  }

  void write(const std::string& name, const std::string& content) {
    testing_io::writeFile(dir / name, {content.begin(), content.end()});
  }

  std::string read(const std::string& name) const { return text(testing_io::readFile(dir / name)); }

  testing::Rows data;
  TempDir dir;
};

// Practice trials are left out unless --practice, and the count says so.
TEST_F(SummaryCli, PracticeTrialsLeftOutAndCounted) {
  testing::Rows practice;
  practice.observer("R").set(100).set(300);
  practice.rows[0].practice = true;
  write("r.csv", practice.file("R"));
  const Outcome without = run({"r.csv", "--bootstrap", "0"});
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_TRUE(without.err.starts_with("1 settings (and 1 practice trials left out); 1 observers;")) << without.err;
  const Outcome with = run({"r.csv", "--bootstrap", "0", "--practice"});
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_TRUE(with.err.starts_with("2 settings (1 practice trials among them); 1 observers;")) << with.err;
  EXPECT_NE(with.out, without.out);
}

TEST_F(SummaryCli, PrintsTheTableAndWritesCsvAndPlot) {
  const Outcome outcome = run({"p.csv", "q.csv", "--out", "summary.csv", "--plot", "plot.png"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Summary expected = summarise(data.rows);
  EXPECT_EQ(outcome.out, summaryText(expected));
  // (Qt may add a line of its own about the environment.)
  EXPECT_TRUE(outcome.err.starts_with("7 settings; 2 observers; 2 conditions; bootstrap of 10000 resamples, seed 1\n"))
      << outcome.err;
  EXPECT_EQ(read("summary.csv"), summaryCsv(expected));
  // The hand-worked row across observers: 5 settings of 2 observers, PSE
  // 205, CE 5 px = 2.5 %.
  const auto records = readCsv(read("summary.csv"));
  ASSERT_EQ(records.size(), 7u);
  const auto& all = records[3].fields;
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 8),
            (std::vector<std::string>{"ALL", "A", "inward", "30", "200", "5", "2", "205"}));
  EXPECT_EQ(all[18], "5");
  EXPECT_EQ(all[19], "2.5");
  EXPECT_TRUE(read("plot.png").starts_with("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"p.csv", "q.csv", "summary.csv", "summary.json", "plot.png"}));

  // summary.json: how the table was made, and what each of its columns is.
  const auto json = nlohmann::json::parse(read("summary.json"));
  EXPECT_EQ(json["@type"], "Dataset");
  EXPECT_EQ(json["name"], "summary.csv");
  EXPECT_EQ(json["format"]["name"], "yabane-summary");
  EXPECT_EQ(json["format"]["version"], summaryFormat.version);
  EXPECT_EQ(json["program"], "yabane-study " + std::string(yabane::version));
  EXPECT_EQ(json["command_line"].back(), "plot.png");
  ASSERT_EQ(json["inputs"].size(), 2u);
  EXPECT_EQ(json["inputs"][0]["path"], "p.csv");
  EXPECT_EQ(json["inputs"][0]["sha256"], sha256Hex(read("p.csv")));
  EXPECT_EQ(json["inputs"][1]["rows"], 4);
  EXPECT_EQ(json["confidence_level"], 0.95);
  EXPECT_EQ(json["intervals"]["boot"]["resamples"], 10'000);
  EXPECT_EQ(json["intervals"]["boot"]["seed"], 1);
  EXPECT_EQ(json["intervals"]["boot"]["least_n"], minimumBootstrapCount);
  EXPECT_EQ(json["flags"]["faster_than_ms"], 300);
  std::vector<std::string> described;
  for (const auto& column : json["variableMeasured"]) {
    described.push_back(column["name"]);
    EXPECT_FALSE(column["description"].get<std::string>().empty()) << column["name"];
  }
  EXPECT_EQ(described, records[0].fields);
}

// The messages follow the locale; the table and the files do not.
TEST_F(SummaryCli, MessagesInTheLocalesLanguageFilesInEnglish) {
  data.rows.push_back(data.rows.front());  // trial 1 of P twice
  write("twice.csv", data.file("P"));
  const auto inJapanese = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {YABANE_STUDY, "summary"});
    return testing_io::runProgram(args, dir.path(), [] {
      ::unsetenv("LC_ALL");
      ::unsetenv("LC_MESSAGES");
      ::setenv("LANG", "ja_JP.UTF-8", 1);
    });
  };
  const Outcome counted = inJapanese({"p.csv", "q.csv", "--out", "s.csv"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  EXPECT_TRUE(counted.err.starts_with("設定 7 件、観察者 2 人、条件 2 個。ブートストラップ 10000 回、シード 1\n"))
      << counted.err;
  EXPECT_EQ(counted.out, run({"p.csv", "q.csv"}).out);
  EXPECT_EQ(read("s.csv"), summaryCsv(summarise(data.rows.size() > 7 ? std::span(data.rows).first(7)
                                                                      : std::span(data.rows))));
  const Outcome refused = inJapanese({"twice.csv"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "yabane-study: セッション 'P_20261217T101500Z' の試行 1 が 2 回現れます（同じデータファイルを 2 回指定し"
            "ていませんか？）\n");
}

// summary.json goes beside the CSV, named after it.
TEST_F(SummaryCli, DescriptionIsNamedAfterTheTable) {
  std::filesystem::create_directory(dir.path() / "out.d");
  const std::pair<std::string, std::string> cases[] = {
      {"results.csv", "results.json"}, {"table", "table.json"}, {"out.d/s.v2.csv", "out.d/s.v2.json"},
      {"out.d/plain", "out.d/plain.json"}};
  for (const auto& [table, description] : cases) {
    const Outcome outcome = run({"p.csv", "--bootstrap", "0", "--out", table});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(nlohmann::json::parse(read(description))["name"], std::filesystem::path(table).filename().string())
        << table;
  }
  // A description that would overwrite an input is refused before anything is written.
  const Outcome clash = run({"p.json", "--out", "p.csv"});
  EXPECT_EQ(clash.status, 2);
}

TEST_F(SummaryCli, PlotInEachFormatWithoutADisplay) {
  // No platform named and no display: the plot is drawn offscreen.
  const char* platform = getenv("QT_QPA_PLATFORM");
  const std::string saved = platform ? platform : "";
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const std::pair<std::string, std::string> cases[] = {
      {"plot.svg", "<?xml"}, {"plot.PDF", "%PDF-"}, {"結果.png", "\x89PNG"}};
  for (const auto& [name, start] : cases) {
    const Outcome outcome = run({"p.csv", "q.csv", "--plot", name});
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    EXPECT_TRUE(read(name).starts_with(start)) << name;
  }
  EXPECT_NE(read("plot.svg").find("</svg>"), std::string::npos);
  if (platform) setenv("QT_QPA_PLATFORM", saved.c_str(), 1);
}

TEST_F(SummaryCli, OptionsChangeOrderSeedAndResamples) {
  const Outcome byCondition = run({"p.csv", "q.csv"});
  const Outcome byObserver = run({"q.csv", "p.csv", "--by", "observer"});
  ASSERT_EQ(byObserver.status, 0) << byObserver.err;
  EXPECT_EQ(byObserver.out, summaryText(summarise(data.rows, {.order = SummaryOrder::ByObserver})));
  EXPECT_NE(byObserver.out, byCondition.out);

  const Outcome seeded = run({"p.csv", "q.csv", "--seed", "18446744073709551615", "--bootstrap", "50"});
  ASSERT_EQ(seeded.status, 0) << seeded.err;
  EXPECT_EQ(seeded.out, summaryText(summarise(data.rows, {.bootstrapResamples = 50, .seed = 18446744073709551615u})));

  const Outcome none = run({"p.csv", "q.csv", "--bootstrap", "0", "--out", "s.csv"});
  ASSERT_EQ(none.status, 0) << none.err;
  const auto records = readCsv(read("s.csv"));
  ASSERT_EQ(records.size(), 7u);
  const auto column = [&](std::size_t r, std::string_view name) {
    return records[r].fields.at(std::size_t(std::ranges::find(records[0].fields, name) - records[0].fields.begin()));
  };
  for (std::size_t r = 1; r < records.size(); ++r) {
    EXPECT_EQ(column(r, "boot_low_px") + column(r, "boot_high_px"), "") << r;
    const std::string n = column(r, "observer") == "ALL" ? column(r, "n_observers") : column(r, "n_settings");
    EXPECT_EQ(column(r, "ci_low_px").empty(), n == "1") << r;
  }
}

TEST_F(SummaryCli, BadInputExitsWithTwoAndWritesNothing) {
  std::string bad = data.file("Q");
  bad.replace(bad.find(",215,"), 5, ",2l5,");
  write("bad.csv", bad);
  write("all.csv", data.file("P").replace(data.file("P").find("\nP,P_"), 5, "\nALL,P_"));
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"p.csv", "bad.csv"}, "yabane-study: bad.csv:4: column 'final_length': '2l5' is not a whole number in range\n"},
      {{"p.csv", "none.csv"}, "yabane-study: none.csv: cannot be read: No such file or directory\n"},
      {{"p.csv", "p.csv"}, "yabane-study: session 'P_20261217T101500Z' trial 1 appears twice"},
      {{"all.csv"}, "yabane-study: session 'P_20261217T101500Z' trial 1: the observer name 'ALL' is kept"},
      {{"p.csv", "--plot", "plot.jpg"}, "yabane-study: --plot: 'plot.jpg' does not end in .svg, .png or .pdf\n"},
      {{"p.csv", "--seed", "-1"}, "yabane-study: --seed: '-1' is not a whole number from 0 to "},
      {{"p.csv", "--by", "kind"}, "--by: kind not in {condition,observer}"},
      {{"p.csv", "--y", "pct"}, "--y: pct not in {length,ce,ce_pct}"},
      {{"p.csv", "--language", "fr"}, "--language: fr not in {ja,en}"},
      {{"p.csv", "--bootstrap", "-1"}, "--bootstrap: Value -1 not in range"},
      {{}, "DATA is required"},
  };
  for (const Case& c : cases) {
    // Each run asks for both files, so that any file written would show.
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", "summary.csv"});
    if (std::ranges::find(c.args, "--plot") == c.args.end()) args.insert(args.end(), {"--plot", "plot.svg"});
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"p.csv", "q.csv", "bad.csv", "all.csv"}));
  }
}

// The texts of an SVG one after another: what lies between its tags, but
// for white space (the generator writes a text in runs of one script each).
std::string svgText(const std::string& svg) {
  std::string text;
  for (std::size_t at = svg.find('>'); at != std::string::npos; at = svg.find('>', at + 1)) {
    const std::size_t end = svg.find('<', at);
    if (end == std::string::npos) break;
    const std::string run = svg.substr(at + 1, end - at - 1);
    if (run.find_first_not_of(" \n\t") != std::string::npos) text += run;
  }
  return text;
}

// --y chooses the plot's vertical axis, the constant error in % unless
// told, and --language its texts, Japanese unless told; each is refused
// without a plot to draw.
TEST_F(SummaryCli, YAndLanguageChooseWhatThePlotDraws) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--y", "length"}, "比較刺激の長さ（px）"},
      {{"--y", "ce"}, "恒常誤差 CE（px）"},
      {{"--y", "ce_pct"}, "恒常誤差 CE（主線の長さに対する %）"},
      {{}, "恒常誤差 CE（主線の長さに対する %）"},
      {{"--language", "ja"}, "恒常誤差 CE（主線の長さに対する %）"},
      {{"--y", "length", "--language", "en"}, "Comparison length (px)"},
      {{"--language", "en"}, "Constant error CE (% of the shaft length)"},
  };
  for (const auto& [y, title] : cases) {
    std::vector<std::string> args = {"p.csv", "q.csv", "--plot", "plot.svg"};
    args.insert(args.end(), y.begin(), y.end());
    const Outcome outcome = run(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(svgText(read("plot.svg")).find(title), std::string::npos) << title;
  }
  for (const auto& [option, value] : {std::pair<std::string, std::string>{"--y", "ce"}, {"--language", "en"}}) {
    const Outcome alone = run({"p.csv", option, value});
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.out, "");
    EXPECT_TRUE(alone.err.starts_with(option + " requires --plot\n")) << alone.err;
  }
  const Outcome help = run({"--help"});
  EXPECT_NE(help.out.find("--y TEXT:{length,ce,ce_pct}=ce_pct"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--language TEXT:{ja,en}=ja"), std::string::npos) << help.out;
}

// A NUL, which would cut the text short wherever it is handed on, and a
// calibration from which a size in mm would be infinite are refused before
// anything is written.
TEST_F(SummaryCli, HostileDataExitsWithTwoAndWritesNothing) {
  using namespace std::string_literals;
  const std::string good = data.file("P");
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    return text.replace(text.find(from), from.size(), to);
  };
  const std::pair<std::string, std::string> cases[] = {
      {changed("\nP,P_", "\nP\0,P_"s), "yabane-study: bad.csv:2: column 'observer': 'P\\x00' holds a NUL byte\n"},
      {changed(",A,", ",A\0B,"s), "yabane-study: bad.csv:2: column 'condition': 'A\\x00B' holds a NUL byte\n"},
      {changed(",,,,,0,2000,", ",1e-320,,,,0,2000,"),
       "yabane-study: bad.csv:2: column 'px_per_mm': '1e-320' is not a number from 0.01 to 1000\n"},
  };
  for (const auto& [text, err] : cases) {
    write("bad.csv", text);
    const Outcome outcome = run({"p.csv", "bad.csv", "--out", "summary.csv", "--plot", "plot.svg"});
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"p.csv", "q.csv", "bad.csv"}));
  }
}

// The table on the terminal shows control characters as \xNN; the CSV keeps
// the labels as the data files have them.
TEST_F(SummaryCli, TableShowsControlCharactersEscapedCsvKeepsThem) {
  write("p.csv", data.file("P").replace(data.file("P").find(",A,"), 3, ",\x1b[31mA\x1b[0m,"));
  const Outcome outcome = run({"p.csv", "--out", "summary.csv"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\\x1b[31mA\\x1b[0m"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find('\x1b'), std::string::npos) << outcome.out;
  EXPECT_NE(read("summary.csv").find("\n" "P,\x1b[31mA\x1b[0m,"), std::string::npos) << read("summary.csv");
}

TEST_F(SummaryCli, TheExampleDataRead) {
  // The simulated observers shipped with the example design: three
  // observers, six conditions, an ALL row for each condition.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(YABANE_EXAMPLE_DATA)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 3u);
  const Outcome outcome = run(files);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(outcome.err.starts_with("72 settings; 3 observers; 6 conditions;")) << outcome.err;
  EXPECT_EQ(std::ranges::count(outcome.out, '\n'), 1 + 3 * 6 + 6);
}

TEST_F(SummaryCli, AFileThatCannotBeWrittenExitsWithOne) {
  const Outcome outcome = run({"p.csv", "--out", "no/such/folder/summary.csv"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("no/such/folder/summary.csv"), std::string::npos) << outcome.err;
}

// A derived cell edited by hand since its row was written: verify lists it
// with the file's value and the one its row's other columns give (exit 1);
// summary warns and works from the other columns, the table as for the rows
// unedited; with --strict it refuses (exit 2) and writes nothing. A number
// within nine significant digits of its value agrees. The first row's label
// holds a line break, so the edited row starts on line 4.
TEST_F(SummaryCli, EditedDerivedCellsAreFoundByVerifyAndSummary) {
  testing::Rows rows;
  rows.pxPerMm = 4;
  rows.viewingDistanceMm = 500;
  rows.condition("two\nlines").set(187).condition("B", 1, 45).set(215);
  for (DataRow& row : rows.rows) {
    const RenderedHashes hashes = renderedHashes(row);
    row.testSha256 = hashes.test;
    row.comparisonSha256 = hashes.comparison;
  }
  const DataRow& row = rows.rows[1];
  // Shaft 200 px, final 215 px at 4 px/mm seen from 500 mm: 50 and 53.75 mm.
  const double degrees = (2 * std::atan(53.75 / 1000) - 2 * std::atan(50.0 / 1000)) * 180 / std::numbers::pi;
  ASSERT_NEAR(*row.errorDeg, degrees, 1e-12);
  const std::string deg = formatNumber(*row.errorDeg);
  struct Found {
    std::string column, inFile, recomputed;
  };
  struct Case {
    const char* name;
    std::function<void(DataRow&)> edit;
    std::vector<Found> found;  // none: the file agrees
  };
  const Case cases[] = {
      {"error_px", [](DataRow& r) { r.errorPx = 16; }, {{"error_px", "'16'", "'15'"}}},
      {"error_pct", [](DataRow& r) { r.errorPct = 8; }, {{"error_pct", "'8'", "'7.5'"}}},
      {"final_length_mm", [](DataRow& r) { r.finalLengthMm = 53.7; }, {{"final_length_mm", "'53.7'", "'53.75'"}}},
      {"error_deg emptied", [](DataRow& r) { r.errorDeg.reset(); }, {{"error_deg", "an empty field", "'" + deg + "'"}}},
      {"error_deg off in its ninth digit", [](DataRow& r) { *r.errorDeg += 2e-9; },
       {{"error_deg", "'" + formatNumber(*row.errorDeg + 2e-9) + "'", "'" + deg + "'"}}},
      {"error_px and error_pct", [](DataRow& r) {
         r.errorPx = -15;
         r.errorPct = -7.5;
       },
       {{"error_px", "'-15'", "'15'"}, {"error_pct", "'-7.5'", "'7.5'"}}},
      {"error_deg within nine digits", [](DataRow& r) { *r.errorDeg += 4e-10; }, {}},
  };
  const std::string expectedTable = summaryText(summarise(rows.rows));
  const std::set<std::string> before = {"p.csv", "q.csv", "e.csv"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRow edited = row;
    c.edit(edited);
    const std::string editedRow = formatDataRow(edited);
    ASSERT_NE(editedRow, formatDataRow(row));
    write("e.csv", dataHeader() + formatDataRow(rows.rows[0]) + editedRow);
    std::string verifyLine = "e.csv:4: trial 2: ", warnings, errors;
    for (std::size_t i = 0; i < c.found.size(); ++i) {
      const Found& f = c.found[i];
      const std::string text =
          "column '" + f.column + "': the file has " + f.inFile + ", the row's other columns give " + f.recomputed;
      verifyLine += (i == 0 ? "" : "; ") + text;
      warnings += "yabane-study: warning: e.csv:4: " + text + "\n";
      errors += "yabane-study: e.csv:4: " + text + "\n";
    }

    const Outcome verify = testing_io::runProgram({YABANE_STUDY, "verify", "e.csv"}, dir.path());
    EXPECT_EQ(verify.status, c.found.empty() ? 0 : 1) << verify.err;
    EXPECT_EQ(verify.out, c.found.empty() ? "2 rows verified\n" : verifyLine + "\n1 of 2 rows differ\n");

    const Outcome summary = run({"e.csv"});
    EXPECT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(summary.out, expectedTable);
    EXPECT_TRUE(summary.err.starts_with(warnings + "2 settings; ")) << summary.err;

    const Outcome strict = run({"e.csv", "--strict", "--out", "s.csv", "--plot", "s.svg"});
    if (c.found.empty()) {
      EXPECT_EQ(strict.status, 0) << strict.err;
      EXPECT_EQ(strict.out, expectedTable);
      EXPECT_TRUE(dir.entries().contains("s.csv"));
      std::filesystem::remove(dir / "s.csv");
      std::filesystem::remove(dir / "s.svg");
      continue;
    }
    const std::string count = c.found.size() == 1 ? "1 derived cell disagrees with its row's"
                                                  : "2 derived cells disagree with their rows'";
    EXPECT_EQ(strict.status, 2);
    EXPECT_EQ(strict.out, "");
    EXPECT_EQ(strict.err, errors + "yabane-study: --strict: " + count + " other columns; nothing written\n");
    EXPECT_EQ(dir.entries(), before);
  }
}

// Forced-choice data files given beside the adjustment files: summary fits
// them as fit does with the same seed, prints the comparison of the methods
// after the summary and writes it beside summary.csv; forced-choice files
// alone are refused, and so is a methods file that would overwrite an input.
TEST_F(SummaryCli, ForcedChoiceFilesBesideAreComparedWithTheAdjustment) {
  std::vector<std::string> adjustment, choice;
  for (const std::string observer : {"S01", "S02"}) {
    const std::string seed = observer.substr(2), pse = observer == "S01" ? "4" : "9";
    for (const auto& [design, folder, files] : {std::tuple{"adjustment.json", "adj", &adjustment},
                                                std::tuple{"constant.json", "fc", &choice}}) {
      const Outcome made = testing_io::runProgram(
          {YABANE_STUDY, "simulate", std::string(YABANE_METHOD_FIXTURE) + "/" + design, "--observer", observer,
           "--out", folder, "--seed", seed, "--pse-px", pse, "--sigma-px", "6"},
          dir.path());
      ASSERT_EQ(made.status, 0) << made.err;
      files->push_back(std::string(folder) + "/" + observer + "_19700101T000000Z.csv");
    }
  }
  std::vector<std::string> args = adjustment;
  args.insert(args.end(), choice.begin(), choice.end());
  args.insert(args.end(), {"--seed", "5", "--out", "s.csv"});
  const Outcome outcome = run(args);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  std::vector<std::string> fitArgs = {YABANE_STUDY, "fit"};
  fitArgs.insert(fitArgs.end(), choice.begin(), choice.end());
  fitArgs.insert(fitArgs.end(), {"--seed", "5", "--out", "fit.csv"});
  const Outcome fitted = testing_io::runProgram(fitArgs, dir.path());
  ASSERT_EQ(fitted.status, 0) << fitted.err;

  // A cell of a CSV by its row's observer and condition and its column's name.
  using Table = std::vector<CsvRecord>;
  const auto cellOf = [](const Table& table, const std::string& observer, const std::string& condition,
                         std::string_view column) -> std::string {
    const auto at = std::size_t(std::ranges::find(table[0].fields, column) - table[0].fields.begin());
    for (const CsvRecord& r : table)
      if (r.fields[0] == observer && r.fields[1] == condition) return r.fields.at(at);
    ADD_FAILURE() << "no row " << observer << " " << condition << " " << column;
    return "nan";
  };
  const Table methods = readCsv(read("s_methods.csv")), summary = readCsv(read("s.csv")),
              fit = readCsv(read("fit.csv"));
  EXPECT_EQ(methods[0].fields,
            (std::vector<std::string>{"observer", "condition", "n_observers", "adjustment_pse_px", "choice_pse_px",
                                      "difference_px", "difference_ci_low", "difference_ci_high", "sd_px", "loa_low",
                                      "loa_high"}));
  // A row per observer and condition, then ALL per condition.
  ASSERT_EQ(methods.size(), 1u + 4 + 2);
  for (const std::string condition : {"inward-30", "outward-30"}) {
    double sum = 0;
    for (const std::string observer : {"S01", "S02"}) {
      const double a = std::stod(cellOf(methods, observer, condition, "adjustment_pse_px"));
      const double f = std::stod(cellOf(methods, observer, condition, "choice_pse_px"));
      EXPECT_EQ(a, std::stod(cellOf(summary, observer, condition, "pse_px"))) << observer << condition;
      EXPECT_EQ(f, std::stod(cellOf(fit, observer, condition, "pse_px"))) << observer << condition;
      const double d = std::stod(cellOf(methods, observer, condition, "difference_px"));
      EXPECT_NEAR(d, f - a, 1e-9);
      EXPECT_LT(std::stod(cellOf(methods, observer, condition, "difference_ci_low")), d);
      EXPECT_GT(std::stod(cellOf(methods, observer, condition, "difference_ci_high")), d);
      sum += d;
    }
    EXPECT_EQ(cellOf(methods, "ALL", condition, "n_observers"), "2");
    EXPECT_NEAR(std::stod(cellOf(methods, "ALL", condition, "difference_px")), sum / 2, 1e-9);
  }
  // Standard output: the summary, then the comparison's title and a line
  // per row of the CSV, starting with its observer and condition.
  const std::size_t title = outcome.out.find("\nAdjustment and forced choice: ");
  ASSERT_NE(title, std::string::npos) << outcome.out;
  std::vector<std::string> alone = adjustment;
  alone.insert(alone.end(), {"--seed", "5"});
  EXPECT_EQ(outcome.out.substr(0, title), run(alone).out);
  std::vector<std::string> lines;
  std::istringstream second(outcome.out.substr(title + 1));
  for (std::string line; std::getline(second, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2 + methods.size() - 1) << outcome.out;
  EXPECT_TRUE(lines[1].starts_with("observer  condition")) << lines[1];
  for (std::size_t r = 1; r < methods.size(); ++r) {
    std::istringstream words(lines[r + 1]);
    std::string observer, condition;
    words >> observer >> condition;
    EXPECT_EQ(observer + " " + condition, methods[r].fields[0] + " " + methods[r].fields[1]) << lines[r + 1];
  }

  const std::set<std::string> before = dir.entries();
  const Outcome onlyChoice = run({choice[0], choice[1], "--out", "t.csv"});
  EXPECT_EQ(onlyChoice.status, 2);
  EXPECT_EQ(onlyChoice.err.rfind("yabane-study: only forced-choice data files: `yabane-study fit` fits them", 0), 0u)
      << onlyChoice.err;
  EXPECT_EQ(dir.entries(), before);

  // The methods file of --out t.csv is t_methods.csv: given as an input, it is refused.
  std::filesystem::copy_file(dir / adjustment[0], dir / "t_methods.csv");
  const Outcome clash = run({"t_methods.csv", choice[0], "--out", "t.csv"});
  EXPECT_EQ(clash.status, 2);
  EXPECT_EQ(clash.err, "yabane-study: the output 't_methods.csv' is the input 't_methods.csv': it would be overwritten\n");
  EXPECT_FALSE(dir.entries().contains("t.csv"));
}

}  // namespace
}  // namespace yabane::study
