// The failures that a handler chain can raise. Every one carries the text the
// user is shown; nothing in the core catches them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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

// A failure on a file. message() is the text the window shows; a program
// that names the file shows fileFailureText() instead, built from path(),
// the file as named, and detail(), what failed and the system's words for
// why, as "cannot be written: No space left on device" (each empty where
// not known).
class FileError : public Exception {
 public:
  explicit FileError(const std::string& message, std::string path = {}, std::string detail = {})
      : Exception(message),
        path_(std::make_shared<const std::string>(std::move(path))),
        detail_(std::make_shared<const std::string>(std::move(detail))) {}

  const std::string& path() const noexcept { return *path_; }
  const std::string& detail() const noexcept { return *detail_; }

 private:
  std::shared_ptr<const std::string> path_, detail_;
};

// A file that cannot be created or opened for writing.
class EFCreateError : public FileError {
 public:
  using FileError::FileError;
};

// A write to a file that fell short, or a file that was written but whose
// name could not be made durable.
class EWriteError : public FileError {
 public:
  using FileError::FileError;
};

// The text a failure report shows: the message with a full stop added unless
// it is empty or ends in a single-byte character of code 0x2E or lower (a
// full stop, blank, apostrophe, parenthesis, comma, hyphen...). A message that
// ends in a multi-byte character (a Japanese one) always gets the full stop.
std::string reportText(std::string_view message);

// What a program other than the window says of a failure: for a FileError
// that knows its file and what failed, "<path>: <detail>"; for any other
// failure, reportText() of its message.
std::string fileFailureText(const Exception& failure);

}  // namespace yabane
