// The failures that a handler chain can raise. Every one carries the text the
// user is shown; nothing in the core catches them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace yabane {

// Base of every failure the program reports to the user.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that the integer conversion rejects.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be created or opened for writing.
class EFCreateError : public Exception {
 public:
  using Exception::Exception;
};

// A write to a file that fell short.
class EWriteError : public Exception {
 public:
  using Exception::Exception;
};

// The text a failure report shows: the message with a full stop added unless
// it is empty or ends in a single-byte character of code 0x2E or lower (a
// full stop, blank, apostrophe, parenthesis, comma, hyphen...). A message that
// ends in a multi-byte character (a Japanese one) always gets the full stop.
std::string reportText(std::string_view message);

// The title of a failure report: the program file's name without its folder,
// cut before its first ".", every character after the first in lower case
// ("/opt/STIM.EXE" gives "Stim").
std::string applicationTitle(std::string_view programPath);

}  // namespace yabane
