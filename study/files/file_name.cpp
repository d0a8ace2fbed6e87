#include "file_name.h"

#include "utf8.h"

namespace yabane::study {

std::string fileNameProblem(std::string_view name) {
  if (name.empty()) return "it is empty";
  if (name == "." || name == "..") return "it names a folder";
  if (name.size() > maxNameBytes) return "it is longer than " + std::to_string(maxNameBytes) + " bytes";
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Character c = utf8CharacterAt(name, at);
    if (c.length == 0) return "it is not valid UTF-8";
    if (c.code == '/') return "it holds a slash";
    if (isControlCharacter(c.code)) return "it holds a control character";
    at += c.length;
  }
  return {};
}

}  // namespace yabane::study
