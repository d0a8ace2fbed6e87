// The observer window of a session by adjustment (session_window.h gives
// what it shares with forced choice's: full screen, the text screens and
// the keys between them). A trial shows the two images side by side, each
// 400 x 400 at one stimulus pixel per device pixel, the test on the trial's
// side and each shifted as the plan says (image_placement.h), with no
// numbers, no controls and no mouse pointer.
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
// a naive observer must not see.
#pragma once

#include "session_run.h"
#include "session_window.h"

namespace yabane::session {

class SummaryView;

class ObserverWindow : public RunWindow<study::SessionRun> {
 public:
  // showResults: the end shows the observer's results below its text.
  ObserverWindow(study::SessionRun run, QString instructions, Clock clock, bool showResults = false);
  ~ObserverWindow() override;

  // The observer's results, shown at the end when the design asks for them.
  const SummaryView& results() const { return *results_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;

  std::int64_t runTotal() const override { return run_.total(); }
  void trialKey(QKeyEvent* event) override;
  void showTrial() override;
  void showEnd() override;
  void layOut() override;

 private:
  void drawComparison();
  void adjust(study::Direction direction, bool coarse, const char* key);
  void confirm();
  study::ImagePositions positions() const;
  void showResults();

  bool showResults_;
  bool drawn_ = false;  // the current trial's images are drawn
  int wheelDelta_ = 0;  // eighths of a degree not yet stepped
  SummaryView* results_;
};

}  // namespace yabane::session
