// TImage: shows a drawing's 400 x 400 raster 1:1 from its top-left corner,
// without stretching or centring. One stimulus pixel is one device pixel
// whatever the screen's pixel ratio; only the layout around it scales.
// Empty until the picture's canvas is first drawn on.
#pragma once

#include <QWidget>
#include <optional>

#include "canvas.h"

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent = nullptr);

  // The raster the drawings paint on; call showChanges() after painting.
  yabane::Image Picture;

  // Repaints the part of the image whose pixels may differ from those it
  // last asked to show: a raster drawn again the same way is not painted
  // again, and a change is painted where it lies.
  void showChanges();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<yabane::PaintRecord> shown_;
};
