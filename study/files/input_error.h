// Bad input in a study's files: the message names the file, the line and,
// where one is to blame, the column, so the person can find and mend it.
// What a message quotes from a file (the file's name, a column, a key, a
// cell) is shown as shown_text.h has it: never a NUL that would cut the
// message short, an escape sequence that would act on the terminal, nor a
// whole cell of megabytes. A message quotes a cell with quotedText().
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "shown_text.h"

namespace yabane::study {

class InputError : public std::runtime_error {
 public:
  // "<file>:<line>: column '<column>': <message>"; line 0 leaves the line
  // out and an empty column leaves the column out.
  InputError(const std::string& file, std::size_t line, const std::string& column,
             const std::string& message)
      : std::runtime_error(format(file, line, column, message)) {}

  // "<file>: key '<key>': <message>", for a value in a JSON file; the key is
  // the value's path, as "start_offset_px[1]".
  static InputError atKey(const std::string& file, const std::string& key, const std::string& message) {
    return InputError(shownText(file, shownPathCharacters) + ": key " + quotedText(key) + ": " + message);
  }

 private:
  explicit InputError(const std::string& text) : std::runtime_error(text) {}

  static std::string format(const std::string& file, std::size_t line, const std::string& column,
                            const std::string& message) {
    std::string text = shownText(file, shownPathCharacters);
    if (line != 0) text += ":" + std::to_string(line);
    text += ": ";
    if (!column.empty()) text += "column " + quotedText(column) + ": ";
    return text + message;
  }
};

}  // namespace yabane::study
