// What the study's JSON readers (the design, the session record) refuse
// besides what the JSON parser refuses, and how they quote its messages.
#pragma once

#include <string>
#include <string_view>

#include "message.h"

namespace yabane::study {

// A text value or key that holds "\u0000": handed on, it would be cut short
// there, so no text read holds one.
inline constexpr MessageText nulInText = YABANE_TEXT("study", "a text cannot hold the character \\u0000");

// Throws InputError "<file>: not JSON: a NUL byte at line <l>, column <c>"
// for the first NUL byte of the text, which JSON text never holds; lines
// are counted by LFs and columns by bytes from 1, as the parser counts them.
void checkNoNulByte(std::string_view text, const std::string& fileName);

// The parser's message with the text it quotes as last read (which may be a
// text of megabytes, or bytes that are not UTF-8) shown as shown_text.h has it.
std::string parserMessage(std::string_view message);

}  // namespace yabane::study
