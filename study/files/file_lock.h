// A lock that says a file is in use by a running program: an exclusive
// flock() on a descriptor of its own, held for as long as the object lives.
// The system frees it when the process ends in any way, a kill too, so a
// lock is never left behind. Locks are advisory: they keep out only the
// programs that ask for them, and every session does.
#pragma once

#include <optional>
#include <string>

namespace yabane::study {

class FileLock {
 public:
  // The file's lock; nothing when another holder has it (another process,
  // or another descriptor of this one). On a file system that cannot lock,
  // a lock that guards nothing. Throws std::system_error naming the path
  // when the file cannot be opened.
  static std::optional<FileLock> tryLock(const std::string& path);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace yabane::study
