// What the session's two full-screen windows (the observer's and the
// calibration's) share: the main window's font and background colour, no
// mouse pointer, the keyboard's focus, plain texts; and how they are put on
// their screen.
#pragma once

#include <QApplication>
#include <QString>
#include <Qt>

#include "termination.h"

class QLabel;
class QScreen;
class QWidget;

namespace yabane::session {

void dressWindow(QWidget& window, const QString& title);

// A text on the window, plain (never read as markup) and wrapped.
QLabel* addText(QWidget& window, Qt::Alignment alignment);

// Shows the window full screen on the screen.
void showFullScreen(QWidget& window, QScreen& screen);

// Runs the window full screen on the screen until it closes, SIGTERM and
// SIGINT closing it as its own close does, and returns its exit code.
template <class Window>
int runFullScreen(Window& window, QScreen& screen) {
  closeOnTermination(window);
  showFullScreen(window, screen);
  QApplication::exec();
  return window.exitCode();
}

}  // namespace yabane::session
