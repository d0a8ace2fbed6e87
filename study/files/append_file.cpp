#include "append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "file_failure.h"
#include "system_file.h"

namespace yabane::study {
namespace {

[[noreturn]] void throwError(int error, const std::string& path, MessageText what) {
  throw FileFailure(error, Message(what, {path}));
}

// Where the last line break of the file ends: 0 when it has none.
off_t endOfLastLine(int fd, off_t size) {
  std::vector<char> block(65536);
  for (off_t end = size; end > 0;) {
    const off_t start = end > off_t(block.size()) ? end - off_t(block.size()) : 0;
    const ssize_t n = ::pread(fd, block.data(), static_cast<std::size_t>(end - start), start);
    if (n != end - start) return -1;
    for (ssize_t i = n; i > 0; --i) {
      if (block[static_cast<std::size_t>(i - 1)] == '\n') return start + i;
    }
    end = start;
  }
  return 0;
}

// More copies of cut lines beside one file than a file ever gets.
constexpr int maxCopies = 999;

std::string copyName(const std::string& path, int number) {
  return path + ".partial" + (number > 1 ? "." + std::to_string(number) : std::string());
}

// A new file for a copy (O_EXCL: never an existing file, nor through a
// link) under the first free name; its descriptor and path.
std::pair<int, std::string> createCopy(const std::string& path) {
  for (int number = 1; number <= maxCopies; ++number) {
    std::string name = copyName(path, number);
    const int fd = openRetrying(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) return {fd, std::move(name)};
    if (errno != EEXIST) throwError(errno, name, YABANE_TEXT("study", "%1: cannot create"));
  }
  throwError(EEXIST, copyName(path, maxCopies), YABANE_TEXT("study", "%1: cannot create: every name for a copy is taken"));
}

// Writes all the bytes: 0, or the errno value of the failure.
int writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes += n;
    size -= std::size_t(n);
  }
  return 0;
}

// Copies the bytes of the descriptor `from` between `start` and `end` to
// `to`: 0, or the errno value of the failure, `reading` telling whether it
// was the read that failed.
int copyBytes(int from, off_t start, off_t end, int to, bool& reading) {
  std::vector<char> block(65536);
  for (off_t at = start; at < end;) {
    const ssize_t n = ::pread(from, block.data(), std::min(block.size(), std::size_t(end - at)), at);
    if (n < 0 && errno == EINTR) continue;
    reading = n <= 0;
    if (reading) return n < 0 ? errno : EIO;
    if (const int error = writeAll(to, block.data(), std::size_t(n))) return error;
    at += n;
  }
  return 0;
}

// Copies the bytes of the file `from` (a descriptor of `path`) between
// `start` and `end` into a new file beside it, and syncs the copy and its
// folder; returns the copy's path. On a failure the copy is removed again
// and the failure thrown, naming the file that failed.
std::string keepAside(int from, off_t start, off_t end, const std::string& path) {
  const auto [fd, name] = createCopy(path);
  bool reading = false;
  int error = copyBytes(from, start, end, fd, reading);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) error = syncFolderOf(name);
  if (error == 0) return name;
  ::unlink(name.c_str());
  if (reading) throwError(error, path, YABANE_TEXT("study", "%1: cannot read its incomplete last line"));
  throwError(error, name, YABANE_TEXT("study", "%1: cannot write"));
}

}  // namespace

AppendFile AppendFile::create(const std::string& path, std::string_view header) {
  const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0666);
  if (fd < 0) throwError(errno, path, YABANE_TEXT("study", "%1: cannot create"));
  AppendFile file(path, fd, 0);
  try {
    file.append(header);
    file.sync();
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  if (const int error = syncFolderOf(path); error != 0) {
    ::unlink(path.c_str());
    throwError(error, path, YABANE_TEXT("study", "%1: cannot put the new file's name on the disk (its folder cannot be synced)"));
  }
  return file;
}

AppendFile AppendFile::open(const std::string& path, LastLine last) {
  const int fd = openRetrying(path, O_RDWR | O_APPEND | O_NOFOLLOW);
  if (fd < 0) throwError(errno, path, YABANE_TEXT("study", "%1: cannot open"));
  AppendFile file(path, fd, 0);
  struct stat info {};
  if (::fstat(fd, &info) != 0) file.fail(errno, YABANE_TEXT("study", "%1: cannot read"));
  if (!S_ISREG(info.st_mode)) file.fail(EINVAL, YABANE_TEXT("study", "%1: not a regular file"));
  const off_t whole = endOfLastLine(fd, info.st_size);
  if (whole < 0) file.fail(errno ? errno : EIO, YABANE_TEXT("study", "%1: cannot read"));
  file.size_ = info.st_size;
  if (whole == info.st_size) return file;
  if (last == LastLine::Complete) {
    file.append("\n");
    file.sync();
  } else {
    file.cutAfter(whole, info.st_size);
  }
  return file;
}

// The copy of the bytes after `whole` is on the disk before they are cut.
void AppendFile::cutAfter(off_t whole, off_t size) {
  std::string copy = keepAside(fd_, whole, size, path_);
  if (::ftruncate(fd_, whole) != 0 || ::fsync(fd_) != 0) fail(errno, YABANE_TEXT("study", "%1: cannot cut off its incomplete last line"));
  keptAside_ = std::move(copy);
  removed_ = size - whole;
  size_ = whole;
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      removed_(other.removed_),
      keptAside_(std::move(other.keptAside_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    removed_ = other.removed_;
    keptAside_ = std::move(other.keptAside_);
  }
  return *this;
}

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AppendFile::fail(int error, MessageText what) const { throwError(error, path_, what); }

void AppendFile::append(std::string_view line) {
  ssize_t n = 0;
  do {
    n = ::write(fd_, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  if (n == ssize_t(line.size())) {
    size_ += n;
    return;
  }
  int error = n < 0 ? errno : ENOSPC;
  if (n > 0) {
    // A short write sets no errno; writing the rest tells why it fell
    // short (a full disk, a file-size limit), or else counts as a full disk.
    if (::write(fd_, line.data() + n, line.size() - std::size_t(n)) < 0) error = errno;
    // What was written of the line is cut off again, so the file still
    // ends with a whole line; a cut that fails is reported in its stead.
    if (::ftruncate(fd_, size_) != 0) fail(errno, YABANE_TEXT("study", "%1: cannot cut off a part-written line"));
    ::fsync(fd_);
  }
  fail(error, YABANE_TEXT("study", "%1: cannot write"));
}

void AppendFile::sync() {
  if (::fsync(fd_) != 0) fail(errno, YABANE_TEXT("study", "%1: cannot write to the disk"));
}

}  // namespace yabane::study
