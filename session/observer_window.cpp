#include "observer_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>
#include <system_error>

#include "bmp.h"
#include "colour.h"
#include "drawing_steps.h"
#include "errors.h"
#include "full_screen.h"
#include "image_control.h"
#include "image_placement.h"
#include "rendering.h"
#include "report.h"
#include "screen.h"
#include "sha256.h"
#include "summary_view.h"
#include "texts.h"

namespace yabane::session {
namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;

// What a person is told of a failure: a file that could not be written by
// its name and the system's reason, anything else by its own message.
std::string failureText(const std::exception& failure) {
  if (const auto* known = dynamic_cast<const Exception*>(&failure)) return fileFailureText(*known);
  return failure.what();
}

std::string hashOf(const TImage& image) { return study::sha256Hex(encodeBmp(*image.Picture.raster())); }

}  // namespace

ObserverWindow::ObserverWindow(study::SessionRun run, QString instructions, Clock clock, bool showResults)
    : run_(std::move(run)),
      instructions_(std::move(instructions)),
      clock_(std::move(clock)),
      showResults_(showResults),
      test_(new TImage(this)),
      comparison_(new TImage(this)),
      text_(addText(*this, Qt::AlignCenter)),
      results_(new SummaryView(this)) {
  dressWindow(*this, QStringLiteral("yabane-session"));
  // The images' own background all round: no edge of theirs shows.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(rgb32(paintedRgb(imageBackground))));
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  results_->hide();
  showScreen(Screen::Instructions);
}

ObserverWindow::~ObserverWindow() = default;

QString ObserverWindow::text() const { return screen_ == Screen::Trial ? QString() : text_->text(); }

void ObserverWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A held Space, Enter or Escape does its work once: it never confirms
  // the next trial or stops the session by itself.
  const bool once = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
                    key == Qt::Key_Escape || key == Qt::Key_F1;
  if (once && event->isAutoRepeat()) return;
  try {
    switch (screen_) {
      case Screen::Trial:
        trialKey(event);
        break;
      case Screen::Instructions:
      case Screen::Break:
        if (key == Qt::Key_Space) {
          // The instructions asked for with F1 end; those at the start open nothing.
          if (screen_ == Screen::Instructions) run_.mark(study::Mark::Resume, clock_.now());
          showScreen(screen_ == Screen::Break ? Screen::Trial : afterInstructions_);
        }
        if (key == Qt::Key_Escape) pause();
        if (key == Qt::Key_F1 && screen_ == Screen::Break) showInstructions();
        break;
      case Screen::Paused:
        if (key == Qt::Key_Space) {
          run_.mark(study::Mark::Resume, clock_.now());
          showScreen(afterPause_);
        }
        if (key == Qt::Key_Escape) {
          finish("stopped");
          close();
        }
        break;
      case Screen::End:
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) close();
        break;
    }
  } catch (const std::exception& e) {
    fail(failureText(e));
  }
}

void ObserverWindow::pause() {
  run_.mark(study::Mark::Pause, clock_.now());
  afterPause_ = screen_;
  showScreen(Screen::Paused);
}

void ObserverWindow::showInstructions() {
  run_.mark(study::Mark::Instructions, clock_.now());
  afterInstructions_ = screen_;
  showScreen(Screen::Instructions);
}

void ObserverWindow::trialKey(QKeyEvent* event) {
  const bool coarse = event->modifiers() & Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Right: adjust(study::Direction::Longer, coarse, coarse ? "Shift+Right" : "Right"); break;
    case Qt::Key_Left: adjust(study::Direction::Shorter, coarse, coarse ? "Shift+Left" : "Left"); break;
    case Qt::Key_Up: adjust(study::Direction::Taller, coarse, coarse ? "Shift+Up" : "Up"); break;
    case Qt::Key_Down: adjust(study::Direction::Lower, coarse, coarse ? "Shift+Down" : "Down"); break;
    case Qt::Key_Backspace:
      if (run_.undo(clock_.now())) drawComparison();
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(); break;
    case Qt::Key_Escape: pause(); break;
    case Qt::Key_F1: showInstructions(); break;
    default: break;
  }
}

void ObserverWindow::wheelEvent(QWheelEvent* event) {
  if (screen_ != Screen::Trial) return;
  wheelDelta_ += event->angleDelta().y();
  try {
    for (; wheelDelta_ >= wheelNotch; wheelDelta_ -= wheelNotch) adjust(study::Direction::Longer, false, "WheelUp");
    for (; wheelDelta_ <= -wheelNotch; wheelDelta_ += wheelNotch) adjust(study::Direction::Shorter, false, "WheelDown");
  } catch (const std::exception& e) {
    fail(failureText(e));
  }
}

void ObserverWindow::closeEvent(QCloseEvent* event) {
  finish(run_.finished() ? "completed" : "stopped");
  event->accept();
}

void ObserverWindow::resizeEvent(QResizeEvent*) { layOut(); }

