/*
 * Tests for reading a study design and its conditions. `readDesignSettings` parses design JSON
 * text, given the design's path: it resolves the conditions file against that path and prefixes
 * every fault with it. `loadDesign` reads a design file, or a conditions CSV on its own, together
 * with its conditions. `checkSeriesSplit` and `sizesInPixels` then work on the loaded `Design`.
 * The last checks compare the manual page's key and column lists with `designKeys` and
 * `conditionColumns`.
 */
#include "design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input_error_check.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

// Every key is given a value other than its default, so a key that is silently ignored shows up as
// a default below.
TEST(Design, EveryKeyRead) {
  // The second argument is the design's path; a relative conditions path is resolved against its
  // directory.
  const Design d = readDesignSettings(R"({
    "conditions": "c.csv", "seed": 18446744073709551615, "reps": 6, "series": "descending",
    "start_offset_px": [0, 0], "adjust_height": true, "order": "sequential", "fine_step_px": 2,
    "coarse_step_px": 20, "min_view_ms": 0, "break_every": 12, "px_per_mm": 3.78,
    "viewing_distance_mm": 570, "instructions": "始め", "language": "en", "show_results": true,
    "test_side": "balanced", "jitter_px": 25, "series_split": "allow_unequal", "practice": 6,
    "blocks": ["b", "a"], "block_order": "counterbalanced",
    "web": {"anonymous": true, "require_one_to_one": true}})",
                                      "studies/d.json");
  // "c.csv" is joined with the directory of "studies/d.json", giving "studies/c.csv".
  EXPECT_EQ(d.conditionsFile, "studies/c.csv");
  // The largest 64-bit unsigned value comes through exactly, so the seed is not read through a
  // double.
  EXPECT_EQ(d.seed, 18446744073709551615u);
  EXPECT_EQ(d.reps, 6);
  EXPECT_EQ(d.series, SeriesChoice::Descending);
  // [0, 0] is accepted because min may equal max; only a max below the min is refused.
  EXPECT_EQ(d.startOffsetMin, 0);
  EXPECT_EQ(d.startOffsetMax, 0);
  EXPECT_TRUE(d.adjustHeight);
  EXPECT_EQ(d.order, Order::Sequential);
  EXPECT_EQ(d.fineStepPx, 2);
  EXPECT_EQ(d.coarseStepPx, 20);
  EXPECT_EQ(d.minViewMs, 0);
  EXPECT_EQ(d.breakEvery, 12);
  EXPECT_EQ(d.pxPerMm, 3.78);
  EXPECT_EQ(d.viewingDistanceMm, 570);
  // Non-ASCII instructions are kept byte for byte.
  EXPECT_EQ(d.instructions, "始め");
  EXPECT_EQ(d.language, Language::English);
  EXPECT_TRUE(d.showResults);
  EXPECT_EQ(d.testSide, TestSide::Balanced);
  EXPECT_EQ(d.jitterPx, 25);
  EXPECT_EQ(d.seriesSplit, SeriesSplit::AllowUnequal);
  EXPECT_EQ(d.practice, 6);
  // Blocks keep the order the design lists them in; they are not sorted.
  EXPECT_EQ(d.blocks, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(d.blockOrder, BlockOrder::Counterbalanced);
  EXPECT_TRUE(d.web.anonymous);
  EXPECT_TRUE(d.web.requireOneToOne);
}

