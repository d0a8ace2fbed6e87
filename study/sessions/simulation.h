// A session run without a window, for demonstrations, power planning and
// tests: the design's plan, answered by a model observer or from a list,
// written to exactly the files a session writes (session_start.h,
// choice_start.h): data, plan, steps and record, with the hashes of the
// real images drawn for each trial.
//
// The model observer of a forced-choice trial answers "comparison longer"
// with probability lapse + (1 - 2 lapse) Phi((offset - pse) / sigma); in an
// adjustment trial it sets the comparison's length to shaft + pse + sigma z,
// rounded, z a standard normal draw (Box-Muller), by coarse steps and then
// fine steps from the start length, each a row of the steps file.
//
// Everything is a function of the design and the seed: the plan's seed is
// the design's, else the given one; the observer's draws come from a Random
// of the given seed (after the plan's, from a stream of their own); and the
// clock is simulated: the session starts at 1970-01-01T00:00:00Z and each
// trial is on screen for min_view_ms + 500 ms. So the same seed gives the
// same files, byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "session_files.h"
#include "staircase.h"

namespace yabane::study {

struct ModelObserver {
  double psePx = 0;
  double sigmaPx = 1;  // above 0
  double lapse = 0;    // 0 to below 0.5
};

// The answers of an --answers file: one a line, "1" (comparison longer) or
// "0"; a last line may lack its line break, and a line may end in "\r".
// Throws InputError naming the file and the line of anything else.
std::vector<Answer> readAnswers(std::string_view text, const std::string& fileName);

struct Simulation {
  SessionFiles files;
  std::int64_t trials = 0;       // rows written
  bool stopped = false;          // the answers ran out before the end
  std::size_t answersLeft = 0;   // of the list, not used
};

// Runs the session of the observer in the folder, answered by the model or,
// when `answers` is given, from it (a forced-choice design only); the record
// names the program's version. Throws what starting a session throws.
Simulation simulateSession(const Design& design, const std::string& programVersion, std::uint64_t seed, const std::string& observer,
                           const std::string& folder, const ModelObserver& model,
                           const std::optional<std::vector<Answer>>& answers = std::nullopt);

// The simulated observer's probability of answering "comparison longer".
double modelLongerProbability(const ModelObserver& model, double offsetPx);

}  // namespace yabane::study
