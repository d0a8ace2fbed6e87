/*
 * Follows a forced-choice session through its plan, holding one Staircase per condition and
 * staircase number and one QuestPlus per condition. openSlot walks the plan from a given slot,
 * skips the slots of finished staircases and sets the level of adaptive trials. advance uses it to
 * move the real state, while trialAfter runs it with a copied staircase or a QUEST+ level worked
 * out as if the answer were given. Only answer changes the state; preview, trialAfter and
 * isQuestModeAfter leave it unchanged, so a session can write a row and prepare images before it
 * commits the answer.
 */
#include "choice_progress.h"

#include <stdexcept>
#include <tuple>
#include <utility>

namespace yabane::study {
namespace {

// The first slot of `plan` from `from` whose staircase has not ended, with
// its trial at the level its staircase or QUEST+ run has reached
// (staircaseOf and questLevelOf give them); plan.size() when none is left.
template <class StaircaseOf, class QuestLevelOf>
std::pair<std::size_t, ChoiceTrial> openSlot(const std::vector<ChoiceTrial>& plan, std::size_t from,
                                             StaircaseOf staircaseOf, QuestLevelOf questLevelOf) {
  for (std::size_t slot = from; slot < plan.size(); ++slot) {
    // A copy, so constant trials keep the plan's level and the plan itself is never changed.
    ChoiceTrial t = plan[slot];
    if (t.procedure == Procedure::Staircase) {
      const Staircase& s = staircaseOf(t);
      if (s.finished()) continue;
      t.offsetPx = s.levelPx();
    } else if (t.procedure == Procedure::Quest) {
      t.offsetPx = questLevelOf(t);
    }
    return {slot, std::move(t)};
  }
  // With no slot left, plan.size() makes finished() true once advance stores it.
  return {plan.size(), ChoiceTrial{}};
}

}  // namespace

ChoiceProgress::ChoiceProgress(const Design& design, std::vector<ChoiceTrial> plan) : plan_(std::move(plan)) {
  const std::vector<StaircaseRule> rules =
      design.procedure == Procedure::Staircase ? staircasesOr(design.choice, design.startOffsetMax)
                                               : std::vector<StaircaseRule>{};
  for (const ChoiceTrial& t : plan_) {
    // Rules exist only for staircase designs. A slot numbered outside 1 to rules.size() gets no
    // entry, and staircaseOf throws logic_error when that slot is reached. try_emplace keeps the
    // first entry, so all slots of a staircase share one state.
    if (t.procedure == Procedure::Staircase && t.staircase >= 1 && std::size_t(t.staircase) <= rules.size())
      staircases_.try_emplace({t.condition, t.staircase}, rules[std::size_t(t.staircase) - 1]);
    if (t.procedure == Procedure::Quest && !quests_.contains(t.condition))
      quests_.try_emplace(t.condition, design.choice.quest.value_or(defaultQuestGrid()));
  }
  // Sets the first open slot, so trial() is valid straight after construction.
  advance(0);
}

const Staircase& ChoiceProgress::staircaseOf(const ChoiceTrial& t) const {
  const auto found = staircases_.find({t.condition, t.staircase});
  if (found == staircases_.end()) throw std::logic_error("ChoiceProgress: a plan's staircase the design does not have");
  return found->second;
}

Staircase& ChoiceProgress::staircaseOf(const ChoiceTrial& t) {
  // Reuses the const lookup; the object is not const in this overload.
  return const_cast<Staircase&>(std::as_const(*this).staircaseOf(t));
}

void ChoiceProgress::advance(std::size_t from) {
  std::tie(next_, current_) = openSlot(
      plan_, from, [this](const ChoiceTrial& t) -> const Staircase& { return staircaseOf(t); },
      [this](const ChoiceTrial& t) { return quests_.at(t.condition).levelPx(); });
}

std::optional<ChoiceTrial> ChoiceProgress::trialAfter(Answer answer) const {
  if (finished()) return std::nullopt;
  // The current trial's staircase or QUEST+ run as the answer leaves it;
  // every other as it is.
  std::optional<Staircase> staircase;
  std::optional<std::int32_t> questLevel;
  if (current_.procedure == Procedure::Staircase) {
    // The staircase is copied, so answering it here leaves the stored one unchanged; QUEST+ only
    // reports the level it would choose.
    staircase = staircaseOf(current_);
    staircase->answer(answer);
  } else if (current_.procedure == Procedure::Quest) {
    questLevel = quests_.at(current_.condition).levelAfter(answer);
  }
  const auto [slot, trial] = openSlot(
      plan_, next_ + 1,
      [&](const ChoiceTrial& t) -> const Staircase& {
        // Only the current trial's own staircase or QUEST+ run takes the state after the answer;
        // every other slot sees the stored state. This starts from next_ + 1 as answer() does.
        return staircase && t.condition == current_.condition && t.staircase == current_.staircase ? *staircase
                                                                                                   : staircaseOf(t);
      },
      [&](const ChoiceTrial& t) {
        return questLevel && t.condition == current_.condition ? *questLevel : quests_.at(t.condition).levelPx();
      });
  if (slot == plan_.size()) return std::nullopt;
  return trial;
}

ChoiceStep ChoiceProgress::preview(Answer answer) const {
  if (finished()) throw std::logic_error("ChoiceProgress::preview: the plan has ended");
  ChoiceStep step;
  if (current_.procedure == Procedure::Staircase) {
    // A copy, answered only to learn whether this answer would be a reversal.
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
    // A constant trial leaves the step empty.
    step.reversal = staircaseOf(current_).answer(answer).reversal;
  } else if (current_.procedure == Procedure::Quest) {
    QuestPlus& quest = quests_.at(current_.condition);
    quest.answer(answer);
    step.mode = quest.mode();
    step.mean = quest.mean();
  }
  ++answered_;
  // Starting after the current slot skips the later slots of every finished staircase, including
  // one that this answer has just ended.
  advance(next_ + 1);
  return step;
}

}  // namespace yabane::study
