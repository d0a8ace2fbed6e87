// TImage: shows a drawing's 400 x 400 raster 1:1 from its top-left corner,
// without stretching or centring. One stimulus pixel is one device pixel
// whatever the screen's pixel ratio; only the layout around it scales.
// Empty until the picture's canvas is first drawn on.
#pragma once

#include <QImage>
#include <QWidget>

#include "canvas.h"

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent = nullptr);

  // The raster the drawings paint on; call update() after painting.
  yabane::Image Picture;

  // The picture as it is put on the screen, at the given device pixel
  // ratio; a null image before the first drawing.
  QImage screenImage(qreal devicePixelRatio) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