// A design holding only the one required key: every other field takes its default.
TEST(Design, DefaultsWhereKeysAreAbsent) {
  // The text opens with three bytes ahead of the '{' and still reads, and an absolute conditions
  // path is kept as given.
  const Design d = readDesignSettings("\xEF\xBB\xBF{\"conditions\": \"/abs/c.csv\"}", "d.json");
  EXPECT_EQ(d.conditionsFile, "/abs/c.csv");
  // Seed and the calibration fields are empty optionals when absent, not a fixed fallback number.
  EXPECT_EQ(d.seed, std::nullopt);
  EXPECT_EQ(d.reps, 4);
  EXPECT_EQ(d.series, SeriesChoice::Both);
  // Without start_offset_px the start offset is drawn from 20 to 40 px.
  EXPECT_EQ(d.startOffsetMin, 20);
  EXPECT_EQ(d.startOffsetMax, 40);
  EXPECT_FALSE(d.adjustHeight);
  EXPECT_EQ(d.order, Order::Random);
  EXPECT_EQ(d.fineStepPx, 1);
  EXPECT_EQ(d.coarseStepPx, 10);
  EXPECT_EQ(d.minViewMs, 500);
  EXPECT_EQ(d.breakEvery, 0);
  EXPECT_EQ(d.pxPerMm, std::nullopt);
  EXPECT_EQ(d.viewingDistanceMm, std::nullopt);
  EXPECT_EQ(d.instructions, std::nullopt);
  EXPECT_EQ(d.language, Language::Japanese);
  EXPECT_FALSE(d.showResults);
  EXPECT_EQ(d.testSide, TestSide::Left);
  EXPECT_EQ(d.jitterPx, 0);
  EXPECT_EQ(d.seriesSplit, SeriesSplit::Equal);
  EXPECT_EQ(d.practice, 0);
  EXPECT_TRUE(d.blocks.empty());
  EXPECT_EQ(d.blockOrder, BlockOrder::Listed);
  EXPECT_FALSE(d.web.anonymous);
  EXPECT_FALSE(d.web.requireOneToOne);
}

