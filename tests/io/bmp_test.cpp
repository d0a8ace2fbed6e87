#include "bmp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "errors.h"
#include "extended.h"
#include "form_model.h"
#include "safe_file.h"
#include "temp_dir.h"

namespace yabane {
namespace {

using testing_io::readFile;
using testing_io::TempDir;
using testing_io::writeFile;

// Where the file format puts pixel (x, y): rows bottom-up, 1200 bytes each.
std::size_t offsetOf(int x, int y) { return 54 + std::size_t(399 - y) * 1200 + 3 * std::size_t(x); }

// The three stored bytes of pixel (x, y) as 0xBBGGRR read in file order.
std::uint32_t storedAt(const std::vector<std::uint8_t>& file, int x, int y) {
  const std::size_t at = offsetOf(x, y);
  return std::uint32_t(file[at]) << 16 | std::uint32_t(file[at + 1]) << 8 | file[at + 2];
}

// Paints exactly pixel (x, y): a clear pen's rectangle fills one pixel short.
void paintPixel(Canvas& canvas, int x, int y, Colour colour) {
  canvas.setPenStyle(PenStyle::psClear);
  canvas.setBrushColor(colour);
  canvas.Rectangle(x, y, x + 2, y + 2);
}

// The test image of the window's start-up drawing.
const Canvas& defaultDrawing() {
  static FormModel form;
  [[maybe_unused]] static const bool drawn = [] {
    ensureExtendedMode();
    form.Button1Click();
    return true;
  }();
  return *form.Image1.raster();
}

template <class E, class F>
std::string messageOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  ADD_FAILURE() << "nothing thrown";
  return {};
}

TEST(BmpEncode, HeaderIsTheFixedFiftyFourBytes) {
  const std::vector<std::uint8_t> expected = {
      0x42, 0x4D, 0x36, 0x53, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x00, 0x00, 0x00,
      0x28, 0x00, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x90, 0x01, 0x00, 0x00, 0x01, 0x00,
      0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x53, 0x07, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0};
  const auto file = encodeBmp(Canvas());
  ASSERT_EQ(file.size(), 480054u);
  ASSERT_EQ(bmpFileSize, 480054u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 54), expected);
}

// Distinct bytes in every channel show both where a pixel lands and that its
// bytes run blue, green, red.
TEST(BmpEncode, PixelsRunBottomUpAsBlueGreenRed) {
  struct Dot {
    int x, y;
    Colour colour;
  };
  const Dot dots[] = {{0, 0, 0x030201},     {399, 0, 0x060504}, {0, 399, 0x090807},
                      {399, 399, 0x0C0B0A}, {7, 3, 0x0F0E0D},   {200, 398, 0xFF0000}};
  Canvas canvas;
  for (const auto& d : dots) paintPixel(canvas, d.x, d.y, d.colour);
  for (const auto& d : dots) ASSERT_EQ(canvas.pixel(d.x, d.y), std::uint32_t(d.colour));

  const auto file = encodeBmp(canvas);
  ASSERT_EQ(file.size(), bmpFileSize);
  for (const auto& d : dots) {
    EXPECT_EQ(storedAt(file, d.x, d.y), std::uint32_t(d.colour)) << d.x << "," << d.y;
  }
  // The white rest of the raster: every byte after the header that no dot
  // owns is FF. Each dot's colour holds no FF except the blue one's.
  const auto nonWhite = std::count_if(file.begin() + 54, file.end(), [](auto b) { return b != 0xFF; });
  EXPECT_EQ(nonWhite, 3 * 5 + 2);
}

TEST(BmpEncode, DefaultDrawingLandsWhereTheFileFormatPutsIt) {
  const auto file = encodeBmp(defaultDrawing());
  ASSERT_EQ(file.size(), bmpFileSize);
  // The first shaft pixel in the file: column 124 of row 223, black frame.
  ASSERT_EQ(offsetOf(124, 223), 211626u);
  EXPECT_EQ(file[211626], 0x00);
  EXPECT_EQ(file[211627], 0x00);
  EXPECT_EQ(file[211628], 0x00);
  EXPECT_EQ(file[211626 - 3], 0xFF) << "column 123 lies outside the shaft";

  for (int y = 174; y <= 223; ++y) {
    for (int x = 124; x <= 273; ++x) {
      const bool frame = x == 124 || x == 273 || y == 174 || y == 223;
      ASSERT_EQ(storedAt(file, x, y), frame ? 0x000000u : 0x0000FFu) << x << "," << y;
    }
  }
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(storedAt(file, i, 0), 0xFFFFFFu);
    EXPECT_EQ(storedAt(file, i, 399), 0xFFFFFFu);
    EXPECT_EQ(storedAt(file, 0, i), 0xFFFFFFu);
    EXPECT_EQ(storedAt(file, 399, i), 0xFFFFFFu);
  }
}

