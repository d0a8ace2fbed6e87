/*
 * Runs a forced-choice session's trials on top of RunWindow. showTrial takes the test and
 * comparison images from an ImagePool, keyed by the trial's parameters and the comparison's size.
 * It shows them while run_ says they are within their exposure and records the show time. After
 * the paint it posts the hashing of both images and the queueing of every image the next trial
 * could need, whichever the answer; prepareNextImage then draws these into the pool one per
 * event-loop turn. The exposure timer hides the images when exposure_ms is up, and answer()
 * records the side with the hashes, then clears drawn_ and hashes_.
 */
#include "choice_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "full_screen.h"
#include "image_control.h"
#include "image_placement.h"
#include "screen.h"
#include "texts.h"

namespace yabane::session {

ChoiceWindow::ChoiceWindow(study::ChoiceRun run, QString instructions, Clock clock)
    : RunWindow(std::move(run), std::move(instructions), std::move(clock)), prompt_(addText(*this, Qt::AlignCenter)) {
  prompt_->setText(choicePromptText());
  prompt_->hide();
  exposure_.setSingleShot(true);
  // A precise timer keeps the exposure's end to the millisecond instead of letting it drift.
  exposure_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&exposure_, &QTimer::timeout, this, [this] { endExposure(); });
  // The window opens on the instructions screen.
  showScreen(Screen::Instructions);
}

ChoiceWindow::~ChoiceWindow() = default;

void ChoiceWindow::trialKey(QKeyEvent* event) {
  switch (event->key()) {
    // A held arrow answers once: never the next trial.
    case Qt::Key_Left:
      if (!event->isAutoRepeat()) answer(study::Side::Left);
      break;
    case Qt::Key_Right:
      if (!event->isAutoRepeat()) answer(study::Side::Right);
      break;
    case Qt::Key_Escape: pause(); break;
    case Qt::Key_F1: showInstructions(); break;
    default: break;
  }
}

void ChoiceWindow::layOut() {
  if (!run_.finished()) {
    const study::ChoiceTrial& trial = run_.trial();
    // The test goes opposite the trial's comparison side.
    const study::Side testSide =
        trial.comparisonSide == study::Side::Left ? study::Side::Right : study::Side::Left;
    const ImagePlacement place =
        placeImages(size(), imageSide(devicePixelRatioF()), devicePixelRatioF(), 0, testSide, {}, {});
    test_->setGeometry(place.test);
    comparison_->setGeometry(place.comparison);
  }
  const QRect inside = textArea();
  text_->setGeometry(inside);
  // The question in the margin's place at the bottom, clear of the images.
  const int promptHeight = 2 * fontMetrics().height();
  // inside.bottom() + 1 is the area's exclusive bottom, so the prompt ends flush with it: an area
  // from y 40 with height 600 puts the prompt at y 640 − promptHeight.
  prompt_->setGeometry(inside.x(), inside.bottom() + 1 - promptHeight, inside.width(), promptHeight);
}

void ChoiceWindow::showEnd() { text_->setText(closingText(run_.done())); }

// The trial counts as shown from when both images (or, once their time is
// up, the blank) are painted. Their hashes come after that: the next trial
// appears as soon as the answer's row is on disk.
void ChoiceWindow::showTrial() {
  // Images are placed and laid out once per trial; a re-show after a pause or the instructions
  // reuses them, since only an answer clears drawn_.
  if (!drawn_) {
    const study::ChoiceTrial& trial = run_.trial();
    place(*test_, testKey_, {trial.parameters, std::nullopt});
    // The comparison key carries the run's current comparison length and the trial's comparison
    // height; the test key carries no size.
    place(*comparison_, comparisonKey_,
          {trial.parameters, std::pair{run_.comparisonLength(), trial.comparisonHeight}});
    drawn_ = true;
    layOut();  // each trial's own sides
  }
  text_->hide();
  prompt_->show();
  // imagesShown decides from the steady clock whether the images are still within their exposure;
  // if not, only the question shows.
  const bool images = run_.imagesShown(clock_.now().steadyMs);
  test_->setVisible(images);
  comparison_->setVisible(images);
  test_->showChanges();
  comparison_->showChanges();
  repaint();
  // run_.show comes after repaint(), so the recorded show time follows the paint.
  run_.show(clock_.now());
  if (images) awaitExposureEnd();
  // On a re-show whose hashes already exist, nothing is hashed or queued again.
  if (!hashes_) {
    QTimer::singleShot(0, this, [this] {
      hashImages();
      queueNextImages();
    });
  }
}

