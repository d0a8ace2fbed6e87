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

std::string fileFailureText(const Exception& failure) {
  const auto* file = dynamic_cast<const FileError*>(&failure);
  if (!file || file->path().empty() || file->detail().empty()) return reportText(failure.message());
  return file->path() + ": " + file->detail();
}

}  // namespace yabane
