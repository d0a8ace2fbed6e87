/*
 * Checks readConditions, which turns the text of a conditions CSV into Condition values, each a
 * label, an optional number of repetitions and a table of parameters. Parameterised suites pair
 * each text either with the exact conditions it must yield or with the whole message of the
 * InputError it must throw. That message starts with the file name and line and usually names the
 * column. Expected conditions come from the condition helper, which starts from value-initialised
 * parameters. The label_only case shows these equal what a row with no parameter cells reads to,
 * so a case lists only the cells that differ.
 */
#include "conditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "input_error.h"

namespace yabane::study {
namespace {

// One accepted text: label names the generated test, and expected is compared whole, so the order
// of the conditions and every member of each one count.
struct Read {
  const char* label;
  std::string text;
  std::vector<Condition> expected;
};

// gtest finds this overload by argument-dependent lookup and prints a case as its label instead of
// the bytes of the struct.
void PrintTo(const Read& c, std::ostream* os) { *os << c.label; }

// Builds an expected Condition from a label, optional repetitions and a callback that sets
// parameters; for example, condition("y", 3, ...) with FinLength set to 80 is what the row y,3,80
// gives in empty_cells_take_start_values.
Condition condition(std::string label, std::optional<std::int32_t> reps = std::nullopt,
                    const std::function<void(Parameters&)>& set = {}) {
  Condition c{std::move(label), reps, {}, {}, {}};
  // An empty std::function converts to false, so without a callback the parameters keep their
  // initial values.
  if (set) set(c.parameters);
  return c;
}

class ConditionsRead : public ::testing::TestWithParam<Read> {};

// The file name c.csv would only appear in a message, and none of these texts raise one.
TEST_P(ConditionsRead, AsAPersonTypedThem) {
  EXPECT_EQ(readConditions(GetParam().text, "c.csv"), GetParam().expected);
}

using P = Parameter;
using namespace std::string_literals;

// Blank cells leave a parameter at its start value, and kind and colour take a name or an index
// (brentano is kind 3, blue is colour 2). Quoted cells lose their quotes and doubled quotes become
// one, and a leading byte order mark and CRLF endings are dropped. Labels may be any UTF-8 text
// and are normalised to NFC, while labels that stay different after case folding, as ss and ßß do,
// remain two conditions.
INSTANTIATE_TEST_SUITE_P(
    Files, ConditionsRead,
    ::testing::Values(
        Read{"label_only", "condition\na\nb\n", {condition("a"), condition("b")}},
        Read{"texts_as_the_window_converts_them",
             "condition,shaft-length,fin-angle,frame-grey,stack-gap\nx,  $C8,-30,0x10,+007\n",
             {condition("x", {}, [](Parameters& p) {
               // The comma operator makes the four assignments one statement. The cell '  $C8'
               // gives 200 and '0x10' gives 16, so leading blanks and hexadecimal with a $ or 0x
               // prefix are accepted, as is a leading plus: '+007' gives 7.
               p[P::ShaftLength] = 200, p[P::FinAngle] = -30, p[P::FrameGrey] = 16, p[P::StackGap] = 7;
             })}},
        Read{"empty_cells_take_start_values",
             "condition,reps,fin-length,kind\nx,,,\ny,3,80,\n",
             {condition("x"), condition("y", 3, [](Parameters& p) { p[P::FinLength] = 80; })}},
        Read{"items_by_name_or_index",
             "kind,colour,condition\nbrentano,1,a\n2,blue,b\n",
             {condition("a", {}, [](Parameters& p) { p[P::Kind] = 3, p[P::Colour] = 1; }),
              condition("b", {}, [](Parameters& p) { p[P::Kind] = 2, p[P::Colour] = 2; })}},
        Read{"quotes_and_doubled_quotes",
             "\"condition\",\"fin-angle\"\n\"a, \"\"wide\"\"\",\"45\"\n",
             {condition("a, \"wide\"", {}, [](Parameters& p) { p[P::FinAngle] = 45; })}},
        Read{"bom_and_crlf", "\xEF\xBB\xBF" "condition,reps\r\na,2\r\nb,1\r\n",
             {condition("a", 2), condition("b", 1)}},
        Read{"japanese_labels", "condition,kind\n内向図形,inward\n外向き 45°,outward\n",
             {condition("内向図形"), condition("外向き 45°", {}, [](Parameters& p) { p[P::Kind] = 1; })}},
        // "e" and a combining acute, and the Angstrom sign: kept as the one
        // character each stands for, as "é" and "Å" are typed.
        Read{"labels_kept_in_nfc", "condition\ne\xCC\x81t\xC3\xA9\n\xE2\x84\xAB\n",
             {condition("\xC3\xA9t\xC3\xA9"), condition("\xC3\x85")}},
        Read{"labels_apart_after_folding", "condition\na\ná\nss\nßß\n",
             {condition("a"), condition("á"), condition("ss"), condition("ßß")}},
        Read{"every_parameter_column",
             "condition,shaft-length,shaft-width,frame-grey,interior-grey,frame-thickness,fin-thickness,"
             "fin-grey,fin-length,fin-angle,stack-gap,kind,colour\nall,1,2,3,4,5,6,7,8,9,10,outward,black\n",
             {condition("all", {}, [](Parameters& p) {
               // Each number column gets a distinct value so that a cell read into the wrong
               // parameter shows; outward is kind 1 and black is colour 3, their places in the
               // lists the kind and colour messages give.
               p[P::ShaftLength] = 1, p[P::ShaftWidth] = 2, p[P::FrameGrey] = 3, p[P::InteriorGrey] = 4;
               p[P::FrameThickness] = 5, p[P::FinThickness] = 6, p[P::FinGrey] = 7, p[P::FinLength] = 8;
               p[P::FinAngle] = 9, p[P::StackGap] = 10, p[P::Kind] = 1, p[P::Colour] = 3;
             })}}),
    [](const auto& info) { return std::string(info.param.label); });

// A row with only a label, read back, shows the value each parameter starts at.
TEST(Conditions, StartValuesAreTheWindows) {
  const Parameters p = readConditions("condition\nx\n", "c.csv").front().parameters;
  // Twelve parameters with their start values; Kind and Colour start at 0, which is inward and red
  // in the lists the error messages give.
  const std::pair<Parameter, std::int32_t> starts[] = {
      {P::Kind, 0},         {P::Colour, 0},       {P::ShaftLength, 150}, {P::ShaftWidth, 50},
      {P::FrameThickness, 1}, {P::FrameGrey, 0},  {P::InteriorGrey, 255}, {P::FinThickness, 1},
      {P::FinGrey, 0},      {P::FinLength, 50},   {P::FinAngle, 30},     {P::StackGap, 150}};
  // The streamed option name tells which parameter failed, since the loop would otherwise report
  // the same source line for each.
  for (const auto& [parameter, value] : starts) EXPECT_EQ(p[parameter], value) << info(parameter).option;
}

// One rejected text; message is compared with the whole of what(), so any extra or missing text
// fails the case.
struct Bad {
  const char* label;
  std::string text;
  std::string message;  // the whole message
};

// Printing only the label keeps failures readable where a text holds millions of bytes.
void PrintTo(const Bad& c, std::ostream* os) { *os << c.label; }

class ConditionsReject : public ::testing::TestWithParam<Bad> {};

// Returning normally is a failure, and an exception of another type escapes the catch and gtest
// reports the test as failed. The path dir/c.csv shows that messages keep the path as given,
// folder included.
TEST_P(ConditionsReject, NamingFileLineAndColumn) {
  try {
    readConditions(GetParam().text, "dir/c.csv");
    ADD_FAILURE() << "accepted";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ConditionsReject,
    ::testing::Values(
        Bad{"unknown_column", "condition,fin_angle\na,30\n",
            "dir/c.csv:1: column 'fin_angle': unknown column; the columns are condition, reps, block, kind, colour, "
            "shaft-length, shaft-width, frame-thickness, frame-grey, interior-grey, fin-thickness, fin-grey, "
            "fin-length, fin-angle, stack-gap"},
        Bad{"column_twice", "condition,kind,kind\na,0,1\n", "dir/c.csv:1: column 'kind': the column is given twice"},
        Bad{"no_label_column", "kind\n0\n", "dir/c.csv:1: no 'condition' column"},
        Bad{"duplicate_label", "condition\n\na\nb\na\n",
            "dir/c.csv:5: column 'condition': 'a' is also the label on line 3"},
        Bad{"empty_label", "condition,kind\na,0\n,1\n", "dir/c.csv:3: column 'condition': a condition needs a label"},
        Bad{"bad_cell_has_the_windows_message", "condition,fin-angle\na,30\nb,  1.5\n",
            "dir/c.csv:3: column 'fin-angle': '  1.5' は整数ではありません."},
        Bad{"trailing_blank", "condition,shaft-length\na,150 \n",
            "dir/c.csv:2: column 'shaft-length': '150 ' は整数ではありません."},
        Bad{"full_width_digits", "condition,shaft-width\na,１５０\n",
            "dir/c.csv:2: column 'shaft-width': '１５０' は整数ではありません."},
        Bad{"bad_kind", "condition,kind\na,sideways\n",
            "dir/c.csv:2: column 'kind': 'sideways' is none of inward, outward, stacked, brentano or 0-3"},
        Bad{"colour_out_of_range", "condition,colour\na,4\n",
            "dir/c.csv:2: column 'colour': '4' is none of red, white, blue, black or 0-3"},
        Bad{"reps_text", "condition,reps\na,four\n", "dir/c.csv:2: column 'reps': 'four' は整数ではありません."},
        Bad{"reps_zero", "condition,reps\na,0\n",
            "dir/c.csv:2: column 'reps': '0' is not a number of repetitions from 1 to 1000"},
        Bad{"slash_in_label", "condition\nup/down\n",
            "dir/c.csv:2: column 'condition': 'up/down' cannot be a file name: it holds a slash"},
        Bad{"dot_dot_label", "condition\n..\n", "dir/c.csv:2: column 'condition': '..' cannot be a file name: it names a folder"},
        Bad{"control_character", "condition\n\"a\tb\"\n",
            "dir/c.csv:2: column 'condition': 'a\\x09b' cannot be a file name: it holds a control character"},
        Bad{"line_break_in_label", "condition\n\"a\nb\"\n",
            "dir/c.csv:2: column 'condition': 'a\\x0ab' cannot be a file name: it holds a control character"},
        Bad{"too_long", "condition\n" + std::string(201, 'x') + "\n",
            "dir/c.csv:2: column 'condition': '" + std::string(201, 'x') +
                "' cannot be a file name: it is longer than 200 bytes"},
        Bad{"field_count", "condition,kind\na,0,1\n", "dir/c.csv:2: 3 fields where the header has 2"},
        Bad{"open_quote", "condition\n\"a\n", "dir/c.csv:2: a quoted field that is never closed"},
        Bad{"no_rows", "condition,kind\n", "dir/c.csv:1: no conditions under the header"},
        Bad{"empty_file", "", "dir/c.csv:1: no header row"}),
    [](const auto& info) { return std::string(info.param.label); });

// Labels that are one file on a file system that ignores case (FAT, NTFS,
// APFS) or Unicode normalisation (APFS, HFS+): both lines are named. Labels
// the same once in NFC are the same label.
INSTANTIATE_TEST_SUITE_P(
    SameFile, ConditionsReject,
    ::testing::Values(
        Bad{"case", "condition\nInward\nb\ninward\n",
            "dir/c.csv:4: column 'condition': 'inward' names the same file as 'Inward' on line 2 on a file "
            "system that ignores case or Unicode normalisation"},
        Bad{"sharp_s_folds_to_ss", "condition\nStraße\nSTRASSE\n",
            "dir/c.csv:3: column 'condition': 'STRASSE' names the same file as 'Straße' on line 2 on a "
            "file system that ignores case or Unicode normalisation"},
        Bad{"case_once_composed", "condition\n\xC3\xA5\nA\xCC\x8A\n",
            "dir/c.csv:3: column 'condition': '\xC3\x85' names the same file as '\xC3\xA5' on line 2 on a file "
            "system that ignores case or Unicode normalisation"},
        Bad{"composed_and_decomposed", "condition\n\xC3\xA9\ne\xCC\x81\n",
            "dir/c.csv:3: column 'condition': '\xC3\xA9' is also the label on line 2"},
        Bad{"angstrom_sign", "condition\n\xC3\x85\n\xE2\x84\xAB\n",
            "dir/c.csv:3: column 'condition': '\xC3\x85' is also the label on line 2"}),
    [](const auto& info) { return std::string(info.param.label); });

// Bytes that would cut a message short or act on the terminal are shown as
// \xNN; a cell far too long is shown cut, with its length.
INSTANTIATE_TEST_SUITE_P(
    HostileText, ConditionsReject,
    ::testing::Values(
        Bad{"nul_in_label", "condition\na\0b\n"s,
            "dir/c.csv:2: column 'condition': 'a\\x00b' holds a NUL byte"},
        Bad{"nul_on_a_later_line_of_a_cell", "condition,reps\n\"a\nb\0\",1\n"s,
            "dir/c.csv:3: column 'condition': 'a\\x0ab\\x00' holds a NUL byte"},
        Bad{"nul_in_a_number", "condition,fin-angle\na,3\0" "0\n"s,
            "dir/c.csv:2: column 'fin-angle': '3\\x000' holds a NUL byte"},
        Bad{"escape_sequence_in_label", "condition\n\x1b[31mred\x1b[0m\n",
            "dir/c.csv:2: column 'condition': '\\x1b[31mred\\x1b[0m' cannot be a file name: it holds a control "
            "character"},
        Bad{"c1_control_in_label", "condition\n\xC2\x9B" "31mred\n",
            "dir/c.csv:2: column 'condition': '\\xc2\\x9b31mred' cannot be a file name: it holds a control "
            "character"},
        Bad{"delete_in_label", "condition\nab\x7f\n",
            "dir/c.csv:2: column 'condition': 'ab\\x7f' cannot be a file name: it holds a control character"},
        Bad{"invalid_utf8_in_label", "condition\nab\xff\xe5\x9b\n",
            "dir/c.csv:2: column 'condition': 'ab\\xff\\xe5\\x9b' cannot be a file name: it is not valid UTF-8"},
        Bad{"escape_in_a_number", "condition,fin-angle\na,\x1b[2J\n",
            "dir/c.csv:2: column 'fin-angle': '\\x1b[2J' は整数ではありません."},
        Bad{"escape_in_kind", "condition,kind\na,\x1b[2J\n",
            "dir/c.csv:2: column 'kind': '\\x1b[2J' is none of inward, outward, stacked, brentano or 0-3"},
        Bad{"escape_in_reps", "condition,reps\na,\x1b[2J\n",
            "dir/c.csv:2: column 'reps': '\\x1b[2J' は整数ではありません."},
        Bad{"escape_in_a_column_name", "condition,\x1b[2J\na,1\n",
            "dir/c.csv:1: column '\\x1b[2J': unknown column; the columns are " + conditionColumns()},
        // A few megabytes stand for the hundreds a hostile file may hold.
        Bad{"cell_of_megabytes", "condition\n" + std::string(3'000'000, 'x') + "\n",
            "dir/c.csv:2: column 'condition': '" + std::string(256, 'x') +
                "… (3000000 bytes)' cannot be a file name: it is longer than 200 bytes"},
        Bad{"column_name_of_megabytes", "condition," + std::string(3'000'000, 'k') + "\na,1\n",
            "dir/c.csv:1: column '" + std::string(256, 'k') +
                "… (3000000 bytes)': unknown column; the columns are " + conditionColumns()}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace yabane::study
