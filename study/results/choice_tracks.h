// The course of an adaptive procedure (staircase.h, quest_plus.h) through a
// forced-choice study's answers, as a plot draws it: for each observer and
// condition one track per staircase, or the one QUEST+ run, holding each of
// its trials' level (the comparison's length in px, choiceLevel), its
// number among that observer's trials of the condition in the order
// answered (by session, then trial; the staircases of a condition are
// interleaved, so one track's numbers have gaps), the answer and whether it
// reversed the staircase's direction. Rows of the constant-stimuli
// procedure make no track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "choice_file.h"

namespace yabane::study {

struct TrackPoint {
  std::size_t trial = 0;  // counted from 1 within the observer's trials of the condition
  double levelPx = 0;
  bool longer = false;    // the answer "comparison longer"
  bool reversal = false;
};

struct ChoiceTrack {
  std::string observer;
  std::string condition;
  Procedure procedure = Procedure::Staircase;  // Staircase or Quest
  std::int32_t staircase = 0;                  // 1, 2, ... ; 0 for QUEST+
  std::vector<TrackPoint> points;              // in trial order
};

class ChoiceTracks {
 public:
  // Takes one row of a forced-choice data file.
  void add(const ChoiceRow& row);

  // The tracks by observer, condition and staircase (by byte order of the
  // names), each numbered as the header says.
  std::vector<ChoiceTrack> tracks() const;

  bool empty() const { return rows_.empty(); }

 private:
  struct Taken {
    std::string observer, condition, session;
    std::int64_t trial;
    Procedure procedure;
    std::int32_t staircase;
    double levelPx;
    bool longer, reversal;
  };
  std::vector<Taken> rows_;  // the adaptive ones
  // (observer, condition) of every row, adaptive or not, with its (session,
  // trial): a condition may mix procedures only across designs, and each
  // trial counts in its numbering.
  std::vector<std::tuple<std::string, std::string, std::string, std::int64_t>> all_;
};

}  // namespace yabane::study
