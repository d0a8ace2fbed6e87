// Reading UTF-8 one character at a time, strictly: what is not well-formed
// UTF-8 is told apart, not guessed at.
#pragma once

#include <cstddef>
#include <string_view>

namespace yabane::study {

// A character of a text: its code point and the bytes it takes. The length
// is 0 where the bytes at that place are not well-formed UTF-8: a byte that
// starts no sequence, a sequence cut short, an overlong form, a surrogate or
// a code point above U+10FFFF.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

// The character that starts at text[at] (at < text.size()).
Utf8Character utf8CharacterAt(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// The control characters, which a terminal takes as commands and a C string
// as its end (NUL), not as text: C0 (U+0000 to U+001F), DEL (U+007F) and C1
// (U+0080 to U+009F).
constexpr bool isControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace yabane::study
