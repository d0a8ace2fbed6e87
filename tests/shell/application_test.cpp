// The application object as the program builds it: the toolkit's
// command-line options change nothing, and the failure reports are titled
// after the name the program was started under, in any script.
//
// This test builds its application as yabane's main() does, from a command
// line full of toolkit options. Run with YABANE_PRINT_TITLE set, it prints
// the title of a failure report instead: the symbolic links that the title
// test makes start it under other names.
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "application.h"
#include "dispatch.h"
#include "errors.h"
#include "form.h"

namespace {

const QString caption = QStringLiteral("ウェイト・マッサロ錯視の測定（特殊実験用）");

// A style sheet that would paint every widget, read only if -stylesheet
// were obeyed.
std::string styleSheetPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("yabane-sheet-" + std::to_string(::getpid()) + ".qss"))
                              .string();
    std::ofstream(p) << "QWidget { background: green; color: red; }\n";
    return p;
  }();
  return path;
}

// The toolkit's options that the issue named, and a few more that would
// change the window visibly.
std::vector<std::string> toolkitOptions() {
  return {"-qwindowtitle", "Other",  "-reverse", "-stylesheet", styleSheetPath(),
          "-style",        "windows", "-qwindowgeometry", "300x200+400+300", "-platform", "minimal"};
}

