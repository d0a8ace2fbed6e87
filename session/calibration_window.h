// The calibration window: full screen on the screen being measured, a
// rectangle of the card's proportions centred on it, drawn at one device
// pixel per pixel of its size. Right / Up widen it by one pixel, Left / Down
// narrow it, with Shift by ten; the mouse wheel by one; Backspace undoes the
// last step; Space or Enter stores the pixels per mm and shows them beside
// the value the screen reports, with a warning when the two are more than
// 5 % apart; Escape leaves without storing.
#pragma once

#include <QWidget>
#include <optional>

#include "adjustment.h"

class QLabel;
class QScreen;

namespace yabane::session {

class CalibrationWindow : public QWidget {
 public:
  explicit CalibrationWindow(QScreen& screen);

  // The rectangle's size in device pixels.
  int cardWidth() const { return adjustment_.length(); }
  int cardHeight() const;
  // The value stored, once it is.
  std::optional<double> stored() const { return stored_; }
  QString text() const;
  int exitCode() const { return exitCode_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void step(int pixels);
  void store();

  QScreen& screen_;
  study::Adjustment adjustment_;
  std::optional<double> stored_;
  int exitCode_ = 0;
  int wheelDelta_ = 0;
  QLabel* text_;
};

}  // namespace yabane::session
