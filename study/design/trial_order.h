// The order of a block's trials: which condition each trial is of, given
// how many trials each condition has, by the design's "order".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "random.h"

namespace yabane::study {

// Sequential: cycles through the conditions in file order, one trial of each
// condition that has trials left per cycle.
std::vector<std::size_t> sequentialOrder(std::vector<std::int64_t> left);

// Random: conditions drawn trial by trial with no condition twice in a row
// where that can be avoided (trial_order.cpp says how, draw by draw).
std::vector<std::size_t> randomOrder(const std::vector<std::int64_t>& counts, Random& random);

}  // namespace yabane::study
