#include "image_control.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

TImage::TImage(QWidget* parent) : QWidget(parent) {
  // Every paint covers the whole widget, so nothing is painted beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Asks for a repaint of the pixels that may differ between the raster as
// it was last asked to be shown and as it is now. Asked for areas add up
// until they are painted, so every pixel on the screen that differs from
// the raster lies in one.
void TImage::showChanges() {
  const yabane::Canvas* raster = Picture.raster();
  if (raster == nullptr) return;
  const yabane::PaintRecord& now = raster->record();
  if (shown_ && *shown_ == now) return;
  const yabane::PixelRect area =
      shown_ ? changedArea(*shown_, now)
             : yabane::PixelRect{0, 0, yabane::Canvas::Width - 1, yabane::Canvas::Height - 1};
  shown_ = now;
  if (area.empty()) return;
  // From device pixels to the widget's coordinates, rounded outwards.
  const qreal ratio = devicePixelRatioF();
  const int left = static_cast<int>(std::floor(area.left / ratio));
  const int top = static_cast<int>(std::floor(area.top / ratio));
  const int right = static_cast<int>(std::ceil((area.right + 1) / ratio));
  const int bottom = static_cast<int>(std::ceil((area.bottom + 1) / ratio));
  update(QRect(left, top, right - left, bottom - top));
}

void TImage::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const yabane::Canvas* raster = Picture.raster();
  const qreal ratio = devicePixelRatioF();
  // The raster covers 400 x 400 device pixels; the rest of the widget, at a
  // ratio above 1 or before the first drawing, shows the window's background.
  QRegion uncovered = event->region();
  if (raster != nullptr) {
    const int shown = static_cast<int>(std::floor(yabane::Canvas::Width / ratio));
    uncovered -= QRect(0, 0, shown, shown);
  }
  for (const QRect& r : uncovered) painter.fillRect(r, palette().window());
  if (raster == nullptr) return;
  // The raster's own memory, 0xFFRRGGBB per pixel, is the screen's RGB32
  // layout: shown as it is, with nothing converted or copied before the
  // painter copies it to the screen. Drawn at this ratio, the 400 x 400
  // pixels land on 400 x 400 device pixels: the painter does not scale them.
  QImage image(reinterpret_cast<const uchar*>(raster->rgb32().data()), yabane::Canvas::Width,
               yabane::Canvas::Height, yabane::Canvas::Width * 4, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  painter.drawImage(QPoint(0, 0), image);
}
