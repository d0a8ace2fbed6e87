// A QGuiApplication for a program that draws without a window (fonts and
// painting need one). Drawing to a file needs no display, so the platform is
// "offscreen" unless QT_QPA_PLATFORM names another: the same program runs
// alike on a desktop, over ssh and in CI.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace yabane::plot {

class HeadlessGui {
 public:
  // Makes an application unless one exists already (in the session window).
  HeadlessGui();
  ~HeadlessGui();
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

 private:
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace yabane::plot
