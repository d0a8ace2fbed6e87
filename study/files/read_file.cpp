/*
 * Opens input files, either a regular file or standard input, and reads them with read(2), retried
 * on EINTR. readWholeFile gathers one up to a limit, and readInput turns system failures into
 * InputError through unreadable. The destructor closes the descriptor but never standard input,
 * which InputFile does not open.
 */
#include "read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "input_error.h"

namespace yabane::study {
namespace {

[[noreturn]] void fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

InputFile::InputFile(const std::string& path) : path_(path), fd_(STDIN_FILENO) {
  if (path == standardInput) return;
  // Without waiting: a FIFO opens at once, and is then refused below.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) fail(errno, path);
  // A throwing constructor leaves the destructor unrun, so every failure after open closes the
  // descriptor here before rethrowing.
  try {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail(errno, path);
    if (S_ISDIR(info.st_mode)) fail(EISDIR, path);
    if (!S_ISREG(info.st_mode))
      throw InputError(path, 0, "", YABANE_TEXT("study", "not a regular file: a FIFO or a device is read only as standard input, '-'"));
    // O_NONBLOCK served only the open; clearing it once the file is known to be regular leaves
    // reads in the usual blocking mode.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno, path);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

InputFile::~InputFile() {
  if (fd_ > STDIN_FILENO) ::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) fail(errno, path_);
  }
}

std::string readWholeFile(const std::string& path, std::size_t limit) {
  InputFile input(path);
  std::string bytes;
  char buffer[65536];
  while (const std::size_t n = input.read(buffer, sizeof buffer)) {
    // Compared as a subtraction so that no sum can overflow. bytes.size() never exceeds limit, so
    // limit - bytes.size() cannot wrap.
    if (n > limit - bytes.size()) fail(EFBIG, path);
    bytes.append(buffer, n);
  }
  return bytes;
}

InputError unreadable(const std::string& path, const std::system_error& error) {
  return InputError(path, 0, "", Message(YABANE_TEXT("study", "cannot be read: %1"), {error.code().message()}));
}

std::string readInput(const std::string& path) {
  try {
    return readWholeFile(path);
  } catch (const std::system_error& e) {
    throw unreadable(path, e);
  }
}

}  // namespace yabane::study