TEST(Design, FaultsNameTheFileAndTheKey) {
  // A wrong JSON type or a number too large for an integer gets "must be ..." (as reps "4", 4.5 or
  // 99999999999999999999), while a whole number out of range is quoted, as "0 is not ...". Some
  // expected texts stop mid-message, after "the keys are " or "must be one of".
  const std::pair<std::string, std::string> cases[] = {
      {R"({"conditions": "c.csv", "sead": 1})", "d.json: key 'sead': unknown key; the keys are "},
      {R"({"conditions": "c.csv", "reps": "4"})", "d.json: key 'reps': must be a whole number from 1 to 1000"},
      {R"({"conditions": "c.csv", "reps": 4.5})", "d.json: key 'reps': must be a whole number from 1 to 1000"},
      {R"({"conditions": "c.csv", "reps": 0})", "d.json: key 'reps': 0 is not a whole number from 1 to 1000"},
      {R"({"conditions": "c.csv", "reps": 99999999999999999999})",
       "d.json: key 'reps': must be a whole number from 1 to 1000"},
      {R"({"conditions": "c.csv", "seed": -1})", "d.json: key 'seed': must be a whole number from 0 to "},
      {R"({"conditions": "c.csv", "start_offset_px": [20, "40"]})",
       "d.json: key 'start_offset_px[1]': must be a whole number from 0 to 2147483647"},
      {R"({"conditions": "c.csv", "start_offset_px": [-1, 40]})",
       "d.json: key 'start_offset_px[0]': -1 is not a whole number from 0 to 2147483647"},
      {R"({"conditions": "c.csv", "start_offset_px": [40, 20]})",
       "d.json: key 'start_offset_px[1]': the max is below the min 40"},
      {R"({"conditions": "c.csv", "start_offset_px": 20})", "d.json: key 'start_offset_px': must be [min, max]"},
      {R"({"conditions": "c.csv", "series": "up"})",
       "d.json: key 'series': must be one of \"ascending\", \"both\", \"descending\""},
      {R"({"conditions": "c.csv", "order": 1})", "d.json: key 'order': must be one of \"random\", \"sequential\""},
      {R"({"conditions": "c.csv", "adjust_height": 1})", "d.json: key 'adjust_height': must be true or false"},
      {R"({"conditions": "c.csv", "fine_step_px": 0})", "d.json: key 'fine_step_px': 0 is not a whole number"},
      {R"({"conditions": "c.csv", "px_per_mm": 0})", "d.json: key 'px_per_mm': must be a number above 0"},
      {R"({"conditions": "c.csv", "viewing_distance_mm": "57cm"})",
       "d.json: key 'viewing_distance_mm': must be a number above 0"},
      {R"({"conditions": "c.csv", "instructions": ["a"]})", "d.json: key 'instructions': must be a text"},
      {R"({"conditions": 3})", "d.json: key 'conditions': must be a text"},
      {R"({"conditions": "c.csv", "language": "de"})", "d.json: key 'language': must be one of \"en\", \"ja\""},
      {R"({"conditions": "c.csv", "show_results": "yes"})", "d.json: key 'show_results': must be true or false"},
      {R"({"conditions": "c.csv", "web": true})", "d.json: key 'web': must be an object, { ... }"},
      {R"({"conditions": "c.csv", "web": {"anonymous": 1}})", "d.json: key 'web.anonymous': must be true or false"},
      {R"({"conditions": "c.csv", "web": {"one_to_one": true}})",
       "d.json: key 'web.one_to_one': unknown key; the keys are anonymous, require_one_to_one"},
      {R"({"conditions": "c.csv", "test_side": "both"})", "d.json: key 'test_side': must be one of \"balanced\""},
      {R"({"conditions": "c.csv", "jitter_px": 1001})", "d.json: key 'jitter_px': 1001 is not a whole number from 0 to 1000"},
      {R"({"conditions": "c.csv", "series_split": true})", "d.json: key 'series_split': must be one of"},
      {R"({"conditions": "c.csv", "practice": -1})", "d.json: key 'practice': -1 is not a whole number from 0 to 1000"},
      {R"({"conditions": "c.csv", "blocks": "a"})", "d.json: key 'blocks': must be a list of block names"},
      {R"({"conditions": "c.csv", "blocks": []})", "d.json: key 'blocks': must be a list of block names"},
      {R"({"conditions": "c.csv", "blocks": ["a", 1]})", "d.json: key 'blocks[1]': must be a text"},
      {R"({"conditions": "c.csv", "blocks": ["a", "a"]})", "d.json: key 'blocks[1]': 'a' is listed twice"},
      {R"({"conditions": "c.csv", "block_order": "latin"})", "d.json: key 'block_order': must be one of"},
      {R"({"conditions": "c.csv\u0000.json"})", "d.json: key 'conditions': a path cannot hold the character \\u0000"},
      {R"({"seed": 1})", "d.json: key 'conditions': missing"},
      {R"({"conditions": "c.csv", "reps": 2, "reps": 3})", "d.json: key 'reps': given twice"},
      {R"(["c.csv"])", "d.json: a design is a JSON object"},
      {"{\"conditions\": \"c.csv\",\n}", "d.json: not JSON: parse error at line 2, column 1"},
      {R"({"conditions": "c.csv", "px_per_mm": 1e999})", "d.json: not JSON: number overflow parsing '1e999'"},
  };
  // Each case is read on its own, and each must end in an InputError carrying its message.
  for (const auto& [json, message] : cases) {
    expectInputError([&] { readDesignSettings(json, "d.json"); }, message);
  }
}

