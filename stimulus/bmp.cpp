#include "bmp.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "errors.h"

namespace yabane {
namespace {

constexpr std::size_t headerSize = 54;
constexpr std::size_t rowBytes = Canvas::Width * 3;  // 1200: a multiple of 4, no padding

static_assert(headerSize + rowBytes * Canvas::Height == bmpFileSize);

// Every file holds the same raster size and format, so the whole header is a
// constant. Little-endian throughout.
constexpr std::array<std::uint8_t, headerSize> header = {
    // File header, 14 bytes.
    0x42, 0x4D,              // bfType: "BM"
    0x36, 0x53, 0x07, 0x00,  // bfSize: 480054, the whole file
    0x00, 0x00,              // bfReserved1
    0x00, 0x00,              // bfReserved2
    0x36, 0x00, 0x00, 0x00,  // bfOffBits: 54, where the pixel array starts
    // Info header, 40 bytes.
    0x28, 0x00, 0x00, 0x00,  // biSize: 40
    0x90, 0x01, 0x00, 0x00,  // biWidth: 400
    0x90, 0x01, 0x00, 0x00,  // biHeight: 400, positive, so the rows run bottom-up
    0x01, 0x00,              // biPlanes: 1
    0x18, 0x00,              // biBitCount: 24
    0x00, 0x00, 0x00, 0x00,  // biCompression: 0, uncompressed
    0x00, 0x53, 0x07, 0x00,  // biSizeImage: 480000, the pixel array
    0x00, 0x00, 0x00, 0x00,  // biXPelsPerMeter
    0x00, 0x00, 0x00, 0x00,  // biYPelsPerMeter
    0x00, 0x00, 0x00, 0x00,  // biClrUsed: no colour table
    0x00, 0x00, 0x00, 0x00,  // biClrImportant
};

// Closes the descriptor on every way out of saveBmp, a thrown error included.
// The normal way out closes it through finish() instead, so that a failing
// close (a network file system reports late write failures there) is seen.
class OutputFile {
 public:
  explicit OutputFile(int fd) : fd_(fd) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  int fd() const { return fd_; }

  // Closes the file; false when the close reported an error. Not retried on
  // EINTR: the descriptor is released either way, and whether the data
  // arrived is then unknown, which counts as a failed write.
  bool finish() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

[[noreturn]] void throwWriteError() { throw EWriteError("ストリームへの書き込みエラー"); }

}  // namespace

std::vector<std::uint8_t> encodeBmp(const Canvas& raster) {
  std::vector<std::uint8_t> bytes(bmpFileSize);
  std::copy(header.begin(), header.end(), bytes.begin());
  const auto pixels = raster.pixels();
  auto out = bytes.begin() + headerSize;
  for (int y = Canvas::Height - 1; y >= 0; --y) {
    const auto row = pixels.subspan(static_cast<std::size_t>(y) * Canvas::Width, Canvas::Width);
    for (const std::uint32_t rgb : row) {
      *out++ = static_cast<std::uint8_t>(rgb >> 16);  // blue
      *out++ = static_cast<std::uint8_t>(rgb >> 8);   // green
      *out++ = static_cast<std::uint8_t>(rgb);        // red
    }
  }
  return bytes;
}

void saveBmp(const Canvas& raster, const std::string& path) {
  // Encoded before the file is opened, so that running out of memory here
  // leaves an existing file of that name untouched.
  const std::vector<std::uint8_t> bytes = encodeBmp(raster);

  // A name with a NUL byte would reach the file system cut short and create
  // a different file; no file system accepts such a name.
  const bool nameCut = path.find('\0') != std::string::npos;
  int fd = -1;
  if (!nameCut) {
    do {
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) throw EFCreateError("ファイル " + path + " を作成できません");
  OutputFile file(fd);

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throwWriteError();
    done += static_cast<std::size_t>(n);
  }
  if (!file.finish()) throwWriteError();
}

std::vector<std::uint32_t> decodeBmp(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() != bmpFileSize || !std::equal(header.begin(), header.end(), bytes.begin()))
    return {};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Canvas::Width) * Canvas::Height);
  auto in = bytes.begin() + headerSize;
  for (int y = Canvas::Height - 1; y >= 0; --y) {
    auto out = pixels.begin() + static_cast<std::ptrdiff_t>(y) * Canvas::Width;
    for (int x = 0; x < Canvas::Width; ++x, in += 3) {
      const std::uint32_t blue = in[0], green = in[1], red = in[2];
      *out++ = blue << 16 | green << 8 | red;
    }
  }
  return pixels;
}

}  // namespace yabane
