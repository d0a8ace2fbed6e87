/*
 * Tests shownText, which turns any bytes into text fit for a message. Printable UTF-8 passes
 * unchanged, while each control byte, DEL, C1 control and byte of invalid UTF-8 becomes a
 * lower-case \xNN escape. Text past a limit of 256 characters is cut and followed by "…" and the
 * whole input's length in bytes. Each parameter case is checked twice: once as given, and once on
 * its own shown form with no limit. A second test covers megabytes of input, an explicit limit,
 * and quotedText.
 */
#include "shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace yabane::study {
namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string text;
  std::string shown;
};

// gtest calls this to print a parameter, so a failing case is named by its name rather than
// dumping texts that may be long or hold control bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class ShownText : public ::testing::TestWithParam<Case> {};

TEST_P(ShownText, EscapesWhatIsNotPlainTextAndCutsWhatIsLong) {
  // With no limit (npos) the cut cases' "… (257 bytes)" tails must pass unchanged, so neither "…"
  // nor a kept backslash may be escaped a second time.
  EXPECT_EQ(shownText(GetParam().text), GetParam().shown);
  // Shown again, it is the same: a message may show what another showed.
  EXPECT_EQ(shownText(GetParam().shown, std::string::npos), GetParam().shown);
}

// Worked limits: 300 × "図" is 900 bytes, cut after 256 characters (768 bytes); in the last case
// the first ESC is the 256th character, shown as \x1b, and the second is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownText,
    ::testing::Values(
        Case{"plain", "inward 30", "inward 30"},
        Case{"empty", "", ""},
        Case{"japanese_and_emoji", "内向図形 45° \xF0\x9F\x98\x80", "内向図形 45° \xF0\x9F\x98\x80"},
        Case{"backslash_kept", "a\\x00b\\", "a\\x00b\\"},
        Case{"nul", "a\0b"s, "a\\x00b"},
        Case{"tab_and_line_breaks", "a\tb\r\nc", "a\\x09b\\x0d\\x0ac"},
        Case{"escape_sequences", "\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        Case{"delete", "a\x7f", "a\\x7f"},
        Case{"c1_controls_byte_by_byte", "\xC2\x80\xC2\x9B" "31m\xC2\x9F", "\\xc2\\x80\\xc2\\x9b31m\\xc2\\x9f"},
        Case{"just_after_c1", "\xC2\xA0\xC2\xA9", "\xC2\xA0\xC2\xA9"},  // no-break space, copyright sign
        // A stray byte, a sequence cut short, an overlong "/", a surrogate.
        Case{"invalid_utf8", "\xff" "a\xe5\x9b" "b\xc0\xaf\xed\xa0\x80",
             "\\xff" "a\\xe5\\x9b" "b\\xc0\\xaf\\xed\\xa0\\x80"},
        Case{"at_the_limit", std::string(256, 'x'), std::string(256, 'x')},
        Case{"one_over_the_limit", std::string(257, 'x'), std::string(256, 'x') + "… (257 bytes)"},
        // The limit counts characters; the length is the whole text's bytes.
        Case{"japanese_over_the_limit", repeated("図", 300), repeated("図", 256) + "… (900 bytes)"},
        Case{"escapes_count_one_character_each", std::string(255, 'x') + "\x1b\x1b",
             std::string(255, 'x') + "\\x1b… (257 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

// 5'000'000 bytes cut to the first 256 characters, with the length counted over the whole cell.
TEST(ShownText, MegabytesAreCutToTheLimitWithTheirLength) {
  const std::string cell(5'000'000, 'y');
  EXPECT_EQ(shownText(cell), std::string(256, 'y') + "… (5000000 bytes)");
  // An explicit limit of 10 keeps ten characters.
  EXPECT_EQ(shownText(cell, 10), "yyyyyyyyyy… (5000000 bytes)");
  // quotedText puts the shown text between single quotes.
  EXPECT_EQ(quotedText("a\x1b"), "'a\\x1b'");
}

}  // namespace
}  // namespace yabane::study
