/*
 * Gives windows the shared look and behaviour. dressWindow sets the title, font, background and
 * focus, addText adds a wrapped plain label, and showFullScreen moves a window to its screen.
 */
#include "full_screen.h"

#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "window_font.h"

namespace yabane::session {

void dressWindow(QWidget& window, const QString& title) {
  window.setWindowTitle(title);
  window.setFont(windowFont());
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setCursor(Qt::BlankCursor);
  window.setFocusPolicy(Qt::StrongFocus);
}

QLabel* addText(QWidget& window, Qt::Alignment alignment) {
  auto* text = new QLabel(&window);
  text->setTextFormat(Qt::PlainText);
  text->setAlignment(alignment);
  text->setWordWrap(true);
  return text;
}

void showFullScreen(QWidget& window, QScreen& screen) {
  window.setScreen(&screen);
  // The window takes the screen's geometry before going full screen, so it fills that screen.
  window.setGeometry(screen.geometry());
  window.showFullScreen();
}

}  // namespace yabane::session
