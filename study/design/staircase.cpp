/*
 * Checks a staircase's rule key by key, then walks its level one answer at a time. The constructor
 * checks the rule before any answer is taken, and replayed() feeds saved answers through the same
 * answer() path, so a resumed run reaches the state an uninterrupted one had.
 */
#include "staircase.h"

#include <algorithm>

#include "shown_text.h"

namespace yabane::study {

// The what() text joins the quoted key and the message's English form; the key is also kept on its
// own for key().
ProcedureError::ProcedureError(const std::string& key, const Message& message)
    : std::runtime_error("key " + quotedText(key) + ": " + message.english()), WithMessage(message), key_(key) {}

namespace {

void checkWhole(std::int32_t value, const char* key, std::int32_t low, std::int32_t high) {
  if (value < low || value > high)
    throw ProcedureError(key, Message(YABANE_TEXT("study", "a whole number from %1 to %2"),
                                      {std::to_string(low), std::to_string(high)}));
}

}  // namespace

void check(const StaircaseRule& rule) {
  checkWhole(rule.up, "up", 1, maxRunLength);
  checkWhole(rule.down, "down", 1, maxRunLength);
  checkWhole(rule.stepUpPx, "step_up_px", 1, maxOffsetPx);
  checkWhole(rule.stepDownPx, "step_down_px", 1, maxOffsetPx);
  checkWhole(rule.minPx, "min_px", -maxOffsetPx, maxOffsetPx);
  checkWhole(rule.maxPx, "max_px", -maxOffsetPx, maxOffsetPx);
  // Checked before start_px, so an inverted range is reported at max_px and not as a start_px that
  // no value could meet.
  if (rule.maxPx < rule.minPx)
    throw ProcedureError("max_px", Message(YABANE_TEXT("study", "the max is below the min %1"), {std::to_string(rule.minPx)}));
  checkWhole(rule.startPx, "start_px", rule.minPx, rule.maxPx);
  checkWhole(rule.trials, "trials", 1, maxProcedureTrials);
  // Zero turns the reversal limit off, as finished() tests reversals > 0.
  checkWhole(rule.reversals, "reversals", 0, maxProcedureTrials);
}

Staircase::Staircase(const StaircaseRule& rule) : rule_(rule), levelPx_(rule.startPx) { check(rule); }

Staircase Staircase::replayed(const StaircaseRule& rule, std::span<const Answer> answers) {
  Staircase staircase(rule);
  for (const Answer a : answers) staircase.answer(a);
  return staircase;
}

bool Staircase::finished() const {
  // With trials 40 and reversals 8, the run ends at trial 40 or at the eighth reversal, whichever
  // comes first.
  return trials_ >= rule_.trials || (rule_.reversals > 0 && reversals_ >= rule_.reversals);
}

StaircaseStep Staircase::answer(Answer answer) {
  if (finished()) throw std::logic_error("Staircase::answer: the staircase has ended");
  // Both levels start as the current one; nextLevelPx is set again once any change is made.
  StaircaseStep step{levelPx_, levelPx_, false, false};
  ++trials_;
  // A run is of answers in a row: the other answer ends it.
  if (answer == Answer::Longer) {
    ++longerRun_;
    shorterRun_ = 0;
  } else {
    ++shorterRun_;
    longerRun_ = 0;
  }
  Direction direction = Direction::None;
  // Each answer zeroes the other run, so at most one run is nonzero. With down 2, step 4 and level
  // 30, two Longer answers give 26.
  if (longerRun_ == rule_.down) {
    direction = Direction::Down;
    // At min_px -100, a level of -98 goes to -100, and a level already at -100 stays there, yet
    // both still count as a Down change.
    levelPx_ = std::max(rule_.minPx, levelPx_ - rule_.stepDownPx);  // both within +-maxOffsetPx: no overflow
  } else if (shorterRun_ == rule_.up) {
    direction = Direction::Up;
    levelPx_ = std::min(rule_.maxPx, levelPx_ + rule_.stepUpPx);
  }
  if (direction != Direction::None) {
    step.changed = true;
    // The first change is never a reversal, because last_ starts as None.
    step.reversal = last_ != Direction::None && last_ != direction;
    if (step.reversal) ++reversals_;
    last_ = direction;
    longerRun_ = shorterRun_ = 0;
  }
  step.nextLevelPx = levelPx_;
  return step;
}

}  // namespace yabane::study