// Every size in mm and degrees derived from a 32-bit length in pixels must be
// a finite number: a screen's px_per_mm and a viewing distance are taken in
// a plausible physical range, the ends included.
TEST(Design, CalibrationWithinItsRange) {
  // Values just outside each range, including subnormals, are refused; the message quotes the
  // value as the reader prints it, so 1.7e308 appears as 1.7e+308, while -1e999 already fails in
  // the parser.
  const std::pair<std::string, std::string> faults[] = {
      {R"("px_per_mm": 1e-320)", "d.json: key 'px_per_mm': 1e-320 is not a number from 0.01 to 1000"},
      {R"("px_per_mm": 0.0099)", "d.json: key 'px_per_mm': 0.0099 is not a number from 0.01 to 1000"},
      {R"("px_per_mm": 1000.5)", "d.json: key 'px_per_mm': 1000.5 is not a number from 0.01 to 1000"},
      {R"("px_per_mm": 1.7e308)", "d.json: key 'px_per_mm': 1.7e+308 is not a number from 0.01 to 1000"},
      {R"("viewing_distance_mm": 5e-324)",
       "d.json: key 'viewing_distance_mm': 5e-324 is not a number from 1 to 1000000"},
      {R"("viewing_distance_mm": 1e300)",
       "d.json: key 'viewing_distance_mm': 1e+300 is not a number from 1 to 1000000"},
      {R"("px_per_mm": -1e999)", "d.json: not JSON: number overflow parsing '-1e999'"},
  };
  for (const auto& [setting, message] : faults) {
    // Each setting is appended after the conditions key, giving one object per case.
    expectInputError([&] { readDesignSettings(R"({"conditions": "c.csv", )" + setting + "}", "d.json"); }, message);
  }
  // Both ends of each range are accepted.
  const Design low = readDesignSettings(
      R"({"conditions": "c.csv", "px_per_mm": 0.01, "viewing_distance_mm": 1})", "d.json");
  EXPECT_EQ(low.pxPerMm, 0.01);
  EXPECT_EQ(low.viewingDistanceMm, 1);
  const Design high = readDesignSettings(
      R"({"conditions": "c.csv", "px_per_mm": 1000, "viewing_distance_mm": 1000000})", "d.json");
  EXPECT_EQ(high.pxPerMm, 1000);
  EXPECT_EQ(high.viewingDistanceMm, 1000000);
}

// A NUL cuts a text short wherever it is handed on; control characters in
// what a message quotes are shown as \xNN, and a long text is cut.
TEST(Design, HostileText) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {R"({"conditions": "c.csv", "instructions": "Press\u0000 space"})",
       "d.json: key 'instructions': a text cannot hold the character \\u0000"},
      {"{\"conditions\": \"c.csv\",\n \"instructions\": \"a\0b\"}"s,
       "d.json: not JSON: a NUL byte at line 2, column 20"},
      {"\0{}"s, "d.json: not JSON: a NUL byte at line 1, column 1"},
      {R"({"conditions": "c.csv", "\u001b[2J": 1})", "d.json: key '\\x1b[2J': unknown key; the keys are "},
      {R"({"conditions": "c.csv", "\u009b2J": 1, "\u009b2J": 2})", "d.json: key '\\xc2\\x9b2J': given twice"},
      {R"({"conditions": "c.csv", ")" + std::string(3'000'000, 'k') + R"(": 1})",
       "d.json: key '" + std::string(256, 'k') + "… (3000000 bytes)': unknown key; the keys are "},
  };
  // A control character in a quoted key is shown as \xNN for each byte, so U+009B shows as its two
  // UTF-8 bytes. The 3,000,000-byte key is quoted as its first 256 bytes and then its length.
  for (const auto& [json, message] : cases) {
    expectInputError([&] { readDesignSettings(json, "d.json"); }, message);
  }
}

// The parser's message quotes what it last read: a text of megabytes is cut.
TEST(Design, ParseErrorInALongTextIsCut) {
  // The opening part up to the quote is 41 bytes, so the tab after the 3,000,000 x's is column
  // 3,000,042; a raw tab inside a JSON string is a parse error.
  const std::string json = R"({"conditions": "c.csv", "instructions": ")" + std::string(3'000'000, 'x') + "\t\"}";
  try {
    readDesignSettings(json, "d.json");
    // Reached only if the read did not throw.
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    const std::string message = e.what();
    // starts_with is used because the cut quotation of what was last read follows the position.
    EXPECT_TRUE(message.starts_with("d.json: not JSON: parse error at line 1, column 3000042")) << message;
    // The whole message stays under 1000 bytes, though the text it quotes is megabytes long.
    EXPECT_LT(message.size(), 1000u);
    EXPECT_NE(message.find("… (3000009 bytes)"), std::string::npos) << message;
  }
}

