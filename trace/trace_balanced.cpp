// The balanced hooks of a trace: its updated points and its value while balanced, and the
// iteration over the single-ended pairs its balanced parameter needs.
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "trace/trace.h"

namespace orbel {

// The completing port's reflection carries the updates of a balanced set; without one
// nothing is new.
const std::vector<int>& TTrace::GetBalancedUpdatedPoints() const {
  static const std::vector<int> none;
  const int p = range_.GetBalancedPortIndex();
  return p < 0 ? none : range_.GetReadyPoints(kMeasSParameter, p, p);
}

void TTrace::ResetBalancedIteration() {
  balancedNext_ = 0;
  for (auto& row : balancedPairs_)
    for (bool& flag : row) flag = false;
  // Marking the pairs a balanced parameter needs is the empty stage: no flag is set.
}

bool TTrace::NextBalancedPair(int& receive, int& source) {
  for (; balancedNext_ < 4; ++balancedNext_) {
    const int r = balancedNext_ % 2, s = balancedNext_ / 2;
    if (balancedPairs_[r][s]) {
      receive = r;
      source = s;
      ++balancedNext_;
      return true;
    }
  }
  return false;
}

}  // namespace orbel
