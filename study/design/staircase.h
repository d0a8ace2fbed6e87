// A staircase of forced-choice trials: each trial shows the comparison at a
// level, an offset in pixels from the condition's shaft length, and the
// observer answers whether it looked longer or shorter than the shaft. The
// level walks by the up-down rule: after `down` answers "longer" in a row it
// goes down by step_down_px, after `up` answers "shorter" in a row it goes up
// by step_up_px, kept within [min_px, max_px]; each change starts both counts
// again. 1-up 1-down with equal steps tracks the point of subjective
// equality; unequal steps give the weighted up-down method (Kaernbach 1991),
// which converges where p(longer) = step_up / (step_up + step_down).
//
// A reversal is a change whose direction differs from the previous change's
// (the first change is none). A change at its bound moves the level no
// further but still counts as a change in its direction. A staircase ends
// after `trials` trials or, when `reversals` > 0, after that many reversals,
// whichever comes first.
//
// A staircase's state is its rule and the answers so far: replaying the
// answers of trials 1..k gives the state an uninterrupted run had after
// trial k, so a resumed session shows the same next level.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "message.h"

namespace yabane::study {

// The observer's answer on a forced-choice trial: the comparison looked
// longer, or shorter, than the test's shaft.
enum class Answer { Longer, Shorter };

// A value of a forced-choice procedure out of its range (staircase.h,
// quest_plus.h): the key's path inside the procedure's JSON object, as
// "step_up_px" or "pse_px[2]", and why. The design's reader names the file
// and the object around it.
class ProcedureError : public std::runtime_error, public WithMessage {
 public:
  ProcedureError(const std::string& key, const Message& message);
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// An offset in pixels at most this far from the shaft length: beyond any
// screen.
inline constexpr std::int32_t maxOffsetPx = 100'000;
// Trials of one staircase or QUEST+ run at most.
inline constexpr std::int32_t maxProcedureTrials = 100'000;
// Answers in a row before a change (up, down) at most.
inline constexpr std::int32_t maxRunLength = 100;

// A staircase's settings, the JSON object's keys in comments.
struct StaircaseRule {
  std::int32_t startPx = 30;                    // start_px
  std::int32_t up = 1, down = 1;                // up, down
  std::int32_t stepUpPx = 4, stepDownPx = 4;    // step_up_px, step_down_px
  std::int32_t minPx = -100, maxPx = 100;       // min_px, max_px
  std::int32_t trials = 40;                     // trials
  std::int32_t reversals = 0;                   // reversals; 0: no limit

  bool operator==(const StaircaseRule&) const = default;
};

// Throws a ProcedureError naming the first bad value's key: up and down
// from 1 to maxRunLength, steps from 1 to maxOffsetPx, min_px and max_px
// within +-maxOffsetPx with max_px not below min_px, start_px within them,
// trials from 1 to maxProcedureTrials, reversals from 0 to that.
void check(const StaircaseRule& rule);

// What one answer did.
struct StaircaseStep {
  std::int32_t levelPx;      // the level the answer was given at
  std::int32_t nextLevelPx;  // the level of the next trial
  bool changed;              // the answer completed a run: the level changed (or met its bound)
  bool reversal;             // that change reversed the direction of the one before
};

class Staircase {
 public:
  // Checks the rule (check() above).
  explicit Staircase(const StaircaseRule& rule);

  // The rule, then the answers of the trials so far, one by one.
  static Staircase replayed(const StaircaseRule& rule, std::span<const Answer> answers);

  const StaircaseRule& rule() const { return rule_; }
  // The next trial's level.
  std::int32_t levelPx() const { return levelPx_; }
  std::int32_t trialsDone() const { return trials_; }
  std::int32_t reversalsDone() const { return reversals_; }
  bool finished() const;

  // The answer to the trial at levelPx(); a finished staircase takes none
  // (std::logic_error).
  StaircaseStep answer(Answer answer);

  bool operator==(const Staircase&) const = default;

 private:
  enum class Direction { None, Up, Down };

  StaircaseRule rule_;
  std::int32_t levelPx_;
  std::int32_t trials_ = 0, reversals_ = 0;
  std::int32_t longerRun_ = 0, shorterRun_ = 0;
  Direction last_ = Direction::None;
};

}  // namespace yabane::study