TEST(Design, LoadsConditionsBesideTheDesignOrAlone) {
  const testing_io::TempDir dir;
  std::filesystem::create_directory(dir.path() / "study");
  // Condition a gives its own reps; b's cell is empty, so it falls back to the design's reps.
  const std::string conditions = "condition,reps\na,2\nb,\n";
  testing_io::writeFile(dir / "study/c.csv", {conditions.begin(), conditions.end()});
  const std::string json = R"({"conditions": "c.csv", "reps": 6})";
  testing_io::writeFile(dir / "study/d.json", {json.begin(), json.end()});

  // The conditions path "c.csv" is found in the design's own directory.
  const Design d = loadDesign(dir / "study/d.json");
  // The design and conditions texts are kept exactly as read.
  EXPECT_EQ(d.designText, json);
  EXPECT_EQ(d.conditionsText, conditions);
  ASSERT_EQ(d.conditions.size(), 2u);
  // a keeps its 2; b takes the design's 6.
  EXPECT_EQ(d.repsOf(d.conditions[0]), 2);
  EXPECT_EQ(d.repsOf(d.conditions[1]), 6);

  // A conditions file loaded directly has no design, so designText is empty and the default reps
  // of 4 applies.
  const Design alone = loadDesign(dir / "study/c.csv");
  EXPECT_EQ(alone.designText, "");
  // The conditions read the same whichever file is given.
  EXPECT_EQ(alone.conditions, d.conditions);
  EXPECT_EQ(alone.repsOf(alone.conditions[1]), 4);
}

// An odd number of trials with both series is refused unless the design
// allows an unequal split; the blocks a design lists are those of its
// conditions file.
TEST(Design, SeriesSplitAndBlocksCheckedAgainstTheConditions) {
  const testing_io::TempDir dir;
  // Returns the full path as text, so expected messages can begin with it.
  const auto write = [&](const std::string& name, const std::string& text) {
    testing_io::writeFile(dir / name, {text.begin(), text.end()});
    return std::string(dir / name);
  };
  // b has 3 trials, which the default "both" series cannot halve.
  write("odd.csv", "condition,reps\na,2\nb,3\n");
  write("blocked.csv", "condition,block\na,x\nb,y\n");
  const std::string c = std::string(dir / "odd.csv"), b = std::string(dir / "blocked.csv"), d = std::string(dir / "d.json");
  // The count of 3 comes from the file, so the fault names the CSV's reps column. With blocked.csv
  // the 5 comes from the design, so the fault names the design's reps key. The block faults check
  // the design's list against the file's block column.
  const std::pair<std::string, std::string> faults[] = {
      {R"({"conditions": "odd.csv"})",
       c + ": column 'reps': condition 'b' has 3 trials, which do not split equally into ascending and descending"},
      {R"({"conditions": "blocked.csv", "reps": 5})", d + ": key 'reps': condition 'a' has 5 trials"},
      {R"({"conditions": "odd.csv", "series_split": "allow_unequal", "blocks": ["x"]})",
       d + ": key 'blocks': the conditions file has no 'block' column"},
      {R"({"conditions": "blocked.csv", "blocks": ["x", "z"]})",
       d + ": key 'blocks[1]': 'z' is no block of the conditions file"},
      {R"({"conditions": "blocked.csv", "blocks": ["y"]})", d + ": key 'blocks': the block 'x' is not listed"},
  };
  for (const auto& [json, message] : faults) {
    write("d.json", json);
    // The lambda wraps both the load and the check, so a fault from either counts.
    expectInputError([&] { checkSeriesSplit(loadDesign(d)); }, message);
  }
  // A conditions file alone is still checked, with the default "both" series.
  expectInputError([&] { checkSeriesSplit(loadDesign(c)); }, c + ": column 'reps': condition 'b' has 3 trials");
  // Either allowing an unequal split or running one series only is enough to accept 3 trials.
  for (const std::string json : {R"({"conditions": "odd.csv", "series_split": "allow_unequal"})",
                                 R"({"conditions": "odd.csv", "series": "ascending"})"}) {
    write("d.json", json);
    EXPECT_NO_THROW(checkSeriesSplit(loadDesign(d))) << json;
  }
  write("d.json", R"({"conditions": "blocked.csv", "blocks": ["y", "x"]})");
  // The second condition keeps block y even though the list names y first, so conditions stay in
  // file order.
  EXPECT_EQ(loadDesign(d).conditions[1].block, "y");
  // b's block cell is empty on the file's third line, hence ":3:" in the message.
  write("noblock.csv", "condition,block\na,x\nb,\n");
  expectInputError([&] { loadDesign(dir / "noblock.csv"); },
                   std::string(dir / "noblock.csv") + ":3: column 'block': every condition needs a block");
}

