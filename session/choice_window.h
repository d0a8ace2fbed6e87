// The observer window of a forced-choice session (choice_run.h;
// session_window.h gives what it shares with the adjustment's: full
// screen, the text screens and the keys between them). A trial shows the
// test figure and the comparison rectangle side by side, each 400 x 400 at
// one stimulus pixel per device pixel, the comparison on the trial's side
// and the test on the other, centred as the adjustment's images
// (image_placement.h), and below them one line that asks which looks longer
// and names the keys.
//
// Keys in a trial: Left answers "the left one looks longer", Right "the
// right one", once the trial has been on screen for min_view_ms (a key
// held since the last trial answers nothing); the answer is written with
// the hashes of both images as shown and the next trial appears at once,
// with no feedback and no undo. With exposure_ms, both images go after that
// long on screen (a pause stops the time) and the screen stays blank but
// for the question until the answer, which still counts. Escape pauses; F1
// shows the instructions.
//
// The end thanks the observer and says how many trials were answered.
#pragma once

#include <QTimer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "choice_run.h"
#include "image_pool.h"
#include "session_window.h"

namespace yabane::session {

class ChoiceWindow : public RunWindow<study::ChoiceRun> {
 public:
  ChoiceWindow(study::ChoiceRun run, QString instructions, Clock clock);
  ~ChoiceWindow() override;

  // The question below the images, in a trial.
  const QLabel& prompt() const { return *prompt_; }

 protected:
  std::int64_t runTotal() const override { return run_.planned(); }
  void trialKey(QKeyEvent* event) override;
  void showTrial() override;
  void hideTrial() override;
  void showEnd() override;
  void layOut() override;

 private:
  void answer(study::Side response);
  // With exposure_ms: the images go once their time is up, else the timer
  // waits for the rest of it.
  void endExposure();
  void awaitExposureEnd();
  // The hashes of the trial's images, worked out once they are painted,
  // while the observer looks, or at the answer if it comes first.
  void hashImages();
  // Then the images the next trial may show, whichever the answer, drawn
  // into the pool one at a time between events: the answer's next trial
  // then appears without a drawing.
  void queueNextImages();
  void prepareNextImage();
  // Puts the image of `key` on screen in `image`, which held that of `held`.
  void place(TImage& image, std::optional<study::ImageKey>& held, study::ImageKey key);

  bool drawn_ = false;  // the current trial's images are drawn
  std::optional<std::pair<std::string, std::string>> hashes_;  // of the test and comparison images
  // The images of earlier trials, for the conditions and levels that come
  // again (room for each test image of a study of many conditions and the
  // comparisons around their levels: some 40 MB), and what the two on
  // screen were drawn from.
  study::ImagePool pool_{64};
  std::optional<study::ImageKey> testKey_, comparisonKey_;
  std::vector<study::ImageKey> toPrepare_;
  QLabel* prompt_;
  QTimer exposure_;
};

}  // namespace yabane::session
