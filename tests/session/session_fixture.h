// What the session's window tests share: a study in a fresh folder, a clock
// the test moves, the session's files read back, and keys pressed on the
// window.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "program.h"
#include "report.h"

namespace session_test {

// 2026-12-17T10:15:00Z, when every test session starts.
inline const yabane::study::UtcTime startTime{std::chrono::milliseconds(1797502500000)};

inline std::string readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

inline void writeText(const QString& path, const std::string& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.data(), qint64(text.size()));
}

#ifdef YABANE_STUDY
// What yabane-study verify says of a data file when it finds every row as
// recorded; else all it says.
inline QString verify(const QString& dataFile) {
  QProcess tool;
  tool.start(QStringLiteral(YABANE_STUDY), {QStringLiteral("verify"), dataFile});
  if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return QString::fromUtf8(tool.readAll());
  return QString::fromUtf8(tool.readAllStandardOutput());
}
#endif

// A clock at a time the test sets: the steady clock in ms, UTC from the
// start time on by as much.
struct TestClock {
  std::shared_ptr<std::int64_t> ms = std::make_shared<std::int64_t>(0);
  yabane::session::Clock clock() const {
    auto now = ms;
    return {[now] { return *now; }, [now] { return startTime + std::chrono::milliseconds(*now); }};
  }
  void advance(std::int64_t by) const { *ms += by; }
};

// The texts the session would show in message boxes.
class Messages {
 public:
  Messages() {
    previous_ = yabane::session::setMessageBox([this](const QString& text) { texts.append(text); });
  }
  ~Messages() { yabane::session::setMessageBox(std::move(previous_)); }
  QStringList texts;

 private:
  yabane::session::MessageBox previous_;
};

// A folder with a study: conditions "a" (shaft 150) and "b" (shaft 120,
// outward fins), two trials each in a fixed order, a break after two trials.
class Study {
 public:
  Study() { setDesign(R"("seed": 7, "min_view_ms": 500, "break_every": 2, "adjust_height": true)"); }

  // The design file with these keys besides its conditions.
  void setDesign(const std::string& keys) {
    writeText(path("c.csv"), "condition,reps,shaft-length,kind\na,2,150,inward\nb,2,120,outward\n");
    writeText(path("d.json"), R"({"conditions": "c.csv", "instructions": "説明です。", )" + keys + "}");
  }

  QString path(const QString& name) const { return dir.filePath(name); }
  std::string file(const QString& name) const { return path(name).toStdString(); }
  QString dataFile() const { return path(QStringLiteral("obs_20261217T101500Z.csv")); }
  QString sessionFile(const char* ending) const { return path(QStringLiteral("obs_20261217T101500Z") + ending); }

  // The files in the folder besides the study's own.
  QStringList made() const {
    QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QStringLiteral("c.csv"));
    names.removeAll(QStringLiteral("d.json"));
    return names;
  }

  yabane::session::Options options() const {
    yabane::session::Options o;
    o.design = file(QStringLiteral("d.json"));
    o.observer = "obs";
    o.out = dir.path().toStdString();
    return o;
  }

  QTemporaryDir dir;
};

// Settings go to a folder of the test's own, never the user's.
inline void useOwnSettings(const QTemporaryDir& dir) {
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
}

inline void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window, key, modifiers);
}

// A key held down: the system's repeated press.
inline void pressRepeated(QWidget* window, Qt::Key key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(window, &event);
}

}  // namespace session_test
