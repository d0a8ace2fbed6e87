// The application's event loop, run as the program runs it, for a test that
// waits for something to end it: a loop that nothing ends within the time
// given ends with exit code 1, so the test fails instead of hanging.
#pragma once

#include <QApplication>
#include <QTimer>

inline int boundedExec(int milliseconds = 10000) {
  QTimer stuck;
  stuck.setSingleShot(true);
  QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stuck.start(milliseconds);
  return QApplication::exec();
}
