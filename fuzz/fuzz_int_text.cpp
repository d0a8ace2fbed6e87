// Differential target for the integer conversion: every text is converted by
// parseInt and by a slow reference written beside it from the rule alone, and
// any disagreement, in value or in accepting, aborts. StrToInt must throw
// EConvertError naming the whole text exactly when parseInt rejects it.
//
// The reference works on std::string pieces and digit strings rather than on
// accumulated values, so that it shares no overflow reasoning with parseInt:
// the decimal range is decided by comparing the digits, leading zeros
// stripped, against "2147483647" or "2147483648".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "errors.h"
#include "int_text.h"

namespace {

bool allOf(const std::string& s, const std::string& alphabet) {
  return !s.empty() && s.find_first_not_of(alphabet) == std::string::npos;
}

std::string withoutLeadingZeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

// a <= b for digit strings without leading zeros.
bool notAbove(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

std::int64_t decimalValue(const std::string& digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

std::optional<std::int32_t> referenceDecimal(std::string s) {
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.erase(0, 1);
  }
  if (!allOf(s, "0123456789")) return std::nullopt;
  const std::string digits = withoutLeadingZeros(s);
  if (!notAbove(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
  const std::int64_t magnitude = decimalValue(digits);  // at most 10 digits now
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> referenceHex(const std::string& digits) {
  if (!allOf(digits, "0123456789abcdefABCDEF")) return std::nullopt;
  const std::string significant = withoutLeadingZeros(digits);
  if (significant.size() > 8) return std::nullopt;
  std::uint32_t pattern = 0;
  for (char c : significant) {
    const std::string lower = "0123456789abcdef", upper = "0123456789ABCDEF";
    const std::size_t nibble = lower.find(c) != std::string::npos ? lower.find(c) : upper.find(c);
    pattern = pattern << 4 | static_cast<std::uint32_t>(nibble);
  }
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> reference(const std::string& text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return std::nullopt;  // empty or blanks only
  const std::string s = text.substr(start);
  if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) return referenceHex(s.substr(2));
  if (s[0] == '$' || s[0] == 'x' || s[0] == 'X') return referenceHex(s.substr(1));
  return referenceDecimal(s);
}

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "fuzz_int_text: %s for the text '", what);
  for (unsigned char c : text) std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
  std::fprintf(stderr, "'\n");
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = reference(text);
  const std::optional<std::int32_t> got = yabane::parseInt(text);
  if (got.has_value() != expected.has_value())
    fail(got ? "parseInt accepts what the rule rejects" : "parseInt rejects what the rule accepts",
         text);
  if (got && *got != *expected) fail("parseInt gives another value", text);

  try {
    const std::int32_t value = yabane::StrToInt(text);
    if (!expected) fail("StrToInt accepts a rejected text", text);
    if (value != *expected) fail("StrToInt gives another value", text);
  } catch (const yabane::EConvertError& e) {
    if (expected) fail("StrToInt throws for an accepted text", text);
    // The whole text, NUL bytes included, as the report shows it.
    if (e.message() != "'" + text + "' は整数ではありません") fail("StrToInt's message is wrong", text);
  }
  return 0;
}
