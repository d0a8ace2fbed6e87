// The integer conversion of a control's text: the texts it accepts with their
// values, the texts it rejects with the message that names them, and the
// spin boxes' reading that turns every rejected text into 0.
#include "int_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "controls.h"
#include "errors.h"

namespace yabane {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct Accepted {
  const char* text;
  std::int32_t value;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class AcceptedText : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedText, GivesItsValue) {
  const Accepted& c = GetParam();
  ASSERT_EQ(parseInt(c.text), std::optional<std::int32_t>(c.value));
  EXPECT_EQ(StrToInt(c.text), c.value);
  EXPECT_EQ(spinValue(c.text), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, AcceptedText,
    ::testing::Values(Accepted{"150", 150}, Accepted{"  150", 150}, Accepted{"+150", 150},
                      Accepted{"0150", 150}, Accepted{"007", 7}, Accepted{"-150", -150},
                      Accepted{"-0", 0}, Accepted{"+0", 0}, Accepted{" -5", -5},
                      Accepted{"2147483647", kMax}, Accepted{"-2147483648", kMin},
                      Accepted{"+2147483647", kMax},
                      // Leading zeros do not count against the range.
                      Accepted{"0000000000000000000002147483647", kMax},
                      Accepted{"-0000000000000000000002147483648", kMin},
                      Accepted{"00000000000000000000000000000000", 0}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, AcceptedText,
    ::testing::Values(Accepted{"$96", 150}, Accepted{"x96", 150}, Accepted{"X96", 150},
                      Accepted{"0x96", 150}, Accepted{"0X96", 150}, Accepted{"  $96", 150},
                      Accepted{"$aBcD", 0xABCD}, Accepted{"$0", 0}, Accepted{"0x0", 0},
                      Accepted{"$ffffffff", -1}, Accepted{"$FFFFFFFF", -1},
                      Accepted{"$7FFFFFFF", kMax}, Accepted{"$80000000", kMin},
                      Accepted{"$80000001", kMin + 1},
                      // Leading zeros are free: only significant digits count.
                      Accepted{"$000000001", 1}, Accepted{"$0FFFFFFFF", -1},
                      Accepted{"0x00000000000000000096", 150}));

class RejectedText : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedText, RaisesConvertErrorNamingTheWholeText) {
  const std::string text = GetParam();
  EXPECT_EQ(parseInt(text), std::nullopt);
  try {
    StrToInt(text);
    ADD_FAILURE() << "no failure for '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + text + "' は整数ではありません");
  }
  EXPECT_EQ(notAnIntegerMessage(text), "'" + text + "' は整数ではありません");
  // A spin box reads every such text as 0, without a failure.
  EXPECT_EQ(spinValue(text), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, RejectedText,
    ::testing::Values("", "   ", "150 ", " 150 ", "1.5", "150px", "1 50", "+-5", "-+5", "+", "-",
                      "\t150", "150\t", "\n150", "1e3", "abc", "- 5", "+ 5", "--5",
                      // Hexadecimal prefixes: no sign before them, digits required.
                      "-$96", "+$96", "-0x96", "$-1", "0x", "$", "x", "X", "0X", "$G", "0x1G",
                      "00x96", "$ 96", "#96", "0b101", "$1.0", "0x+5", "$+5"));

INSTANTIATE_TEST_SUITE_P(
    OutOfRange, RejectedText,
    ::testing::Values("2147483648", "-2147483649", "+2147483648", "4294967296",
                      "99999999999999999999999999999999999999",
                      "-99999999999999999999999999999999999999",
                      // Nine significant hexadecimal digits.
                      "$100000000", "$123456789", "0x1FFFFFFFF", "$FFFFFFFFF"));

// Any character outside ASCII is rejected: full-width digits, a full-width
// blank before the digits, an accented letter.
INSTANTIATE_TEST_SUITE_P(
    NonAscii, RejectedText,
    ::testing::Values("\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x90",  // "１５０"
                      "15\xEF\xBC\x90",                         // "15０"
                      "\xE3\x80\x80" "150",                     // full-width blank, "150"
                      "150\xE3\x80\x80", "\xC3\xA9", "\xC2\xA0" "150"));

TEST(IntText, MessageKeepsTheBlanksAndNonAsciiTextAsTyped) {
  EXPECT_EQ(notAnIntegerMessage(""), "'' は整数ではありません");
  EXPECT_EQ(notAnIntegerMessage("  1.5 "), "'  1.5 ' は整数ではありません");
  EXPECT_EQ(notAnIntegerMessage("１５０"), "'１５０' は整数ではありません");
}

}  // namespace
}  // namespace yabane
