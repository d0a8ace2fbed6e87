#include "file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "file_failure.h"

namespace yabane::study {

std::optional<FileLock> FileLock::tryLock(const std::string& path) {
  int fd = -1;
  do {
    // Without waiting: a FIFO opens at once (and is then refused by the
    // reader), where a plain open would wait for a writer for ever.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileFailure(errno, Message(YABANE_TEXT("study", "%1: cannot open"), {path}));
  FileLock lock(fd);
  int status = -1;
  do {
    status = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (status != 0 && errno == EINTR);
  if (status != 0 && errno == EWOULDBLOCK) return std::nullopt;
  // A file system that cannot lock (some network ones) leaves the file
  // unguarded rather than the session unable to run.
  return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace yabane::study
