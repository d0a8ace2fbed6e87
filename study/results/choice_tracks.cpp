/*
 * Builds the adaptive procedures' tracks from forced-choice rows: add keeps every row's key, and
 * keeps the staircase and Quest rows with their level and answer; tracks then numbers each trial
 * within its observer and condition, and groups the adaptive rows by observer, condition,
 * procedure and staircase.
 */
#include "choice_tracks.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "choice_answers.h"

namespace yabane::study {

void ChoiceTracks::add(const ChoiceRow& row) {
  all_.emplace_back(row.observer, row.condition, row.session, row.trial);
  // Rows of other procedures still count in the numbering but form no track.
  if (row.procedure != Procedure::Staircase && row.procedure != Procedure::Quest) return;
  rows_.push_back({row.observer, row.condition, row.session, row.trial, row.procedure,
                   row.procedure == Procedure::Quest ? 0 : row.staircase, choiceLevel(row),
                   row.response == row.comparisonSide, row.reversal});
}

std::vector<ChoiceTrack> ChoiceTracks::tracks() const {
  // Each trial's number within its observer's trials of the condition.
  auto order = all_;
  // Sorted by observer, condition, session and trial, each observer's trials of a condition are
  // numbered from 1 in session, then trial order.
  std::ranges::sort(order);
  std::map<std::tuple<std::string, std::string, std::string, std::int64_t>, std::size_t> number;
  for (std::size_t i = 0, n = 0; i < order.size(); ++i) {
    const bool first = i == 0 || std::get<0>(order[i]) != std::get<0>(order[i - 1]) ||
                       std::get<1>(order[i]) != std::get<1>(order[i - 1]);
    n = first ? 1 : n + 1;
    number.emplace(order[i], n);
  }
  std::map<std::tuple<std::string, std::string, Procedure, std::int32_t>, ChoiceTrack> tracks;
  for (const Taken& t : rows_) {
    ChoiceTrack& track = tracks[{t.observer, t.condition, t.procedure, t.staircase}];
    track.observer = t.observer, track.condition = t.condition;
    track.procedure = t.procedure, track.staircase = t.staircase;
    track.points.push_back({number.at({t.observer, t.condition, t.session, t.trial}), t.levelPx, t.longer, t.reversal});
  }
  std::vector<ChoiceTrack> out;
  for (auto& [key, track] : tracks) {
    std::ranges::sort(track.points, {}, &TrackPoint::trial);
    out.push_back(std::move(track));
  }
  return out;
}

}  // namespace yabane::study