TEST(BmpDecode, ReadsBackWhatWasEncoded) {
  Canvas dots;
  paintPixel(dots, 0, 0, 0x123456);
  paintPixel(dots, 399, 399, 0xABCDEF);
  for (const Canvas* canvas : std::array<const Canvas*, 2>{&dots, &defaultDrawing()}) {
    const auto pixels = decodeBmp(encodeBmp(*canvas));
    EXPECT_TRUE(std::ranges::equal(pixels, canvas->rgb32(), {}, {}, bgrOf));
  }
}

TEST(BmpDecode, RejectsAnyOtherBytes) {
  const auto good = encodeBmp(defaultDrawing());
  for (const std::size_t size : {std::size_t(0), bmpFileSize - 1, bmpFileSize + 1}) {
    auto bytes = good;
    bytes.resize(size, 0xFF);
    EXPECT_TRUE(decodeBmp(bytes).empty()) << "size " << size;
  }
  for (std::size_t i = 0; i < 54; ++i) {
    auto bytes = good;
    bytes[i] ^= 0x01;
    EXPECT_TRUE(decodeBmp(bytes).empty()) << "header byte " << i;
  }
}

class BmpSave : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(BmpSave, WritesTheEncodedBytesUnderAnyName) {
  const auto expected = encodeBmp(defaultDrawing());
  for (const std::string name : {"stimulus.bmp", "out.png", "no-extension", "刺激 テスト.bmp"}) {
    const std::string path = dir / name;
    saveBmp(defaultDrawing(), path);
    EXPECT_TRUE(readFile(path) == expected) << name;
  }
}

TEST_F(BmpSave, ReplacesAnExistingFileWhole) {
  const std::string path = dir / "stimulus.bmp";
  writeFile(path, std::vector<std::uint8_t>(600000, 0x5A));
  saveBmp(defaultDrawing(), path);
  Canvas later;
  paintPixel(later, 10, 10, clBlue);
  saveBmp(later, path);
  EXPECT_TRUE(readFile(path) == encodeBmp(later));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

struct CreateFailure {
  const char* label;
  std::string path;  // relative to the test's directory unless empty
};

void PrintTo(const CreateFailure& c, std::ostream* os) { *os << c.label; }

class BmpSaveCannotCreate : public BmpSave, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(BmpSaveCannotCreate, ReportsThePathAndCreatesNothing) {
  std::filesystem::create_directory(dir / "folder");
  const auto before = dir.entries();
  const std::string path = GetParam().path.empty() ? "" : dir / GetParam().path;
  EXPECT_EQ(messageOf<EFCreateError>([&] { saveBmp(defaultDrawing(), path); }),
            "ファイル " + path + " を作成できません");
  EXPECT_EQ(dir.entries(), before);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BmpSaveCannotCreate,
    ::testing::Values(CreateFailure{"empty", ""},
                      CreateFailure{"missing_directory", "missing/stimulus.bmp"},
                      CreateFailure{"directory", "folder"},
                      CreateFailure{"trailing_slash", "stimulus.bmp/"},
                      CreateFailure{"name_too_long", std::string(300, 'n') + ".bmp"}),
    [](const auto& info) { return std::string(info.param.label); });

// The system would take the name only up to the NUL byte and create "a" in
// the folder. (The message cannot carry the NUL, so only the type is checked.)
TEST_F(BmpSave, NameWithANulByteCreatesNothing) {
  std::filesystem::create_directory(dir / "folder");
  EXPECT_THROW(saveBmp(defaultDrawing(), dir / std::string("folder/a\0b.bmp", 14)), EFCreateError);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

std::ptrdiff_t openFiles() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return std::distance(begin(fds), end(fds));
}

// The failing write leaves through an exception; the file must be closed all
// the same.
TEST(BmpSaveWrite, FullDeviceIsAWriteErrorAndTheFileIsClosed) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const auto before = openFiles();
  EXPECT_EQ(messageOf<EWriteError>([] { saveBmp(defaultDrawing(), "/dev/full"); }),
            "ストリームへの書き込みエラー");
  EXPECT_EQ(openFiles(), before);
}

// A file size limit makes the system take part of the bytes and then refuse
// the rest, as a disk that fills up mid-way does: the error is reported and
// the file that was there stays whole. The child ignores SIGXFSZ as every
// program here does; the limit (ulimit -f 100) binds it alone.
TEST_F(BmpSave, ShortWriteReportsTheErrorAndKeepsTheFileThatWasThere) {
  const std::string path = dir / "stimulus.bmp";
  const std::vector<std::uint8_t> earlier(600000, 0x5A);
  writeFile(path, earlier);
  const testing_io::ChildEnd end = testing_io::inChild([&] {
    ignoreWriteSignals();
    const rlimit size{102400, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &size);
    return messageOf<EWriteError>([&] { saveBmp(defaultDrawing(), path); }) ==
                   "ストリームへの書き込みエラー"
               ? 0
               : 1;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_TRUE(readFile(path) == earlier);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"stimulus.bmp"});
}

}  // namespace
}  // namespace yabane
