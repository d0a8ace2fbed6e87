#include "unicode_name.h"

#include <gtest/gtest.h>

#include <string>

namespace yabane::study {
namespace {

TEST(UnicodeName, NfcComposesAsTyped) {
  const std::pair<std::string, std::string> cases[] = {
      {"inward", "inward"},
      {"e\xCC\x81t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},             // e + U+0301 -> U+00E9
      {"\xE2\x84\xAB", "\xC3\x85"},                            // Angstrom sign U+212B -> U+00C5
      {"\xE3\x81\x8B\xE3\x82\x99", "\xE3\x81\x8C"},            // か + voicing mark -> が
      {"\xE1\xBA\xA1\xCC\x82", "\xE1\xBA\xAD"},                // ạ and a circumflex -> ậ
      {"Stra\xC3\x9F" "e", "Stra\xC3\x9F" "e"},                // ß is not changed
  };
  for (const auto& [name, composed] : cases) EXPECT_EQ(nfc(name), composed) << name;
}

TEST(UnicodeName, SameFileKeyIgnoresCaseAndSpelling) {
  const std::pair<std::string, std::string> same[] = {
      {"Inward", "inWARD"},
      {"Stra\xC3\x9F" "e", "STRASSE"},                         // full folding: ß is ss
      {"\xC3\xA9", "E\xCC\x81"},                               // é, and E with a combining accent
      {"\xC3\x85", "\xE2\x84\xAB"},                            // Å and the Angstrom sign
      {"\xC3\xA5", "\xE2\x84\xAB"},                            // å and the Angstrom sign
      {"\xCE\xA3\xCE\xB9\xCF\x83", "\xCF\x83\xCE\xB9\xCF\x82"}, // Σισ and σις (final sigma)
      {"\xEF\xAC\x80", "ff"},                                  // the ligature ﬀ folds to ff
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                        // fullwidth Ａ and ａ
  };
  for (const auto& [a, b] : same) EXPECT_EQ(sameFileKey(a), sameFileKey(b)) << a << " " << b;
  const std::pair<std::string, std::string> apart[] = {
      {"a", "\xC3\xA1"},                                       // a and á
      {"ss", "s"},
      {"\xE3\x81\x8B", "\xE3\x81\x8C"},                        // か and が
      {"\xEF\xBC\xA1", "A"},                                   // fullwidth and plain: another name
      {"inward 1", "inward1"},
  };
  for (const auto& [a, b] : apart) EXPECT_NE(sameFileKey(a), sameFileKey(b)) << a << " " << b;
}

}  // namespace
}  // namespace yabane::study