// One line of /proc/<pid>/<file> that starts with `key`, without the key.
QByteArray procField(qint64 pid, const char* file, const QByteArray& key) {
  QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
  if (!f.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed();
  return {};
}

// The CPU time a process has used, in clock ticks: fields 14 and 15 of its
// stat line, counted after the command name in parentheses.
qint64 cpuTicks(qint64 pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray line = f.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 13 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Waits until the process has used no CPU time for half a second: started
// up and idle in its event loop. False if it ended or never settled.
bool waitUntilIdle(QProcess& process) {
  qint64 last = -1;
  int still = 0;
  for (int i = 0; i < 400 && still < 10; ++i) {
    if (process.waitForFinished(50)) return false;
    const qint64 ticks = cpuTicks(process.processId());
    still = ticks == last ? still + 1 : 0;
    last = ticks;
  }
  return still >= 10;
}

}  // namespace

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void toolkitOptionsChangeNothing() {
    QCOMPARE(QCoreApplication::arguments(), QStringList{QCoreApplication::arguments().value(0)});
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(qApp->styleSheet().isEmpty());
    QVERIFY(QApplication::style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0);
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowHandle()->title(), caption);
    QCOMPARE(form.pos(), QPoint(6, 10));
    QCOMPARE(form.size(), QSize(998, 697));
    QVERIFY(!form.isRightToLeft());
    QVERIFY(!form.RadioGroup3->item(0)->isRightToLeft());
    QVERIFY(form.RadioGroup3->item(0)->x() < form.RadioGroup3->item(1)->x());
    QVERIFY(form.styleSheet().isEmpty() && form.Label1->styleSheet().isEmpty());
    QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
    QVERIFY(form.Label1->palette().color(QPalette::WindowText) != QColor(Qt::red));
  }

  // The program itself, started with the same options: it runs on the
  // platform of the environment (a "-platform" it obeyed would end it),
  // reads no style sheet, and ignores SIGPIPE and SIGXFSZ from its start,
  // though it was started with both at their defaults.
  void theProgramIgnoresItsArgumentsAndWriteSignals() {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, styleSheetPath().c_str(), IN_OPEN | IN_ACCESS) >= 0);

    QProcess program;
    QStringList args{QStringLiteral("-platform"), QStringLiteral("bogus")};
    for (const std::string& option : toolkitOptions()) args << QString::fromStdString(option);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([] {
      std::signal(SIGPIPE, SIG_DFL);
      std::signal(SIGXFSZ, SIG_DFL);
    });
    program.start(QStringLiteral(YABANE_BIN), args);
    QVERIFY(program.waitForStarted());
    const bool idle = waitUntilIdle(program);
    const QByteArray ignored = procField(program.processId(), "status", "SigIgn:");
    program.kill();
    program.waitForFinished();
    QVERIFY2(idle, program.readAllStandardError().constData());

    const quint64 mask = ignored.toULongLong(nullptr, 16);
    QVERIFY2(mask & (1ull << (SIGPIPE - 1)), ignored.constData());
    QVERIFY2(mask & (1ull << (SIGXFSZ - 1)), ignored.constData());
    char events[4096];
    QCOMPARE(::read(watch, events, sizeof events), ssize_t(-1));
    ::close(watch);
  }

  void titleOfAProgramPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case with an extension") << "/opt/STIM.EXE" << "Stim";
    QTest::newRow("lower case") << "/usr/local/bin/yabane" << "yabane";
    QTest::newRow("mixed case") << "/usr/local/bin/YaBaNe" << "Yabane";
    QTest::newRow("digits") << "Project1.exe" << "Project1";
    QTest::newRow("cut at the first dot") << "./a.b.c" << "a";
    QTest::newRow("a dot in a folder") << "/home/x.y/STIM" << "Stim";
    QTest::newRow("several dots") << "/tmp/ABC.DEF.GHI" << "Abc";
    QTest::newRow("Latin with accents") << "/opt/ÉCOLE-ÄÖ" << "École-äö";
    QTest::newRow("Greek") << "/opt/ΣΟΦΙΑ.bin" << "Σοφια";
    QTest::newRow("Cyrillic") << "ДАННЫЕ" << "Данные";
    QTest::newRow("Japanese, no case") << "/opt/刺激ABC" << "刺激abc";
    QTest::newRow("a decomposed first letter") << QString::fromUtf8("E\u0301COLE") << QString::fromUtf8("E\u0301cole");
    QTest::newRow("first character outside the basic plane") << "/opt/𝐀BC" << "𝐀bc";
    QTest::newRow("empty") << "" << "";
  }
  void titleOfAProgramPath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(yabane::applicationTitle(path), title);
  }

  // This very program started under other names, through symbolic links
  // and through a copy: the title follows the name, never the file behind
  // a link.
  void titleFollowsTheNameTheProgramIsStartedUnder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("title");
    QTest::newRow("link, Latin") << "ÉCOLE-ÄÖ" << false << "École-äö";
    QTest::newRow("copy, Latin") << "ÉCOLE-ÄÖ" << true << "École-äö";
    QTest::newRow("link, Greek with an extension") << "ΣΟΦΙΑ.x" << false << "Σοφια";
    QTest::newRow("link, Japanese and ASCII") << "刺激TEST" << false << "刺激test";
  }
  void titleFollowsTheNameTheProgramIsStartedUnder() {
    QFETCH(QString, name);
    QFETCH(bool, copy);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString self = QCoreApplication::applicationFilePath(), alias = dir.filePath(name);
    QVERIFY(copy ? QFile::copy(self, alias) : QFile::link(self, alias));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YABANE_PRINT_TITLE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    probe.start(alias, {});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()), title);
  }
};

int main(int argc, char** argv) {
  if (std::getenv("YABANE_PRINT_TITLE") != nullptr) {
    yabane::TApplication app(argc, argv);
    yabane::setReporter([](const QString& title, const QString&) { std::fputs(title.toUtf8().constData(), stdout); });
    yabane::dispatch([] { throw yabane::EConvertError("'x' は整数ではありません"); });
    return 0;
  }
  std::vector<std::string> given{argv[0]};
  for (const std::string& option : toolkitOptions()) given.push_back(option);
  std::vector<char*> givenArgv;
  for (std::string& arg : given) givenArgv.push_back(arg.data());
  givenArgv.push_back(nullptr);
  yabane::TApplication app(int(given.size()), givenArgv.data());
  app.setAttribute(Qt::AA_Use96Dpi, true);
  ApplicationTest test;
  const int status = QTest::qExec(&test, argc, argv);
  std::filesystem::remove(styleSheetPath());
  return status;
}

#include "application_test.moc"
