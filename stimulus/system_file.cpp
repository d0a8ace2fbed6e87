/*
 * Small POSIX helpers for durable file writing: an open() that retries on EINTR, the folder part
 * of a path, following a symbolic link chain to its end, and fsync of the folder that holds a
 * path. Each returns an error value rather than throwing.
 */
#include "system_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

namespace yabane {

int openRetrying(const std::string& path, int flags, mode_t mode) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// When the path has no '/', find_last_of gives npos and npos + 1 wraps to 0, so the result is
// empty. For example, "a/b/c" gives "a/b/" and "/x" gives "/".
std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

std::optional<std::string> followLinks(std::string path) {
  constexpr int maxLinks = 40;
  // Up to 41 readlink calls are made. A chain that still ends in a link after 40 hops gives
  // nullopt.
  for (int hops = 0; hops <= maxLinks; ++hops) {
    std::array<char, PATH_MAX> target;
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    // Not a link, missing, or unreadable: the open that follows meets the
    // same path and gives the verdict.
    if (n < 0 || static_cast<std::size_t>(n) == target.size()) return path;
    const std::string next(target.data(), static_cast<std::size_t>(n));
    // A relative target replaces only the last part. For example, link "d/l" pointing to "f"
    // becomes "d/f".
    path = next.starts_with('/') ? next : folderOf(path) + next;
  }
  return std::nullopt;
}

int syncFolderOf(const std::string& path) {
  const std::string folder = folderOf(path);
  // An empty folder part means the current folder.
  const int fd = openRetrying(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return 0;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error == EINVAL || error == EROFS || error == ENOTSUP ? 0 : error;
}

}  // namespace yabane
