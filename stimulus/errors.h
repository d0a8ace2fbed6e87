// The failures that a handler chain can raise. Every one carries the text the
// user is shown; nothing in the core catches them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace yabane {

// Base of every failure the program reports to the user. message() is the
// whole text, NUL bytes and all, as a report shows it; what() gives it as a
// C string, which ends at the first NUL.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  const std::string& message() const noexcept { return *message_; }

 private:
  // Shared, so that copying the exception cannot throw.
  std::shared_ptr<const std::string> message_;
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

}  // namespace yabane
