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

// Closes the descriptor on every way out, unless it is standard input.
struct Input {
  int fd;
  ~Input() {
    if (fd > STDIN_FILENO) ::close(fd);
  }
};

std::string readAll(int fd, const std::string& path, std::size_t limit) {
  std::string bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, path);
    }
    if (static_cast<std::size_t>(n) > limit - bytes.size()) fail(EFBIG, path);
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string readWholeFile(const std::string& path, std::size_t limit) {
  if (path == standardInput) return readAll(STDIN_FILENO, path, limit);
  // Without waiting: a FIFO opens at once, and is then refused below.
  const Input input{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  if (input.fd < 0) fail(errno, path);
  struct stat info {};
  if (::fstat(input.fd, &info) != 0) fail(errno, path);
  if (S_ISDIR(info.st_mode)) fail(EISDIR, path);
  if (!S_ISREG(info.st_mode))
    throw InputError(path, 0, "",
                     YABANE_TEXT("study", "not a regular file: a FIFO or a device is read only as standard input, '-'"));
  const int flags = ::fcntl(input.fd, F_GETFL);
  if (flags < 0 || ::fcntl(input.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno, path);
  return readAll(input.fd, path, limit);
}

std::string readInput(const std::string& path) {
  try {
    return readWholeFile(path);
  } catch (const std::system_error& e) {
    throw InputError(path, 0, "", Message(YABANE_TEXT("study", "cannot be read: %1"), {e.code().message()}));
  }
}

}  // namespace yabane::study
