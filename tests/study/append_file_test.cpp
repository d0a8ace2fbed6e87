// AppendFile: whole lines only, whatever fails.
#include "append_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "child_process.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

using testing_io::inChild;
using testing_io::TempDir;

std::string textOf(const std::string& path) {
  const auto bytes = testing_io::readFile(path);
  return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
  testing_io::writeFile(path, {text.begin(), text.end()});
}

TEST(AppendFile, CreatesWithItsHeaderAndAppendsLines) {
  const TempDir dir;
  const std::string path = dir / "data.csv";
  {
    AppendFile file = AppendFile::create(path, "a,b\n");
    EXPECT_EQ(textOf(path), "a,b\n");
    file.append("1,2\n");
    file.append("3,\"x\ny\"\n");
    file.sync();
    EXPECT_EQ(file.size(), 16);
  }
  AppendFile again = AppendFile::open(path);
  again.append("5,6\n");
  EXPECT_EQ(textOf(path), "a,b\n1,2\n3,\"x\ny\"\n5,6\n");
  EXPECT_EQ(again.removedBytes(), 0);
}

TEST(AppendFile, NeverCreatesOverAnExistingFile) {
  const TempDir dir;
  const std::string path = dir / "data.csv";
  writeText(path, "old\n");
  EXPECT_THROW(AppendFile::create(path, "a,b\n"), std::system_error);
  EXPECT_EQ(textOf(path), "old\n");
  EXPECT_THROW(AppendFile::open(dir / "missing.csv"), std::system_error);
}

TEST(AppendFile, OpeningCutsOffAnIncompleteLastLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a,b\n", "a,b\n"},
      {"a,b", ""},
      {"a,b\n1,2\n3,", "a,b\n1,2\n"},
      {"a,b\n1,2\n\"3\n", "a,b\n1,2\n\"3\n"},  // ends in a line break: left for the reader to judge
  };
  for (const auto& [before, after] : cases) {
    const TempDir dir;
    const std::string path = dir / "data.csv";
    writeText(path, before);
    AppendFile file = AppendFile::open(path);
    EXPECT_EQ(textOf(path), after) << before;
    EXPECT_EQ(file.removedBytes(), off_t(before.size() - after.size()));
    // The bytes cut off are kept beside the file.
    const bool cut = before != after;
    EXPECT_EQ(file.keptAside(), cut ? path + ".partial" : "") << before;
    if (cut) {
      EXPECT_EQ(textOf(path + ".partial"), before.substr(after.size()));
    } else {
      EXPECT_EQ(dir.entries(), std::set<std::string>{"data.csv"});
    }
    file.append("x\n");
    EXPECT_EQ(textOf(path), after + "x\n");
  }
  // A line longer than one block of the search for its start, and of the copy.
  const TempDir dir;
  const std::string path = dir / "long.csv";
  writeText(path, "h\n" + std::string(200000, 'z'));
  EXPECT_EQ(AppendFile::open(path).removedBytes(), 200000);
  EXPECT_EQ(textOf(path), "h\n");
  EXPECT_EQ(textOf(path + ".partial"), std::string(200000, 'z'));
}

// Each cut gets a copy of its own: an older one is neither written over nor
// appended to.
TEST(AppendFile, CopiesOfCutLinesAreNeverWrittenOver) {
  const TempDir dir;
  const std::string path = dir / "data.csv";
  writeText(path + ".partial", "first");
  writeText(path + ".partial.2", "second");
  writeText(path, "a,b\nthird");
  EXPECT_EQ(AppendFile::open(path).keptAside(), path + ".partial.3");
  writeText(path, "a,b\nfourth");
  EXPECT_EQ(AppendFile::open(path).keptAside(), path + ".partial.4");
  EXPECT_EQ(textOf(path), "a,b\n");
  const std::pair<const char*, const char*> copies[] = {
      {".partial", "first"}, {".partial.2", "second"}, {".partial.3", "third"}, {".partial.4", "fourth"}};
  for (const auto& [ending, text] : copies) EXPECT_EQ(textOf(path + ending), text) << ending;
}

// A last line known to be whole but for its line break gets one; nothing is
// cut.
TEST(AppendFile, OpeningCanCompleteTheLastLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"a,b\n1,2", "a,b\n1,2\n"},
      {"a,b\n1,2\n", "a,b\n1,2\n"},
  };
  for (const auto& [before, after] : cases) {
    const TempDir dir;
    const std::string path = dir / "data.csv";
    writeText(path, before);
    AppendFile file = AppendFile::open(path, LastLine::Complete);
    EXPECT_EQ(textOf(path), after) << before;
    EXPECT_EQ(file.removedBytes(), 0);
    EXPECT_EQ(file.size(), off_t(after.size()));
    file.append("3,4\n");
    EXPECT_EQ(textOf(path), after + "3,4\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"data.csv"});
  }
}

// When the copy cannot be written (here a file-size limit smaller than the
// line), nothing is cut and no copy is left.
TEST(AppendFile, ALineIsNotCutUnlessItsCopyIsOnDisk) {
  const TempDir dir;
  const std::string path = dir / "data.csv";
  const std::string text = "header\n" + std::string(100, 'z');
  writeText(path, text);
  const auto end = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    try {
      AppendFile::open(path);
    } catch (const std::system_error& e) {
      std::fprintf(stderr, "%s\n", e.what());
      if (e.code().value() != EFBIG) return 6;
      return std::string(e.what()).starts_with(path + ".partial: cannot write") ? 0 : 5;
    }
    return 4;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_EQ(textOf(path), text);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"data.csv"});
}

// A symbolic link in the file's place is refused, and the file it names
// stays as it was.
TEST(AppendFile, NeverThroughALink) {
  const TempDir dir, elsewhere;
  const std::string target = elsewhere / "target.csv";
  writeText(target, "a,b\n1,");
  const std::string link = dir / "data.csv";
  std::filesystem::create_symlink(target, link);
  try {
    AppendFile::open(link);
    ADD_FAILURE() << "opened through a link";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ELOOP) << e.what();
  }
  EXPECT_EQ(textOf(target), "a,b\n1,");
  EXPECT_EQ(TempDir::entriesOf(elsewhere.path()), std::set<std::string>{"target.csv"});
  EXPECT_EQ(dir.entries(), std::set<std::string>{"data.csv"});
  // Nor is a new file created where a link (to nothing yet) stands.
  const std::string dangling = dir / "new.csv";
  std::filesystem::create_symlink(elsewhere / "new.csv", dangling);
  EXPECT_THROW(AppendFile::create(dangling, "a,b\n"), std::system_error);
  EXPECT_FALSE(std::filesystem::exists(elsewhere / "new.csv"));
}

// A file-size limit makes the write fall short part-way, as a full disk
// would: the part written is cut off again and the failure reported.
TEST(AppendFile, AShortWriteLeavesTheLastWholeLine) {
  const TempDir dir;
  const std::string path = dir / "data.csv";
  const auto end = inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    AppendFile file = AppendFile::create(path, "header\n");
    file.append("row 1\n");
    const rlimit limit{20, RLIM_INFINITY};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    try {
      file.append("row 2 is longer than the limit\n");
    } catch (const std::system_error& e) {
      std::fprintf(stderr, "%s\n", e.what());
      if (e.code().value() != EFBIG) return 6;  // the limit's own error, not a full disk
      file.append("row 3\n");  // still room: the file goes on after its last whole line
      return file.size() == 19 ? 0 : 4;
    }
    return 5;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_EQ(textOf(path), "header\nrow 1\nrow 3\n");
}

}  // namespace
}  // namespace yabane::study
