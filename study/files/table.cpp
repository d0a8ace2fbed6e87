/*
 * Reads and checks the fields of strict CSV tables: each reader either returns the field's value
 * or throws BadValue, and the table readers turn that into an InputError with the file, the line
 * and the column. Headers are matched against every known version; for one that matches none,
 * unknownHeaderMessage finds the closest version and says where the header first parts from it.
 */
#include "table.h"

namespace yabane::study {

double readNumber(const std::string& text) {
  double value = 0;
  // std::from_chars skips no whitespace and takes no leading '+', so " 1" and "+1" are refused,
  // like any trailing text such as "1x".
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reads "inf" and "nan", so isfinite is what keeps infinities and NaNs out.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw BadValue{Message(YABANE_TEXT("study", "%1 is not a number"), {quotedText(text)})};
  return value;
}

std::optional<double> readOptionalNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return readNumber(text);
}

std::optional<double> readOptionalNumberIn(const std::string& text, NumberRange range) {
  const std::optional<double> value = readOptionalNumber(text);
  if (value && !range.holds(*value)) throw BadValue{Message(YABANE_TEXT("study", "%1 is not %2"), {quotedText(text), rangeText(range)})};
  return value;
}

std::string readHash(const std::string& text) {
  // Upper-case digits are refused, so "ABC…" of 64 characters does not read.
  const bool hex = text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
  if (!hex) throw BadValue{Message(YABANE_TEXT("study", "%1 is not a SHA-256 in lower-case hex"), {quotedText(text)})};
  return text;
}

std::string readNonEmpty(const std::string& text) {
  if (text.empty()) throw BadValue{YABANE_TEXT("study", "empty")};
  return text;
}

std::string formatNumber(double value) {
  char buffer[32];
  // The shortest round-trip form of a double, such as -2.2250738585072014e-308, is 24 characters,
  // so 32 bytes are enough.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::vector<CsvRecord> readRecords(std::string_view text, const std::string& fileName) {
  std::vector<CsvRecord> records;
  try {
    records = readCsv(text);
  } catch (const CsvError& e) {
    // The CSV parser's line is kept, so a malformed quote is reported where it stands in the file.
    throw InputError(fileName, e.line(), "", e.message());
  }
  if (records.empty()) throw InputError(fileName, 1, "", YABANE_TEXT("study", "no header row"));
  return records;
}

namespace {

}  // namespace

void checkNoNul(const CsvRecord& record, std::span<const std::string> names, const std::string& fileName) {
  std::size_t line = record.line;  // a quoted field may span lines
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    const std::string& field = record.fields[i];
    // names[i] must exist for every field; readRecord calls checkFieldCount first, so there the
    // fields, columns and names agree in number.
    if (const std::size_t at = field.find('\0'); at != std::string::npos)
      throw InputError(fileName, line + lineBreaks(std::string_view(field).substr(0, at)), names[i],
                       Message(YABANE_TEXT("study", "%1 holds a NUL byte"), {quotedText(field)}));
    line += lineBreaks(field);
  }
}

namespace {

// How many fields the two headers share from their start.
std::size_t sharedStart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // For {"a","b","c"} and {"a","x"} this is 1.
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

Message unknownHeaderMessage(const FileFormat& format, const std::vector<std::string>& header,
                             const std::vector<std::pair<int, std::vector<std::string>>>& known) {
  // The closest known header: the one sharing the longest start, the later on a tie.
  const std::pair<int, std::vector<std::string>>* closest = &known.front();
  // known must not be empty; with >=, a later version sharing as long a start takes the place of
  // an earlier one.
  for (const auto& k : known)
    if (sharedStart(header, k.second) >= sharedStart(header, closest->second)) closest = &k;
  const auto& [version, names] = *closest;
  const std::string which = std::to_string(version);
  const std::size_t at = sharedStart(header, names);
  // For header a,q against a,b, at is 1 and the text names field 2 and 'b'; for a,b,z against a,b,
  // no field differs, so the counts 3 and 2 are given instead.
  const Message difference =
      at < header.size() && at < names.size()
          ? Message(YABANE_TEXT("study", "field %1 is not version %2's '%3'"), {std::to_string(at + 1), which, names[at]})
          : Message(YABANE_TEXT("study", "it has %1 fields where version %2 has %3"),
                    {std::to_string(header.size()), which, std::to_string(names.size())});
  std::string shown = csvLine(names);
  // csvLine ends the line with a break, which would otherwise sit inside the message.
  shown.pop_back();  // the line break
  return Message(YABANE_TEXT("study", "the header is not that of a %1 version this build reads (%2 %3): %4; %5. "
                             "The header of version %6: %7"),
                 {format.noun, std::string(format.name), versionsRead(format), difference, laterVersionHint(format),
                  which, shown});
}

void checkFieldCount(const CsvRecord& record, std::size_t count, const std::string& fileName) {
  if (record.fields.size() != count)
    throw InputError(fileName, record.line, "",
                     Message(YABANE_TEXT("study", "%1 fields where the header has %2"),
                             {std::to_string(record.fields.size()), std::to_string(count)}));
}

}  // namespace yabane::study
