#include "verification.h"

#include <gtest/gtest.h>

#include "bmp.h"
#include "data_file.h"
#include "extended.h"
#include "input_error_check.h"
#include "rendering.h"
#include "sha256.h"
#include "stimulus_set.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

// The lines of a verification in English.
std::vector<std::string> englishOf(const std::vector<Message>& lines) {
  std::vector<std::string> text;
  for (const Message& line : lines) text.push_back(line.english());
  return text;
}

using testing_io::readFile;
using testing_io::TempDir;
using testing_io::writeFile;

class Verify : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }

  // Changes the byte at `at` of the file.
  void changeByte(const std::string& path, std::size_t at) {
    auto bytes = readFile(path);
    // XOR with 0x01 flips the lowest bit, so the byte always ends up different; at() throws if the
    // file is shorter than the offset.
    bytes.at(at) ^= 0x01;
    writeFile(path, bytes);
  }

  // Replaces the first `from` in the file with `to`.
  void replaceText(const std::string& path, const std::string& from, const std::string& to) {
    const auto bytes = readFile(path);
    std::string text(bytes.begin(), bytes.end());
    // The ASSERT only returns from this helper, so the calling test goes on and fails later on its
    // own checks.
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
    writeFile(path, {text.begin(), text.end()});
  }

  TempDir dir;
};

TEST_F(Verify, ManifestCatchesOneChangedByteAndOneChangedHashCharacter) {
  Design design;
  design.conditions = readConditions("condition,kind,fin-angle\na,0,20\nb,1,40\nc,3,60\n", "c.csv");
  const auto rows = exportStimulusSet(design, dir.path().string(), 1);
  const std::string manifest = dir / "manifest.csv";
  // A clean export must yield one row per condition and no differences.
  Verification ok = verifyFile(manifest, 2);
  EXPECT_EQ(ok.rows, 3u);
  EXPECT_TRUE(ok.differences.empty());

  // One pixel byte of b.bmp, far from the header.
  changeByte(dir / "b.bmp", 300000);
  Verification changedFile = verifyFile(manifest, 2);
  EXPECT_EQ(changedFile.rows, 3u);
  ASSERT_EQ(changedFile.differences.size(), 1u);
  const std::string difference = changedFile.differences[0].english();
  // An rfind at position 0 that returns 0 is a prefix check, so the rest of the message may vary.
  EXPECT_EQ(difference.rfind(manifest + ":3: b.bmp differs from the re-rendered image", 0), 0u) << difference;

  // The last character of c's recorded hash, the file being untouched.
  std::string wrong = rows[2].sha256;
  // Toggling the last character between '0' and '1' keeps the hash valid hex while making it
  // certainly wrong.
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  replaceText(manifest, rows[2].sha256, wrong);
  std::filesystem::remove(dir / "a.bmp");
  const auto differences = englishOf(verifyFile(manifest, 2).differences);
  ASSERT_EQ(differences.size(), 3u);
  EXPECT_EQ(differences[0], manifest + ":2: a.bmp cannot be read: No such file or directory");
  EXPECT_EQ(differences[1].rfind(manifest + ":3: b.bmp differs", 0), 0u);
  EXPECT_EQ(differences[2],
            manifest + ":4: sha256 " + wrong + " is not the re-rendered image's " + rows[2].sha256);
}

DataRow dataRow(std::int64_t trial, std::int32_t kind, std::int32_t length, std::int32_t height) {
  DataRow row;
  row.observer = "o1";
  row.session = "o1_20261217T101500Z";
  row.seed = 9;
  row.trial = trial;
  row.condition = "k" + std::to_string(kind);
  row.rep = 1;
  row.parameters[Parameter::Kind] = kind;
  row.parameters[Parameter::InteriorGrey] = 100;
  row.startLength = 120;
  row.startHeight = 50;
  row.finalLength = length;
  row.finalHeight = height;
  row.rtMs = 2000;
  row.timeUtc = "2026-12-17T10:15:03.250Z";
  completeDerived(row);
  // The hashes come from the same drawing and BMP encoding that verification repeats, so the
  // unchanged file reports no differences.
  row.testSha256 = sha256Hex(encodeBmp(drawTestImage(row.parameters).canvas()));
  row.comparisonSha256 = sha256Hex(encodeBmp(drawComparisonImage(row.parameters, length, height).canvas()));
  return row;
}

TEST_F(Verify, DataFileCatchesAChangedHashCharacterAndAChangedSize) {
  const DataRow rows[] = {dataRow(1, 0, 141, 50), dataRow(2, 1, 163, 50), dataRow(3, 3, 150, 48)};
  std::string text = dataHeader();
  for (const DataRow& row : rows) text += formatDataRow(row);
  const std::string data = dir / "o1_20261217T101500Z.csv";
  writeFile(data, {text.begin(), text.end()});
  const Verification ok = verifyFile(data, 2);
  EXPECT_EQ(ok.rows, 3u);
  EXPECT_TRUE(ok.differences.empty());

  // One character of trial 2's comparison hash.
  std::string wrong = rows[1].comparisonSha256;
  // Swapping between 'f' and 'e' changes exactly one character, whatever it was.
  wrong[10] = wrong[10] == 'f' ? 'e' : 'f';
  replaceText(data, rows[1].comparisonSha256, wrong);
  // Trial 3 as if its height had been 47 when shown: the comparison differs.
  replaceText(data, ",150,48,", ",150,47,");
  const auto differences = englishOf(verifyFile(data, 2).differences);
  ASSERT_EQ(differences.size(), 2u);
  EXPECT_EQ(differences[0], data + ":3: trial 2: comparison_sha256 " + wrong +
                                " is not the re-rendered comparison image's " + rows[1].comparisonSha256);
  // Only the prefix is fixed, because the rest of the message holds the hash of the image
  // re-rendered at height 47, which the test never computes.
  EXPECT_EQ(differences[1].rfind(data + ":4: trial 3: comparison_sha256 " + rows[2].comparisonSha256, 0), 0u)
      << differences[1];
}

TEST_F(Verify, OtherFilesAreInputErrors) {
  writeFile(dir / "plan.csv", {'t', 'r', 'i', 'a', 'l', '\n'});
  const std::pair<std::string, std::string> cases[] = {
      {dir / "plan.csv", dir / "plan.csv:1: neither a manifest"},
      {dir / "none.csv", dir / "none.csv: cannot be read: No such file or directory"},
  };
  for (const auto& [path, message] : cases) {
    expectInputError([&] { verifyFile(path, 1); }, message);
  }
}

}  // namespace
}  // namespace yabane::study
