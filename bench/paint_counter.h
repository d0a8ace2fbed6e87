// Counts the paint events a widget receives, so that a benchmark can wait
// until what it changed is on screen.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace yabane::bench {

class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace yabane::bench
