// What the user feels, on Qt's offscreen platform, each beside the Qt work it
// cannot do without:
//  - an Edit6 keystroke until both images are painted, and a spin step
//    until the comparison is painted, beside a keystroke in a bare QLineEdit
//    with its window painted;
//  - start-up, from exec to the first frame on the screen, beside a bare
//    window of the same size, and beside that window with one caption in
//    the window's Japanese font, the least that showing the form's text
//    costs (each a child process; its peak resident memory as the counter
//    rss_MiB);
//  - the default drawing beside QPainter (aliased, RGB32) painting the same
//    pictures, the library a user would pick instead.
// Targets, checked at the end of the run: keystroke 3x and spin step 2x the
// bare keystroke; start-up 1.3x the bare window and at most 4 MiB more
// resident memory; the default drawing 1.5x faster than QPainter.
//
// Start-up runs best with repetitions interleaved, so that both programs
// meet the machine alike:
//   yabane-bench-window --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "drawings.h"
#include "extended.h"
#include "form.h"
#include "paint_counter.h"
#include "targets.h"
#include "window_font.h"

namespace {

using namespace yabane;

// One key pressed and released on a widget, then the events it caused run,
// the repaint included, as the event loop would before the next input.
void keystroke(QWidget* target, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

using bench::PaintCounter;

void shown(QWidget& window) {
  window.show();
  QApplication::setActiveWindow(&window);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Backspace and "5" in turn: the text goes 255, 25, 255, ... in both boxes.
void typeInTurn(benchmark::State& state, QLineEdit* edit) {
  edit->setFocus();
  edit->end(false);
  bool erase = true;
  for (auto _ : state) {
    if (erase)
      keystroke(edit, Qt::Key_Backspace);
    else
      keystroke(edit, Qt::Key_5, QStringLiteral("5"));
    erase = !erase;
  }
}

void BM_BareKeystroke(benchmark::State& state) {
  QWidget window;
  window.resize(998, 697);
  auto* edit = new QLineEdit(QStringLiteral("255"), &window);
  edit->setGeometry(280, 664, 57, 27);
  shown(window);
  typeInTurn(state, edit);
}
BENCHMARK(BM_BareKeystroke);

void BM_Edit6Keystroke(benchmark::State& state) {
  TForm1 form;
  shown(form);
  PaintCounter image2(form.Image2);
  typeInTurn(state, form.Edit6);
  if (image2.paints < state.iterations()) state.SkipWithError("the comparison was not painted every time");
}
BENCHMARK(BM_Edit6Keystroke);

void BM_SpinStep(benchmark::State& state) {
  TForm1 form;
  shown(form);
  PaintCounter image2(form.Image2);
  QLineEdit* box = form.SpinEdit1->editor();
  box->setFocus();
  bool up = true;
  for (auto _ : state) {
    keystroke(box, up ? Qt::Key_Up : Qt::Key_Down);
    up = !up;
  }
  if (image2.paints < state.iterations()) state.SkipWithError("the comparison was not painted every time");
}
BENCHMARK(BM_SpinStep);

// Start-up: this executable run again as a child that quits at its first
// frame and writes its peak resident memory in KiB to its standard output;
// real time from the spawn to its end. (The child's own peak, VmHWM: the
// rusage of a spawned child would also count the parent's memory, which the
// child shared until it ran its program.)
void startUp(benchmark::State& state, const char* what) {
  char self[] = "/proc/self/exe";
  std::string mode = std::string("--first-frame=") + what;
  char* argv[] = {self, mode.data(), nullptr};
  double rssMiB = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string report;
    char buffer[64];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) {
      state.SkipWithError("the child failed");
      return;
    }
    rssMiB = std::stod(report) / 1024.0;
  }
  state.counters["rss_MiB"] = rssMiB;
}

// The peak resident memory of this process in KiB, 0 if unknown.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
BENCHMARK_CAPTURE(startUp, BareWindow, "bare")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(startUp, Form, "form")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// The least a window that shows the form's Japanese text pays: the bare
// window with one caption in the window's font.
BENCHMARK_CAPTURE(startUp, BareWindowWithCaption, "caption")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The child: a window shown as the program shows its own, and an end right
// after the first frame has been painted and flushed to the screen.
int firstFrame(int argc, char** argv, const std::string& what) {
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  if (what == "form") {
    ensureExtendedMode();
    window = std::make_unique<TForm1>();
  } else {
    window = std::make_unique<QWidget>();
    window->resize(998, 697);
    if (what == "caption") {
      window->setFont(windowFont());
      auto* caption = new QLabel(QStringLiteral("被誘導領域（主線）の長さ（横）"), window.get());
      caption->move(12, 576);
    }
  }
  struct EndAfterPaint : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint)
        QTimer::singleShot(0, [] {
          std::printf("%ld\n", peakResidentKiB());
          std::fflush(stdout);
          _exit(0);
        });
      return false;
    }
  } end;
  window->installEventFilter(&end);
  window->show();
  return QApplication::exec();
}

