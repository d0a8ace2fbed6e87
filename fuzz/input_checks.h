// Checks shared by the targets of the study's file readers: what an
// InputError's message must say about where the fault is, and how a finding
// is reported.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input_error.h"
#include "shown_text.h"

namespace yabane::fuzz {

[[noreturn]] inline void fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(what.size()), what.data());
  for (const unsigned char c : detail) std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
  std::fprintf(stderr, "\n");
  std::abort();
}

// The lines of a text as the CSV reader counts them: a LF, a CRLF or a lone
// CR ends one.
inline std::size_t csvLineCount(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

// The whole number at the start of the text, or npos when none is.
inline std::size_t leadingNumber(std::string_view text, std::size_t& digits) {
  digits = 0;
  std::size_t value = 0;
  while (digits < text.size() && digits < 18 && text[digits] >= '0' && text[digits] <= '9')
    value = value * 10 + static_cast<std::size_t>(text[digits++] - '0');
  return digits == 0 ? std::string_view::npos : value;
}

// How a message names a file: shown as any path is, so a name holding a
// control character is named with it escaped.
inline std::string namedFile(std::string_view fileName) {
  return yabane::study::shownText(fileName, yabane::study::shownPathCharacters);
}

// A CSV reader's message: "<file>:<line>: ..." with the line within the text.
inline void checkCsvMessage(std::string_view message, std::string_view fileName, std::string_view text) {
  const std::string prefix = namedFile(fileName) + ":";
  if (!message.starts_with(prefix)) fail("the message does not start with the file's name:", message);
  std::size_t digits = 0;
  const std::size_t line = leadingNumber(message.substr(prefix.size()), digits);
  if (line == std::string_view::npos || message.substr(prefix.size() + digits, 2) != ": ")
    fail("the message names no line:", message);
  if (line < 1 || line > csvLineCount(text)) fail("the message names a line outside the text:", message);
}

// A JSON reader's message: "<file>: ..."; where it quotes the parser's
// "line <n>", the line is within the text (the parser counts LFs).
inline void checkJsonMessage(std::string_view message, std::string_view fileName, std::string_view text) {
  const std::string prefix = namedFile(fileName) + ": ";
  if (!message.starts_with(prefix)) fail("the message does not start with the file's name:", message);
  if (!message.substr(prefix.size()).starts_with("not JSON: ")) return;
  if (const auto at = message.find(" at line "); at != std::string_view::npos) {
    std::size_t digits = 0;
    const std::size_t line = leadingNumber(message.substr(at + 9), digits);
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    if (line == std::string_view::npos || line < 1 || line > lines)
      fail("the message names a line outside the text:", message);
  }
}

// What a reader accepted, written out again as `again`: `readsSame(again)`
// reads it back and tells whether it is the same; an InputError is a finding.
template <typename ReadsSame>
void checkReadsBack(std::string_view what, const std::string& again, const ReadsSame& readsSame) {
  try {
    if (!readsSame(again)) fail(std::string("written out, ") + std::string(what) + " reads back otherwise:", again);
  } catch (const yabane::study::InputError& e) {
    fail(std::string("written out, ") + std::string(what) + " does not read back:", std::string(e.what()) + "\n" + again);
  }
}

}  // namespace yabane::fuzz
