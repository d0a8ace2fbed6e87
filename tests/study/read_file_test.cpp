// Reading an input file whole: what it holds, or the system's reason it
// cannot, and never more than the limit, however much the path would give.
#include "read_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "input_error.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

using testing_io::TempDir;

void writeBytes(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>('a' + i % 26));
}

// The errno of the failure, or 0 when the file was read.
int readError(const std::string& path, std::size_t limit, std::string* bytes = nullptr) {
  try {
    const std::string read = readWholeFile(path, limit);
    if (bytes) *bytes = read;
    return 0;
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    return e.code().value();
  }
}

TEST(ReadWholeFile, ReadsUpToTheLimitAndRefusesMore) {
  const TempDir dir;
  constexpr std::size_t limit = 200'000;  // more than one block of reading
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, limit - 1, limit}) {
    writeBytes(dir / "f", size);
    std::string bytes;
    ASSERT_EQ(readError(dir / "f", limit, &bytes), 0) << size;
    ASSERT_EQ(bytes.size(), size);
    if (size > 0) {
      EXPECT_EQ(bytes.back(), static_cast<char>('a' + (size - 1) % 26));
    }
  }
  writeBytes(dir / "f", limit + 1);
  EXPECT_EQ(readError(dir / "f", limit), EFBIG);
}

// Standard input, given as "-", may be anything, an endless source too.
TEST(ReadWholeFile, AnEndlessSourceStopsAtTheLimit) {
  const int saved = ::dup(STDIN_FILENO);
  const int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  ASSERT_EQ(::dup2(zero, STDIN_FILENO), STDIN_FILENO);
  EXPECT_EQ(readError(standardInput, 1 << 20), EFBIG);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(zero);
}

// A FIFO would wait for a writer and a device may never end: named as a
// file, either is refused at once, with the way to read it.
TEST(ReadWholeFile, AFifoOrADeviceIsRefusedUnlessItIsStandardInput) {
  const TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const std::string& path : {dir / "fifo", std::string("/dev/zero"), std::string("/dev/null")}) {
    try {
      readWholeFile(path);
      ADD_FAILURE() << path << " was read";
    } catch (const InputError& e) {
      EXPECT_EQ(std::string(e.what()),
                path + ": not a regular file: a FIFO or a device is read only as standard input, '-'");
    }
  }
}

TEST(ReadWholeFile, TheSystemsReasonWhenThereIsNoFileToRead) {
  const TempDir dir;
  EXPECT_EQ(readError(dir / "missing", maxInputBytes), ENOENT);
  EXPECT_EQ(readError(dir.path().string(), maxInputBytes), EISDIR);
}

}  // namespace
}  // namespace yabane::study