void ObserverWindow::layOut() {
  if (!run_.finished()) {
    const ImagePlacement place = placeImages(size(), imageSide(devicePixelRatioF()), devicePixelRatioF(),
                                             run_.settings().jitterPx, run_.trial());
    test_->setGeometry(place.test);
    comparison_->setGeometry(place.comparison);
  }
  const int margin = 40;
  const QRect inside = rect().adjusted(margin, margin, -margin, -margin);
  if (results_->isVisible()) {
    // The closing text above the results.
    const int textHeight = 6 * fontMetrics().height();
    text_->setGeometry(inside.x(), inside.y(), inside.width(), textHeight);
    results_->setGeometry(inside.adjusted(0, textHeight + margin / 2, 0, 0));
  } else {
    text_->setGeometry(inside);
  }
}

// The observer's results from every row of the session, if they can be
// summarised (a session never has an observer called "ALL"; the note says
// why if it cannot).
void ObserverWindow::showResults() {
  try {
    results_->setSummary(study::summarise(run_.rows()));
  } catch (const std::exception& e) {
    note(std::string("no summary of the results: ") + e.what());
    return;
  }
  results_->show();
  layOut();
}

void ObserverWindow::showScreen(Screen screen) {
  if (screen_ == Screen::Trial && screen != Screen::Trial) run_.hide(clock_.now());
  screen_ = screen;
  if (screen == Screen::Trial) {
    showTrial();
    return;
  }
  test_->hide();
  comparison_->hide();
  switch (screen) {
    case Screen::Instructions: text_->setText(instructions_); break;
    case Screen::Paused: text_->setText(pausedText()); break;
    case Screen::Break: text_->setText(breakText(run_.done(), run_.total())); break;
    case Screen::End:
      text_->setText(closingText(run_.total()));
      if (showResults_) showResults();
      break;
    case Screen::Trial: break;
  }
  text_->show();
}

// The trial counts as shown from when both images are painted.
void ObserverWindow::showTrial() {
  if (!drawn_) {
    const study::Trial& trial = run_.trial();
    test_->Picture = study::drawTestImage(trial.parameters);
    comparison_->Picture =
        study::drawComparisonImage(trial.parameters, run_.adjustment().length(), run_.adjustment().height());
    drawn_ = true;
    wheelDelta_ = 0;
    layOut();  // each trial's own places
  }
  text_->hide();
  test_->show();
  comparison_->show();
  // The images keep track of what they show; the window is painted whole.
  test_->showChanges();
  comparison_->showChanges();
  repaint();
  run_.show(clock_.now());
}

// The comparison at its new size, painted where it changed before the next
// event is taken: the repaint that showChanges() asks for is sent at once.
void ObserverWindow::drawComparison() {
  comparison_->Picture = study::drawComparisonImage(run_.trial().parameters, run_.adjustment().length(),
                                                    run_.adjustment().height());
  comparison_->showChanges();
  QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

void ObserverWindow::adjust(study::Direction direction, bool coarse, const char* key) {
  if (run_.adjust(direction, coarse, key, clock_.now())) drawComparison();
}

// Where the images are on the screen, in device pixels.
study::ImagePositions ObserverWindow::positions() const {
  const auto at = [this](const TImage& image) {
    const QPoint p = image.mapToGlobal(QPoint(0, 0)) - screen()->geometry().topLeft();
    return QPoint(int(std::lround(p.x() * devicePixelRatioF())), int(std::lround(p.y() * devicePixelRatioF())));
  };
  const QPoint test = at(*test_), comparison = at(*comparison_);
  return {test.x(), test.y(), comparison.x(), comparison.y()};
}

void ObserverWindow::confirm() {
  const study::Moment now = clock_.now();
  if (!run_.canConfirm(now.steadyMs)) return;
  // The images as they are on screen now.
  run_.confirm(now, hashOf(*test_), hashOf(*comparison_), devicePixelRatioF(), positions());
  drawn_ = false;
  if (run_.finished()) {
    finish("completed");
    showScreen(Screen::End);
  } else {
    const bool breakDue = run_.breakDue();
    if (breakDue) run_.mark(study::Mark::Break, now);
    showScreen(breakDue ? Screen::Break : Screen::Trial);
  }
}

void ObserverWindow::finish(const char* event) {
  if (ended_) return;
  if (std::string_view(event) == "stopped") {
    try {
      run_.mark(study::Mark::Stop, clock_.now());
    } catch (const std::exception& e) {
      fail(failureText(e));
      return;
    }
  }
  ended_ = true;
  try {
    run_.note(event, clock_.utcNow());
  } catch (const std::exception& e) {
    const std::string what = failureText(e);
    reportError("cannot write the session record: " + what,
                QCoreApplication::translate("session", "Cannot write the session record: %1")
                    .arg(QString::fromStdString(what)));
    exitCode_ = 1;
  }
}

// The record notes the failure before the message is shown: the window may
// be closed, or the program stopped, while the message waits.
void ObserverWindow::fail(const std::string& what) {
  exitCode_ = 1;
  if (!ended_) {
    ended_ = true;
    try {
      run_.note("failed", clock_.utcNow(), what);
    } catch (const std::exception&) {
      // Reported below: the disk refuses to be written.
    }
  }
  reportError("cannot write the session's files: " + what +
                  ". The session stops; every trial confirmed before is on disk.",
              QCoreApplication::translate("session",
                                          "Cannot write the session's files: %1\n"
                                          "The session stops; every trial confirmed before is saved.")
                  .arg(QString::fromStdString(what)));
  close();
}

}  // namespace yabane::session
