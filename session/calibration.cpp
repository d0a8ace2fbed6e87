/*
 * Keeps a screen's measured pixels per millimetre in the user's settings. The key is built from
 * the screen's name, model and size in device pixels, so a change to any of these leaves the
 * stored value unfound. deviationPercent compares a measured value with a reported one.
 */
#include "calibration.h"

#include <QScreen>
#include <QSettings>
#include <cmath>
#include <stdexcept>

namespace yabane::session {
namespace {

const QString organisation = QStringLiteral("yabane");
const QString application = QStringLiteral("yabane-session");

QString settingsKey(const QScreen& screen) {
  // A "/" would open a group and a "\" is the settings file's escape.
  QString key = calibrationKey(screen);
  key.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
  return QStringLiteral("px_per_mm/") + key;
}

}  // namespace

QString calibrationKey(const QScreen& screen) {
  // Logical size times the pixel ratio: 1280x720 at 1.5 gives 1920x1080.
  const QSize device = screen.geometry().size() * screen.devicePixelRatio();
  return QStringLiteral("%1|%2|%3x%4").arg(screen.name(), screen.model()).arg(device.width()).arg(device.height());
}

std::optional<double> storedPxPerMm(const QScreen& screen) {
  const QVariant value = QSettings(organisation, application).value(settingsKey(screen));
  bool ok = false;
  const double pxPerMm = value.toDouble(&ok);
  // A missing, non-numeric, zero, negative, NaN or infinite value counts as not calibrated.
  if (!value.isValid() || !ok || !(pxPerMm > 0) || !std::isfinite(pxPerMm)) return std::nullopt;
  return pxPerMm;
}

void storePxPerMm(const QScreen& screen, double pxPerMm) {
  QSettings s(organisation, application);
  s.setValue(settingsKey(screen), pxPerMm);
  // Syncing now makes a write failure show up here as an exception.
  s.sync();
  if (s.status() != QSettings::NoError)
    throw std::runtime_error("cannot write the settings file " + s.fileName().toStdString());
}

// Taken relative to the reported value: measured 3.9 against reported 4 gives 2.5.
double deviationPercent(double measured, double reported) { return 100 * std::abs(measured - reported) / reported; }

}  // namespace yabane::session
