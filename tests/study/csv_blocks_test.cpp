#include "csv_blocks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "input_error.h"
#include "sha256.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

// Every record of the file, read a block of `blockBytes` at a time.
std::vector<CsvRecord> inBlocks(const std::string& path, std::size_t blockBytes, std::string* hash = nullptr) {
  CsvBlocks blocks(path, blockBytes);
  std::vector<CsvRecord> all;
  for (auto records = blocks.next(); !records.empty(); records = blocks.next())
    all.insert(all.end(), records.begin(), records.end());
  if (hash) *hash = blocks.sha256();
  return all;
}

class CsvBlocksTest : public ::testing::Test {
 protected:
  std::string write(const std::string& text) {
    const std::string path = dir / "file.csv";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testing_io::TempDir dir;
};

// Read in blocks of any size, a file gives the records and lines that the
// whole text gives: quoted line breaks and quotes, CRLF and lone CR, empty
// lines, a byte order mark at the start (skipped) and one at the start of a
// later record (kept), and a last record without a line break.
TEST_F(CsvBlocksTest, AnyBlockSizeReadsWhatTheWholeTextReads) {
  const std::string text =
      "\xEF\xBB\xBF" "a,b\r\n"
      "\"x\ny\",\"say \"\"hi\"\"\"\n"
      "\n"
      "\xEF\xBB\xBF" "c,d\r"
      "e,\"\"\"\"\n"
      "\"\n\n\",f\n"
      "g,h";
  const std::string path = write(text);
  const std::vector<CsvRecord> whole = readCsv(text);
  ASSERT_EQ(whole.size(), 6u);
  for (std::size_t block = 1; block <= text.size() + 1; ++block) {
    std::string hash;
    EXPECT_EQ(inBlocks(path, block, &hash), whole) << "blocks of " << block << " bytes";
    EXPECT_EQ(hash, sha256Hex(text));
  }
}

// A fault is reported on the line where the whole text has it.
TEST_F(CsvBlocksTest, FaultsNameTheLineOfTheWholeFile) {
  const std::string text = "a,b\n1,2\n\"3\n4\",5\n6,x\"y\n7,8\n";
  const std::string path = write(text);
  std::size_t line = 0;
  try {
    readCsv(text);
  } catch (const CsvError& e) {
    line = e.line();
  }
  ASSERT_EQ(line, 5u);
  for (std::size_t block = 1; block <= 12; ++block) {
    try {
      inBlocks(path, block);
      ADD_FAILURE() << "no error in blocks of " << block;
    } catch (const InputError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(path + ":5: ")) << e.what();
    }
  }
}

TEST_F(CsvBlocksTest, AnEmptyFileHasNoRecordsAndAMissingOneIsNamed) {
  std::string hash;
  EXPECT_TRUE(inBlocks(write(""), 16, &hash).empty());
  EXPECT_EQ(hash, sha256Hex(std::string_view()));
  try {
    CsvBlocks blocks(dir / "none.csv");
    ADD_FAILURE() << "opened a file that is not there";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), dir / "none.csv" + ": cannot be read: No such file or directory");
  }
}

}  // namespace
}  // namespace yabane::study
