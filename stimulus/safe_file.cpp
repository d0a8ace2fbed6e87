#include "safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "errors.h"
#include "system_file.h"

// Replacing a regular file, step by step, with what is on disk after each
// step and so what a crash there leaves:
//   1. create .NAME.XXXXXX beside NAME (a new name, never an existing file),
//      give it NAME's owner, group and permission bits
//        NAME as it was; an empty temporary beside it
//   2. write every byte to the temporary, fsync it, close it
//        NAME as it was; a partial, then a complete temporary
//   3. rename the temporary over NAME
//        one atomic step: NAME is the old file until it, the new one after
//   4. fsync the folder, so that the rename itself is on the disk
//        NAME is the new file; a power cut before the folder's fsync
//        returns may bring back the old one, whole
// A failure in 1 to 3 removes the temporary, so NAME stays as it was and
// nothing is left beside it; a kill in 1 to 3 leaves the temporary behind.

namespace yabane {
namespace {

constexpr const char* writeMessage = "ストリームへの書き込みエラー";

std::string systemReason(int error) { return std::generic_category().message(error); }

// The write failure of the file named `path`, for the reason `error` (an
// errno value).
[[noreturn]] void throwWriteError(const std::string& path, int error) {
  throw EWriteError(writeMessage, path, "cannot be written: " + systemReason(error));
}

// Closes the descriptor on every way out. The normal way out closes it
// through close() instead, so that a failing close (a network file system
// reports late write failures there) is seen.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void reset(int fd) {
    close();
    fd_ = fd;
  }

  // Not retried on EINTR: the descriptor is released either way, and
  // whether the data arrived is then unknown, which counts as a failure.
  bool close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// Writes every byte: 0, or the errno value of the write that failed. A
// write that falls short is followed by one for the rest, which tells why
// (a full disk, a file-size limit); one that writes nothing counts as a
// full disk.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// A temporary's name: "." + the target's name + "." + six letters or
// digits, or where that is too long, shortPrefix + six letters or digits.
constexpr std::string_view shortPrefix = ".yabane-";
constexpr std::size_t suffixLength = 6;
constexpr std::string_view suffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Six characters for a temporary's name that no other save is likely to
// pick; O_EXCL settles a clash.
std::string randomSuffix() {
  std::array<unsigned char, suffixLength> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) != ssize_t(noise.size())) {
    auto seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
    for (auto& b : noise) b = static_cast<unsigned char>(seed >>= 7);
  }
  std::string suffix;
  for (const unsigned char b : noise) suffix += suffixLetters[b % suffixLetters.size()];
  return suffix;
}

// Whether `file` is the name of a temporary of a save of one of `names`.
bool isTemporaryName(std::string_view file, const std::set<std::string>& names) {
  if (file.size() <= suffixLength + 1) return false;
  const std::string_view suffix = file.substr(file.size() - suffixLength);
  if (suffix.find_first_not_of(suffixLetters) != std::string_view::npos) return false;
  const std::string_view head = file.substr(0, file.size() - suffixLength);
  if (head == shortPrefix) return true;
  return head.size() > 2 && head.front() == '.' && head.back() == '.' &&
         names.contains(std::string(head.substr(1, head.size() - 2)));
}

// When this process started, near enough: when its library was loaded. By
// the coarse clock that stamps a file's changes, so that a file made after
// the start is never stamped before it.
const struct timespec processStart = [] {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}();

