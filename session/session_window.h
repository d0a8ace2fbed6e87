// What the observer's two windows share: the adjustment's
// (observer_window.h) and forced choice's (choice_window.h). Full screen, on
// the images' own background colour (no edge of an image shows), with no
// mouse pointer; either a trial, whose images and keys are the window's
// own, or one of the session's text screens (instructions, pause, break,
// end), in the design's language.
//
// Between the screens: Space begins from the instructions, goes on from a
// break and back from a pause or the instructions asked for with F1; Escape
// pauses on every screen but the end, and a second Escape stops the session;
// F1 shows the instructions in a trial or a break; Space, Enter or Escape
// close the end. A held Space, Enter, Escape or F1 does its work once.
// Closing the window (or SIGTERM, which closes it) stops the session the
// same way. Every answered trial is then on disk; the record notes how the
// session ended: "completed", "stopped", or "failed" with the reason when a
// file cannot be written, which a message box then tells (exit code 1).
//
// The window leaves the rules to the session's run (session_run.h,
// choice_run.h); RunWindow passes on what every screen asks of it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>

#include "clock.h"
#include "session_run.h"

class QLabel;
class TImage;

namespace yabane::session {

class SessionWindow : public QWidget {
 public:
  enum class Screen { Instructions, Trial, Paused, Break, End };

  ~SessionWindow() override;

  Screen showing() const { return screen_; }
  // The images as on screen.
  TImage& testImage() const { return *test_; }
  TImage& comparisonImage() const { return *comparison_; }
  // The text on screen, outside a trial.
  QString text() const;
  // 0 after a session that ended or was stopped as the observer chose, 1
  // after a file could not be written.
  int exitCode() const { return exitCode_; }

 protected:
  // The window shows nothing until the derived one calls
  // showScreen(Screen::Instructions).
  SessionWindow(QString instructions, Clock clock);

  // What the screens ask of the run (RunWindow).
  virtual bool runFinished() const = 0;
  virtual std::int64_t runDone() const = 0;
  // Trials in the plan: the most the session runs.
  virtual std::int64_t runTotal() const = 0;
  virtual bool runBreakDue() const = 0;
  virtual void runMark(study::Mark mark, const study::Moment& now) = 0;
  virtual void runHide(const study::Moment& now) = 0;
  virtual void runNote(const std::string& event, study::UtcTime time, const std::string& detail) = 0;

  // The trial's own part: its keys (Escape and F1 among them), its images
  // drawn (once per trial), shown and painted, then run.show(); what it
  // shows, hidden again; the end's text (and what goes with it); where
  // everything lies.
  virtual void trialKey(QKeyEvent* event) = 0;
  virtual void showTrial() = 0;
  virtual void hideTrial();
  virtual void showEnd() = 0;
  virtual void layOut() = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  void pause();
  void showInstructions();
  void showScreen(Screen screen);
  // After a trial's answer is written: the end, a break, or the next trial.
  void afterAnswer(const study::Moment& now);
  void finish(const char* event);
  void fail(const std::string& what);

  // Where the texts go: the window within its margin.
  QRect textArea() const;
  static constexpr int margin = 40;

  Clock clock_;
  Screen screen_ = Screen::Instructions;
  TImage* test_;
  TImage* comparison_;
  QLabel* text_;

 private:
  QString instructions_;
  Screen afterInstructions_ = Screen::Trial;  // where Space goes from the instructions
  Screen afterPause_ = Screen::Trial;         // and from the pause
  bool ended_ = false;  // the record notes the end
  int exitCode_ = 0;
};

// The window of a session's run, SessionRun or ChoiceRun, which both answer
// what the screens ask.
template <class Run>
class RunWindow : public SessionWindow {
 public:
  const Run& run() const { return run_; }

 protected:
  RunWindow(Run run, QString instructions, Clock clock)
      : SessionWindow(std::move(instructions), std::move(clock)), run_(std::move(run)) {}

  bool runFinished() const override { return run_.finished(); }
  std::int64_t runDone() const override { return run_.done(); }
  bool runBreakDue() const override { return run_.breakDue(); }
  void runMark(study::Mark mark, const study::Moment& now) override { run_.mark(mark, now); }
  void runHide(const study::Moment& now) override { run_.hide(now); }
  void runNote(const std::string& event, study::UtcTime time, const std::string& detail) override {
    run_.note(event, time, detail);
  }

  Run run_;
};

// What a person is told of a failure: a file that could not be written by
// its name and the system's reason, anything else by its own message.
std::string failureText(const std::exception& failure);

// The SHA-256 of the image's BMP bytes, as a data row records it.
std::string hashOf(const TImage& image);

}  // namespace yabane::session
