// Where a forced-choice plan (choice_plan.h) stands after the answers so
// far: which trial comes next and at which level. Constant stimuli take the
// plan's level; a staircase's trial the level its staircase (staircase.h)
// has reached; a QUEST+ trial the level its condition's run (quest_plus.h)
// chooses. A staircase that has ended leaves its later slots in the plan
// unused: the next trial is the plan's next slot of one that has not.
//
// The progress is a pure function of the design, the plan and the answers:
// replaying the answers of a session's rows gives the state an uninterrupted
// session had, so a resumed session shows the same next level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "choice_plan.h"
#include "quest_plus.h"
#include "staircase.h"

namespace yabane::study {

// What an answer did besides moving on.
struct ChoiceStep {
  bool reversal = false;                     // a staircase's reversal
  std::optional<QuestEstimate> mode, mean;   // QUEST+'s posterior after it
};

class ChoiceProgress {
 public:
  // The design's procedure and settings, its plan (makeChoicePlan).
  ChoiceProgress(const Design& design, std::vector<ChoiceTrial> plan);

  bool finished() const { return next_ >= plan_.size(); }
  // The next trial, its offsetPx the level to show; not when finished().
  const ChoiceTrial& trial() const { return current_; }
  std::int64_t answered() const { return answered_; }
  // Trials in the plan: all are run but those of staircases that end early.
  std::int64_t planned() const { return std::int64_t(plan_.size()); }
  const std::vector<ChoiceTrial>& plan() const { return plan_; }

  // The answer to trial(): the comparison looked longer or shorter.
  ChoiceStep answer(Answer answer);
  // What answer() would give, the progress unchanged: a session writes the
  // answer's row before it moves on.
  ChoiceStep preview(Answer answer) const;
  // The trial that answer() would make the next, at its level, the
  // progress unchanged; none when the plan would end or has ended. A
  // session draws the images of both answers' next trials while the
  // observer looks.
  std::optional<ChoiceTrial> trialAfter(Answer answer) const;
  // On a QUEST+ trial, whether a posterior's mode at (psePx, sigmaPx) after
  // answer() is one but for rounding (QuestPlus::isModeAfter); else false.
  bool isQuestModeAfter(Answer answer, double psePx, double sigmaPx) const;

 private:
  // Moves next_ to the first slot from `from` whose staircase has not ended.
  void advance(std::size_t from);
  Staircase& staircaseOf(const ChoiceTrial& t);
  const Staircase& staircaseOf(const ChoiceTrial& t) const;

  std::vector<ChoiceTrial> plan_;
  std::map<std::pair<std::string, std::int32_t>, Staircase> staircases_;
  std::map<std::string, QuestPlus> quests_;
  std::size_t next_ = 0;
  ChoiceTrial current_;
  std::int64_t answered_ = 0;
};

}  // namespace yabane::study
