// Comma-separated values as RFC 4180 has them: fields separated by commas,
// records by CRLF or LF; a field in double quotes may hold commas, line
// breaks and doubled quotes (""), which stand for one quote. A UTF-8 byte
// order mark before the first record is skipped. Empty lines between records
// are skipped, so a file that ends in a line break has no empty last record.
//
// Written files use LF line breaks and quote a field only where it holds a
// comma, a quote or a line break, so a reader of either kind reads them back.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "message.h"

namespace yabane::study {

struct CsvRecord {
  std::size_t line;  // where the record starts, counted from 1
  std::vector<std::string> fields;
  friend bool operator==(const CsvRecord&, const CsvRecord&) = default;
};

// A text that is not well-formed CSV; line() is where the fault is.
class CsvError : public std::runtime_error, public WithMessage {
 public:
  CsvError(std::size_t line, const Message& message)
      : std::runtime_error(message.english()), WithMessage(message), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Every record of the text. Throws CsvError for a quote inside an unquoted
// field, text after a closing quote, or a quote never closed.
std::vector<CsvRecord> readCsv(std::string_view text);

// The line breaks in the text as readCsv counts lines: a LF, a CRLF or a
// lone CR.
std::size_t lineBreaks(std::string_view text);

// One field as written: quoted where needed, quotes doubled.
std::string csvField(std::string_view field);

// One record as written, its fields joined by commas, ending in "\n".
std::string csvLine(std::span<const std::string> fields);

}  // namespace yabane::study
