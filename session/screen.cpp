#include "screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace yabane::session {

QScreen* screenAt(int index) {
  const auto screens = QGuiApplication::screens();
  return index >= 0 && index < screens.size() ? screens[index] : nullptr;
}

std::string screenIndexProblem(int index) {
  if (screenAt(index) != nullptr) return {};
  const auto count = QGuiApplication::screens().size();
  return "--screen " + std::to_string(index) + ": there is no such screen; the screens are 0 to " +
         std::to_string(count - 1);
}

study::ScreenInfo screenInfo(const QScreen& screen, int index) {
  const QRect g = screen.geometry();
  return {index,
          screen.name().toStdString(),
          screen.manufacturer().toStdString(),
          screen.model().toStdString(),
          screen.serialNumber().toStdString(),
          g.x(),
          g.y(),
          g.width(),
          g.height(),
          screen.devicePixelRatio(),
          screen.physicalSize().width(),
          screen.physicalSize().height()};
}

int imageSide(qreal devicePixelRatio) { return int(std::ceil(400 / devicePixelRatio - 1e-9)); }

std::string fitProblem(const QScreen& screen, int index) {
  const QSize size = screen.geometry().size();
  const int side = imageSide(screen.devicePixelRatio());
  if (2 * side + imageGap <= size.width() && side <= size.height()) return {};
  const qreal r = screen.devicePixelRatio();
  const auto device = [r](int logical) { return std::to_string(int(std::lround(logical * r))); };
  return "screen " + std::to_string(index) + " (" + screen.name().toStdString() + ") is " + device(size.width()) +
         " x " + device(size.height()) + " device pixels: too small to show the two 400 x 400 images side by side "
         "at 1:1, which takes " + device(2 * side + imageGap) + " x " + device(side);
}

std::optional<double> reportedPxPerMm(const QScreen& screen) {
  const double mm = screen.physicalSize().width();
  if (!(mm > 0)) return std::nullopt;
  return screen.geometry().width() * screen.devicePixelRatio() / mm;
}

}  // namespace yabane::session
