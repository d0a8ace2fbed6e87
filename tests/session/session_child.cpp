// A session in a process of its own, for the test that kills one: starts the
// session of the design in the folder (arguments 1 and 2) as observer "obs",
// confirms two trials, takes a step in the third, says "ready" on stdout and
// waits to be killed.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "program.h"
#include "session_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) return 2;
  yabane::session::Options options;
  options.design = argv[1];
  options.observer = "obs";
  options.out = argv[2];
  const session_test::TestClock clock;
  auto prepared = yabane::session::prepareSession(options, clock.clock());
  if (!std::holds_alternative<std::unique_ptr<yabane::session::ObserverWindow>>(prepared)) return 3;
  auto& window = *std::get<std::unique_ptr<yabane::session::ObserverWindow>>(prepared);
  yabane::session::showFullScreen(window, *QGuiApplication::screens()[0]);
  if (!QTest::qWaitForWindowExposed(&window)) return 4;
  QTest::keyClick(&window, Qt::Key_Space);
  for (int trial = 1; trial <= 2; ++trial) {
    QTest::keyClick(&window, Qt::Key_Right);
    clock.advance(1000);
    QTest::keyClick(&window, Qt::Key_Space);
  }
  QTest::keyClick(&window, Qt::Key_Left);
  std::puts("ready");
  std::fflush(stdout);
  return QApplication::exec();
}
