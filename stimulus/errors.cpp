#include "errors.h"

namespace yabane {

std::string reportText(std::string_view message) {
  std::string text(message);
  if (message.empty()) return text;
  const auto last = static_cast<unsigned char>(message.back());
  // A byte of 0x80 or more is part of a multi-byte character.
  if (last >= 0x80 || last > 0x2E) text += '.';
  return text;
}

std::string applicationTitle(std::string_view programPath) {
  const auto slash = programPath.find_last_of('/');
  std::string_view name =
      slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title(name);
  // Only ASCII letters change case; other bytes stay as they are.
  for (std::size_t i = 1; i < title.size(); ++i) {
    const char c = title[i];
    if (c >= 'A' && c <= 'Z') title[i] = static_cast<char>(c - 'A' + 'a');
  }
  return title;
}

}  // namespace yabane
