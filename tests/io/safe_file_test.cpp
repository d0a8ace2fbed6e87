// saveFile: what is on disk after a save, after each way a save can fail,
// and after a kill at any moment of it.
#include "safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "child_process.h"
#include "errors.h"
#include "temp_dir.h"

// The system's fsync for the whole test program, unless a test asks it to
// fail on folders: the seam through which a folder that cannot be synced
// is shown.
static std::atomic<bool> failFolderSync = false;

extern "C" int fsync(int fd) {
  struct stat info {};
  if (failFolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace yabane {
namespace {

namespace fs = std::filesystem;
using testing_io::ChildEnd;
using testing_io::inChild;
using testing_io::readFile;
using testing_io::TempDir;
using testing_io::writeFile;

using Bytes = std::vector<std::uint8_t>;

// Bytes that differ from one offset to the next, so that a file cut short,
// shifted or mixed from two saves never passes for either.
Bytes pattern(std::size_t size, unsigned seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * seed + i / 251);
  return bytes;
}

// The size of a BMP file, saved over a larger earlier file.
const Bytes newBytes = pattern(480054, 7);
const Bytes oldBytes = pattern(600000, 13);

struct stat statOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

mode_t modeOf(const std::string& path) { return statOf(path).st_mode & 07777; }

template <class E>
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("another failure: ") + e.what();
  }
  return "nothing thrown";
}

std::string cannotCreate(const std::string& path) { return "ファイル " + path + " を作成できません"; }
const std::string writeError = "ストリームへの書き込みエラー";

// For the checks made inside a child: false, with the reason on stderr.
bool check(bool ok, const std::string& what) {
  if (!ok) std::cerr << "child: " << what << '\n';
  return ok;
}

class SafeFile : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string target = dir / "stimulus.bmp";
};

TEST_F(SafeFile, ANewFileGetsTheBytesAndTheModeOfANewFile) {
  std::set<std::string> names;
  for (const mode_t mask : {022, 077, 002}) {
    SCOPED_TRACE(mask);
    const std::string name = "new-" + std::to_string(mask);
    const mode_t before = ::umask(mask);
    saveFile(dir / name, newBytes);
    ::umask(before);
    EXPECT_TRUE(readFile(dir / name) == newBytes);
    EXPECT_EQ(modeOf(dir / name), 0666 & ~mask);
    names.insert(name);
  }
  EXPECT_EQ(dir.entries(), names) << "a temporary was left";
}

// Replaced by a rename: a reader that opened the old file still reads the
// old bytes, and the name holds the new ones with the old permission bits.
TEST_F(SafeFile, AnExistingFileIsReplacedWholeKeepingItsPermissionBits) {
  for (const mode_t mode : {0600, 0640, 0664, 0604, 0755, 0620}) {
    SCOPED_TRACE(mode);
    writeFile(target, oldBytes);
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    const int reader = ::open(target.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    saveFile(target, newBytes);

    EXPECT_TRUE(readFile(target) == newBytes);
    EXPECT_EQ(modeOf(target), mode);
    EXPECT_TRUE(readFile("/proc/self/fd/" + std::to_string(reader)) == oldBytes);
    ::close(reader);
    EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"}) << "a temporary was left";
  }
}

TEST_F(SafeFile, ANameOfTheLongestLengthStillGetsItsTemporary) {
  const std::string path = dir / std::string(255, 'n');
  for (const Bytes* bytes : {&oldBytes, &newBytes}) {
    saveFile(path, *bytes);
    EXPECT_TRUE(readFile(path) == *bytes);
    EXPECT_EQ(dir.entries().size(), 1u);
  }
}

// The link stays as it was and the file it names is replaced; a link to
// nothing yet creates the file it names.
TEST_F(SafeFile, SymbolicLinksAreFollowedAndKept) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> links;  // name in dir -> link text
    std::string saved;                                       // the link the save is given
    std::string real;                                        // the file that gets the bytes
    bool existing;
  };
  const std::string abs = dir / "data/real.bmp";
  const Case cases[] = {
      {"absolute", {{"link.bmp", abs}}, "link.bmp", "data/real.bmp", true},
      {"relative, from another folder", {{"sub/link.bmp", "../data/real.bmp"}}, "sub/link.bmp",
       "data/real.bmp", true},
      {"a chain", {{"a.bmp", "sub/b.bmp"}, {"sub/b.bmp", "../data/real.bmp"}}, "a.bmp",
       "data/real.bmp", true},
      {"to nothing yet", {{"sub/link.bmp", "../data/new.bmp"}}, "sub/link.bmp", "data/new.bmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir.path());
    fs::create_directories(dir / "sub");
    fs::create_directories(dir / "data");
    if (c.existing) {
      writeFile(dir / c.real, oldBytes);
      ASSERT_EQ(::chmod((dir / c.real).c_str(), 0640), 0);
    }
    for (const auto& [name, text] : c.links) fs::create_symlink(text, dir / name);

    saveFile(dir / c.saved, newBytes);

    EXPECT_TRUE(readFile(dir / c.real) == newBytes);
    EXPECT_TRUE(S_ISREG(statOf(dir / c.real).st_mode));
    if (c.existing) {
      EXPECT_EQ(modeOf(dir / c.real), 0640u);
    }
    for (const auto& [name, text] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
      EXPECT_EQ(fs::read_symlink(dir / name).string(), text);
    }
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      if (!e.is_symlink() && e.is_regular_file()) files.insert(e.path().string());
    EXPECT_EQ(files, std::set<std::string>{dir / c.real}) << "a temporary was left";
  }
}