// The names a section of the design's manual page describes: each ".TP"
// item's ".B" line, split where it names several ("a\fR, \fBb").
std::vector<std::string> namesInManualSection(const std::string& section) {
  // The path comes from a build macro; if the page cannot be opened, getline fails at once and the
  // list is empty.
  std::ifstream page(YABANE_DESIGN_MANUAL);
  std::vector<std::string> names;
  bool inside = false, item = false;
  for (std::string line; std::getline(page, line);) {
    // Every .SH line resets the state; only a header exactly equal to ".SH " plus the section
    // turns reading on.
    if (line.starts_with(".SH ")) inside = line == ".SH " + section;
    // A .B line counts only right after a .TP line, since item still holds what the previous line
    // was.
    if (inside && item && line.starts_with(".B ")) {
      std::string rest = line.substr(3);
      // The separator is 8 characters long; ".B a\fR, \fBb" yields "a" and then, after erasing
      // through the separator, "b".
      for (std::size_t at; (at = rest.find("\\fR, \\fB")) != std::string::npos; rest.erase(0, at + 8))
        names.push_back(rest.substr(0, at));
      names.push_back(rest);
    }
    // Set after the checks, so that on the next line it tells whether this one was ".TP".
    item = line == ".TP";
  }
  // Sorted so the comparison does not depend on the order of the page.
  std::ranges::sort(names);
  return names;
}

// The manual page documents every key the reader takes, and no other; and
// every column of a conditions file.
TEST(Design, ManualPageListsEveryKeyAndColumn) {
  EXPECT_EQ(namesInManualSection("DESIGN FILE"), designKeys());
  std::vector<std::string> columns;
  std::stringstream list(conditionColumns());
  // std::ws drops spaces before each name, so "a, b" gives "a" and "b".
  for (std::string name; std::getline(list >> std::ws, name, ',');) columns.push_back(name);
  std::ranges::sort(columns);
  EXPECT_EQ(namesInManualSection("CONDITIONS FILE"), columns);
}

