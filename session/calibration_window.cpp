/*
 * Runs the calibration as a full-screen widget. The rectangle's width in device pixels lives in an
 * Adjustment, seeded from the stored value, else the reported one, else 96 dpi. Keys and the wheel
 * change that width through step(), which keeps it within the window and repaints at once.
 * Confirming calls store(), which writes the width divided by 85.60 mm through storePxPerMm, sets
 * stored_ and replaces the instructions with the result; from then on paintEvent draws nothing and
 * keys only close. A failed write reports the error, sets exit code 1 and closes.
 */
#include "calibration_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>
#include <iostream>

#include "calibration.h"
#include "full_screen.h"
#include "report.h"
#include "screen.h"

namespace yabane::session {
namespace {

// Where the rectangle starts: the stored value, else the reported one, else
// a screen of 96 pixels per inch.
int startWidth(const QScreen& screen) {
  // With neither a stored nor a reported value, 96 / 25.4 ≈ 3.78 px/mm gives lround(3.78 × 85.60)
  // = 324 pixels as the starting width.
  const double pxPerMm = storedPxPerMm(screen).value_or(reportedPxPerMm(screen).value_or(96 / 25.4));
  return int(std::lround(pxPerMm * cardWidthMm));
}

QString adjustingText() {
  return QCoreApplication::translate(
      "calibration",
      "Hold a card of the ID-1 size (a bank card, for instance: 85.60 × 53.98 mm) against the screen and adjust "
      "the rectangle below until it is exactly as large as the card.\n"
      "→ / ↑: larger   ← / ↓: smaller (hold Shift for 10 pixels at a time)   Backspace: undo the last step\n"
      "Space / Enter: store   Esc: leave without storing");
}

}  // namespace

CalibrationWindow::CalibrationWindow(QScreen& screen)
    : screen_(screen), adjustment_(startWidth(screen), 0), text_(addText(*this, Qt::AlignHCenter | Qt::AlignTop)) {
  dressWindow(*this, QStringLiteral("yabane-session --calibrate"));
  text_->setText(adjustingText());
}

int CalibrationWindow::cardHeight() const {
  // The height keeps the card's proportion: a width of 324 gives lround(324 × 53.98 / 85.60) =
  // lround(204.3) = 204.
  return int(std::lround(adjustment_.length() * cardHeightMm / cardWidthMm));
}

QString CalibrationWindow::text() const { return text_->text(); }

void CalibrationWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool confirmKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  // Once a value is stored, only a fresh (not auto-repeated) confirm key or Escape does anything,
  // and what it does is close.
  if (stored_) {
    if ((confirmKey || key == Qt::Key_Escape) && !event->isAutoRepeat()) close();
    return;
  }
  // Shift makes each key step ten pixels instead of one.
  const int size = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  if (key == Qt::Key_Right || key == Qt::Key_Up) step(size);
  if (key == Qt::Key_Left || key == Qt::Key_Down) step(-size);
  // Backspace repaints only when undo reports that a step was taken back.
  if (key == Qt::Key_Backspace && adjustment_.undo()) repaint();
  // Held keys keep stepping the rectangle, but storing and leaving need a fresh press, so a key's
  // repeats never store or leave.
  if (event->isAutoRepeat()) return;
  if (confirmKey) store();
  if (key == Qt::Key_Escape) {
    note("calibration left without storing");
    close();
  }
}

void CalibrationWindow::wheelEvent(QWheelEvent* event) {
  if (stored_) return;
  // Deltas add up, and each full notch of 120 eighths of a degree steps one pixel. A remainder
  // such as 60 from a fine-grained wheel waits for the next event.
  wheelDelta_ += event->angleDelta().y();
  for (; wheelDelta_ >= 120; wheelDelta_ -= 120) step(1);
  for (; wheelDelta_ <= -120; wheelDelta_ += 120) step(-1);
}

