#include "conditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "input_error.h"

namespace yabane::study {
namespace {

struct Read {
  const char* label;
  std::string text;
  std::vector<Condition> expected;
};

void PrintTo(const Read& c, std::ostream* os) { *os << c.label; }

Condition condition(std::string label, std::optional<std::int32_t> reps = std::nullopt,
                    const std::function<void(Parameters&)>& set = {}) {
  Condition c{std::move(label), reps, {}};
  if (set) set(c.parameters);
  return c;
}

class ConditionsRead : public ::testing::TestWithParam<Read> {};

TEST_P(ConditionsRead, AsAPersonTypedThem) {
  EXPECT_EQ(readConditions(GetParam().text, "c.csv"), GetParam().expected);
}

using P = Parameter;

INSTANTIATE_TEST_SUITE_P(
    Files, ConditionsRead,
    ::testing::Values(
        Read{"label_only", "condition\na\nb\n", {condition("a"), condition("b")}},
        Read{"texts_as_the_window_converts_them",
             "condition,shaft-length,fin-angle,frame-grey,stack-gap\nx,  $C8,-30,0x10,+007\n",
             {condition("x", {}, [](Parameters& p) {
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
        Read{"every_parameter_column",
             "condition,shaft-length,shaft-width,frame-grey,interior-grey,frame-thickness,fin-thickness,"
             "fin-grey,fin-length,fin-angle,stack-gap,kind,colour\nall,1,2,3,4,5,6,7,8,9,10,outward,black\n",
             {condition("all", {}, [](Parameters& p) {
               p[P::ShaftLength] = 1, p[P::ShaftWidth] = 2, p[P::FrameGrey] = 3, p[P::InteriorGrey] = 4;
               p[P::FrameThickness] = 5, p[P::FinThickness] = 6, p[P::FinGrey] = 7, p[P::FinLength] = 8;
               p[P::FinAngle] = 9, p[P::StackGap] = 10, p[P::Kind] = 1, p[P::Colour] = 3;
             })}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Conditions, StartValuesAreTheWindows) {
  const Parameters p = readConditions("condition\nx\n", "c.csv").front().parameters;
  const std::pair<Parameter, std::int32_t> starts[] = {
      {P::Kind, 0},         {P::Colour, 0},       {P::ShaftLength, 150}, {P::ShaftWidth, 50},
      {P::FrameThickness, 1}, {P::FrameGrey, 0},  {P::InteriorGrey, 255}, {P::FinThickness, 1},
      {P::FinGrey, 0},      {P::FinLength, 50},   {P::FinAngle, 30},     {P::StackGap, 150}};
  for (const auto& [parameter, value] : starts) EXPECT_EQ(p[parameter], value) << info(parameter).option;
}

struct Bad {
  const char* label;
  std::string text;
  std::string message;  // the whole message
};

void PrintTo(const Bad& c, std::ostream* os) { *os << c.label; }

class ConditionsReject : public ::testing::TestWithParam<Bad> {};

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
            "dir/c.csv:1: column 'fin_angle': unknown column; the columns are condition, reps, kind, colour, "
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
            "dir/c.csv:2: column 'condition': 'a\tb' cannot be a file name: it holds a control character"},
        Bad{"line_break_in_label", "condition\n\"a\nb\"\n",
            "dir/c.csv:2: column 'condition': 'a\nb' cannot be a file name: it holds a control character"},
        Bad{"too_long", "condition\n" + std::string(201, 'x') + "\n",
            "dir/c.csv:2: column 'condition': '" + std::string(201, 'x') +
                "' cannot be a file name: it is longer than 200 bytes"},
        Bad{"field_count", "condition,kind\na,0,1\n", "dir/c.csv:2: 3 fields where the header has 2"},
        Bad{"open_quote", "condition\n\"a\n", "dir/c.csv:2: a quoted field that is never closed"},
        Bad{"no_rows", "condition,kind\n", "dir/c.csv:1: no conditions under the header"},
        Bad{"empty_file", "", "dir/c.csv:1: no header row"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace yabane::study
