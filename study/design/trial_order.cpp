#include "trial_order.h"

#include <algorithm>
#include <bit>

namespace yabane::study {
namespace {

// The trials left per condition (0 or more each), with their sums in a
// Fenwick tree over the conditions in file order and the number of
// conditions at each count: taking a trial and finding the condition in
// whose share a number falls cost O(log conditions), the largest count O(1).
class TrialsLeft {
 public:
  explicit TrialsLeft(const std::vector<std::int64_t>& counts)
      : left_(counts), sums_(counts.size() + 1), most_(counts.empty() ? 0 : *std::ranges::max_element(counts)) {
    having_.resize(static_cast<std::size_t>(most_) + 1);
    for (std::size_t i = 1; i <= counts.size(); ++i) {
      total_ += counts[i - 1];
      ++having_[static_cast<std::size_t>(counts[i - 1])];
      sums_[i] += counts[i - 1];
      if (const std::size_t up = i + (i & -i); up <= counts.size()) sums_[up] += sums_[i];
    }
  }

  std::int64_t of(std::size_t c) const { return left_[c]; }
  std::int64_t total() const { return total_; }
  std::int64_t most() const { return most_; }

  // One trial of c, which has one left, is placed.
  void take(std::size_t c) {
    const auto count = static_cast<std::size_t>(left_[c]--);
    --total_;
    --having_[count];
    ++having_[count - 1];
    if (having_[static_cast<std::size_t>(most_)] == 0) --most_;
    for (std::size_t i = c + 1; i < sums_.size(); i += i & -i) --sums_[i];
  }

  // The condition in whose share draw falls, the shares of trials left laid
  // end to end in file order, leaving out that of `skipped` (or none, for an
  // index past the last condition), for 0 <= draw < the sum of those shares.
  std::size_t shareHolding(std::int64_t draw, std::size_t skipped) const {
    std::size_t before = 0;  // conditions [0, before) lie wholly below draw
    for (std::size_t step = std::bit_floor(left_.size()); step > 0; step /= 2) {
      const std::size_t next = before + step;
      if (next > left_.size()) continue;
      // sums_[next] holds the conditions [before, next).
      std::int64_t sum = sums_[next];
      if (skipped >= before && skipped < next) sum -= left_[skipped];
      if (draw >= sum) {
        draw -= sum;
        before = next;
      }
    }
    return before;
  }

 private:
  std::vector<std::int64_t> left_;
  std::vector<std::int64_t> sums_;    // sums_[i]: conditions [i - (i & -i), i), i & -i being i's lowest bit
  std::vector<std::int64_t> having_;  // having_[k]: the number of conditions with k trials left
  std::int64_t total_ = 0, most_ = 0;
};

}  // namespace

// Sequential: cycles through the conditions in file order, one trial of each
// condition that has trials left per cycle.
std::vector<std::size_t> sequentialOrder(std::vector<std::int64_t> left) {
  std::vector<std::size_t> order;
  for (bool more = true; more;) {
    more = false;
    for (std::size_t c = 0; c < left.size(); ++c) {
      if (left[c] == 0) continue;
      order.push_back(c);
      more = --left[c] > 0 || more;
    }
  }
  return order;
}

// Random: trial by trial, one condition is drawn, each with a weight of its
// trials left, among those that may come next. With n trials left: while no
// condition holds more than n / 2 of them, every condition with trials left
// but the one just placed may come next, and each keeps an order with no
// condition twice in a row possible. Once one holds more, it comes next
// unless it was just placed, else the first other condition in file order
// with trials left does, else it again: holding (n + 1) / 2, it keeps a
// repeat-free order possible, and beyond that, where none is, its
// unavoidable repeats are as few as can be and come at the end. Every trial
// makes one draw, random.below(the total weight of those that may come
// next), even when only one may; the number drawn falls in one condition's
// share, the shares laid end to end in file order. A trial costs
// O(log conditions).
std::vector<std::size_t> randomOrder(const std::vector<std::int64_t>& counts, Random& random) {
  TrialsLeft left(counts);
  const std::size_t none = counts.size();
  std::vector<std::size_t> order;
  order.reserve(static_cast<std::size_t>(left.total()));
  for (std::size_t last = none; left.total() > 0; last = order.back()) {
    const std::int64_t n = left.total();
    const std::int64_t others = n - (last == none ? 0 : left.of(last));  // all but the last's
    std::size_t chosen = last;
    if (2 * left.most() <= n) {
      chosen = left.shareHolding(static_cast<std::int64_t>(random.below(static_cast<std::uint64_t>(others))), last);
    } else {
      // The largest share is more than half of them all, so the middle falls in it.
      const std::size_t top = left.shareHolding(n / 2, none);
      if (top != last) {
        chosen = top;
      } else if (others > 0) {
        chosen = left.shareHolding(0, last);
      }
      random.below(static_cast<std::uint64_t>(left.of(chosen)));  // one draw for every trial
    }
    left.take(chosen);
    order.push_back(chosen);
  }
  return order;
}

}  // namespace yabane::study
