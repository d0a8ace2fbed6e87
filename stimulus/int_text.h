// The conversion of a control's text to a 32-bit integer.
//
// The rule, exactly:
//  - leading spaces (code 32 only; not tabs, not full-width blanks) are skipped;
//  - decimal: an optional "-" or "+", then one or more digits 0-9 running to
//    the end of the text, the value within -2147483648..2147483647; leading
//    zeros are allowed ("007" is 7);
//  - hexadecimal: one of the prefixes "$", "x", "X", "0x", "0X", then one or
//    more hex digits running to the end; no sign before the prefix; the digits
//    form a 32-bit pattern with leading zeros free and at most eight
//    significant digits ("$FFFFFFFF" is -1);
//  - everything else is rejected: the empty text, blanks only, a sign or
//    prefix without digits, a sign before a prefix, anything after the digits
//    (a trailing blank too), a decimal point, any character outside ASCII
//    (full-width digits among them), and decimal values out of range.
//
// Texts are UTF-8 as the window holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yabane {

// The value of the text, or nothing when the rule rejects it.
std::optional<std::int32_t> parseInt(std::string_view text);

// The value of the text; throws EConvertError with
// "'<text>' は整数ではありません" (the whole text as typed) when rejected.
std::int32_t StrToInt(std::string_view text);

// The message of the conversion's failure for a text.
std::string notAnIntegerMessage(std::string_view text);

}  // namespace yabane
