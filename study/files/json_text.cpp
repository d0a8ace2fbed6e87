/*
 * Checks a JSON text for NUL bytes before it is parsed, and rewrites the parser's messages so that
 * the text they quote is shown as shown_text.h has it.
 */
#include "json_text.h"

#include <array>

#include "input_error.h"
#include "shown_text.h"

namespace yabane::study {

void checkNoNulByte(std::string_view text, const std::string& fileName) {
  const std::size_t at = text.find('\0');
  if (at == std::string_view::npos) return;
  const std::string_view before = text.substr(0, at);
  // Lines are LFs before the NUL plus one. The column is the distance from the last LF, so a NUL
  // at byte 5 after an LF at byte 2 is column 3, and with no LF it is at + 1.
  std::size_t line = 1;
  for (const char c : before) line += c == '\n';
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
  throw InputError(fileName, 0, "",
                   Message(YABANE_TEXT("study", "not JSON: a NUL byte at line %1, column %2"),
                           {std::to_string(line), std::to_string(column)}));
}

std::string parserMessage(std::string_view message) {
  // The parser's own words end in the text it quotes: "...; last read: '<text>'"
  // or "number overflow parsing '<text>'".
  constexpr std::array<std::string_view, 2> marks = {"last read: '", "overflow parsing '"};
  for (const std::string_view mark : marks) {
    const std::size_t at = message.find(mark);
    // Only a message ending in a quote is rewritten.
    if (at == std::string_view::npos || !message.ends_with('\'')) continue;
    const std::size_t start = at + mark.size();
    // When the mark's own quote is the message's last character there is no quoted text, so the
    // next mark is tried, and failing that the message is kept as it is.
    if (start > message.size() - 1) continue;
    return std::string(message.substr(0, start)) + shownText(message.substr(start, message.size() - 1 - start)) + "'";
  }
  return std::string(message);
}

}  // namespace yabane::study