TEST_F(SafeFile, LinksInACircleCannotBeCreated) {
  fs::create_symlink("b.bmp", dir / "a.bmp");
  fs::create_symlink("a.bmp", dir / "b.bmp");
  const std::string path = dir / "a.bmp";
  EXPECT_EQ(messageOf<EFCreateError>([&] { saveFile(path, newBytes); }), cannotCreate(path));
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"a.bmp", "b.bmp"}));
}

// Replacing by a rename needs only the folder's permission; the file's own
// must be respected all the same, as writing it in place would.
TEST_F(SafeFile, AReadOnlyFileIsLeftAsItWas) {
  writeFile(target, oldBytes);
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  if (::access(target.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user (root)";
  EXPECT_EQ(messageOf<EFCreateError>([&] { saveFile(target, newBytes); }), cannotCreate(target));
  EXPECT_TRUE(readFile(target) == oldBytes);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

// A FIFO is written in place, never replaced; without a reader the save
// fails at once instead of waiting for one (the child's alarm ends a wait).
TEST_F(SafeFile, AFifoWithoutAReaderFailsAtOnce) {
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
  const ChildEnd end = inChild(
      [&] {
        ignoreWriteSignals();
        const auto start = std::chrono::steady_clock::now();
        const std::string message = messageOf<EFCreateError>([&] { saveFile(target, newBytes); });
        const bool quick = std::chrono::steady_clock::now() - start < std::chrono::seconds(2);
        return check(message == cannotCreate(target), message) && check(quick, "waited") ? 0 : 1;
      },
      5);
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_TRUE(S_ISFIFO(statOf(target).st_mode));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

TEST_F(SafeFile, AFifoWithAReaderGetsEveryByteAndStaysAFifo) {
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
  // Open for reading and writing, which never waits; the reader knows how
  // much is coming.
  const int reader = ::open(target.c_str(), O_RDWR);
  ASSERT_GE(reader, 0);
  Bytes got(newBytes.size());
  std::thread read([&] {
    std::size_t done = 0;
    while (done < got.size()) {
      const ssize_t n = ::read(reader, got.data() + done, got.size() - done);
      if (n <= 0) break;
      done += std::size_t(n);
    }
  });
  saveFile(target, newBytes);
  read.join();
  EXPECT_TRUE(got == newBytes);
  ASSERT_EQ(::fcntl(reader, F_SETFL, O_NONBLOCK), 0);
  char extra;
  EXPECT_EQ(::read(reader, &extra, 1), -1) << "more than the bytes arrived";
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(statOf(target).st_mode));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

// The reader takes a little and leaves: a write error, and the program,
// which ignores SIGPIPE as every program here does, goes on.
TEST_F(SafeFile, AFifoWhoseReaderLeavesIsAWriteError) {
  ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
  const ChildEnd end = inChild([&] {
    ignoreWriteSignals();
    const int reader = ::open(target.c_str(), O_RDWR);
    std::thread leave([reader] {
      char some[1000];
      [[maybe_unused]] const ssize_t n = ::read(reader, some, sizeof some);
      ::close(reader);
    });
    const std::string message = messageOf<EWriteError>([&] { saveFile(target, newBytes); });
    leave.join();
    return check(message == writeError, message) ? 0 : 1;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_TRUE(S_ISFIFO(statOf(target).st_mode));
}

TEST(IgnoreWriteSignals, TurnsBothSignalsIntoErrors) {
  TempDir dir;
  const ChildEnd end = inChild([&] {
    ignoreWriteSignals();
    int ends[2];
    if (::pipe(ends) != 0) return 2;
    ::close(ends[0]);
    const bool pipeFails = ::write(ends[1], "x", 1) == -1 && errno == EPIPE;
    const rlimit limit{10, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const int fd = ::open((dir / "f").c_str(), O_WRONLY | O_CREAT, 0600);
    const ssize_t first = ::write(fd, "0123456789abc", 13);
    const bool sizeFails = first == 10 && ::write(fd, "x", 1) == -1 && errno == EFBIG;
    return check(pipeFails, "pipe") && check(sizeFails, "size") ? 0 : 1;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
}

// A write that falls short, whatever its cause, leaves the target as it was
// and no temporary beside it. The file-size limit binds the child alone.
TEST_F(SafeFile, AWriteBeyondTheFileSizeLimitLeavesTheTargetAsItWas) {
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an existing file" : "a new file");
    fs::remove(target);
    if (existing) writeFile(target, oldBytes);
    const ChildEnd end = inChild([&] {
      ignoreWriteSignals();
      const rlimit limit{100000, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const std::string message = messageOf<EWriteError>([&] { saveFile(target, newBytes); });
      return check(message == writeError, message) ? 0 : 1;
    });
    EXPECT_TRUE(end.exited(0)) << end.describe();
    if (existing) {
      EXPECT_TRUE(readFile(target) == oldBytes);
      EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
    } else {
      EXPECT_TRUE(dir.entries().empty());
    }
  }
}

TEST_F(SafeFile, AFullFileSystemLeavesTheTargetAsItWas) {
  struct Case {
    const char* label;
    std::string options;
    bool existing;
    bool createError;  // the temporary itself cannot be made
  };
  const Case cases[] = {
      {"room for part of the new file", "size=256k", true, false},
      {"a new file", "size=256k", false, false},
      {"no inode left for a temporary", "size=1m,nr_inodes=2", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ChildEnd end = inChild([&] {
      ignoreWriteSignals();
      const std::string folder = dir / "small";
      fs::create_directory(folder);
      if (!testing_io::mountSmallFileSystem(folder, c.options)) return testing_io::noNamespace;
      const std::string path = folder + "/stimulus.bmp";
      const Bytes old = pattern(100000, 13);
      if (c.existing) writeFile(path, old);
      const std::string message = c.createError
                                      ? messageOf<EFCreateError>([&] { saveFile(path, newBytes); })
                                      : messageOf<EWriteError>([&] { saveFile(path, newBytes); });
      std::string named;
      try {
        saveFile(path, newBytes);
      } catch (const Exception& e) {
        named = fileFailureText(e);
      }
      const std::string reason = c.createError ? "cannot be created: No space left on device"
                                               : "cannot be written: No space left on device";
      std::set<std::string> left;
      for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename());
      const std::set<std::string> expected =
          c.existing ? std::set<std::string>{"stimulus.bmp"} : std::set<std::string>{};
      const bool ok = check(message == (c.createError ? cannotCreate(path) : writeError), message) &&
                      check(named == path + ": " + reason, named) &&
                      check(left == expected, "entries left") &&
                      check(!c.existing || readFile(path) == old, "old bytes");
      return ok ? 0 : 1;
    });
    if (end.exited(testing_io::noNamespace)) GTEST_SKIP() << "no user namespaces here to mount a small file system";
    EXPECT_TRUE(end.exited(0)) << end.describe();
  }
}

// A writable file in a folder that takes no new file: written in place, the
// same file, and a failure there keeps what was written before it. Root
// passes every permission test, so its child becomes nobody.
TEST_F(SafeFile, WhereNoTemporaryCanBeMadeTheFileIsWrittenInPlace) {
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited ? "beyond the file-size limit" : "written whole");
    const std::string folder = dir / "closed", path = folder + "/stimulus.bmp";
    fs::create_directory(folder);
    writeFile(path, oldBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(folder.c_str(), root ? 0755 : 0555), 0);
    const ino_t inode = statOf(path).st_ino;

    const ChildEnd end = inChild([&] {
      ignoreWriteSignals();
      if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
      if (::open((folder + "/probe").c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600) >= 0) return 3;
      const rlimit limit{limited ? 100000 : RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      const std::string message = messageOf<EWriteError>([&] { saveFile(path, newBytes); });
      return check(message == (limited ? writeError : "nothing thrown"), message) ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    if (end.exited(3)) GTEST_SKIP() << "the folder takes new files for this user all the same";
    ASSERT_TRUE(end.exited(0)) << end.describe();
    EXPECT_EQ(statOf(path).st_ino, inode) << "replaced, not written in place";
    const Bytes written = readFile(path);
    if (limited) {
      EXPECT_EQ(written.size(), 100000u);
      EXPECT_TRUE(std::equal(written.begin(), written.end(), newBytes.begin()));
    } else {
      EXPECT_TRUE(written == newBytes);
    }
    EXPECT_EQ(fs::directory_iterator(folder)->path().filename(), "stimulus.bmp");
    fs::remove_all(folder);
  }
}

// A child saving over an existing file is killed with SIGKILL at 200 moments
// from a fixed seed, spread over the time from the call to the child's end.
// Afterwards the file is, every time, the old file or the new one, whole.
TEST_F(SafeFile, AKillAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  using Clock = std::chrono::steady_clock;
  // Starts a child that saves; returns once it is about to call saveFile.
  const auto startSave = [&] {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      const bool told = ::write(ready[1], "s", 1) == 1;
      try {
        saveFile(target, newBytes);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(told ? 0 : 2);
    }
    ::close(ready[1]);
    char started;
    EXPECT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    return pid;
  };
  std::vector<Clock::duration> times;
  for (int i = 0; i < 5; ++i) {
    writeFile(target, oldBytes);
    const pid_t pid = startSave();
    const auto start = Clock::now();
    ASSERT_TRUE(testing_io::waitFor(pid).exited(0));
    times.push_back(Clock::now() - start);
  }
  std::ranges::sort(times);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(times[2]);

  std::mt19937 random(20240607);
  std::uniform_int_distribution<std::int64_t> moment(0, span.count());
  int oldKept = 0, newWhole = 0, finished = 0, temporariesLeft = 0;
  for (int run = 0; run < 200; ++run) {
    writeFile(target, oldBytes);
    const auto delay = std::chrono::microseconds(moment(random));
    const pid_t pid = startSave();
    std::this_thread::sleep_until(Clock::now() + delay);
    ::kill(pid, SIGKILL);
    finished += testing_io::waitFor(pid).exited(0);
    const Bytes after = readFile(target);
    const bool old = after == oldBytes, whole = after == newBytes;
    ASSERT_TRUE(old || whole) << "run " << run << ", killed " << delay.count()
                              << " us into the save: " << after.size() << " bytes, neither file";
    oldKept += old;
    newWhole += whole;
    for (const auto& name : dir.entries()) {
      if (name == "stimulus.bmp") continue;
      ++temporariesLeft;
      fs::remove(dir / name);
    }
  }
  std::cout << "200 kills within " << span.count() << " us of the call: old file " << oldKept
            << ", new file " << newWhole << " (" << finished << " saves ended first), "
            << temporariesLeft << " temporaries left\n";
  // Moments that all fell before or after the rename would prove nothing.
  EXPECT_GE(oldKept, 10);
  EXPECT_GE(newWhole, 10);
  EXPECT_GE(temporariesLeft, 10) << "too few kills fell inside the writing";
}

// A program other than the window names the file and the system's reason;
// the window's own text stays as it was.
TEST_F(SafeFile, FailuresNameTheFileAndTheSystemsReason) {
  struct Case {
    const char* label;
    std::string path;
    std::string detail;
  };
  const Case cases[] = {
      {"a missing folder", dir / "missing/stimulus.bmp", "cannot be created: No such file or directory"},
      {"a folder", dir.path().string(), "cannot be created: Is a directory"},
      {"a final slash", dir / "stimulus.bmp/", "cannot be created: Is a directory"},
      {"no name", "", "cannot be created: No such file or directory"},
      {"below a file", target + "/x.bmp", "cannot be created: Not a directory"},
  };
  writeFile(target, oldBytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      saveFile(c.path, newBytes);
      ADD_FAILURE() << "saved";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.message(), cannotCreate(c.path));
      EXPECT_EQ(fileFailureText(e), c.path.empty() ? reportText(e.message()) : c.path + ": " + c.detail);
    }
  }
  EXPECT_TRUE(readFile(target) == oldBytes);
}

// With Links::Replace a link at the path is replaced by the new file: the
// file it names, wherever it is, is never written, nor made.
TEST_F(SafeFile, ReplacedLinksAreNeverWrittenThrough) {
  struct Case {
    const char* label;
    std::string linkText;
    bool existing;
  };
  const std::string outside = dir / "outside/victim.bmp";
  const Case cases[] = {
      {"to a file", outside, true},
      {"to nothing yet", dir / "outside/new.bmp", false},
      {"relative", "../outside/victim.bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir.path());
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "outside");
    writeFile(outside, oldBytes);
    const std::string link = dir / "out/a.bmp";
    fs::create_symlink(c.linkText, link);

    saveFile(link, newBytes, Links::Replace);

    EXPECT_TRUE(S_ISREG(statOf(link).st_mode));
    EXPECT_TRUE(readFile(link) == newBytes);
    EXPECT_TRUE(readFile(outside) == oldBytes);
    EXPECT_FALSE(fs::exists(dir / "outside/new.bmp"));
    EXPECT_EQ(TempDir::entriesOf(dir / "out"), std::set<std::string>{"a.bmp"});
  }
}

// The rename is the save; if the folder cannot then be synced, the new file
// is there but its name may not outlive a power cut, and the save says so.
TEST_F(SafeFile, AFolderThatCannotBeSyncedIsAFailureWithTheNewFileInPlace) {
  writeFile(target, oldBytes);
  failFolderSync = true;
  std::string named, message;
  try {
    saveFile(target, newBytes);
  } catch (const EWriteError& e) {
    named = fileFailureText(e);
    message = e.message();
  }
  failFolderSync = false;
  EXPECT_EQ(message, writeError);
  EXPECT_EQ(named, target +
                       ": written, but its folder could not be synced to the disk (Input/output error): the new "
                       "file is in place but may not survive a power cut");
  EXPECT_TRUE(readFile(target) == newBytes);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

// What killed saves left is cleared; nothing else is: another save's newer
// temporary, names that are not a temporary's of the given files, links
// (not followed) and folders.
TEST_F(SafeFile, StaleTemporariesOfKilledSavesAreRemoved) {
  const std::string outside = dir / "outside.txt";
  writeFile(outside, oldBytes);
  const auto make = [&](const std::string& name, bool old) {
    writeFile(dir / name, oldBytes);
    if (!old) return;
    const struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};  // in 2001
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  };
  make("stimulus.bmp", true);
  make(".stimulus.bmp.AbC123", true);      // a killed save's
  make(".yabane-Zz9Zz9", true);            // a killed save of a long name
  make(".stimulus.bmp.QQQ111", false);     // a save running now
  make(".stimulus.bmp.AbC12", true);       // too short a suffix
  make(".stimulus.bmp.Ab-123", true);      // not a suffix's letters
  make(".manifest.csv.AbC123", true);      // another file's
  make("stimulus.bmp.AbC123", true);       // no leading dot
  fs::create_symlink(outside, dir / ".stimulus.bmp.LnK123");
  fs::create_directory(dir / ".stimulus.bmp.DiR123");

  EXPECT_EQ(removeStaleTemporaries(dir.path().string(), {"stimulus.bmp"}), 2u);

  EXPECT_EQ(dir.entries(), (std::set<std::string>{"stimulus.bmp", ".stimulus.bmp.QQQ111", ".stimulus.bmp.AbC12",
                                                  ".stimulus.bmp.Ab-123", ".manifest.csv.AbC123",
                                                  "stimulus.bmp.AbC123", ".stimulus.bmp.LnK123",
                                                  ".stimulus.bmp.DiR123", "outside.txt"}));
  EXPECT_TRUE(readFile(outside) == oldBytes);
}

}  // namespace
}  // namespace yabane
