#include "choice_progress.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace yabane::study {

ChoiceProgress::ChoiceProgress(const Design& design, std::vector<ChoiceTrial> plan) : plan_(std::move(plan)) {
  const std::vector<StaircaseRule> rules =
      design.procedure == Procedure::Staircase ? staircasesOr(design.choice, design.startOffsetMax)
                                               : std::vector<StaircaseRule>{};
  for (const ChoiceTrial& t : plan_) {
    if (t.procedure == Procedure::Staircase && t.staircase >= 1 && std::size_t(t.staircase) <= rules.size())
      staircases_.try_emplace({t.condition, t.staircase}, rules[std::size_t(t.staircase) - 1]);
    if (t.procedure == Procedure::Quest && !quests_.contains(t.condition))
      quests_.try_emplace(t.condition, design.choice.quest.value_or(defaultQuestGrid()));
  }
  advance(0);
}

const Staircase& ChoiceProgress::staircaseOf(const ChoiceTrial& t) const {
  const auto found = staircases_.find({t.condition, t.staircase});
  if (found == staircases_.end()) throw std::logic_error("ChoiceProgress: a plan's staircase the design does not have");
  return found->second;
}

Staircase& ChoiceProgress::staircaseOf(const ChoiceTrial& t) {
  return const_cast<Staircase&>(std::as_const(*this).staircaseOf(t));
}

void ChoiceProgress::advance(std::size_t from) {
  for (next_ = from; next_ < plan_.size(); ++next_) {
    current_ = plan_[next_];
    switch (current_.procedure) {
      case Procedure::Staircase: {
        const Staircase& s = staircaseOf(current_);
        if (s.finished()) continue;
        current_.offsetPx = s.levelPx();
        return;
      }
      case Procedure::Quest:
        current_.offsetPx = quests_.at(current_.condition).levelPx();
        return;
      default:
        return;
    }
  }
}

ChoiceStep ChoiceProgress::preview(Answer answer) const {
  if (finished()) throw std::logic_error("ChoiceProgress::preview: the plan has ended");
  ChoiceStep step;
  if (current_.procedure == Procedure::Staircase) {
    Staircase staircase = staircaseOf(current_);
    step.reversal = staircase.answer(answer).reversal;
  } else if (current_.procedure == Procedure::Quest) {
    std::tie(step.mode, step.mean) = quests_.at(current_.condition).estimatesAfter(answer);
  }
  return step;
}

bool ChoiceProgress::isQuestModeAfter(Answer answer, double psePx, double sigmaPx) const {
  return !finished() && current_.procedure == Procedure::Quest &&
         quests_.at(current_.condition).isModeAfter(answer, psePx, sigmaPx);
}

ChoiceStep ChoiceProgress::answer(Answer answer) {
  if (finished()) throw std::logic_error("ChoiceProgress::answer: the plan has ended");
  ChoiceStep step;
  if (current_.procedure == Procedure::Staircase) {
    step.reversal = staircaseOf(current_).answer(answer).reversal;
  } else if (current_.procedure == Procedure::Quest) {
    QuestPlus& quest = quests_.at(current_.condition);
    quest.answer(answer);
    step.mode = quest.mode();
    step.mean = quest.mean();
  }
  ++answered_;
  advance(next_ + 1);
  return step;
}

}  // namespace yabane::study
