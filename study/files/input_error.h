// Bad input in a study's files: the message names the file, the line and,
// where one is to blame, the column, so the person can find and mend it.
// What a message quotes from a file (the file's name, a column, a key, a
// cell) is shown as shown_text.h has it: never a NUL that would cut the
// message short, an escape sequence that would act on the terminal, nor a
// whole cell of megabytes. A message quotes a cell with quotedText(). The
// exception's message() is the same in parts (message.h), the frame too, so
// that a program shows it in the person's language.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "message.h"
#include "shown_text.h"

namespace yabane::study {

class InputError : public std::runtime_error, public WithMessage {
 public:
  // "<file>:<line>: column '<column>': <message>"; line 0 leaves the line
  // out and an empty column leaves the column out.
  InputError(const std::string& file, std::size_t line, const std::string& column, const Message& message)
      : InputError(framed(file, line, column, message)) {}

  // "<file>: key '<key>': <message>", for a value in a JSON file; the key is
  // the value's path, as "start_offset_px[1]".
  static InputError atKey(const std::string& file, const std::string& key, const Message& message) {
    return InputError(Message(YABANE_TEXT("study", "%1: key %2: %3"),
                              {shownText(file, shownPathCharacters), quotedText(key), message}));
  }

 private:
  explicit InputError(const Message& message) : std::runtime_error(message.english()), WithMessage(message) {}

  static Message framed(const std::string& file, std::size_t line, const std::string& column, const Message& message) {
    const std::string shownFile = shownText(file, shownPathCharacters);
    if (line != 0 && !column.empty())
      return Message(YABANE_TEXT("study", "%1:%2: column %3: %4"),
                     {shownFile, std::to_string(line), quotedText(column), message});
    if (line != 0) return Message(YABANE_TEXT("study", "%1:%2: %3"), {shownFile, std::to_string(line), message});
    if (!column.empty()) return Message(YABANE_TEXT("study", "%1: column %2: %3"), {shownFile, quotedText(column), message});
    return Message(YABANE_TEXT("study", "%1: %2"), {shownFile, message});
  }
};

}  // namespace yabane::study
