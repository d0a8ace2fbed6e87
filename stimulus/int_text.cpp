/*
 * Skips leading spaces, then chooses between the hex and decimal helpers by the first characters.
 * Each helper returns nothing on the first character or value it rejects. StrToInt turns that
 * nothing into EConvertError, with the message from notAnIntegerMessage.
 */
#include "int_text.h"

#include "errors.h"

namespace yabane {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (char c : digits) {
    const int d = hexDigit(c);
    if (d < 0) return std::nullopt;
    // Only digits from the first nonzero one on are counted, so "$000000001" is 1, while a ninth
    // significant digit is rejected.
    if (significant > 0 || d != 0) ++significant;
    if (significant > 8) return std::nullopt;
    pattern = (pattern << 4) | static_cast<std::uint32_t>(d);
  }
  // The 32-bit pattern is reinterpreted as signed, so "$80000000" gives -2147483648.
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  // The magnitude is checked digit by digit, so a long run of digits is
  // rejected as soon as it passes the limit.
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint32_t>(c - '0');
    // This is magnitude * 10 + d <= limit without overflow: with limit 2147483647, magnitude
    // 214748364 and d 8 give 214748363, which is rejected, while d 7 gives 214748364, which is
    // kept.
    if (magnitude > (limit - d) / 10) return std::nullopt;
    magnitude = magnitude * 10 + d;
  }
  // Unsigned negation wraps, so a magnitude of 2147483648 becomes INT32_MIN.
  return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> parseInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);
  if (rest.empty()) return std::nullopt;
  // A sign comes after this test, so "-$1" goes to the decimal path and fails at '$'.
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') return parseHex(rest.substr(1));
  if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
    return parseHex(rest.substr(2));
  bool negative = false;
  // Only one sign is taken; in "--1" the second '-' fails as a digit.
  if (rest[0] == '-' || rest[0] == '+') {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  return parseDecimal(rest, negative);
}

std::string notAnIntegerMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' は整数ではありません";
  return message;
}

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = parseInt(text)) return *value;
  throw EConvertError(notAnIntegerMessage(text));
}

}  // namespace yabane
