/*
 * Parses CSV field text into checked numbers, hashes and non-empty strings, formats numbers back
 * to text, and reads CSV text into records; every parse failure becomes a BadValue, and every CSV
 * failure becomes an InputError naming the file and line.
 */
#include "table.h"

namespace yabane::study {

double readNumber(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Requires the whole text to parse, so "1.5x" fails because end stops at 'x'; "inf" and "nan"
  // parse but are refused by the finiteness check.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw BadValue{"'" + text + "' is not a number"};
  return value;
}

std::optional<double> readOptionalNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return readNumber(text);
}

std::string readHash(const std::string& text) {
  // Exactly 64 characters of lower-case hex digits only, so upper-case digits are refused.
  const bool hex = text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (!hex) throw BadValue{"'" + text + "' is not a SHA-256 in lower-case hex"};
  return text;
}

std::string readNonEmpty(const std::string& text) {
  if (text.empty()) throw BadValue{"empty"};
  return text;
}

std::string formatNumber(double value) {
  char buffer[32];
  // With no format given, to_chars writes the shortest text that reads back to the same double,
  // e.g. 0.1 gives "0.1".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::vector<CsvRecord> readRecords(std::string_view text, const std::string& fileName) {
  std::vector<CsvRecord> records;
  try {
    records = readCsv(text);
  } catch (const CsvError& e) {
    throw InputError(fileName, e.line(), "", e.what());
  }
  if (records.empty()) throw InputError(fileName, 1, "", "no header row");
  return records;
}

void checkFieldCount(const CsvRecord& record, std::size_t count, const std::string& fileName) {
  if (record.fields.size() != count)
    throw InputError(fileName, record.line, "",
                     std::to_string(record.fields.size()) + " fields where the header has " + std::to_string(count));
}

}  // namespace yabane::study
