// One step of the observer's adjustment, on Qt's offscreen platform: a Right
// or Left key from the event to the comparison image painted (the step's row
// in the steps file, the fresh drawing, the repaint), beside the least the
// screen needs for it, a bare widget's repaint of a 400 x 400 image. Target:
// a step within 2x the bare repaint.
//
// And a forced-choice answer, from the Left or Right key to the next trial
// painted (the row written and synced, the next level chosen, both images
// put in place, the window painted), for QUEST+ on its default grid (21
// levels x 11 x 10 x 5) and for the default staircases. Targets: within 2x
// the key step, and within 2x its floor (the row synced and two bare
// repaints, the least an answer's output needs). The first cannot be met
// by a session that syncs each row before the next trial: the sync alone
// (BM_RowSync) takes many key steps on a disk, and a step writes its row
// without one. Beside them, for reference, the adjustment's own
// confirmation to its next trial painted (the row written and synced, both
// images hashed and drawn), the same work but for the procedure's choice.
//
// And a key held at 30 repeats per second for a second: every step painted
// before the next repeat arrives (counters: steps painted, the slowest step
// in ms, repeats that found the one before still in progress), else it
// fails. Best run with repetitions:
//   yabane-session-bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "append_file.h"
#include "design.h"
#include "extended.h"
#include "image_control.h"
#include "choice_start.h"
#include "choice_window.h"
#include "observer_window.h"
#include "session_start.h"
#include "paint_counter.h"
#include "targets.h"

namespace {

using namespace yabane;
using bench::PaintCounter;

void writeFile(const QString& path, const char* text) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
}

// A session of one long trial in a folder of its own, its window shown.
struct Session {
  Session() {
    writeFile(dir.filePath("c.csv"), "condition,reps\na,1\n");
    // One trial: one series has it, the other none.
    writeFile(dir.filePath("d.json"),
              R"({"conditions": "c.csv", "seed": 1, "min_view_ms": 0, "series_split": "allow_unequal"})");
    const study::Design design = study::loadDesign(dir.filePath("d.json").toStdString());
    study::SessionContext context;
    context.now = std::chrono::system_clock::now();
    window = std::make_unique<session::ObserverWindow>(
        study::startSession(design, 1, dir.path().toStdString(), "bench", context), QString(),
        session::Clock::system());
    window->resize(1000, 500);
    window->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &space);
    QApplication::processEvents();
  }
  QTemporaryDir dir;
  std::unique_ptr<session::ObserverWindow> window;
};

// A key's press, then the events it caused, as the event loop runs them
// before the next input.
void keyPress(QWidget* window, Qt::Key key, bool repeated) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeated);
  QApplication::sendEvent(window, &press);
  QApplication::processEvents();
}

void BM_KeyStep(benchmark::State& state) {
  Session session;
  PaintCounter comparison(&session.window->comparisonImage());
  bool right = true;
  for (auto _ : state) {
    keyPress(session.window.get(), right ? Qt::Key_Right : Qt::Key_Left, true);
    right = !right;
  }
  if (comparison.paints < state.iterations()) state.SkipWithError("the comparison was not painted every step");
}
BENCHMARK(BM_KeyStep);

// A widget that paints a prepared 400 x 400 image, and nothing else.
class BareImage : public QWidget {
 public:
  BareImage() : image_(400, 400, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    QPainter(&image_).fillRect(140, 175, 120, 50, Qt::black);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

 private:
  QImage image_;
};

void BM_BareRepaint(benchmark::State& state) {
  QWidget window;
  window.resize(1000, 500);
  auto* image = new BareImage;
  image->setParent(&window);
  image->setGeometry(88, 50, 400, 400);
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  for (auto _ : state) {
    image->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_BareRepaint);

// A forced-choice session of 60 conditions in a folder of its own, its
// window shown: more trials (3,840 of QUEST+, 4,800 of staircases) than a
// benchmark's run answers.
struct ChoiceSession {
  explicit ChoiceSession(const std::string& procedure) {
    std::string conditions = "condition,shaft-length\n";
    for (int c = 0; c < 60; ++c) conditions += "c" + std::to_string(c) + "," + std::to_string(100 + 4 * c) + "\n";
    writeFile(dir.filePath("c.csv"), conditions.c_str());
    writeFile(dir.filePath("d.json"),
              (R"({"conditions": "c.csv", "seed": 1, "min_view_ms": 0, "procedure": ")" + procedure + "\"}").c_str());
    const study::Design design = study::loadDesign(dir.filePath("d.json").toStdString());
    study::SessionContext context;
    context.now = std::chrono::system_clock::now();
    window = std::make_unique<session::ChoiceWindow>(
        study::startChoiceSession(design, 1, dir.path().toStdString(), "bench", context), QString(),
        session::Clock::system());
    window->resize(1000, 500);
    window->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &space);
    QApplication::processEvents();
  }
  QTemporaryDir dir;
  std::unique_ptr<session::ChoiceWindow> window;
};

// An answer, Left or Right in turn, from the key to the next trial painted:
// the row written and synced, the procedure's next level, both images put in
// place and the window painted, all before the key's event returns. The
// clock stops there: what the window does while the observer looks (the
// hashes of the images shown, for the answer's row, and the images of the
// trials either answer may bring) runs outside it, in the event loop until
// it has nothing left to do, as in the half second at least (min_view_ms)
// that an observer looks; a trial not painted within the key's own handling
// fails the benchmark.
void answerSteps(benchmark::State& state, const std::string& procedure) {
  ChoiceSession session(procedure);
  PaintCounter window(session.window.get());
  bool right = true;
  for (auto _ : state) {
    if (session.window->run().finished()) {
      state.SkipWithError("the session ran out of trials");
      break;
    }
    const int paintsBefore = window.paints;
    QKeyEvent press(QEvent::KeyPress, right ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier);
    QElapsedTimer clock;
    clock.start();
    QApplication::sendEvent(session.window.get(), &press);
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    if (window.paints == paintsBefore) {
      state.SkipWithError("a next trial was not painted before its key's event returned");
      break;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 100);
    right = !right;
  }
  state.counters["answered"] = double(session.window->run().done());
}
void BM_AnswerQuest(benchmark::State& state) { answerSteps(state, "quest"); }
void BM_AnswerStaircase(benchmark::State& state) { answerSteps(state, "staircase"); }
BENCHMARK(BM_AnswerQuest)->UseManualTime();
BENCHMARK(BM_AnswerStaircase)->UseManualTime();