void ChoiceWindow::place(TImage& image, std::optional<study::ImageKey>& held, study::ImageKey key) {
  // The same key leaves the image on screen untouched.
  if (held == key) return;
  Image next = pool_.take(key);
  // The image leaving the screen goes back to the pool under its old key, so a later trial with
  // that key can take it again.
  if (held) pool_.keep(std::move(*held), std::move(image.Picture));
  image.Picture = std::move(next);
  held = std::move(key);
}

void ChoiceWindow::hashImages() {
  // Hashes once per trial, and only while its images are drawn.
  if (drawn_ && !hashes_) hashes_.emplace(hashOf(*test_), hashOf(*comparison_));
}

void ChoiceWindow::queueNextImages() {
  // Clearing drops whatever an earlier trial queued but had not yet prepared.
  toPrepare_.clear();
  if (run_.finished()) return;
  // Both answers are tried, so the next trial's images are ready whichever is given; an answer
  // after which no trial follows adds nothing.
  for (const study::Answer answer : {study::Answer::Longer, study::Answer::Shorter}) {
    const std::optional<study::ChoiceTrial> next = run_.trialAfter(answer);
    if (!next) continue;
    for (study::ImageKey key : {study::ImageKey{next->parameters, std::nullopt},
                                study::ImageKey{next->parameters, std::pair{study::comparisonLengthOf(*next),
                                                                            next->comparisonHeight}}}) {
      // Keys already on screen or already queued are skipped, so at most four images are queued.
      if (key != testKey_ && key != comparisonKey_ && std::ranges::find(toPrepare_, key) == toPrepare_.end())
        toPrepare_.push_back(std::move(key));
    }
  }
  prepareNextImage();
}

void ChoiceWindow::prepareNextImage() {
  if (toPrepare_.empty()) return;
  // Images are taken from the back, one per event-loop turn, so key and paint events are handled
  // between drawings.
  pool_.prepare(toPrepare_.back());
  toPrepare_.pop_back();
  QTimer::singleShot(0, this, [this] { prepareNextImage(); });
}

void ChoiceWindow::hideTrial() {
  exposure_.stop();
  prompt_->hide();
  SessionWindow::hideTrial();
}

void ChoiceWindow::awaitExposureEnd() {
  const auto& exposureMs = run_.settings().exposureMs;
  if (!exposureMs) return;
  // left is exposure_ms minus run_.trialMs at now: 200 and 150 give a 50 ms timer, and anything at
  // or below zero still waits 1 ms.
  const std::int64_t left = *exposureMs - run_.trialMs(clock_.now().steadyMs);
  exposure_.start(int(std::max<std::int64_t>(left, 1)));
}

void ChoiceWindow::endExposure() {
  // A timeout outside a trial, or with the images already hidden, is ignored.
  if (screen_ != Screen::Trial || !test_->isVisible()) return;
  // If the run still counts the images as shown, the timer fired early and is started again for
  // the rest.
  if (run_.imagesShown(clock_.now().steadyMs)) {
    awaitExposureEnd();
    return;
  }
  test_->hide();
  comparison_->hide();
  repaint();
}

void ChoiceWindow::answer(study::Side response) {
  const study::Moment now = clock_.now();
  // A key before the run allows an answer is dropped.
  if (!run_.canAnswer(now.steadyMs)) return;
  exposure_.stop();
  // The images as they were shown, though a blank may have replaced them.
  hashImages();
  run_.answer(response, now, hashes_->first, hashes_->second, devicePixelRatioF());
  drawn_ = false;
  // Clearing drawn_ and hashes_ makes the next showTrial place, lay out and hash afresh.
  hashes_.reset();
  afterAnswer(now);
}

}  // namespace yabane::session
