#include "image_control.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent) {}

QImage TImage::screenImage(qreal devicePixelRatio) const {
  const yabane::Canvas* raster = Picture.raster();
  if (raster == nullptr) return {};
  QImage image(yabane::Canvas::Width, yabane::Canvas::Height, QImage::Format_RGB32);
  const auto pixels = raster->pixels();
  for (int y = 0; y < yabane::Canvas::Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < yabane::Canvas::Width; ++x) {
      // The raster holds 0x00BBGGRR, red in the low byte.
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * yabane::Canvas::Width + x];
      line[x] = qRgb(static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                     static_cast<int>((p >> 16) & 0xFF));
    }
  }
  // Drawn at this ratio, the 400 x 400 pixels land on 400 x 400 device
  // pixels: the painter does not scale them.
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

void TImage::paintEvent(QPaintEvent*) {
  const QImage image = screenImage(devicePixelRatioF());
  if (image.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), image);
}
