#include "observer_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

#include "image_control.h"
#include "image_placement.h"
#include "rendering.h"
#include "report.h"
#include "screen.h"
#include "summary_view.h"
#include "texts.h"

namespace yabane::session {
namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;

}  // namespace

ObserverWindow::ObserverWindow(study::SessionRun run, QString instructions, Clock clock, bool showResults)
    : RunWindow(std::move(run), std::move(instructions), std::move(clock)),
      showResults_(showResults),
      results_(new SummaryView(this)) {
  results_->hide();
  showScreen(Screen::Instructions);
}

ObserverWindow::~ObserverWindow() = default;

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

void ObserverWindow::layOut() {
  if (!run_.finished()) {
    const ImagePlacement place = placeImages(size(), imageSide(devicePixelRatioF()), devicePixelRatioF(),
                                             run_.settings().jitterPx, run_.trial());
    test_->setGeometry(place.test);
    comparison_->setGeometry(place.comparison);
  }
  const QRect inside = textArea();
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

void ObserverWindow::showEnd() {
  text_->setText(closingText(run_.total()));
  if (showResults_) showResults();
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
  afterAnswer(now);
}

}  // namespace yabane::session