// Sizes in degrees turn into whole pixels for the screen and the distance:
// 2 d tan(a / 2) mm, here 2 * 570 * tan(1.5°) = 29.85 mm, at 4 px per mm
// 119.4 px; without a distance or pixels per mm, or beyond any length, they
// are refused naming the column.
TEST(Design, SizesInDegreesBecomePixels) {
  const testing_io::TempDir dir;
  // a gives its shaft and fin in degrees with a plain fin angle; b gives pixels with empty cells.
  const std::string conditions = "condition,shaft-length,fin-length,fin-angle\na,3deg,0.5deg,30\nb,150,,\n";
  testing_io::writeFile(dir / "c.csv", {conditions.begin(), conditions.end()});
  const std::string json = R"({"conditions": "c.csv", "viewing_distance_mm": 570})";
  testing_io::writeFile(dir / "d.json", {json.begin(), json.end()});
  const Design read = loadDesign(dir / "d.json");
  // Before conversion the degree value is held apart from the pixel parameters.
  EXPECT_EQ(read.conditions[0].degrees.at(Parameter::ShaftLength), 3.0);
  // Pixels per mm is passed in, not taken from the design.
  const Design d = sizesInPixels(read, 4.0);
  // 119.4 px becomes 119.
  EXPECT_EQ(d.conditions[0].parameters[Parameter::ShaftLength], 119);
  // 0.5deg gives 2 × 570 × tan(0.25°) = 4.974 mm, and × 4 that is 19.896 px, giving 20: the result
  // is rounded to the nearest pixel, not cut down.
  EXPECT_EQ(d.conditions[0].parameters[Parameter::FinLength], 20);  // 19.896
  // The angle is not a length and stays 30.
  EXPECT_EQ(d.conditions[0].parameters[Parameter::FinAngle], 30);
  // Once converted, the degree entries are emptied, leaving the pixel parameters as the only
  // sizes.
  EXPECT_TRUE(d.conditions[0].degrees.empty());
  // A condition without degrees comes through unchanged.
  EXPECT_EQ(d.conditions[1], read.conditions[1]);
  const std::string file = dir / "c.csv";
  expectInputError([&] { sizesInPixels(read, std::nullopt); },
                   file + ": column 'shaft-length': condition 'a': 3deg needs the screen's pixels per mm");
  // A copy without a viewing distance, to fault the other missing input.
  Design far = read;
  far.viewingDistanceMm.reset();
  expectInputError([&] { sizesInPixels(far, 4.0); },
                   file + ": column 'shaft-length': condition 'a': 3deg needs the design's viewing_distance_mm");
  // 179.9deg at 1,000,000 mm and 1000 px/mm gives 2e6 × tan(89.95°) ≈ 2.29e9 mm, or about 2.29e12
  // px, beyond any 32-bit length.
  far.viewingDistanceMm = 1000000;
  far.conditions[0].degrees[Parameter::ShaftLength] = 179.9;
  expectInputError([&] { sizesInPixels(far, 1000); }, file + ": column 'shaft-length': condition 'a': 179.9deg is beyond");
  // Refused while reading: the ends 0 and 180, a negative value, a space before "deg", no number,
  // a capital letter, and nan.
  for (const char* bad : {"0deg", "180deg", "-3deg", "3 deg", "deg", "3Deg", "nandeg"}) {
    const std::string text = std::string("condition,shaft-length\na,") + bad + "\n";
    expectInputError([&] { readConditions(text, "c.csv"); }, "c.csv:2: column 'shaft-length': ");
  }
  // The fin-angle column takes no "deg" suffix.
  expectInputError([&] { readConditions("condition,fin-angle\na,3deg\n", "c.csv"); },
                   "c.csv:2: column 'fin-angle': ");
}

TEST(Design, UnreadableFilesAndBadConditionsAreInputErrors) {
  const testing_io::TempDir dir;
  const std::string json = R"({"conditions": "missing.csv"})";
  testing_io::writeFile(dir / "d.json", {json.begin(), json.end()});
  const std::string bad = "condition,kind\na,9\n";
  testing_io::writeFile(dir / "bad.csv", {bad.begin(), bad.end()});
  const std::pair<std::string, std::string> cases[] = {
      {dir / "none.json", dir / "none.json: cannot be read: No such file or directory"},
      {dir / "d.json", dir / "missing.csv: cannot be read: No such file or directory"},
      {dir / "bad.csv", dir / "bad.csv:2: column 'kind': '9' is none of"},
      {dir.path().string(), dir.path().string() + ": cannot be read: Is a directory"},
  };
  for (const auto& [path, message] : cases) {
    expectInputError([&] { loadDesign(path); }, message);
  }
}

}  // namespace
}  // namespace yabane::study
