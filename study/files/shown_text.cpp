/*
 * Makes file text fit to show, one UTF-8 character per step: control characters and undecodable
 * bytes are escaped, and a long text is cut.
 */
#include "shown_text.h"

#include <cstdio>

#include "utf8.h"

namespace yabane::study {
namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(byte));
    out += hex;
  }
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    // The limit is checked before a character is read, so exactly limit characters are kept, and
    // the length given is the whole text's in bytes.
    if (characters == limit) return out + "… (" + std::to_string(text.size()) + " bytes)";
    const Utf8Character c = utf8CharacterAt(text, at);
    // A byte that does not decode is taken one at a time and escaped alone.
    const std::size_t length = c.length == 0 ? 1 : c.length;
    if (c.length == 0 || isControlCharacter(c.code)) {
      appendEscaped(out, text.substr(at, length));
    } else {
      out += text.substr(at, length);
    }
    at += length;
  }
  return out;
}

std::string quotedText(std::string_view text) { return "'" + shownText(text) + "'"; }

}  // namespace yabane::study
