/*
 * Drives the screens both observer windows share: keyPressEvent routes keys by the current Screen,
 * showScreen switches between a trial and the text label, and afterAnswer picks the end, a break
 * or the next trial. Every mark and note goes through the run* hooks, stamped with clock_. finish
 * and fail both check ended_, so the record notes one end. A failure thrown while handling a key
 * ends in fail, which sets exit code 1, reports and closes.
 */
#include "session_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>

#include "bmp.h"
#include "colour.h"
#include "drawing_steps.h"
#include "errors.h"
#include "full_screen.h"
#include "image_control.h"
#include "report.h"
#include "sha256.h"
#include "texts.h"

namespace yabane::session {

std::string failureText(const std::exception& failure) {
  // A library Exception is worded by fileFailureText; any other exception by its what().
  if (const auto* known = dynamic_cast<const Exception*>(&failure)) return fileFailureText(*known);
  return failure.what();
}

// The digest is taken over the BMP encoding of the raster, so it matches what a data row records.
std::string hashOf(const TImage& image) { return study::sha256Hex(encodeBmp(*image.Picture.raster())); }

SessionWindow::SessionWindow(QString instructions, Clock clock)
    : clock_(std::move(clock)),
      test_(new TImage(this)),
      comparison_(new TImage(this)),
      text_(addText(*this, Qt::AlignCenter)),
      instructions_(std::move(instructions)) {
  dressWindow(*this, QStringLiteral("yabane-session"));
  // The images' own background all round: no edge of theirs shows.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(rgb32(paintedRgb(imageBackground))));
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
}

SessionWindow::~SessionWindow() = default;

// In a trial the label is hidden, so the text reads empty though the label keeps its last string.
QString SessionWindow::text() const { return screen_ == Screen::Trial ? QString() : text_->text(); }

// A 1920 x 1080 window gives a 1840 x 1000 area at (40, 40).
QRect SessionWindow::textArea() const { return rect().adjusted(margin, margin, -margin, -margin); }

void SessionWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // A held Space, Enter or Escape does its work once: it never confirms
  // the next trial or stops the session by itself.
  const bool once = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
                    key == Qt::Key_Escape || key == Qt::Key_F1;
  if (once && event->isAutoRepeat()) return;
  // Any exception from the run or its drawing, a refused write among them, ends the session
  // through fail instead of leaving the handler.
  try {
    switch (screen_) {
      case Screen::Trial:
        trialKey(event);
        break;
      case Screen::Instructions:
      case Screen::Break:
        if (key == Qt::Key_Space) {
          // The instructions asked for with F1 end; those at the start open nothing.
          if (screen_ == Screen::Instructions) runMark(study::Mark::Resume, clock_.now());
          // From the instructions Space returns to afterInstructions_: the trial at the start, or
          // the screen F1 was pressed on.
          showScreen(screen_ == Screen::Break ? Screen::Trial : afterInstructions_);
        }
        // The pause remembers this screen, so Space from Paused comes back to it.
        if (key == Qt::Key_Escape) pause();
        // F1 works from a break only; on the instructions it does nothing.
        if (key == Qt::Key_F1 && screen_ == Screen::Break) showInstructions();
        break;
      case Screen::Paused:
        if (key == Qt::Key_Space) {
          runMark(study::Mark::Resume, clock_.now());
          showScreen(afterPause_);
        }
        if (key == Qt::Key_Escape) {
          // The stop is noted first; close then runs closeEvent, whose finish returns because
          // ended_ is already set.
          finish("stopped");
          close();
        }
        break;
      case Screen::End:
        // The end was already noted by afterAnswer, so closing only closes.
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) close();
        break;
    }
  } catch (const std::exception& e) {
    fail(failureText(e));
  }
}

void SessionWindow::pause() {
  runMark(study::Mark::Pause, clock_.now());
  afterPause_ = screen_;
  showScreen(Screen::Paused);
}

void SessionWindow::showInstructions() {
  runMark(study::Mark::Instructions, clock_.now());
  afterInstructions_ = screen_;
  showScreen(Screen::Instructions);
}

void SessionWindow::closeEvent(QCloseEvent* event) {
  // A close during a run notes a stop; after any earlier end this adds nothing.
  finish(runFinished() ? "completed" : "stopped");
  event->accept();
}

void SessionWindow::resizeEvent(QResizeEvent*) { layOut(); }

void SessionWindow::hideTrial() {
  test_->hide();
  comparison_->hide();
}

void SessionWindow::showScreen(Screen screen) {
  // Leaving a trial tells the run its images are hidden before the screen changes.
  if (screen_ == Screen::Trial && screen != Screen::Trial) runHide(clock_.now());
  screen_ = screen;
  if (screen == Screen::Trial) {
    showTrial();
    return;
  }
  hideTrial();
  switch (screen) {
    case Screen::Instructions: text_->setText(instructions_); break;
    case Screen::Paused: text_->setText(pausedText()); break;
    case Screen::Break: text_->setText(breakText(runDone(), runTotal())); break;
    case Screen::End: showEnd(); break;
    case Screen::Trial: break;
  }
  text_->show();
}

void SessionWindow::afterAnswer(const study::Moment& now) {
  // finished is checked first, so a break due after the last trial never shows.
  if (runFinished()) {
    finish("completed");
    showScreen(Screen::End);
  } else {
    const bool breakDue = runBreakDue();
    // The break is marked at the answer's moment, not at a new clock reading.
    if (breakDue) runMark(study::Mark::Break, now);
    showScreen(breakDue ? Screen::Break : Screen::Trial);
  }
}

void SessionWindow::finish(const char* event) {
  // Only one end is noted; later calls, such as closeEvent after a stop, return here.
  if (ended_) return;
  if (std::string_view(event) == "stopped") {
    try {
      runMark(study::Mark::Stop, clock_.now());
    } catch (const std::exception& e) {
      // A refused stop mark hands over to fail while ended_ is still false, so the record notes
      // "failed" instead.
      fail(failureText(e));
      return;
    }
  }
  // Set before the note, so a failing note is not retried by a later finish or fail.
  ended_ = true;
  try {
    runNote(event, clock_.utcNow(), {});
  } catch (const std::exception& e) {
    const std::string what = failureText(e);
    reportError("cannot write the session record: " + what,
                QCoreApplication::translate("session", "Cannot write the session record: %1")
                    .arg(QString::fromStdString(what)));
    // The window is not closed here; the caller's next step still runs.
    exitCode_ = 1;
  }
}

// The record notes the failure before the message is shown: the window may
// be closed, or the program stopped, while the message waits.
void SessionWindow::fail(const std::string& what) {
  // Exit code 1 and the message hold even when the end was already noted.
  exitCode_ = 1;
  if (!ended_) {
    ended_ = true;
    try {
      // A refused note is not reported on its own; the message below covers it.
      runNote("failed", clock_.utcNow(), what);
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
  // closeEvent's finish returns at once, since ended_ is set.
  close();
}

}  // namespace yabane::session