bool before(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The temporary file of steps 1 to 3: made beside the target, renamed over
// it by commit(), removed on every other way out.
class Temporary {
 public:
  // `old` is the file being replaced, or null when there is none yet.
  Temporary(const std::string& target, const struct stat* old) : target_(target) {
    const std::string folder = folderOf(target);
    const std::string name = target.substr(folder.size());
    bool shortName = false;
    for (int attempt = 0; attempt < 100 && !fd_.valid(); ++attempt) {
      path_ = folder + (shortName ? std::string(shortPrefix) : "." + name + ".") + randomSuffix();
      // A new file gets the usual mode of a new file, 0666 less the umask;
      // a replacement starts private and takes the old file's bits below.
      fd_.reset(openRetrying(path_, O_WRONLY | O_CREAT | O_EXCL, old ? 0600 : 0666));
      error_ = fd_.valid() ? 0 : errno;
      // A long name leaves no room for the temporary's; it then goes
      // without the target's name in it.
      if (error_ == ENAMETOOLONG && !shortName) {
        shortName = true;
      } else if (error_ != EEXIST) {
        break;
      }
    }
    if (!fd_.valid()) return;
    if (old && !takeAttributes(*old)) {
      remove();
      error_ = EPERM;
    }
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() { remove(); }

  bool created() const { return fd_.valid(); }
  // Why it could not be created: an errno value.
  int error() const { return error_; }

  // Throws the write failure of `shown`, the path as the user named it.
  void write(std::span<const std::uint8_t> bytes, const std::string& shown) {
    int error = writeAll(fd_.get(), bytes);
    if (error == 0 && ::fsync(fd_.get()) != 0) error = errno;
    if (error == 0 && !fd_.close()) error = errno;
    if (error != 0) throwWriteError(shown, error);
  }

  void commit(const std::string& shown) {
    if (::rename(path_.c_str(), target_.c_str()) != 0) throwWriteError(shown, errno);
    path_.clear();
    // Step 4. Its failure leaves the new file in place, but a power cut
    // could still take its name back: the save is not known to be whole.
    if (const int error = syncFolderOf(target_); error != 0)
      throw EWriteError(writeMessage, shown,
                        "written, but its folder could not be synced to the disk (" + systemReason(error) +
                            "): the new file is in place but may not survive a power cut");
  }

 private:
  // The owner and group where the system lets this process give them (a
  // root save over a user's file); the permission bits always.
  bool takeAttributes(const struct stat& old) {
    struct stat made {};
    if (::fstat(fd_.get(), &made) != 0) return false;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
      // Failing both, the new file is this process's own.
      [[maybe_unused]] const bool given = ::fchown(fd_.get(), old.st_uid, old.st_gid) == 0 ||
                                          ::fchown(fd_.get(), uid_t(-1), old.st_gid) == 0;
    }
    return ::fchmod(fd_.get(), old.st_mode & 07777) == 0;
  }

  void remove() {
    fd_.close();
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
  }

  std::string target_;
  std::string path_;
  Descriptor fd_;
  int error_ = 0;
};

// Writes over what the descriptor holds: a device or FIFO as it is, a
// regular file emptied first. `shown` is the path as the user named it.
void writeInPlace(Descriptor& file, bool regular, std::span<const std::uint8_t> bytes, const std::string& shown) {
  const auto fail = [&shown](int error) { throwWriteError(shown, error); };
  // Opened without waiting; from here on a slow reader is waited for.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
  if (regular && ::ftruncate(file.get(), 0) != 0) fail(errno);
  if (const int error = writeAll(file.get(), bytes); error != 0) fail(error);
  // A pipe or character device has nothing to sync and says so.
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
  if (!file.close()) fail(errno);
}

}  // namespace

void saveFile(const std::string& path, std::span<const std::uint8_t> bytes, Links links) {
  const auto cannotCreate = [&path](int error) {
    throw EFCreateError("ファイル " + path + " を作成できません", path, "cannot be created: " + systemReason(error));
  };
  // A NUL byte would cut the name short and create another file; a final
  // "/" names a folder, which no file can be.
  if (path.empty() || path.find('\0') != std::string::npos) cannotCreate(path.empty() ? ENOENT : EINVAL);
  if (path.ends_with('/')) cannotCreate(EISDIR);
  const std::optional<std::string> target = links == Links::Follow ? followLinks(path) : path;
  if (!target) cannotCreate(ELOOP);

  // Opening what is there, without emptying it, tells whether it may be
  // written at all (a read-only file may not be replaced either). Without
  // waiting: a FIFO without a reader refuses at once. A link that is not to
  // be followed fails the open (ELOOP) and is then replaced like a file.
  const int noFollow = links == Links::Follow ? 0 : O_NOFOLLOW;
  Descriptor existing(openRetrying(*target, O_WRONLY | O_NONBLOCK | noFollow));
  struct stat old {};
  if (!existing.valid()) {
    if (errno != ENOENT && !(noFollow && errno == ELOOP)) cannotCreate(errno);
  } else if (::fstat(existing.get(), &old) != 0) {
    cannotCreate(errno);
  } else if (!S_ISREG(old.st_mode)) {
    writeInPlace(existing, false, bytes, path);
    return;
  }

  Temporary temporary(*target, existing.valid() ? &old : nullptr);
  if (!temporary.created()) {
    const bool noRightToCreate = temporary.error() == EACCES || temporary.error() == EPERM;
    if (!existing.valid() || !noRightToCreate) cannotCreate(temporary.error());
    writeInPlace(existing, true, bytes, path);
    return;
  }
  existing.close();
  temporary.write(bytes, path);
  temporary.commit(path);
}

std::size_t removeStaleTemporaries(const std::string& folder, const std::set<std::string>& names) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  std::size_t removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name, names)) continue;
    struct stat info {};
    // Relative to the open folder, and never through a link.
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || !before(info.st_mtim, processStart)) continue;
    if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void ignoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace yabane
