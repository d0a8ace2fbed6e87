/*
 * Tests exportStimulusSet, which renders each condition of a Design to a BMP named by its label
 * and writes manifest.csv. The manifest rows give each file's name, parameters and SHA-256. The
 * fixture reads three conditions: one with a Japanese label, one with a length typed as the window
 * would take it ("  $C8"), and one with a numeric kind. The tests compare the files with what the
 * window saves, show the thread count has no effect, cover calibration columns, and check
 * readManifest's faults.
 */
#include "stimulus_set.h"

#include <gtest/gtest.h>

#include "bmp.h"
#include "extended.h"
#include "form_model.h"
#include "input_error_check.h"
#include "sha256.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

using testing_io::readFile;
using testing_io::TempDir;

// Each test gets a new Design and an empty temporary folder.
class StimulusSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureExtendedMode();
    design.conditions = readConditions(
        "condition,kind,shaft-length,fin-angle,colour\n"
        "内向き,inward,150,30,\nout,outward,  $C8,-30,blue\nstacked,2,90,45,black\n",
        "c.csv");
  }
  Design design;
  TempDir dir;
};

TEST_F(StimulusSet, EveryConditionAsTheWindowSavesIt) {
  // The third argument is the number of threads.
  const auto rows = exportStimulusSet(design, dir / "set", 2);
  EXPECT_EQ(TempDir::entriesOf(dir / "set"),
            (std::set<std::string>{"内向き.bmp", "out.bmp", "stacked.bmp", "manifest.csv"}));
  ASSERT_EQ(rows.size(), 3u);
  // The window with the same texts typed in, saving its test image.
  FormModel form;
  form.setItemIndex(RadioGroup::RadioGroup1, 1);
  form.setItemIndex(RadioGroup::RadioGroup2, 2);
  form.setText(EditBox::Edit1, "  $C8");
  form.setText(EditBox::Edit11, "-30");
  form.Button1Click();
  EXPECT_TRUE(readFile(dir / "set/out.bmp") == encodeBmp(form.Image1.canvas()));

  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].file, design.conditions[i].label + ".bmp");
    EXPECT_EQ(rows[i].parameters, design.conditions[i].parameters);
    const auto bytes = readFile(dir / ("set/" + rows[i].file));
    // Every image has the one size bmpFileSize.
    EXPECT_EQ(bytes.size(), bmpFileSize);
    EXPECT_TRUE(bytes == testImageFile(rows[i].parameters)) << rows[i].file;
    EXPECT_EQ(rows[i].sha256, sha256Hex(bytes));
    // Without pxPerMm the manifest carries no millimetre column.
    EXPECT_EQ(rows[i].shaftLengthMm, std::nullopt);
  }
  const auto manifest = readFile(dir / "set/manifest.csv");
  // The manifest must read back as exactly the rows the export returned.
  EXPECT_EQ(readManifest(std::string(manifest.begin(), manifest.end()), "manifest.csv"), rows);
  // rfind(..., 0) == 0 checks that the manifest begins with this header.
  EXPECT_EQ(std::string(manifest.begin(), manifest.end()).rfind("file,sha256,kind,colour,shaft_length,", 0), 0u);
}

TEST_F(StimulusSet, OneThreadOrManyWriteTheSameFiles) {
  const auto one = exportStimulusSet(design, dir / "one", 1);
  const auto many = exportStimulusSet(design, dir / "many", 8);
  // Eight threads for three conditions still give the same rows and bytes.
  EXPECT_EQ(one, many);
  for (const std::string name : {"manifest.csv", "out.bmp", "stacked.bmp"}) {
    EXPECT_TRUE(readFile(dir / ("one/" + name)) == readFile(dir / ("many/" + name))) << name;
  }
}

TEST_F(StimulusSet, CalibrationAddsMillimetresAndDegrees) {
  design.pxPerMm = 3;
  // Exports into the folder itself, so text() reads the manifest written by the latest export.
  const auto mm = exportStimulusSet(design, dir.path().string(), 1);
  // 150 px and 200 px (the "  $C8" length) at 3 px per mm.
  EXPECT_EQ(mm[0].shaftLengthMm, 50);
  EXPECT_EQ(mm[1].shaftLengthMm, 200.0 / 3);
  // Degrees also need a viewing distance.
  EXPECT_EQ(mm[0].shaftLengthDeg, std::nullopt);
  const auto text = [&] {
    const auto bytes = readFile(dir / "manifest.csv");
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_NE(text().find(",stack_gap,shaft_length_mm\n"), std::string::npos);
  EXPECT_EQ(readManifest(text(), "m.csv"), mm);

  design.viewingDistanceMm = 500;
  const auto deg = exportStimulusSet(design, dir.path().string(), 1);
  // The visual angle is 2·atan((50 / 2) / 500) for 50 mm seen from 500 mm.
  EXPECT_NEAR(*deg[0].shaftLengthDeg, 5.724810452223496, 1e-12);  // 2 atan(50 / 1000)
  EXPECT_NE(text().find(",shaft_length_mm,shaft_length_deg\n"), std::string::npos);
  EXPECT_EQ(readManifest(text(), "m.csv"), deg);
}

TEST(Manifest, FaultsNameTheLineAndColumn) {
  // Default parameters write a shaft_length of 150, which the last case replaces; the hash is 64
  // hex digits, so 63 must fail.
  ManifestRow row{"a.bmp", std::string(64, 'a'), {}, std::nullopt, std::nullopt};
  const std::string good = formatManifest({row});
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"file,sha\n", "m.csv:1: the header is not that of a manifest"},
      {replaced("\na.bmp", "\n../a.bmp"), "m.csv:2: column 'file': '../a.bmp' cannot be a file name: it holds a slash"},
      {replaced(std::string(64, 'a'), std::string(63, 'a')), "m.csv:2: column 'sha256': '"},
      {replaced(",150,", ",1e2,"), "m.csv:2: column 'shaft_length': '1e2' is not a whole number"},
  };
  for (const auto& [text, message] : cases) {
    expectInputError([&] { readManifest(text, "m.csv"); }, message);
  }
}

}  // namespace
}  // namespace yabane::study
