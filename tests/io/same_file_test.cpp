// namesOneFile: two paths that a write through the one would change the
// other's file by, whatever way they are written.
#include "same_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "temp_dir.h"

namespace yabane {
namespace {

namespace fs = std::filesystem;
using testing_io::TempDir;

TEST(SameFile, NamesOfOneFileAndOfTwo) {
  const TempDir dir;
  fs::create_directories(dir / "sub");
  testing_io::writeFile(dir / "data.csv", {'x'});
  testing_io::writeFile(dir / "other.csv", {'y'});
  fs::create_symlink("data.csv", dir / "link.csv");
  fs::create_hard_link(dir / "data.csv", dir / "hard.csv");
  fs::create_symlink("new.csv", dir / "dangling.csv");
  fs::create_symlink(dir.path(), dir / "sub/up");
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);

  struct Case {
    const char* a;
    const char* b;
    bool one;
  };
  const Case cases[] = {
      {"data.csv", "data.csv", true},
      {"data.csv", "./data.csv", true},
      {"data.csv", "sub/../data.csv", true},
      {"data.csv", "link.csv", true},
      {"data.csv", "hard.csv", true},
      {"data.csv", "sub/up/data.csv", true},
      {"new.csv", "./new.csv", true},         // neither there yet
      {"new.csv", "dangling.csv", true},      // a link to a file not there yet
      {"new.csv", "sub/up/new.csv", true},    // through a linked folder
      {"data.csv", "other.csv", false},
      {"data.csv", "new.csv", false},
      {"new.csv", "sub/new.csv", false},
      {"new.csv", "newer.csv", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesOneFile(c.a, c.b), c.one) << c.a << " / " << c.b;
    EXPECT_EQ(namesOneFile(c.b, c.a), c.one) << c.b << " / " << c.a;
    const std::string absolute = (dir / c.b);
    EXPECT_EQ(namesOneFile(c.a, absolute), c.one) << c.a << " / " << absolute;
  }
}

}  // namespace
}  // namespace yabane