// The least an answer must do on disk before its next trial: a row of the
// data file's length appended and synced, and the steps file's row synced
// with it, in the folder the sessions above write to.
struct RowFiles {
  RowFiles()
      : data(study::AppendFile::create(dir.filePath("data.csv").toStdString(), "header\n")),
        steps(study::AppendFile::create(dir.filePath("steps.csv").toStdString(), "header\n")) {}
  void write() {
    steps.append(std::string(80, 'y') + "\n");
    data.append(std::string(400, 'x') + "\n");
    data.sync();
    steps.sync();
  }
  QTemporaryDir dir;
  study::AppendFile data, steps;
};

void BM_RowSync(benchmark::State& state) {
  RowFiles files;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    files.write();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_RowSync)->UseManualTime();

// The floor of an answer: the least its output needs, done the fastest way.
// The row synced as above, then two prepared 400 x 400 images, side by side
// as a trial shows them, repainted.
void BM_AnswerFloor(benchmark::State& state) {
  RowFiles files;
  QWidget window;
  window.resize(1000, 500);
  BareImage* images[] = {new BareImage, new BareImage};
  images[0]->setParent(&window);
  images[0]->setGeometry(88, 50, 400, 400);
  images[1]->setParent(&window);
  images[1]->setGeometry(512, 50, 400, 400);
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    files.write();
    window.repaint();
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_AnswerFloor)->UseManualTime();

// The adjustment's confirmation, Enter, from the key to the next trial
// painted, in a session of 30 conditions: the reference for a forced-choice
// answer, which does the same but for the procedure's choice.
void BM_ConfirmToNextTrial(benchmark::State& state) {
  QTemporaryDir dir;
  std::string conditions = "condition,reps,shaft-length\n";
  for (int c = 0; c < 30; ++c) conditions += "c" + std::to_string(c) + ",100," + std::to_string(100 + 4 * c) + "\n";
  writeFile(dir.filePath("c.csv"), conditions.c_str());
  writeFile(dir.filePath("d.json"), R"({"conditions": "c.csv", "seed": 1, "min_view_ms": 0})");
  const study::Design design = study::loadDesign(dir.filePath("d.json").toStdString());
  study::SessionContext context;
  context.now = std::chrono::system_clock::now();
  session::ObserverWindow window(study::startSession(design, 1, dir.path().toStdString(), "bench", context), QString(),
                                 session::Clock::system());
  window.resize(1000, 500);
  window.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  keyPress(&window, Qt::Key_Space, false);
  PaintCounter painted(&window);
  for (auto _ : state) keyPress(&window, Qt::Key_Return, false);
  if (painted.paints < state.iterations()) state.SkipWithError("a next trial was not painted");
}
BENCHMARK(BM_ConfirmToNextTrial);

// Thirty repeats of a held key, 33 ms apart, through the event loop.
void BM_HeldKey30PerSecond(benchmark::State& state) {
  for (auto _ : state) {
    Session session;
    PaintCounter comparison(&session.window->comparisonImage());
    constexpr int repeats = 30;
    int sent = 0, late = 0;
    qint64 slowest = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&repeat, &QTimer::timeout, [&] {
      const int paintsBefore = comparison.paints;
      if (paintsBefore != sent) ++late;  // the last step was not painted yet
      const qint64 start = clock.nsecsElapsed();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), sent > 0);
      QApplication::sendEvent(session.window.get(), &press);
      slowest = std::max(slowest, clock.nsecsElapsed() - start);
      if (++sent == repeats) repeat.stop();
    });
    repeat.start(1000 / repeats);
    while (sent < repeats) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    state.counters["steps_painted"] = comparison.paints;
    state.counters["slowest_step_ms"] = double(slowest) / 1e6;
    state.counters["late"] = late;
    if (comparison.paints != repeats || late != 0) state.SkipWithError("a step was lost or queued");
  }
}
BENCHMARK(BM_HeldKey30PerSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int toolkitArgc = 1;
  QApplication app(toolkitArgc, argv);
  yabane::ensureExtendedMode();
  return yabane::bench::runWithTargets(argc, argv,
                                       {{"BM_KeyStep", "BM_BareRepaint", 2.0, "key step / bare 400 x 400 repaint"},
                                        {"BM_AnswerQuest", "BM_KeyStep", 2.0, "QUEST+ answer to next trial / key step"},
                                        {"BM_AnswerStaircase", "BM_KeyStep", 2.0,
                                         "staircase answer to next trial / key step"},
                                        {"BM_RowSync", "BM_KeyStep", 2.0, "row synced / key step"},
                                        {"BM_AnswerQuest", "BM_AnswerFloor", 2.0,
                                         "QUEST+ answer to next trial / its floor"},
                                        {"BM_AnswerStaircase", "BM_AnswerFloor", 2.0,
                                         "staircase answer to next trial / its floor"},
                                        {"BM_AnswerQuest", "BM_ConfirmToNextTrial", 2.0,
                                         "QUEST+ answer / adjustment confirmation, each to the next trial"}});
}
