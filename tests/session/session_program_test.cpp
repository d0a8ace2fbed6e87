// What comes before the first screen, and what comes after a kill: bad
// arguments and bad input refused before any file is written, a design error
// told as yabane-study tells it, and a killed session resumed with each
// trial once.
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <iostream>
#include <sstream>
#include <sys/resource.h>

#include "data_file.h"
#include "session_fixture.h"
#include "steps_file.h"
#include "session_record.h"
#include "summary_view.h"

using namespace session_test;
using yabane::session::ObserverWindow;
using yabane::session::Options;
namespace study = yabane::study;

Q_DECLARE_METATYPE(std::function<void(Options&, Study&)>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using Change = std::function<void(Options&, Study&)>;

std::unique_ptr<ObserverWindow> windowOf(std::variant<std::unique_ptr<ObserverWindow>, int> prepared) {
  if (auto* window = std::get_if<std::unique_ptr<ObserverWindow>>(&prepared)) return std::move(*window);
  return nullptr;
}

// Runs the study's session in a child process (session_child.cpp) and kills
// it once two trials are confirmed and the third is on screen.
void killAfterTwoTrials(const Study& study) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QStringLiteral(SESSION_CHILD), {study.path("d.json"), study.dir.path()});
  QVERIFY(child.waitForStarted(30000));
  while (!child.canReadLine()) QVERIFY2(child.waitForReadyRead(60000), "the child never got ready");
  QCOMPARE(child.readLine(), QByteArray("ready\n"));
  child.kill();  // SIGKILL
  QVERIFY(child.waitForFinished(30000));
  QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

// What the code under test writes to std::cerr while it lives.
class CapturedErrors {
 public:
  CapturedErrors() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedErrors() { std::cerr.rdbuf(previous_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* previous_;
};

// A file-size limit on this process while it lives, with SIGXFSZ ignored as
// yabane-session ignores it, so that a write beyond it fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    const rlimit limit{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

 private:
  rlimit previous_{};
  void (*previousSignal_)(int);
};

}  // namespace

class SessionProgramTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

 private slots:
  void initTestCase() { useOwnSettings(settings_); }

  void arguments_data() {
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<int>("status");  // -1: options to run with
    QTest::newRow("help") << std::vector<std::string>{"--help"} << 0;
    QTest::newRow("version") << std::vector<std::string>{"--version"} << 0;
    QTest::newRow("nothing") << std::vector<std::string>{} << 2;
    QTest::newRow("no observer") << std::vector<std::string>{"d.json"} << 2;
    QTest::newRow("no design") << std::vector<std::string>{"--observer", "o"} << 2;
    QTest::newRow("calibrate and design") << std::vector<std::string>{"--calibrate", "d.json"} << 2;
    QTest::newRow("resume and out") << std::vector<std::string>{"--resume", "x.csv", "--out", "o"} << 2;
    QTest::newRow("screen not a number") << std::vector<std::string>{"d.json", "--observer", "o", "--screen", "x"} << 2;
    QTest::newRow("unknown option") << std::vector<std::string>{"d.json", "--observer", "o", "--seed", "1"} << 2;
    QTest::newRow("session") << std::vector<std::string>{"d.json", "--observer", "o", "--screen", "1"} << -1;
    QTest::newRow("resume") << std::vector<std::string>{"--resume", "x.csv"} << -1;
    QTest::newRow("calibrate") << std::vector<std::string>{"--calibrate"} << -1;
    QTest::newRow("calibrate in English") << std::vector<std::string>{"--calibrate", "--language", "en"} << -1;
    QTest::newRow("unknown language") << std::vector<std::string>{"--calibrate", "--language", "fr"} << 2;
    // A session takes the language of its design.
    QTest::newRow("language without calibrate")
        << std::vector<std::string>{"d.json", "--observer", "o", "--language", "en"} << 2;
  }
  void arguments() {
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(int, status);
    std::vector<const char*> argv = {"yabane-session"};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    const auto parsed = yabane::session::parseArguments(int(argv.size()), argv.data());
    if (status >= 0) {
      QCOMPARE(std::get<int>(parsed), status);
      return;
    }
    const Options& o = std::get<Options>(parsed);
    const QString row = QTest::currentDataTag();
    QCOMPARE(o.design, std::string(row == "session" ? "d.json" : ""));
    QCOMPARE(o.screen, row == "session" ? 1 : 0);
    QCOMPARE(o.resume, std::string(row == "resume" ? "x.csv" : ""));
    QCOMPARE(o.calibrate, row.startsWith(QStringLiteral("calibrate")));
    QCOMPARE(o.language, std::string(row == "calibrate in English" ? "en" : "ja"));
  }

  // Each fault is told on the terminal alone, no box on the observer's
  // screen, and nothing is written.
  void badInputBeforeAnyFile_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");  // how it starts; "$" for the folder
    QTest::newRow("screen too small") << Change([](Options& o, Study&) { o.screen = 1; })
                                      << "screen 1 (screen-1) is 800 x 600 device pixels: too small to show the two "
                                         "400 x 400 images side by side at 1:1, which takes 824 x 400";
    QTest::newRow("screen too small for the jitter")
        << Change([](Options&, Study& s) { s.setDesign(R"("seed": 7, "jitter_px": 200)"); })
        << "screen 0 (screen-0) is 1280 x 800 device pixels: too small to show the two 400 x 400 images side by "
           "side at 1:1 with a jitter of 200 px, which takes 1624 x 800";
    QTest::newRow("odd split") << Change([](Options&, Study& s) { writeText(s.path("c.csv"), "condition,reps\na,3\n"); })
                               << "$/c.csv: column 'reps': condition 'a' has 3 trials";
    QTest::newRow("no such screen") << Change([](Options& o, Study&) { o.screen = 2; })
                                    << "--screen 2: there is no such screen; the screens are 0 to 1";
    QTest::newRow("unsafe observer") << Change([](Options& o, Study&) { o.observer = "a/b"; })
                                     << "--observer: 'a/b' cannot be a file name: it holds a slash";
    QTest::newRow("observer ALL") << Change([](Options& o, Study&) { o.observer = "ALL"; })
                                  << "--observer: 'ALL' names the results of all observers in a summary";
    QTest::newRow("no such folder") << Change([](Options& o, Study&) { o.out += "/missing"; })
                                    << "--out: '$/missing' is not a folder";
    QTest::newRow("no such design") << Change([](Options& o, Study& s) { o.design = s.file("none.json"); })
                                    << "$/none.json: cannot be read: No such file or directory";
    QTest::newRow("bad design key") << Change([](Options&, Study& s) { s.setDesign(R"("seed": -1)"); })
                                    << "$/d.json: key 'seed': must be a whole number from 0 to 18446744073709551615";
    QTest::newRow("resume nothing") << Change([](Options& o, Study& s) { o.resume = s.file("x.csv"); })
                                    << "$/x_session.json: cannot be read: No such file or directory";
    QTest::newRow("resume another's") << Change([](Options& o, Study& s) {
      writeText(s.path("x_session.json"), "{}");
      o.resume = s.file("x.csv");
    }) << "$/x_session.json: key 'program': is missing";
    QTest::newRow("resume through a link") << Change([](Options& o, Study& s) {
      writeText(s.path("other.json"), "{}");
      QFile::link(s.path("other.json"), s.path("x_session.json"));
      o.resume = s.file("x.csv");
    }) << "$/x_session.json: a symbolic link: a session's files are never read or written through one";
  }
  void badInputBeforeAnyFile() {
    QFETCH(Change, change);
    QFETCH(QString, message);
    Study study;
    Options options = study.options();
    change(options, study);
    const QStringList before = study.made();
    Messages messages;
    const TestClock clock;
    CapturedErrors errors;
    const auto prepared = yabane::session::prepareSession(options, clock.clock());
    QCOMPARE(std::get<int>(prepared), 2);
    QCOMPARE(messages.texts, QStringList());
    const QString said = QString::fromStdString(errors.text());
    QVERIFY2(said.startsWith(QStringLiteral("yabane-session: ") + message.replace(QStringLiteral("$"), study.dir.path())),
             qPrintable(said));
    QCOMPARE(said.count(QLatin1Char('\n')), 1);
    QCOMPARE(study.made(), before);
  }

  // An id typed with a combining accent names the same files as one typed
  // with the composed letter: each id has one spelling in bytes.
  void theObserversIdIsKeptInOneSpelling() {
    Study study;
    Options options = study.options();
    options.observer = "Re\xCC\x81mi";  // "Rémi", the accent combining
    Messages messages;
    const TestClock clock;
    const auto window = windowOf(yabane::session::prepareSession(options, clock.clock()));
    QVERIFY(window);
    const QStringList made = study.made();
    QCOMPARE(made.size(), 4);
    for (const QString& name : made)
      QVERIFY2(name.toUtf8().startsWith("R\xC3\xA9mi_"), qPrintable(name));
  }

  // Stderr says what yabane-study says of the design.
  void designErrorAsYabaneStudyTellsIt() {
    Study study;
    writeText(study.path("c.csv"), "condition,reps,shaft-length\na,2,150\nb,2,12x\n");
    Messages messages;
    const TestClock clock;
    CapturedErrors errors;
    QCOMPARE(std::get<int>(yabane::session::prepareSession(study.options(), clock.clock())), 2);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(study.made(), QStringList());

    QProcess tool;
    tool.start(QStringLiteral(YABANE_STUDY), {QStringLiteral("plan"), study.path("d.json")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 2);
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    QVERIFY2(said.startsWith(QStringLiteral("yabane-study: ")), qPrintable(said));
    QCOMPARE(QString::fromStdString(errors.text()), QStringLiteral("yabane-session: ") + said.mid(14));
    QVERIFY(said.contains(QStringLiteral("c.csv:3: column 'shaft-length': ")));
  }

  // A session killed after trial 2 (while trial 3 is on screen) and resumed
  // gives each trial once.
  void killedAndResumed() {
    Study study;
    study.setDesign(R"("seed": 7, "min_view_ms": 500, "show_results": true)");
    killAfterTwoTrials(study);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(study::readDataFile(readText(study.dataFile()), "data").size(), 2u);

    Messages messages;
    const TestClock clock;
    Options options;
    options.resume = study.dataFile().toStdString();
    const auto window = windowOf(yabane::session::prepareSession(options, clock.clock()));
    QVERIFY(window);
    yabane::session::showFullScreen(*window, *QGuiApplication::screens()[0]);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->showing(), ObserverWindow::Screen::Instructions);
    press(window.get(), Qt::Key_Space);
    QCOMPARE(window->run().trial().trial, 3);
    QCOMPARE(window->run().adjustment().length(), window->run().trial().startLength);
    for (int trial = 3; trial <= 4; ++trial) {
      clock.advance(500);
      press(window.get(), Qt::Key_Space);
    }
    QCOMPARE(window->showing(), ObserverWindow::Screen::End);
    // The results count the trials of both runs.
    QVERIFY(window->results().summary());
    const auto& summary = *window->results().summary();
    QCOMPARE(summary.conditions.size(), 2u);
    for (std::size_t c = 0; c < summary.conditions.size(); ++c) {
      QVERIFY(summary.find("obs", c) != nullptr);
      QCOMPARE(summary.find("obs", c)->nSettings, 2u);
    }
    press(window.get(), Qt::Key_Space);
    QCOMPARE(window->exitCode(), 0);
    QCOMPARE(messages.texts, QStringList());

    const auto rows = study::readDataFile(readText(study.dataFile()), "data");
    QCOMPARE(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) QCOMPARE(rows[i].trial, std::int64_t(i) + 1);
    QCOMPARE(rows[1].nSteps, 1);  // what the killed session confirmed stays as it was
    const auto record = study::readRecord(readText(study.sessionFile("_session.json")), "record");
    std::vector<std::string> events;
    for (const auto& e : record.events) events.push_back(e.event + " " + std::to_string(e.trialsDone));
    QCOMPARE(events, (std::vector<std::string>{"started 0", "interrupted 2", "resumed 2", "completed 4"}));
    // Trial 3 was shown twice: in attempt 1 with a step, which a "killed"
    // row ends with the time of that step, and in attempt 2.
    const auto steps = study::readSteps(readText(study.sessionFile("_steps.csv")), "steps");
    std::vector<std::string> seen;
    for (const auto& s : steps)
      seen.push_back(std::to_string(s.attempt) + " " + std::to_string(s.trial) + " " + s.key + " " + s.timeUtc);
    const std::string killedAt = "2026-12-17T10:15:02.000Z";  // the child's clock at its last step
    QCOMPARE(seen, (std::vector<std::string>{
                       "1 1 start 2026-12-17T10:15:00.000Z", "1 1 Right 2026-12-17T10:15:00.000Z",
                       "1 2 start 2026-12-17T10:15:01.000Z", "1 2 Right 2026-12-17T10:15:01.000Z",
                       "1 3 start " + killedAt, "1 3 Left " + killedAt, "1 3 killed " + killedAt,
                       "2 3 start 2026-12-17T10:15:00.000Z", "2 4 start 2026-12-17T10:15:00.500Z"}));
    QCOMPARE(steps[6].length, steps[5].length);
    QCOMPARE(verify(study.dataFile()), QStringLiteral("4 rows verified\n"));
  }

  // A second resumption of a session that runs is refused on the terminal:
  // yabane-session says why and ends with status 2 at once, with no window
  // and no box (a box would wait on the observer's screen for a click).
  void aRunningSessionIsRefusedOnTheTerminal() {
    Study study;
    Messages messages;
    const TestClock clock;
    const auto running = windowOf(yabane::session::prepareSession(study.options(), clock.clock()));
    QVERIFY(running);
    const std::string data = readText(study.dataFile());
    const QString refusal = QStringLiteral("yabane-session: ") + study.dataFile() +
                            QStringLiteral(": the session is running: another yabane-session has it open\n");

    QProcess second;
    second.start(QStringLiteral(YABANE_SESSION), {QStringLiteral("--resume"), study.dataFile()});
    QVERIFY(second.waitForStarted(30000));
    QVERIFY2(second.waitForFinished(30000), "still running: it waits on a window");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 2);
    // Its own lines (Qt may warn of its own, such as of XDG_RUNTIME_DIR).
    const QStringList said = QString::fromUtf8(second.readAllStandardError()).split(QLatin1Char('\n'));
    QCOMPARE(said.filter(QRegularExpression(QStringLiteral("^yabane-session: "))), QStringList{refusal.chopped(1)});
    QCOMPARE(second.readAllStandardOutput(), QByteArray());

    // In this process too: the message on stderr, no box, no window shown.
    Options options;
    options.resume = study.dataFile().toStdString();
    CapturedErrors errors;
    QCOMPARE(std::get<int>(yabane::session::prepareSession(options, clock.clock())), 2);
    QCOMPARE(QString::fromStdString(errors.text()), refusal);
    QCOMPARE(messages.texts, QStringList());
    for (const QWidget* widget : QApplication::topLevelWidgets()) QVERIFY(!widget->isVisible());
    QCOMPARE(readText(study.dataFile()), data);
  }

  // A data file that ends in part of a row (a failing disk, an editor): the
  // resumption keeps those bytes in <data file>.partial before it cuts them
  // off, and names that file on stderr as in the record.
  void aCutLineIsKeptAsideAndNamed() {
    Study study;
    study.setDesign(R"("seed": 7, "min_view_ms": 500)");
    killAfterTwoTrials(study);
    if (QTest::currentTestFailed()) return;
    const std::string data = readText(study.dataFile());
    writeText(study.dataFile(), data + "obs,obs_2026");

    Messages messages;
    const TestClock clock;
    Options options;
    options.resume = study.dataFile().toStdString();
    CapturedErrors errors;
    const auto window = windowOf(yabane::session::prepareSession(options, clock.clock()));
    QVERIFY(window);
    const std::string copy = options.resume + ".partial";
    const std::string note = "cut off an incomplete last line of 12 bytes from the data file, its bytes kept in " + copy;
    QCOMPARE(errors.text(), "yabane-session: " + options.resume + ": " + note + "\n");
    QCOMPARE(readText(QString::fromStdString(copy)), std::string("obs,obs_2026"));
    QCOMPARE(readText(study.dataFile()), data);
    const auto record = study::readRecord(readText(study.sessionFile("_session.json")), "record");
    QCOMPARE(record.events.back().event, std::string("resumed"));
    QCOMPARE(record.events.back().note, note);
    QCOMPARE(messages.texts, QStringList());
  }

  // A session file that cannot be written is named, with the system's
  // reason, in English; the files made so far are removed again.
  void aFailedWriteNamesTheFileAndWhy() {
    Study study;
    Messages messages;
    const TestClock clock;
    CapturedErrors errors;
    std::variant<std::unique_ptr<ObserverWindow>, int> prepared;
    {
      // The data file's header and the plan fit; the record, which holds
      // the design and the conditions, does not.
      const FileSizeLimit limit(1000);
      prepared = yabane::session::prepareSession(study.options(), clock.clock());
    }
    QCOMPARE(std::get<int>(prepared), 1);
    QCOMPARE(messages.texts, QStringList());
    const QString said = QString::fromStdString(errors.text());
    const QString record = study.sessionFile("_session.json");
    QVERIFY2(said.startsWith(QStringLiteral("yabane-session: ") + record + QStringLiteral(": ")), qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral("File too large\n")), qPrintable(said));
    QCOMPARE(study.made(), QStringList());
  }
};

QTEST_MAIN(SessionProgramTest)
#include "session_program_test.moc"
