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

void TImage::showChanges() {
  const yabane::Canvas* raster = Picture.raster();
  if (raster == nullptr || (shown_ && *shown_ == raster->record())) return;
  shown_ = raster->record();
  update();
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