// The rectangle stays at least a pixel wide and no wider than the screen.
void CalibrationWindow::step(int pixels) {
  // The limit is the window's width in device pixels: a 1280-wide window at ratio 2 allows up to
  // 2560.
  const double limit = width() * devicePixelRatioF();
  const int next = adjustment_.length() + pixels;
  // A step that would leave the range is dropped whole, not clipped, so Shift+Left at width 5 does
  // nothing.
  if (next < 1 || next > limit) return;
  adjustment_.step(pixels, 0);
  repaint();
}

void CalibrationWindow::store() {
  // A width of 324 pixels stores 324 / 85.60 ≈ 3.785 px/mm.
  const double pxPerMm = adjustment_.length() / cardWidthMm;
  try {
    storePxPerMm(screen_, pxPerMm);
  } catch (const std::exception& e) {
    reportError(e.what(), QCoreApplication::translate("calibration", "The calibration was not stored: %1")
                              .arg(QString::fromStdString(e.what())));
    // runFullScreen returns exitCode(), so this 1 becomes the program's exit status.
    exitCode_ = 1;
    close();
    return;
  }
  // stored_ is set only after the write succeeded; from here keys only close the window and the
  // rectangle is no longer painted.
  stored_ = pxPerMm;
  QString result = QCoreApplication::translate("calibration", "Stored: 1 mm = %1 pixels (%2)")
                       .arg(pxPerMm, 0, 'f', 4)
                       .arg(calibrationKey(screen_));
  // Standard output gets the value at the stream's default precision, not the four decimals shown
  // on screen.
  std::cout << "px_per_mm " << pxPerMm << " stored for " << calibrationKey(screen_).toStdString() << std::endl;
  if (const auto reported = reportedPxPerMm(screen_)) {
    const double apart = deviationPercent(pxPerMm, *reported);
    result += QCoreApplication::translate("calibration",
                                          "\nBy the size the screen reports, 1 mm = %1 pixels: %2 % apart.")
                  .arg(*reported, 0, 'f', 4)
                  .arg(apart, 0, 'f', 1);
    // warnAbovePercent is 5, the figure the warning's text names.
    if (apart > warnAbovePercent) {
      result += QCoreApplication::translate(
          "calibration",
          "\nWarning: more than 5 % apart. Check how the card is held and the screen's settings (scale, "
          "resolution).");
      note("warning: the measured " + std::to_string(pxPerMm) + " px/mm is " + std::to_string(apart) +
           " % from the screen's reported " + std::to_string(*reported));
    }
  }
  text_->setText(result + QCoreApplication::translate("calibration", "\n\nPress Space, Enter or Esc to close."));
  repaint();
}

void CalibrationWindow::resizeEvent(QResizeEvent*) {
  text_->setGeometry(40, 40, width() - 80, height() / 4);
}

void CalibrationWindow::paintEvent(QPaintEvent*) {
  // After storing, the result text stands alone on the background.
  if (stored_) return;
  // The max(1, …) keeps the image at least one pixel high for any width.
  const int w = adjustment_.length(), h = std::max(1, cardHeight());
  // The card is drawn into an image of exactly w × h device pixels, so its width is the measured
  // count whatever the scale.
  QImage card(w, h, QImage::Format_RGB32);
  card.fill(qRgb(255, 255, 255));
  QPainter border(&card);
  border.setPen(Qt::black);
  border.drawRect(0, 0, w - 1, h - 1);
  border.end();
  const qreal ratio = devicePixelRatioF();
  // With the image's ratio set, drawImage maps each of its pixels to one device pixel.
  card.setDevicePixelRatio(ratio);
  // Centring works in logical pixels, where w / ratio is the card's logical width. For example, a
  // window 1280 wide, w 324 and ratio 1 give x = floor(478) = 478.
  const QPointF at(std::floor((width() - w / ratio) / 2), std::floor((height() - h / ratio) / 2));
  QPainter(this).drawImage(at, card);
}

}  // namespace yabane::session
