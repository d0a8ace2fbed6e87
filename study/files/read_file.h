// Reading a whole input file.
#pragma once

#include <cstddef>
#include <string>
#include <system_error>

namespace yabane::study {

// More than any design, conditions, plan, data file, manifest or image of a
// study holds (a data file of a million trials is about 500 MB less); a
// path that names an endless source such as /dev/zero stops there.
inline constexpr std::size_t maxInputBytes = std::size_t{256} << 20;

// The name that stands for standard input.
inline constexpr const char* standardInput = "-";

// The bytes of the regular file at the path, or of standard input for "-".
// Throws std::system_error (with the reason the system gives) when the file
// cannot be opened or read, with EISDIR for a folder and with EFBIG ("File
// too large") when it holds more than `limit` bytes; throws InputError for
// anything else that is not a regular file, such as a FIFO, which would
// wait for a writer, or a device.
std::string readWholeFile(const std::string& path, std::size_t limit = maxInputBytes);

// An input file read a block at a time: the regular file at the path, or
// standard input for "-", opened and refused as readWholeFile opens and
// refuses them (std::system_error with the system's reason, InputError for
// a FIFO or a device).
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `size` bytes into `buffer`; 0 at the end of the file. Throws
  // std::system_error.
  std::size_t read(char* buffer, std::size_t size);

 private:
  std::string path_;
  int fd_;
};

// The bad input of a file that cannot be read, with the system's reason:
// "<path>: cannot be read: <reason>".
class InputError;
InputError unreadable(const std::string& path, const std::system_error& error);

// The bytes of an input file as readWholeFile reads them; a file that
// cannot be read is bad input: an InputError naming it, with the system's
// reason.
std::string readInput(const std::string& path);

}  // namespace yabane::study