// The default pictures painted with QPainter, aliased, into RGB32 images:
// the test image once, the comparison three times, as the start-up drawing
// paints them.
void BM_QPainterPeer(benchmark::State& state) {
  ensureExtendedMode();
  QImage test(400, 400, QImage::Format_RGB32), comparison(400, 400, QImage::Format_RGB32);
  const auto [dx, dy] = finProjection(50, 30);
  const int x0 = 124, y0 = 174, right = 273, bottom = 223;
  auto frame = [](QPainter& p, int left, int top, int r, int b) {
    p.drawLine(left, top, r, top);
    p.drawLine(r, top, r, b);
    p.drawLine(r, b, left, b);
    p.drawLine(left, b, left, top);
  };
  auto drawComparison = [&](int length, int height) {
    QPainter p(&comparison);
    p.fillRect(0, 0, 400, 400, Qt::white);
    const int lc = length + 1, hc = height + 1;
    const int xc = 200 - RoundHalf(lc), yc = 200 - RoundHalf(hc);
    p.fillRect(xc, yc, lc - 1, hc - 1, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    frame(p, xc, yc, xc + lc - 2, yc + hc - 2);
  };
  for (auto _ : state) {
    drawComparison(120, 30);
    drawComparison(120, 20);
    {
      QPainter p(&test);
      p.fillRect(0, 0, 400, 400, Qt::white);
      p.fillRect(x0, y0, 150, 50, Qt::red);
      p.setPen(QPen(Qt::black, 1));
      p.drawLine(x0, y0, x0 - dx, y0 - dy);
      p.drawLine(x0, bottom, x0 - dx, bottom + dy);
      p.drawLine(right, y0, right + dx, y0 - dy);
      p.drawLine(right, bottom, right + dx, bottom + dy);
      frame(p, x0, y0, right, bottom);
    }
    drawComparison(120, 20);
    benchmark::DoNotOptimize(test.constBits());
    benchmark::DoNotOptimize(comparison.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_QPainterPeer);

void BM_DefaultDrawing(benchmark::State& state) { bench::runDrawings(state, {}); }
BENCHMARK(BM_DefaultDrawing);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  constexpr std::string_view firstFrameOption = "--first-frame=";
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]).starts_with(firstFrameOption))
      return firstFrame(argc, argv, std::string(argv[i] + firstFrameOption.size()));
  QApplication app(argc, argv);
  return yabane::bench::runWithTargets(
      argc, argv,
      {{"BM_Edit6Keystroke", "BM_BareKeystroke", 3.0, "Edit6 keystroke / bare keystroke"},
       {"BM_SpinStep", "BM_BareKeystroke", 2.0, "spin step / bare keystroke"},
       {"startUp/Form", "startUp/BareWindow", 1.3, "start-up / bare window"},
       {"startUp/Form", "startUp/BareWindow", 4.0, "resident MiB, more than the bare window", "rss_MiB"},
       {"startUp/BareWindowWithCaption", "startUp/BareWindow", 1.3, "(limit) one caption / bare window"},
       {"startUp/BareWindowWithCaption", "startUp/BareWindow", 4.0, "(limit) resident MiB, one caption", "rss_MiB"},
       {"BM_DefaultDrawing", "BM_QPainterPeer", 1 / 1.5, "default drawing / QPainter"}});
}
