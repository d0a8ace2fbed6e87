/*
 * Tests Staircase, which walks a level in pixels by a StaircaseRule: each Longer answer counts
 * toward a step down, and each Shorter answer toward a step up. Each answer returns a
 * StaircaseStep giving the level shown, the next level, and whether the level changed or reversed.
 * The staircase finishes after its trials or its reversals, whichever comes first.
 * Staircase::replayed rebuilds a staircase from a prefix of answers, and it compares equal to one
 * that took them live. check and the constructor refuse bad rules with a ProcedureError naming the
 * key.
 */
#include "staircase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace yabane::study {
namespace {

// Short names keep the answer lists of the cases readable.
constexpr Answer L = Answer::Longer;
constexpr Answer S = Answer::Shorter;

// A rule, the answers, and for each answer the level it was given at, the
// next level and whether the change was a reversal, all worked by hand from
// the rule in staircase.h.
struct RuleCase {
  // Names the case in SCOPED_TRACE.
  const char* name;
  // Fields left out keep the rule's defaults; the first case shows a default step of 4 and a 1-up
  // 1-down walk.
  StaircaseRule rule;
  // Answers given in order, one per trial.
  std::vector<Answer> answers;
  // shown[i] is the level before answer i and next[i] the level after it, so next[i] equals
  // shown[i + 1].
  std::vector<int> shown, next;
  // A reversal is a change opposite to the previous change, so the first change is never one.
  std::vector<bool> changed, reversal;
};

// In case 2 a Longer run of one makes no change; only the second Longer in a row steps down. After
// each change the run starts again, so L after a step counts 1. In case 4, -5 - 4 clamps to -5 but
// still counts as a change downward; the next Shorter is therefore a reversal.
TEST(Staircase, WalksByTheRule) {
  const std::vector<RuleCase> cases = {
      {"1-up 1-down: every answer changes, each turn a reversal",
       {.startPx = 30},
       {L, L, S, S, L},
       {30, 26, 22, 26, 30},
       {26, 22, 26, 30, 26},
       {true, true, true, true, true},
       {false, false, true, false, true}},
      {"1-up 2-down: two longer in a row go down, one shorter goes up",
       {.startPx = 0, .up = 1, .down = 2, .stepUpPx = 2, .stepDownPx = 2},
       {L, S, L, L, L, S, S, L, L},
       {0, 0, 2, 2, 0, 0, 2, 4, 4},
       {0, 2, 2, 0, 0, 2, 4, 4, 2},
       {false, true, false, true, false, true, true, false, true},
       {false, false, false, true, false, true, false, false, true}},
      {"2-up 2-down weighted: a run is of answers in a row, steps unequal",
       {.startPx = 10, .up = 2, .down = 2, .stepUpPx = 3, .stepDownPx = 1},
       {L, S, L, L, S, S, S, S},
       {10, 10, 10, 10, 9, 9, 12, 12},
       {10, 10, 10, 9, 9, 12, 12, 15},
       {false, false, false, true, false, true, false, true},
       {false, false, false, false, false, true, false, false}},
      {"bounds: a change at a bound stays there but keeps its direction",
       {.startPx = 3, .stepUpPx = 4, .stepDownPx = 4, .minPx = -5, .maxPx = 5},
       {L, L, L, S, S, S, S},
       {3, -1, -5, -5, -1, 3, 5},
       {-1, -5, -5, -1, 3, 5, 5},
       {true, true, true, true, true, true, true},
       {false, false, false, true, false, false, false}},
  };
  // Each case runs on a fresh Staircase, and the counts at the end must match the number of
  // answers and the sum of the reversal flags.
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Staircase staircase(c.rule);
    int reversals = 0;
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      SCOPED_TRACE("answer " + std::to_string(i + 1));
      // ASSERT rather than EXPECT: once the level is off, every later check of the case would fail
      // as well.
      ASSERT_EQ(staircase.levelPx(), c.shown[i]);
      const StaircaseStep step = staircase.answer(c.answers[i]);
      EXPECT_EQ(step.levelPx, c.shown[i]);
      EXPECT_EQ(step.nextLevelPx, c.next[i]);
      EXPECT_EQ(staircase.levelPx(), c.next[i]);
      EXPECT_EQ(step.changed, c.changed[i]);
      EXPECT_EQ(step.reversal, c.reversal[i]);
      reversals += c.reversal[i];
    }
    EXPECT_EQ(staircase.reversalsDone(), reversals);
    EXPECT_EQ(staircase.trialsDone(), static_cast<int>(c.answers.size()));
  }
}

// A limit of 0 reversals means no reversal limit, as the first case ends only after its 3 trials.
TEST(Staircase, EndsAfterItsTrialsOrItsReversalsWhicheverFirst) {
  struct StopCase {
    const char* name;
    int trials, reversals;
    std::vector<Answer> answers;
    int endsAfter;  // answers
  };
  const std::vector<StopCase> cases = {
      {"trials, no reversal limit", 3, 0, {L, S, L, S, L}, 3},
      {"reversals before trials", 40, 2, {L, S, L, S, L}, 3},  // reversals at answers 2 and 3
      {"trials before reversals", 2, 5, {L, S, L, S, L}, 2},
      {"one trial", 1, 0, {S, S}, 1},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Staircase staircase({.trials = c.trials, .reversals = c.reversals});
    int answered = 0;
    for (const Answer a : c.answers) {
      // The loop stops answering once finished() is true, so endsAfter counts only the answers
      // taken.
      if (staircase.finished()) break;
      staircase.answer(a);
      ++answered;
    }
    EXPECT_EQ(answered, c.endsAfter);
    EXPECT_TRUE(staircase.finished());
    const int level = staircase.levelPx();
    // An answer after the end throws std::logic_error and leaves both the level and the trial
    // count as they were.
    EXPECT_THROW(staircase.answer(L), std::logic_error);
    EXPECT_EQ(staircase.levelPx(), level);
    EXPECT_EQ(staircase.trialsDone(), c.endsAfter);
  }
}

