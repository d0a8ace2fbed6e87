/*
 * Parses CSV text into records, each tagged with the line it starts on, and writes fields and
 * lines in the same quoting. Reader walks the text with one position and a line count. records()
 * skips blank lines, record() gathers fields up to a line break or the end, and field() hands a
 * leading quote to quoted(). A quoted field may hold commas, doubled quotes and line breaks, and
 * its line breaks also advance the count.
 */
#include "csv.h"

namespace yabane::study {
namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Reads the text one field at a time, keeping count of lines.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {
    // A UTF-8 byte order mark at the very start is skipped, so it never becomes part of the first
    // field.
    if (text_.starts_with(byteOrderMark)) at_ = byteOrderMark.size();
  }

  std::vector<CsvRecord> records() {
    std::vector<CsvRecord> out;
    while (true) {
      skipEmptyLines();
      // Empty text, or text made only of line breaks, gives no records.
      if (at_ == text_.size()) return out;
      out.push_back(record());
    }
  }

 private:
  bool atLineBreak() const { return at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r'); }

  // Consumes one LF, CRLF or lone CR.
  void lineBreak() {
    if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  void skipEmptyLines() {
    while (atLineBreak()) lineBreak();
  }

  CsvRecord record() {
    // The record keeps the line it starts on, even when a quoted field carries it over later
    // lines.
    CsvRecord r{line_, {}};
    while (true) {
      r.fields.push_back(field());
      // A last line with no line break still ends its record, and "a," ends with an empty second
      // field.
      if (at_ == text_.size()) return r;
      if (text_[at_] == ',') {
        ++at_;
        continue;
      }
      // The field stopped at neither the end nor a comma, so this is a line break.
      lineBreak();
      return r;
    }
  }

  std::string field() {
    if (at_ < text_.size() && text_[at_] == '"') return quoted();
    const std::size_t start = at_;
    while (at_ < text_.size() && text_[at_] != ',' && !atLineBreak()) {
      if (text_[at_] == '"') throw CsvError(line_, YABANE_TEXT("study", "a quote inside a field that does not start with one"));
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  std::string quoted() {
    const std::size_t opened = line_;
    std::string value;
    ++at_;  // the opening quote
    while (true) {
      if (at_ == text_.size()) throw CsvError(opened, YABANE_TEXT("study", "a quoted field that is never closed"));
      const char c = text_[at_];
      if (c == '"') {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          value += '"';
          at_ += 2;
          continue;
        }
        ++at_;  // the closing quote
        // After the closing quote, only a comma, a line break or the end may follow, so "a"b
        // throws.
        if (at_ < text_.size() && text_[at_] != ',' && !atLineBreak())
          throw CsvError(line_, YABANE_TEXT("study", "text after the closing quote of a field"));
        return value;
      }
      if (atLineBreak()) {
        const std::size_t from = at_;
        lineBreak();
        // The line break is kept as written, so a CRLF stays as its two bytes.
        value += text_.substr(from, at_ - from);
        continue;
      }
      value += c;
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
};

}  // namespace

std::vector<CsvRecord> readCsv(std::string_view text) { return Reader(text).records(); }

std::size_t lineBreaks(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CRLF counts once, through its LF, and a lone CR counts too, so "a\r\nb\rc\n" has 3.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
  }
  return count;
}

std::string csvField(std::string_view field) {
  // A field holding a comma, quote, CR or LF is quoted, with each quote doubled: say "hi" becomes
  // "say ""hi""".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

std::string csvLine(std::span<const std::string> fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) out += ',';
    out += csvField(fields[i]);
  }
  return out + '\n';
}

}  // namespace yabane::study
