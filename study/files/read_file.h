// Reading a whole input file.
#pragma once

#include <cstddef>
#include <string>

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

// The bytes of an input file as readWholeFile reads them; a file that
// cannot be read is bad input: an InputError naming it, with the system's
// reason.
std::string readInput(const std::string& path);

}  // namespace yabane::study
