// The observer window: full screen, on the images' own background colour
// (no edge of an image shows), and either the two images of the trial side
// by side, each 400 x 400 at one stimulus pixel per device pixel, the test
// on the trial's side and each shifted as the plan says
// (image_placement.h), with no numbers, no controls and no mouse pointer;
// or one of the session's text screens (instructions, pause, break, end).
//
// Keys in a trial: Right / Left lengthen / shorten the comparison by the
// fine step, with Shift by the coarse step; Up / Down do the same for its
// height when the design adjusts it; the mouse wheel steps the length
// finely; Backspace undoes the last step; Space or Enter confirms once the
// trial has been on screen for min_view_ms; Escape pauses; F1 shows the
// instructions. Each step is drawn and painted before the next event is
// taken, so held keys never queue steps behind the screen.
//
// The end thanks the observer and says that every trial is saved; only when
// the design asks for it ("show_results") does it show their results too
// (study/summary.h, plot/): the table and the plot of their settings, which
// a naive observer must not see. The texts are in the design's language.
//
// Escape pauses on every screen but the end: Space goes back, a second
// Escape stops the session. Closing the window stops it the same way. Every
// confirmed trial is then on disk; the record notes how the session ended.
#pragma once

#include <QWidget>
#include <memory>

#include "clock.h"
#include "session_run.h"

class QLabel;
class TImage;

namespace yabane::session {

class SummaryView;

class ObserverWindow : public QWidget {
 public:
  enum class Screen { Instructions, Trial, Paused, Break, End };

  // showResults: the end shows the observer's results below its text.
  ObserverWindow(study::SessionRun run, QString instructions, Clock clock, bool showResults = false);
  ~ObserverWindow() override;

  Screen showing() const { return screen_; }
  const study::SessionRun& run() const { return run_; }
  // The images as on screen.
  TImage& testImage() const { return *test_; }
  TImage& comparisonImage() const { return *comparison_; }
  // The text on screen, outside a trial.
  QString text() const;
  // The observer's results, shown at the end when the design asks for them.
  const SummaryView& results() const { return *results_; }
  // 0 after a session that ended or was stopped as the observer chose, 1
  // after a file could not be written.
  int exitCode() const { return exitCode_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void trialKey(QKeyEvent* event);
  void pause();
  void showInstructions();
  void showScreen(Screen screen);
  void showTrial();
  void drawComparison();
  void adjust(study::Direction direction, bool coarse, const char* key);
  void confirm();
  void finish(const char* event);
  void fail(const std::string& what);
  void layOut();
  study::ImagePositions positions() const;
  void showResults();

  study::SessionRun run_;
  QString instructions_;
  Clock clock_;
  bool showResults_;
  Screen screen_ = Screen::Instructions;
  Screen afterInstructions_ = Screen::Trial;  // where Space goes from the instructions
  Screen afterPause_ = Screen::Trial;         // and from the pause
  bool drawn_ = false;  // the current trial's images are drawn
  bool ended_ = false;  // the record notes the end
  int exitCode_ = 0;
  int wheelDelta_ = 0;  // eighths of a degree not yet stepped
  TImage* test_;
  TImage* comparison_;
  QLabel* text_;
  SummaryView* results_;
};

}  // namespace yabane::session
