// A file that could not be created, read or written: a std::system_error
// whose what() is "<file>: <what failed>: <the system's reason>" in English,
// with the same as a message (message.h) for a program to show in the
// person's language. The system's reason stays as the system words it.
#pragma once

#include <string>
#include <system_error>

#include "message.h"

namespace yabane::study {

class FileFailure : public std::system_error, public WithMessage {
 public:
  // `what` names the file and what failed, as "<file>: cannot write".
  FileFailure(int error, const Message& what)
      : std::system_error(error, std::generic_category(), what.english()),
        WithMessage(Message(YABANE_TEXT("study", "%1: %2"), {what, code().message()})) {}
};

}  // namespace yabane::study