// The answers repeat L, L, S, L, S from (i · 7) mod 5, so runs of both kinds appear.
TEST(Staircase, ResumedByReplayGoesOnAsTheUninterruptedRun) {
  // A weighted 2-down 1-up staircase with a bound it meets, answers of an
  // observer whose pattern has runs of both kinds.
  const StaircaseRule rule{.startPx = 6, .up = 1, .down = 2, .stepUpPx = 3, .stepDownPx = 2,
                           .minPx = -4, .maxPx = 12, .trials = 30, .reversals = 0};
  std::vector<Answer> answers;
  for (int i = 0; i < 30; ++i) answers.push_back((i * 7) % 5 < 3 ? L : S);
  Staircase run(rule);
  // states[k] holds a copy of the staircase after k answers; states[0] is the fresh one.
  std::vector<Staircase> states{run};
  std::vector<StaircaseStep> steps;
  for (const Answer a : answers) {
    steps.push_back(run.answer(a));
    states.push_back(run);
  }
  ASSERT_TRUE(run.finished());
  ASSERT_GT(run.reversalsDone(), 3);  // the replay crosses reversals, not only a walk one way
  // k = 0 compares a replay of no answers with a new staircase, and 29 leaves one trial to go.
  for (const std::size_t k : {0u, 1u, 2u, 7u, 13u, 20u, 29u}) {
    SCOPED_TRACE("resumed after trial " + std::to_string(k));
    // std::span(...).first(k) passes the first k answers without copying them.
    Staircase resumed = Staircase::replayed(rule, std::span(answers).first(k));
    // Equality covers hidden state such as a half-done run, which the loop below shows by stepping
    // exactly as the live run did.
    EXPECT_EQ(resumed, states[k]);
    // The counts of a run half done carry over: the next answers step alike.
    for (std::size_t i = k; i < answers.size(); ++i) {
      const StaircaseStep step = resumed.answer(answers[i]);
      ASSERT_EQ(step.levelPx, steps[i].levelPx) << "trial " << i + 1;
      ASSERT_EQ(step.nextLevelPx, steps[i].nextLevelPx) << "trial " << i + 1;
      ASSERT_EQ(step.reversal, steps[i].reversal) << "trial " << i + 1;
    }
  }
}

// ProcedureError's what() is "key '<name>': <reason>", and message().english() is the reason
// alone, taken after the first ": ".
TEST(Staircase, CheckNamesTheBadValue) {
  struct BadCase {
    std::function<void(StaircaseRule&)> change;
    std::string what;  // the error's what(): key and reason
  };
  const std::vector<BadCase> cases = {
      {[](StaircaseRule& r) { r.stepUpPx = 0; }, "key 'step_up_px': a whole number from 1 to 100000"},
      {[](StaircaseRule& r) { r.stepDownPx = -4; }, "key 'step_down_px': a whole number from 1 to 100000"},
      {[](StaircaseRule& r) { r.up = 0; }, "key 'up': a whole number from 1 to 100"},
      {[](StaircaseRule& r) { r.down = 0; }, "key 'down': a whole number from 1 to 100"},
      {[](StaircaseRule& r) { r.minPx = 10, r.maxPx = 5, r.startPx = 7; }, "key 'max_px': the max is below the min 10"},
      {[](StaircaseRule& r) { r.minPx = -100'001; }, "key 'min_px': a whole number from -100000 to 100000"},
      {[](StaircaseRule& r) { r.startPx = 101; }, "key 'start_px': a whole number from -100 to 100"},
      {[](StaircaseRule& r) { r.startPx = -101; }, "key 'start_px': a whole number from -100 to 100"},
      {[](StaircaseRule& r) { r.trials = 0; }, "key 'trials': a whole number from 1 to 100000"},
      {[](StaircaseRule& r) { r.reversals = -1; }, "key 'reversals': a whole number from 0 to 100000"},
  };
  for (const BadCase& c : cases) {
    // Each case changes a default rule, so the key named must be the one changed.
    StaircaseRule rule;
    c.change(rule);
    try {
      Staircase staircase(rule);
      // Reached only if the constructor accepted the rule; a throw of another type escapes, and
      // gtest reports it as a failure.
      ADD_FAILURE() << "accepted; expected " << c.what;
    } catch (const ProcedureError& e) {
      EXPECT_EQ(e.what(), c.what);
      EXPECT_EQ(e.message().english(), c.what.substr(c.what.find(": ") + 2));
    }
  }
  // The edges are good values.
  EXPECT_NO_THROW(check({.startPx = -100, .stepUpPx = 1, .stepDownPx = 1, .trials = 1}));
  // A range of one level, with min, max and start all at 5, is accepted.
  EXPECT_NO_THROW(check({.startPx = 5, .minPx = 5, .maxPx = 5}));
}

}  // namespace
}  // namespace yabane::study
