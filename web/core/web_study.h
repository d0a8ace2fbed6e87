// The study's parts a participant's page needs, over the same C++ the desktop
// runs: a design read from the in-memory file system, its plan, one
// adjustment trial and a forced-choice session's progress, and the data rows
// of both. What crosses to JavaScript is text: JSON, or CSV written by the
// core's own writers, so that every cell is the file's. A failure is the
// JSON {"error": message}, the core's English message (index.mjs throws it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "adjustment.h"
#include "choice_progress.h"
#include "design.h"

namespace yabane::web {

// A design and its conditions files, written into a folder of their own in
// the in-memory file system and read there by loadDesign, as
// `yabane-study` reads them from disk.
class WebStudy {
 public:
  // filesJson: {"name": "text"} of the conditions files; pxPerMm: NaN for
  // none (the design's px_per_mm then turns sizes in degrees into pixels).
  WebStudy(const std::string& designText, const std::string& filesJson, double pxPerMm);

  // Empty, or why the design cannot be read.
  std::string error() const { return error_; }
  // {"procedure", "settings", "conditions"}: see index.mjs.
  std::string about() const;
  // {"seed", "csv", "counts", "parameters"}: the plan as `yabane-study plan
  // --seed` prints it.
  std::string plan(const std::string& seed, const std::string& participant) const;

  const study::Design& design() const { return *design_; }

 private:
  std::optional<study::Design> design_;
  std::string error_;
};

// One forced-choice session's progress over the study's plan for the seed.
class WebChoiceSession {
 public:
  WebChoiceSession(const WebStudy& study, const std::string& seed, const std::string& participant);

  std::string error() const { return error_; }
  bool finished() const { return !progress_ || progress_->finished(); }
  double planned() const { return progress_ ? double(progress_->planned()) : 0; }
  double answered() const { return progress_ ? double(progress_->answered()) : 0; }
  // {"csv": the choice plan's header and the current trial's row,
  // "parameters", "extra": {"comparison_length"}}.
  std::string trial() const;
  // answer: "longer" or "shorter"; the step as JSON.
  std::string preview(const std::string& answer) const;
  std::string answer(const std::string& answer);
  // side: "left" or "right", the side chosen as looking longer; fields as
  // index.mjs names them. {"step", "csv": the data file's header and row}.
  std::string respond(const std::string& side, const std::string& fieldsJson);

 private:
  std::optional<study::ChoiceProgress> progress_;
  std::string error_;
};

// One adjustment trial: the comparison's size under the design's steps.
class WebAdjustment {
 public:
  WebAdjustment(std::int32_t length, std::int32_t height, std::int32_t fineStepPx, std::int32_t coarseStepPx,
                bool adjustHeight);

  std::int32_t length() const { return adjustment_.length(); }
  std::int32_t height() const { return adjustment_.height(); }
  double changes() const { return double(adjustment_.changes()); }
  // direction: "longer", "shorter", "taller", "lower"; JSON true or false.
  std::string step(const std::string& direction, bool coarse);
  bool undo() { return adjustment_.undo(); }
  // planRowJson: the trial in the plan file's columns; the data file's
  // header and the row of the trial confirmed at this size.
  std::string row(const std::string& planRowJson, const std::string& fieldsJson) const;

 private:
  study::Adjustment adjustment_;
  std::int32_t fineStepPx_, coarseStepPx_;
  bool adjustHeight_;
};

}  // namespace yabane::web
