// The terminal's messages in the locale's language (translation.h): the
// language the locale's variables name, and a message's texts translated with
// its arguments filled in once, whatever they hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "input_error.h"
#include "message.h"
#include "translation.h"

namespace yabane {
namespace {

TEST(LocaleLanguage, TheFirstVariableSetNamesIt) {
  const struct {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::string language;
  } cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, nullptr, "ja", "ja"},
      {nullptr, nullptr, "ja_JP@cjknarrow", "ja"},
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "jam_JM.UTF-8", "en"},  // Jamaican Creole, not Japanese
      {nullptr, "ja_JP.UTF-8", "C", "ja"},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", "en"},
      {"", "", "ja_JP.UTF-8", "ja"},  // set but empty: the next one counts
      {"ja_JP.eucJP", nullptr, "en_GB.UTF-8", "ja"},
  };
  for (const auto& c : cases) {
    const auto set = [](const char* name, const char* value) {
      if (value == nullptr) {
        ::unsetenv(name);
      } else {
        ::setenv(name, value, 1);
      }
    };
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    EXPECT_EQ(localeLanguage(), c.language) << (c.lcAll ? c.lcAll : "-") << ' ' << (c.lcMessages ? c.lcMessages : "-")
                                            << ' ' << (c.lang ? c.lang : "-");
  }
}

class TerminalText : public testing::Test {
 protected:
  void TearDown() override { useTerminalLanguage("en"); }
};

TEST_F(TerminalText, JapaneseWithTheArgumentsAsTheyAre) {
  ASSERT_TRUE(useTerminalLanguage("ja"));
  // A file name and a cell holding placeholders, percent signs and backslashes.
  const study::InputError error("a%2\\b.csv", 3, "%1",
                                study::Message(YABANE_TEXT("study", "%1 is not a number"), {std::string("'%%1\\'")}));
  EXPECT_EQ(terminalText(error), "a%2\\b.csv:3: 列 '%1': '%%1\\' は数ではありません");
  EXPECT_EQ(terminalText(study::InputError::atKey("d.json", "reps", YABANE_TEXT("study", "must be a number"))),
            "d.json: キー 'reps': 数でなければなりません");
  // A text without a translation stays English; a value stays as it is.
  EXPECT_EQ(terminalText(study::Message(YABANE_TEXT("nowhere", "%1 untranslated"), {std::string("%1")})),
            "%1 untranslated");
  // An exception without a message: its what().
  EXPECT_EQ(terminalText(std::runtime_error("plain %1")), "plain %1");
}

TEST_F(TerminalText, EnglishIsTheMessagesOwn) {
  const study::InputError error("a%2.csv", 0, "x", study::Message(YABANE_TEXT("study", "%1 is not a number"),
                                                                   {std::string("'%1'")}));
  ASSERT_TRUE(useTerminalLanguage("ja"));
  ASSERT_TRUE(useTerminalLanguage("en"));
  EXPECT_EQ(terminalText(error), error.what());
  EXPECT_EQ(terminalText(error), "a%2.csv: column 'x': '%1' is not a number");
  EXPECT_FALSE(useTerminalLanguage("xx"));
  EXPECT_EQ(terminalText(error), error.what());
}

}  // namespace
}  // namespace yabane
