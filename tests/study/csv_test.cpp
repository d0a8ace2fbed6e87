/*
 * Checks the CSV reader and writer. readCsv turns text into CsvRecords, each with its fields and
 * the line it starts on, and throws a CsvError naming the line for malformed text. csvLine writes
 * one record that readCsv reads back field for field.
 */
#include "csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yabane::study {

// Defined in yabane::study, the namespace of CsvRecord, so gtest finds it by argument-dependent
// lookup and prints a mismatch as lines and bracketed fields.
void PrintTo(const CsvRecord& r, std::ostream* os) {
  *os << "line " << r.line << ":";
  for (const auto& f : r.fields) *os << " [" << f << "]";
}

namespace {

using Fields = std::vector<std::string>;

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<CsvRecord> records;
};

class CsvRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvRead, GivesEachRecordWithTheLineItStartsOn) {
  EXPECT_EQ(readCsv(GetParam().text), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRead,
    ::testing::Values(
        ReadCase{"Plain", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ReadCase{"NoFinalLineBreak", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ReadCase{"Crlf", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        ReadCase{"LoneCr", "a\r1\r", {{1, {"a"}}, {2, {"1"}}}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF" "condition\nx\n", {{1, {"condition"}}, {2, {"x"}}}},
        ReadCase{"EmptyFields", ",a,,\n", {{1, {"", "a", "", ""}}}},
        ReadCase{"QuotedComma", "\"a,b\",c\n", {{1, {"a,b", "c"}}}},
        ReadCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\n", {{1, {"say \"hi\"", ""}}}},
        ReadCase{"LineBreakInQuotes", "\"two\r\nlines\",x\ny\n", {{1, {"two\r\nlines", "x"}}, {3, {"y"}}}},
        ReadCase{"EmptyLinesSkipped", "a\n\n\r\nb\n\n", {{1, {"a"}}, {4, {"b"}}}},
        ReadCase{"Japanese", "内向,外向\n", {{1, {"内向", "外向"}}}},
        ReadCase{"BlanksKept", " a , b \n", {{1, {" a ", " b "}}}},
        ReadCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvRead, RejectsMalformedTextNamingTheLine) {
  struct Case {
    std::string text;
    std::size_t line;
  };
  const Case cases[] = {
      {"a\nb\"c\n", 2},          // a quote inside an unquoted field
      {"a\n\"b\"c\n", 2},        // text after the closing quote
      {"a\n\"b\nc\nd", 2},       // never closed: named where it opens
  };
  for (const Case& c : cases) {
    try {
      readCsv(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
    }
  }
}

TEST(CsvWrite, QuotesOnlyWhereNeededAndReadsBack) {
  const Fields fields = {"plain", "a,b", "say \"hi\"", "two\nlines", "", "内向", " blank "};
  const std::string line = csvLine(fields);
  // Only fields with a comma, quote or line break are quoted; the empty field and the blanks
  // around ' blank ' stay bare, and the record ends with one line break.
  EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",,内向, blank \n");
  const auto back = readCsv(line);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].fields, fields);
}

}  // namespace
}  // namespace yabane::study
