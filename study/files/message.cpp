/*
 * Builds a message's English by filling its pattern with the English of each argument, itself
 * built the same way, while a value stands for itself.
 */
#include "message.h"

namespace yabane::study {

std::string Message::english() const {
  if (text_.english == nullptr) return value_;
  std::vector<std::string> shown;
  for (const Message& argument : arguments_) shown.push_back(argument.english());
  return filled(text_.english, shown);
}

std::string filled(std::string_view pattern, const std::vector<std::string>& arguments) {
  const auto digit = [&](std::size_t at) { return at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9'; };
  std::string text;
  std::size_t at = 0;
  while (at < pattern.size()) {
    if (pattern[at] != '%' || !digit(at + 1)) {
      text += pattern[at++];
      continue;
    }
    // Two digits when they number an argument, else one.
    std::size_t number = std::size_t(pattern[at + 1] - '0');
    std::size_t length = 2;
    if (digit(at + 2)) {
      const std::size_t two = number * 10 + std::size_t(pattern[at + 2] - '0');
      if (two >= 1 && two <= arguments.size()) number = two, length = 3;
    }
    if (number >= 1 && number <= arguments.size()) {
      text += arguments[number - 1];
    } else {
      text += pattern.substr(at, length);
    }
    at += length;
  }
  return text;
}

}  // namespace yabane::study
