// Calibration: the screen's pixels per mm, measured by a person who holds a
// card of the ID-1 size (85.60 x 53.98 mm, a bank card) against the screen
// and adjusts a rectangle until it is as large as the card. The value is
// stored per screen, keyed by the screen's name, model and size in device
// pixels, in the user's settings of yabane-session (QSettings); a session on
// that screen uses it unless its design gives px_per_mm.
#pragma once

#include <QString>
#include <optional>

class QScreen;

namespace yabane::session {

inline constexpr double cardWidthMm = 85.60;
inline constexpr double cardHeightMm = 53.98;
// A measured value this far from the one the screen reports is worth a warning.
inline constexpr double warnAbovePercent = 5;

QString calibrationKey(const QScreen& screen);
std::optional<double> storedPxPerMm(const QScreen& screen);
// Throws std::runtime_error when the settings cannot be written.
void storePxPerMm(const QScreen& screen, double pxPerMm);

// How far, in percent of the reported value, the measured one lies from it.
double deviationPercent(double measured, double reported);

}  // namespace yabane::session
