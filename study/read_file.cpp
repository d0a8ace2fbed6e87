/*
 * Reads a file's bytes whole through POSIX calls, 64 KiB at a time, refusing a folder and any file
 * longer than the limit, each failure thrown as a std::system_error naming the path.
 */
#include "read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace yabane::study {

std::string readWholeFile(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), path);
  std::string bytes;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw std::system_error(EISDIR, std::generic_category(), path);
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), path);
    }
    // A subtraction, so the sum cannot overflow; bytes never exceed limit, so it cannot wrap: with
    // limit 100 and 90 held, a chunk over 10 fails.
    if (static_cast<std::size_t>(n) > limit - bytes.size()) {
      ::close(fd);
      throw std::system_error(EFBIG, std::generic_category(), path);
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace yabane::study
