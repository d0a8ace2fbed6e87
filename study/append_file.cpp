#include "append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "system_file.h"

namespace yabane::study {
namespace {

[[noreturn]] void throwError(int error, const std::string& path, const char* what) {
  throw std::system_error(error, std::generic_category(), path + ": " + what);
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

}  // namespace

AppendFile AppendFile::create(const std::string& path, std::string_view header) {
  const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0666);
  if (fd < 0) throwError(errno, path, "cannot create");
  AppendFile file(path, fd, 0);
  try {
    file.append(header);
    file.sync();
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  syncFolderOf(path);
  return file;
}

AppendFile AppendFile::open(const std::string& path) {
  const int fd = openRetrying(path, O_RDWR | O_APPEND);
  if (fd < 0) throwError(errno, path, "cannot open");
  AppendFile file(path, fd, 0);
  struct stat info {};
  if (::fstat(fd, &info) != 0) file.fail(errno, "cannot read");
  if (!S_ISREG(info.st_mode)) file.fail(EINVAL, "not a regular file");
  const off_t whole = endOfLastLine(fd, info.st_size);
  if (whole < 0) file.fail(errno ? errno : EIO, "cannot read");
  if (whole != info.st_size) {
    if (::ftruncate(fd, whole) != 0 || ::fsync(fd) != 0) file.fail(errno, "cannot cut off its incomplete last line");
    file.removed_ = info.st_size - whole;
  }
  file.size_ = whole;
  return file;
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      removed_(other.removed_) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    removed_ = other.removed_;
  }
  return *this;
}

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AppendFile::fail(int error, const char* what) const { throwError(error, path_, what); }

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
    if (::ftruncate(fd_, size_) != 0) fail(errno, "cannot cut off a part-written line");
    ::fsync(fd_);
  }
  fail(error, "cannot write");
}

void AppendFile::sync() {
  if (::fsync(fd_) != 0) fail(errno, "cannot write to the disk");
}

}  // namespace yabane::study
