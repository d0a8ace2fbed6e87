// Text from a file, shown to a person in a message or on a terminal. Such a
// text may hold anything: a NUL, which cuts a message short where it is
// handed on as a C string; escape sequences, which a terminal takes as
// commands (to clear the screen, change colours, retitle the window); bytes
// that are not UTF-8; or a hundred megabytes on one line. Shown, it is plain
// text of a readable length that still tells the person what the file holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yabane::study {

// How much of a text is shown: more than any valid label (maxNameBytes) or
// cell takes, so that only a text far beyond any valid value is cut.
inline constexpr std::size_t shownCharacters = 256;
// A path is shown whole up to the longest one the system opens (PATH_MAX).
inline constexpr std::size_t shownPathCharacters = 4096;

// The text with each control character (C0, DEL, C1; see utf8.h) and each
// byte that is not part of well-formed UTF-8 written as "\xNN", one per byte
// in lower-case hex: NUL as \x00, ESC as \x1b, the C1 CSI U+009B as \xc2\x9b.
// Other characters, a backslash too, are kept as they are, so that a text
// shown is shown the same again. After `limit` characters (an escaped byte
// counts one) the rest is left out and the text's length given:
// "<the first 256 characters>… (123456789 bytes)".
std::string shownText(std::string_view text, std::size_t limit = shownCharacters);

// The text shown and in single quotes, as a message quotes a cell.
std::string quotedText(std::string_view text);

}  // namespace yabane::study
