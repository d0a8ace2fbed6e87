#include "safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <optional>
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

[[noreturn]] void throwWriteError() { throw EWriteError("ストリームへの書き込みエラー"); }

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

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The folder part of a path, with its final "/"; empty for a bare name.
std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

// The path with the symbolic links of its last part followed, so that it
// names the file itself: the path unchanged when it is no link. A relative
// link is taken from the link's folder. Nothing when the links run in a
// circle or too deep, as the system's own lookup would refuse them.
std::optional<std::string> followLinks(std::string path) {
  constexpr int maxLinks = 40;
  for (int hops = 0; hops <= maxLinks; ++hops) {
    std::array<char, PATH_MAX> target;
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    // Not a link, missing, or unreadable: the open that follows meets the
    // same path and gives the verdict.
    if (n < 0 || static_cast<std::size_t>(n) == target.size()) return path;
    const std::string next(target.data(), static_cast<std::size_t>(n));
    path = next.starts_with('/') ? next : folderOf(path) + next;
  }
  return std::nullopt;
}

// Six characters for a temporary's name that no other save is likely to
// pick; O_EXCL settles a clash.
std::string randomSuffix() {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> noise{};
  if (::getrandom(noise.data(), noise.size(), GRND_NONBLOCK) != ssize_t(noise.size())) {
    auto seed = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid());
    for (auto& b : noise) b = static_cast<unsigned char>(seed >>= 7);
  }
  std::string suffix;
  for (const unsigned char b : noise) suffix += letters[b % (sizeof letters - 1)];
  return suffix;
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
      path_ = folder + (shortName ? ".yabane-" : "." + name + ".") + randomSuffix();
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

  void write(std::span<const std::uint8_t> bytes) {
    if (!writeAll(fd_.get(), bytes) || ::fsync(fd_.get()) != 0 || !fd_.close()) throwWriteError();
  }

  void commit() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) throwWriteError();
    path_.clear();
    syncFolderOf(target_);  // step 4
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
// regular file emptied first.
void writeInPlace(Descriptor& file, bool regular, std::span<const std::uint8_t> bytes) {
  // Opened without waiting; from here on a slow reader is waited for.
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) throwWriteError();
  if (regular && ::ftruncate(file.get(), 0) != 0) throwWriteError();
  if (!writeAll(file.get(), bytes)) throwWriteError();
  // A pipe or character device has nothing to sync and says so.
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) throwWriteError();
  if (!file.close()) throwWriteError();
}

}  // namespace

void saveFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  const auto cannotCreate = [&path] { throw EFCreateError("ファイル " + path + " を作成できません"); };
  // A NUL byte would cut the name short and create another file; a final
  // "/" names a folder, which no file can be.
  if (path.empty() || path.find('\0') != std::string::npos || path.ends_with('/')) cannotCreate();
  const std::optional<std::string> target = followLinks(path);
  if (!target) cannotCreate();

  // Opening what is there, without emptying it, tells whether it may be
  // written at all (a read-only file may not be replaced either). Without
  // waiting: a FIFO without a reader refuses at once.
  Descriptor existing(openRetrying(*target, O_WRONLY | O_NONBLOCK));
  struct stat old {};
  if (!existing.valid()) {
    if (errno != ENOENT) cannotCreate();
  } else if (::fstat(existing.get(), &old) != 0) {
    cannotCreate();
  } else if (!S_ISREG(old.st_mode)) {
    writeInPlace(existing, false, bytes);
    return;
  }

  Temporary temporary(*target, existing.valid() ? &old : nullptr);
  if (!temporary.created()) {
    const bool noRightToCreate = temporary.error() == EACCES || temporary.error() == EPERM;
    if (!existing.valid() || !noRightToCreate) cannotCreate();
    writeInPlace(existing, true, bytes);
    return;
  }
  existing.close();
  temporary.write(bytes);
  temporary.commit();
}

void ignoreWriteSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace yabane
