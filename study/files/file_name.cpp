/*
 * Checks a name against the rules in file_name.h, cheapest first: an empty name, a dot name or one
 * over the byte limit is refused before any character is decoded. fileNameProblem gives the same
 * fault in English.
 */
#include "file_name.h"

#include "utf8.h"

namespace yabane::study {

std::optional<Message> fileNameFault(std::string_view name) {
  if (name.empty()) return YABANE_TEXT("study", "it is empty");
  if (name == "." || name == "..") return YABANE_TEXT("study", "it names a folder");
  if (name.size() > maxNameBytes)
    return Message(YABANE_TEXT("study", "it is longer than %1 bytes"), {std::to_string(maxNameBytes)});
  // Steps one UTF-8 character at a time. A length of 0 marks bytes that do not decode, and the
  // first fault found ends the scan.
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Character c = utf8CharacterAt(name, at);
    if (c.length == 0) return YABANE_TEXT("study", "it is not valid UTF-8");
    if (c.code == '/') return YABANE_TEXT("study", "it holds a slash");
    if (isControlCharacter(c.code)) return YABANE_TEXT("study", "it holds a control character");
    at += c.length;
  }
  return std::nullopt;
}

std::string fileNameProblem(std::string_view name) {
  const std::optional<Message> fault = fileNameFault(name);
  return fault ? fault->english() : std::string();
}

}  // namespace yabane::study
