/*
 * Finds screens by their --screen index in Qt's list and turns one into the values a session
 * records, or into a terminal message when the index is out of range or the screen is too small.
 * fitProblem compares the screen's logical size with the space image_placement.h asks for two
 * images of imageSide, then states both in device pixels. reportedPxPerMm derives the density from
 * the size the screen reports.
 */
#include "screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <utility>
#include <vector>

#include "image_placement.h"
#include "message.h"
#include "translation.h"

namespace yabane::session {

QScreen* screenAt(int index) {
  const auto screens = QGuiApplication::screens();
  // A negative index, or one at or past the count, gives null, which callers take as no such
  // screen.
  return index >= 0 && index < screens.size() ? screens[index] : nullptr;
}

std::string screenIndexProblem(int index) {
  if (screenAt(index) != nullptr) return {};
  // With no screens at all, the message's upper bound reads -1.
  const auto count = QGuiApplication::screens().size();
  return terminalText(
      study::Message(YABANE_TEXT("session", "--screen %1: there is no such screen; the screens are 0 to %2"),
                     {std::to_string(index), std::to_string(count - 1)}));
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

// 400 device pixels in logical units, rounded up so the widget never holds less than the image:
// ratio 1.5 gives 266.67, so 267; at ratio 2 the 1e-9 keeps a result a hair above 200 from
// becoming 201.
int imageSide(qreal devicePixelRatio) { return int(std::ceil(400 / devicePixelRatio - 1e-9)); }

std::string fitProblem(const QScreen& screen, int index, int jitterPx) {
  const QSize size = screen.geometry().size();
  const QSize needed = spaceForImages(imageSide(screen.devicePixelRatio()), screen.devicePixelRatio(), jitterPx);
  if (needed.width() <= size.width() && needed.height() <= size.height()) return {};
  const qreal r = screen.devicePixelRatio();
  // Logical sizes back to device pixels, rounded: 1280 logical at ratio 1.5 reads 1920.
  const auto device = [r](int logical) { return std::to_string(int(std::lround(logical * r))); };
  std::vector<study::Message> values = {std::to_string(index), screen.name().toStdString(), device(size.width()),
                                        device(size.height())};
  // The jitter takes %5 only when there is one, which moves the needed sizes from %5 and %6 to %6
  // and %7.
  if (jitterPx > 0) values.emplace_back(std::to_string(jitterPx));
  values.emplace_back(device(needed.width()));
  values.emplace_back(device(needed.height()));
  return terminalText(study::Message(
      jitterPx > 0 ? YABANE_TEXT("session", "screen %1 (%2) is %3 x %4 device pixels: too small to show the two 400 x "
                                            "400 images side by side at 1:1 with a jitter of %5 px, which takes %6 x %7")
                   : YABANE_TEXT("session", "screen %1 (%2) is %3 x %4 device pixels: too small to show the two 400 x "
                                            "400 images side by side at 1:1, which takes %5 x %6"),
      std::move(values)));
}

std::optional<double> reportedPxPerMm(const QScreen& screen) {
  const double mm = screen.physicalSize().width();
  // A width of zero, below zero or NaN means the screen reports no size.
  if (!(mm > 0)) return std::nullopt;
  // Device pixels across over millimetres across: 1920 logical at ratio 1 over 480 mm gives 4.
  return screen.geometry().width() * screen.devicePixelRatio() / mm;
}

}  // namespace yabane::session
