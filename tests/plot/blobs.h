// Groups of touching pixels of one colour in a rendered plot, for tests
// that find where a mark was drawn.
#pragma once

#include <QImage>
#include <QPoint>
#include <algorithm>
#include <climits>
#include <vector>

struct Blob {
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
  double ySum = 0;
  int count = 0;
  double x() const { return (left + right) / 2.0; }
  double y() const { return ySum / count; }
};

// The groups of pixels of exactly this colour that touch (8 ways), left to
// right.
inline std::vector<Blob> blobsOf(const QImage& image, QRgb colour) {
  std::vector<int> label(std::size_t(image.width() * image.height()), -1);
  std::vector<Blob> blobs;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != colour || label[std::size_t(y * image.width() + x)] >= 0) continue;
      Blob blob;
      std::vector<QPoint> stack = {{x, y}};
      label[std::size_t(y * image.width() + x)] = int(blobs.size());
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        blob.left = std::min(blob.left, p.x());
        blob.right = std::max(blob.right, p.x());
        blob.top = std::min(blob.top, p.y());
        blob.bottom = std::max(blob.bottom, p.y());
        blob.ySum += p.y();
        ++blob.count;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (!image.rect().contains(q) || image.pixel(q) != colour) continue;
            int& l = label[std::size_t(q.y() * image.width() + q.x())];
            if (l < 0) l = int(blobs.size()), stack.push_back(q);
          }
      }
      blobs.push_back(blob);
    }
  }
  std::ranges::sort(blobs, {}, &Blob::left);
  return blobs;
}
