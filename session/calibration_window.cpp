#include "calibration_window.h"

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
  const double pxPerMm = storedPxPerMm(screen).value_or(reportedPxPerMm(screen).value_or(96 / 25.4));
  return int(std::lround(pxPerMm * cardWidthMm));
}

QString adjustingText() {
  return QStringLiteral(
      "ID-1 サイズのカード（キャッシュカードなど、85.60 × 53.98 mm）を画面に当て、"
      "下の長方形がカードとちょうど同じ大きさになるまで調整してください。\n"
      "→ / ↑：大きく　← / ↓：小さく（Shift を押しながらで 10 ピクセルずつ）　Backspace：ひとつ前に戻す\n"
      "スペース / Enter：保存　Esc：保存せずに終了");
}

}  // namespace

CalibrationWindow::CalibrationWindow(QScreen& screen)
    : screen_(screen), adjustment_(startWidth(screen), 0), text_(addText(*this, Qt::AlignHCenter | Qt::AlignTop)) {
  dressWindow(*this, QStringLiteral("yabane-session --calibrate"));
  text_->setText(adjustingText());
}

int CalibrationWindow::cardHeight() const {
  return int(std::lround(adjustment_.length() * cardHeightMm / cardWidthMm));
}

QString CalibrationWindow::text() const { return text_->text(); }

void CalibrationWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool confirmKey = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  if (stored_) {
    if ((confirmKey || key == Qt::Key_Escape) && !event->isAutoRepeat()) close();
    return;
  }
  const int size = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  if (key == Qt::Key_Right || key == Qt::Key_Up) step(size);
  if (key == Qt::Key_Left || key == Qt::Key_Down) step(-size);
  if (key == Qt::Key_Backspace && adjustment_.undo()) repaint();
  if (event->isAutoRepeat()) return;
  if (confirmKey) store();
  if (key == Qt::Key_Escape) {
    note("calibration left without storing");
    close();
  }
}

void CalibrationWindow::wheelEvent(QWheelEvent* event) {
  if (stored_) return;
  wheelDelta_ += event->angleDelta().y();
  for (; wheelDelta_ >= 120; wheelDelta_ -= 120) step(1);
  for (; wheelDelta_ <= -120; wheelDelta_ += 120) step(-1);
}

// The rectangle stays at least a pixel wide and no wider than the screen.
void CalibrationWindow::step(int pixels) {
  const double limit = width() * devicePixelRatioF();
  const int next = adjustment_.length() + pixels;
  if (next < 1 || next > limit) return;
  adjustment_.step(pixels, 0);
  repaint();
}

void CalibrationWindow::store() {
  const double pxPerMm = adjustment_.length() / cardWidthMm;
  try {
    storePxPerMm(screen_, pxPerMm);
  } catch (const std::exception& e) {
    reportError(e.what());
    exitCode_ = 1;
    close();
    return;
  }
  stored_ = pxPerMm;
  QString result = QStringLiteral("保存しました：1 mm = %1 ピクセル（%2）").arg(pxPerMm, 0, 'f', 4).arg(calibrationKey(screen_));
  std::cout << "px_per_mm " << pxPerMm << " stored for " << calibrationKey(screen_).toStdString() << std::endl;
  if (const auto reported = reportedPxPerMm(screen_)) {
    const double apart = deviationPercent(pxPerMm, *reported);
    result += QStringLiteral("\n画面が報告する大きさでは 1 mm = %1 ピクセルで、%2 % 違います。")
                  .arg(*reported, 0, 'f', 4)
                  .arg(apart, 0, 'f', 1);
    if (apart > warnAbovePercent) {
      result += QStringLiteral("\n警告：5 % を超える違いです。カードの当て方と画面の設定（拡大率、解像度）を確かめてください。");
      note("warning: the measured " + std::to_string(pxPerMm) + " px/mm is " + std::to_string(apart) +
           " % from the screen's reported " + std::to_string(*reported));
    }
  }
  text_->setText(result + QStringLiteral("\n\nスペースキー、Enter または Esc で閉じます。"));
  repaint();
}

void CalibrationWindow::resizeEvent(QResizeEvent*) {
  text_->setGeometry(40, 40, width() - 80, height() / 4);
}

void CalibrationWindow::paintEvent(QPaintEvent*) {
  if (stored_) return;
  const int w = adjustment_.length(), h = std::max(1, cardHeight());
  QImage card(w, h, QImage::Format_RGB32);
  card.fill(qRgb(255, 255, 255));
  QPainter border(&card);
  border.setPen(Qt::black);
  border.drawRect(0, 0, w - 1, h - 1);
  border.end();
  const qreal ratio = devicePixelRatioF();
  card.setDevicePixelRatio(ratio);
  const QPointF at(std::floor((width() - w / ratio) / 2), std::floor((height() - h / ratio) / 2));
  QPainter(this).drawImage(at, card);
}

}  // namespace yabane::session
