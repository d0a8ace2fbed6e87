// The program `yabane` itself, as a desktop session or a terminal ends it:
// SIGTERM and SIGINT close the window in order, exit code 0, whether they
// come while it starts or once it has run a while.
#include <signal.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "bounded_exec.h"
#include "form.h"
#include "termination.h"

namespace {

// Whether the process has a handler of its own for `signal`, from the
// caught-signals mask the kernel shows in /proc. Until it has, the signal
// would still kill it.
bool catches(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (QByteArray line; !(line = status.readLine()).isEmpty();) {
    if (line.startsWith("SigCgt:")) {
      return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
  }
  return false;
}

}  // namespace

class TerminationTest : public QObject {
  Q_OBJECT

 private slots:
  void closesInOrder_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("after");  // ms after the handler is in place
    QTest::newRow("SIGTERM at once") << int(SIGTERM) << 0;
    QTest::newRow("SIGINT at once") << int(SIGINT) << 0;
    QTest::newRow("SIGTERM while running") << int(SIGTERM) << 500;
  }
  void closesInOrder() {
    QFETCH(int, signal);
    QFETCH(int, after);
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(QStringLiteral(YABANE_WINDOW), {});
    QVERIFY(window.waitForStarted());
    const qint64 pid = window.processId();
    // A failed check leaves no window behind.
    const auto reap = qScopeGuard([&] {
      window.kill();
      window.waitForFinished();
    });
    for (QDeadlineTimer start(20000); !(catches(pid, SIGTERM) && catches(pid, SIGINT));) {
      QVERIFY2(!start.hasExpired(), "no handler for SIGTERM and SIGINT after 20 s");
      QVERIFY2(!window.waitForFinished(10), "ended before it handled the signals");
    }
    QVERIFY(!window.waitForFinished(after));
    QCOMPARE(window.state(), QProcess::Running);

    QCOMPARE(::kill(pid, signal), 0);
    QVERIFY(window.waitForFinished(20000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
  }

  // In this process: a failure report's modal box is up when the signal
  // comes; the box and the window close, and the event loop ends with 0.
  void closesWithAReportUp() {
    TForm1 form;
    yabane::closeOnTermination(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTimer::singleShot(0, &form, [&] { form.Edit6->setText(QString()); });
    QTimer::singleShot(0, &form, [] {
      if (QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; })) {
        ::raise(SIGTERM);
      }
    });
    QCOMPARE(boundedExec(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }
};

QTEST_MAIN(TerminationTest)
#include "termination_test.moc"
